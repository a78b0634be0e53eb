#include "escape/window/RegisterEscapeWindows.h"

#include "core/TypeRegistry.h"
#include "escape/window/ESEscapeJieSuanItem.h"
#include "escape/window/ESEscapeScoreItem.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

void RegisterEscapeWindows(TypeRegistry& r) {
    r.Entity<UIEscapeJieSuan>();
    r.System<UIEscapeJieSuanSystem::UIEscapeJieSuanDestroySystem>();
    RegisterWindowView<UIEscapeJieSuanViewComponent>(r, "UI_EscapeJieSuan");
    r.Attribute<AUIEventAttribute, UIEscapeJieSuanEventHandler>(UIEscapeJieSuan::StaticType(), "UI_EscapeJieSuan");
    RegisterWidgetView<ESEscapeScoreItem, ESEscapeScoreItemViewComponent>(r);
    RegisterWidgetView<ESEscapeJieSuanItem, ESEscapeJieSuanItemViewComponent>(r);
    r.Event<WinCityEscapeEventShowUI>();
}

} // namespace Quarvel
