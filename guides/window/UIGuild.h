#pragma once
// The dialog window: the guide character types the dialog guide's line, its speech panel slides to
// where the line wants it, Next waits when the line waits for the player, the first line's Next
// opens the first-equip panel (a box to open, then Get), and lines 8 and 9 feed the tap bar with
// the world's taps. The gear-shift window borrows it for a hint.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "guides/view/ESGuildItem.h"
#include "guides/view/ESTapProgress.h"
#include "platform/Animator.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "platform/Tween.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"
#include "world/WorldEvents.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quarvel {

struct DocGuide;
class UIGuildViewComponent;

class UIGuild final : public Entity {
    KIV_ENTITY(UIGuild)
public:
    using ViewComponent = UIGuildViewComponent;

    bool isShow = false;
    const DocGuide* guild = nullptr; // the line last loaded; rows live as long as the tables
    Platform::Tween tween;           // the panel's horizontal move
    // Cancelled by the next typing, which ends the wait of the one before.
    std::unique_ptr<KivCancellationToken> typing;
};

#define UIGuildViewComponent_ELEMENTS(X)                                                                             \
    X(E, Platform::Image, E_MaskImage, "E_Mask")                                                                     \
    X(E, Platform::Image, E_GuilderImage, "Panel/E_Guilder")                                                         \
    X(E, Platform::Image, E_BgImage, "Panel/E_Bg")                                                                   \
    X(E, Platform::TextLabel, E_DescText, "Panel/E_Bg/E_Desc")                                                       \
    X(E, Platform::Image, E_NameBgImage, "Panel/E_Bg/E_NameBg")                                                      \
    X(E, Platform::TextLabel, E_NameText, "Panel/E_Bg/E_NameBg/E_Name")                                              \
    X(E, Platform::Button, E_ButtonButton, "Panel/E_Bg/E_Button")                                                    \
    X(E, Platform::Image, E_ButtonImage, "Panel/E_Bg/E_Button")                                                      \
    X(E, Platform::Image, E_LittleArrowImage, "Panel/E_Bg/E_Button/E_LittleArrow")                                   \
    X(EG, Platform::RectTransform, EG_FirstEquip, "EG_FirstEquip")                                                   \
    X(E, Platform::UIAnimator, EG_FirstEquipAnimator, "EG_FirstEquip")                                               \
    X(E, Platform::Image, E_BlackBgImage, "EG_FirstEquip/E_BlackBg")                                                 \
    X(E, Platform::Image, E_FirstEquipBgImage, "EG_FirstEquip/E_FirstEquipBg")                                       \
    X(E, Platform::TextLabel, E_TitleText, "EG_FirstEquip/E_FirstEquipBg/E_Title")                                   \
    X(E, Platform::Image, E_ImageImage, "EG_FirstEquip/E_FirstEquipBg/E_Image")                                      \
    X(EG, Platform::RectTransform, EG_Content, "EG_FirstEquip/E_FirstEquipBg/EG_Content")                            \
    X(ES, ::Quarvel::ESGuildItem, ESGuildItem, "EG_FirstEquip/E_FirstEquipBg/EG_Content/ES_GuildItem")               \
    X(ES, ::Quarvel::ESGuildItem, ESGuildItem_1, "EG_FirstEquip/E_FirstEquipBg/EG_Content/ES_GuildItem_1")           \
    X(ES, ::Quarvel::ESGuildItem, ESGuildItem_2, "EG_FirstEquip/E_FirstEquipBg/EG_Content/ES_GuildItem_2")           \
    X(E, Platform::Image, E_LightImage, "EG_FirstEquip/E_FirstEquipBg/E_Light")                                      \
    X(E, Platform::Button, E_BoxButtonButton, "EG_FirstEquip/E_FirstEquipBg/E_Light/E_BoxButton")                    \
    X(E, Platform::Image, E_BoxButtonImage, "EG_FirstEquip/E_FirstEquipBg/E_Light/E_BoxButton")                      \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "EG_FirstEquip/E_FirstEquipBg/ES_GetBtn")                                   \
    X(ES, ::Quarvel::ESTapProgress, ESTapProgress, "ES_TapProgress")
class UIGuildViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIGuildViewComponent)
    KIV_VIEW_ELEMENTS(UIGuildViewComponent_ELEMENTS)
};

class UIGuildSystem {
public:
    static UIGuildViewComponent* View(UIGuild& self) { return self.GetComponent<UIGuildViewComponent>(); }
    static void RegisterUIEvent(UIGuild& self);
    static KivTask<> ShowWindowAsync(Ref<UIGuild> self, Entity* context);
    static void OnHide(UIGuild& self) { self.isShow = false; }
    static void HideWindow(UIGuild& self) { self.isShow = false; }

    // Types the line's text, then shows Next when the line waits for it. A newer line loaded
    // meanwhile owns Next.
    static KivTask<> Load(Ref<UIGuild> self, const DocGuide* guide, bool showNext);
    // Types `text` over max(n x 0.016, 0.5) s for n UTF-16 units; a later call ends this one.
    static KivTask<> SetText(Ref<UIGuild> self, std::string text);
    static KivTask<> Refresh(Ref<UIGuild> self);
    // The panel to anchored y `posY`, then its left edge to `left`: 1 s in all, each part in
    // proportion to its distance.
    static void SetUIPosition(UIGuild& self, int32_t posY, int32_t left);
    static void OnClick(UIGuild& self);
    static bool IsFirst(const UIGuild& self);
    static KivTask<> ShowFistEquip(Ref<UIGuild> self);
    static void OnNext(UIGuild& self);
    static void OnBox(UIGuild& self);
    static void OnTap(UIGuild& self);

    // The typing time of a text.
    static float TypingSeconds(const std::string& text);
    static size_t Utf16Length(const std::string& text);
};

class UIGuildEventHandler final
    : public UIWindowEventHandler<UIGuild, UIGuildViewComponent, UIWindowType::Fixed, &UIGuildSystem::RegisterUIEvent,
                                  &UIGuildSystem::ShowWindowAsync, &UIGuildSystem::OnHide> {};

// Every tap the world's speed-up takes feeds the dialog's tap bar while it asks for taps.
class IdleOnTapEventUIGuildRefresh final : public AEvent<IdleOnTapEvent> {
protected:
    KivTask<> Run(EntityScene& scene, IdleOnTapEvent a) override;
};

} // namespace Quarvel
