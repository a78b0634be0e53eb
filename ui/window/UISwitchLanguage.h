/*
 * Declares the language window, whose view lists fifteen item widgets and whose system pairs them
 * by position with fifteen language numbers. Items returns the widgets as an array, so that the
 * system can loop over them instead of naming each getter. RegisterUIEvent attaches the listeners,
 * and ShowWindowAsync hands item i the number at index i. The count fifteen is therefore repeated
 * in the element table, in Items and in Languages, and the three have to change together.
 */
#pragma once
// The language window: fifteen entries, one per language column of the localisation table. Only
// the settings window's language button opens it, and that button is hidden.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESSwitchLanguageItem.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <array>
#include <cstdint>

namespace Quarvel {

class UISwitchLanguage final : public Entity {
    KIV_ENTITY(UISwitchLanguage)
};

// Each row gives kind, type, getter name and template path. E_ScrollView and E_ScrollViewImage
// share one path because they are two components of the same node. The digits at the end of the
// item getters fix the order in which Items lists them, and through it the language each one
// shows.
#define UISwitchLanguageViewComponent_ELEMENTS(X) \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem1, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem1") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem2, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem2") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem3, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem3") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem4, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem4") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem5, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem5") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem6, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem6") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem7, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem7") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem8, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem8") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem9, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem9") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem10, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem10") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem11, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem11") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem12, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem12") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem13, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem13") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem14, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem14") \
    X(ES, ::Quarvel::ESSwitchLanguageItem, ESSwitchLanguageItem15, "Panel/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem15") \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "Panel/ES_CloseBtn") \
    X(E, Platform::ScrollRect, E_ScrollView, "Panel/E_ScrollView") \
    X(E, Platform::Image, E_ScrollViewImage, "Panel/E_ScrollView") \
    X(EG, Platform::RectTransform, EG_Content, "Panel/E_ScrollView/Viewport/EG_Content") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow")
// The element table above becomes this class's getters. Items is written by hand on top of them,
// so a row added to the table does not appear in the array by itself.
class UISwitchLanguageViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UISwitchLanguageViewComponent)
    KIV_VIEW_ELEMENTS(UISwitchLanguageViewComponent_ELEMENTS)

public:
    // The entries 1 to 15, in order; null where a view has no root.
    std::array<ESSwitchLanguageItem*, 15> Items();
};

// Languages is matched to the items by index alone: ESSwitchLanguageItem1 gets 40,
// ESSwitchLanguageItem2 gets 10 and ESSwitchLanguageItem15 gets 39. Reordering either side without
// the other would put a language on the wrong entry.
class UISwitchLanguageSystem {
public:
    // The entries' languages (engine system-language numbers), in the order of the table's columns.
    static constexpr std::array<int32_t, 15> Languages = {40, 10, 41, 15, 34, 14, 20, 21, 22, 23, 28, 30, 36, 37, 39};

    // Null when the entity has no view component; the functions that use it return early in that
    // case.
    static UISwitchLanguageViewComponent* View(UISwitchLanguage& self) { return self.GetComponent<UISwitchLanguageViewComponent>(); }
    static void RegisterUIEvent(UISwitchLanguage& self);
    // Gives every entry its language.
    static KivTask<> ShowWindowAsync(UISwitchLanguage& self, Entity* context);
    // Passes the refresh on to each item present. It assigns no languages, so it relies on
    // ShowWindowAsync having done so.
    static void Refresh(UISwitchLanguage& self);
    // Hides the window, silently: the close button's own sounding handler is replaced by this.
    static void OnClose(UISwitchLanguage& self);
};

// Names the entity, its view and the two functions the window framework is to use. OnClose is not
// among them, because RegisterUIEvent attaches it to the close button itself.
class UISwitchLanguageEventHandler final
    : public UIWindowEventHandler<UISwitchLanguage, UISwitchLanguageViewComponent, UIWindowType::Fixed,
                                  &UISwitchLanguageSystem::RegisterUIEvent, &UISwitchLanguageSystem::ShowWindowAsync> {};

} // namespace Quarvel
