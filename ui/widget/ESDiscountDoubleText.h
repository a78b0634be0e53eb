/*
 * Writes two whole numbers into two labels, each through its own setter. Neither setter reads the
 * other's value, so a host must call both when the base amount changes. The numbers live in the
 * labels alone; the entity keeps no copy.
 */
#pragma once
// A base amount beside its doubled amount.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class ESDiscountDoubleTextViewComponent;

class ESDiscountDoubleText final : public Entity {
    KIV_ENTITY(ESDiscountDoubleText)
public:
    using ViewComponent = ESDiscountDoubleTextViewComponent;
};

#define ESDiscountDoubleTextViewComponent_ELEMENTS(X) \
    X(E, Platform::TextLabel, E_DoubleTextText, "E_DoubleText") \
    X(E, Platform::TextLabel, E_OriginTextText, "E_OriginText")
class ESDiscountDoubleTextViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESDiscountDoubleTextViewComponent)
    KIV_VIEW_ELEMENTS(ESDiscountDoubleTextViewComponent_ELEMENTS)
};

class ESDiscountDoubleTextSystem {
public:
    static ESDiscountDoubleTextViewComponent* View(ESDiscountDoubleText& self) { return self.GetComponent<ESDiscountDoubleTextViewComponent>(); }
    static void SetActive(ESDiscountDoubleText& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    // Writes the value as given and does no doubling: for a base of 50 the caller passes 100 here
    // and 50 to SetOriginText.
    static void SetDoubleText(ESDiscountDoubleText& self, int64_t value) {
        // The digits are plain and unabbreviated, so 12500 reads 12500. If the view or label is
        // missing, the value is dropped and must be set again later.
        if (auto* view = View(self); view != nullptr && view->E_DoubleTextText() != nullptr) view->E_DoubleTextText()->SetText(std::to_string(value));
    }
    static void SetOriginText(ESDiscountDoubleText& self, int64_t value) {
        if (auto* view = View(self); view != nullptr && view->E_OriginTextText() != nullptr) view->E_OriginTextText()->SetText(std::to_string(value));
    }
    // Showing writes nothing, so the labels keep their content until a setter runs.
    static void ShowWindow(ESDiscountDoubleText&, Entity*) {}
    KIV_WIDGET_IDLE_EVENTS(ESDiscountDoubleText)
};

} // namespace Quarvel
