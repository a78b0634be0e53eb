/*
 * Enters the chase's result and match windows, their widgets and the in-race window's rows and
 * tips into the type registry. A window takes an entity, a destroy system, a view and an event
 * handler; a widget takes its view, and its lifecycle systems where it has some. It runs straight
 * through and keeps nothing itself.
 */
#include "escape/window/RegisterEscapeWindows.h"

#include "core/TypeRegistry.h"
#include "escape/window/ESEscapeJieSuanItem.h"
#include "escape/window/ESEscapePolice.h"
#include "escape/window/ESEscapeRank.h"
#include "escape/window/ESEscapeTip.h"
#include "escape/window/ESScoreTip.h"
#include "escape/window/ESEscapeScoreItem.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "escape/window/ESEscapePlayer.h"
#include "escape/window/UIEscapeMatch.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

void RegisterEscapeWindows(TypeRegistry& r) {
    r.Entity<UIEscapeJieSuan>();
    r.System<UIEscapeJieSuanSystem::UIEscapeJieSuanDestroySystem>();
    RegisterWindowView<UIEscapeJieSuanViewComponent>(r, "UI_EscapeJieSuan");
    // The name given here is the same as the one the window's view is registered under; a rename
    // has to change both.
    r.Attribute<AUIEventAttribute, UIEscapeJieSuanEventHandler>(UIEscapeJieSuan::StaticType(), "UI_EscapeJieSuan");
    RegisterWidgetView<ESEscapeScoreItem, ESEscapeScoreItemViewComponent>(r);
    RegisterWidgetView<ESEscapeJieSuanItem, ESEscapeJieSuanItemViewComponent>(r);
    r.Event<WinCityEscapeEventShowUI>();
    r.Entity<UIEscapeMatch>();
    r.System<UIEscapeMatchSystem::UIEscapeMatchDestroySystem>();
    RegisterWindowView<UIEscapeMatchViewComponent>(r, "UI_EscapeMatch");
    r.Attribute<AUIEventAttribute, UIEscapeMatchEventHandler>(UIEscapeMatch::StaticType(), "UI_EscapeMatch");
    // Widgets registered with an object path are separate scene objects; those without one pass no
    // path.
    RegisterWidgetView<ESEscapePlayer, ESEscapePlayerViewComponent>(r, "ui/objects/ES_EscapePlayer");
    r.System<ESEscapePlayerSystem::ESEscapePlayerDestroySystem>();
    // The chase window's pooled rows, tips and popups, and the enemy car's card.
    RegisterWidgetView<ESEscapeRank, ESEscapeRankViewComponent>(r, "ui/objects/ES_EscapeRank");
    r.System<ESEscapeRankSystem::ESEscapeRankDestroySystem>();
    RegisterWidgetView<ESEscapeTip, ESEscapeTipViewComponent>(r, "ui/objects/ES_EscapeTip");
    // Of the widgets here, this one alone also has an update system.
    r.System<ESEscapeTipSystem::ESEscapeTipUpdateSystem>();
    r.System<ESEscapeTipSystem::ESEscapeTipDestroySystem>();
    RegisterWidgetView<ESScoreTip, ESScoreTipViewComponent>(r, "ui/objects/ES_ScoreTip");
    // This system cancels the popup's wait and recycles its object, so disposing a popup relies on
    // it being registered.
    r.System<ESScoreTipSystem::ESScoreTipDestroySystem>();
    RegisterWidgetView<ESEscapePolice, ESEscapePoliceViewComponent>(r);
}

} // namespace Quarvel
