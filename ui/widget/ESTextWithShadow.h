#pragma once
// A label drawn twice: a shadow copy behind the main text. Both labels always show the same text.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/StringFormat.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/Tween.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quarvel {

class ESTextWithShadowViewComponent;

class ESTextWithShadow final : public Entity {
    KIV_ENTITY(ESTextWithShadow)
public:
    using ViewComponent = ESTextWithShadowViewComponent;
    Platform::Tween tween;
};

#define ESTextWithShadowViewComponent_ELEMENTS(X)                           \
    X(E, Platform::TextLabel, E_OutlineShadowText, "E_OutlineShadow")      \
    X(E, Platform::TextLabel, E_TextText, "E_Text")
class ESTextWithShadowViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESTextWithShadowViewComponent)
    KIV_VIEW_ELEMENTS(ESTextWithShadowViewComponent_ELEMENTS)
};

class ESTextWithShadowSystem {
public:
    static void SetText(ESTextWithShadow& self, const std::string& text);
    static void SetTextL10N(ESTextWithShadow& self, std::string_view key, const FormatArgs& args = {});
    static void SetTextByKey(ESTextWithShadow& self, const FormatArgs& args = {});
    static void SetColor(ESTextWithShadow& self, Platform::Color color);
    static void SetActive(ESTextWithShadow& self, bool active);
    // Rolls the number from `from` to `to` on both labels (out-quad) and completes after the
    // duration on the unscaled timer; a newer roll kills this one's tween where it stands.
    static KivTask<> CountTo(Ref<ESTextWithShadow> self, int64_t from, int64_t to, float duration,
                             KivCancellationTokenRef token = nullptr);
    // Starts a fade of both labels and completes at once.
    static KivTask<> FadeTo(ESTextWithShadow& self, float endAlpha, float duration);
    static ESTextWithShadowViewComponent* View(ESTextWithShadow& self);
    KIV_WIDGET_IDLE_EVENTS(ESTextWithShadow)
};

} // namespace Quarvel
