#pragma once
// The chase's matching window: the player's car and the rivals turning matched one by one after
// random delays of up to five seconds, the difficulty stars, Go once every delay has run out, and
// Close. Every show rebuilds the slots; every hide cancels the delays and returns the slots.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "escape/CityEscape.h"
#include "escape/window/ESEscapePlayer.h"
#include "escape/window/ESEscapePolice.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESGetGrayBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <memory>
#include <vector>

namespace Quarvel {

class UIComponent;
class UIEscapeMatchViewComponent;

class UIEscapeMatch final : public Entity, public IDestroy {
    KIV_ENTITY(UIEscapeMatch)
public:
    using ViewComponent = UIEscapeMatchViewComponent;
    static constexpr float MaxMatchSeconds = 5;

    Ref<CityEscape> data;
    std::vector<Ref<ESEscapePlayer>> players; // the player's car first, then the rivals in order
    std::shared_ptr<KivCancellationToken> cancellationToken;
    Platform::Random random; // the delays; seeded from the game's generator at every show
};

#define UIEscapeMatchViewComponent_ELEMENTS(X)                                                  \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn")                                    \
    X(ES, ::Quarvel::ESGetGrayBtn, ESGetGrayBtn, "Panel/ES_GetGrayBtn")                        \
    X(ES, ::Quarvel::ESCloseBtn, ESCloseBtn, "Panel/ES_CloseBtn")                              \
    X(ES, ::Quarvel::ESEscapePolice, ESEscapePolice, "Panel/EG_Police/ES_EscapePolice")        \
    X(EG, Platform::RectTransform, EG_Star, "Panel/EG_Star")                                   \
    X(EG, Platform::RectTransform, EG_Plyaers, "Panel/EG_Plyaers")                             \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                                         \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg")                            \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow")       \
    X(EG, Platform::RectTransform, EG_Police, "Panel/EG_Police")
class UIEscapeMatchViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIEscapeMatchViewComponent)
    KIV_VIEW_ELEMENTS(UIEscapeMatchViewComponent_ELEMENTS)
};

class UIEscapeMatchSystem {
public:
    static UIEscapeMatchViewComponent* View(UIEscapeMatch& self) { return self.GetComponent<UIEscapeMatchViewComponent>(); }
    static void RegisterUIEvent(UIEscapeMatch& self);
    // A chase level context shows its cars matching; anything else leaves the window as it is.
    static KivTask<> ShowWindowAsync(Ref<UIEscapeMatch> self, Ref<Entity> contextData);
    static void LoadStar(UIEscapeMatch& self);
    static KivTask<> Load(Ref<UIEscapeMatch> self);
    static KivTask<> Match(Ref<UIEscapeMatch> self);
    static KivTask<> NpcMatch(Ref<UIEscapeMatch> self, Ref<ESEscapePlayer> slot, float seconds);
    static void OnGo(UIEscapeMatch& self);
    static void OnClose(UIEscapeMatch& self);
    static void Cancel(UIEscapeMatch& self);
    // Go is revealed and the grey one hidden.
    static bool IsGoShown(UIEscapeMatch& self);

    // Go: one guarded screen switch from the idle world to the chase of the stage. A chase that
    // cannot be set up is hidden again and the idle world comes back; false then.
    static KivTask<bool> EnterChase(Ref<UIComponent> ui, Ref<CityEscape> stage);

    static constexpr int StarsPerGroup = 5;

    // Groups of five stars: as many groups shown as the level needs, its stars lit across them.
    static int ShownStarGroups(int starLevel);
    static bool StarLit(int starLevel, int groupIndex, int starInGroup) { return groupIndex * StarsPerGroup + starInGroup < starLevel; }

    class UIEscapeMatchDestroySystem final : public DestroySystem<UIEscapeMatch> {
    protected:
        void Destroy(UIEscapeMatch& self) override;
    };
};

class UIEscapeMatchEventHandler final
    : public UIWindowEventHandler<UIEscapeMatch, UIEscapeMatchViewComponent, UIWindowType::Normal, &UIEscapeMatchSystem::RegisterUIEvent,
                                  &UIEscapeMatchSystem::ShowWindowAsync, &UIEscapeMatchSystem::Cancel> {};

} // namespace Quarvel
