/*
 * Drives the matching window before a chase and the switch into the chase itself. A show renews
 * the token, loads one pooled slot per car in turn, then starts Match, which gives each slot a
 * random delay and reveals Go after the longest. Each coroutine keeps the token it started with
 * and checks it after its waits, so Cancel stops them all and returns the slots. Go hides the
 * window first and then runs ToChase inside a guarded screen switch; the countdown begins only
 * when that switch succeeds.
 */
#include "escape/window/UIEscapeMatch.h"

#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/KivCancellationToken.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "escape/view/CityEscapeView.h"
#include "escape/window/UICityEscape.h"
#include "merge/window/UIMerge.h"
#include "stages/Map.h"
#include "stages/MapHelper.h"
#include "stages/window/UIStageSelect.h"
#include "tables/rows/EscapeRows.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIWindow.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/window/UIMain.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

// Under the cover: the idle world goes and the chase scene comes.
KivTask<bool> ToChase(Ref<UIComponent> ui, Ref<CityEscape> stage) {
    UIComponentSystem::HideWindow(*ui, &UIMain::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIMerge::StaticType());
    UIComponentSystem::HideWindow(*ui, &UICurrencyBar::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIStageSelect::StaticType());
    EntityScene* current = UnitHelper::GetCurrentScene(*stage);
    // Without a current scene there is neither world nor map to hide, and the chase is still
    // tried.
    if (World* world = current == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*current)) WorldSystem::Hide(*world);
    // The chase brings its own map object: the map shown until now (the chapter map, when Go came
    // from it) goes, or it would stay on screen under the road.
    if (Map* shownMap = current == nullptr ? nullptr : MapHelper::GetCurrent(*current)) {
        KivTask<> hidden = MapSystem::Hide(Ref<Map>(*shownMap));
        co_await std::move(hidden);
    }
    KivTask<> shown = CityEscapeSystem::Show(stage);
    co_await std::move(shown);
    CityEscapeView* view = CityEscapeViewSystem::Of(stage.get());
    // Success is judged by what Show left behind: the level needs both a view and a manager, as
    // the race is started on that view below.
    if (view == nullptr || !view->cityEscapeManager) {
        LogPrinter::Error("UIEscapeMatch: chase level " + std::to_string(stage->configId) + " could not be set up");
        // Nothing of the half-made run stays behind the idle world.
        if (!stage->IsDisposed() && stage->isShow) CityEscapeSystem::Hide(*stage);
        co_return false;
    }
    // Awaited before StartRace, so the chase window has finished its own showing when the race is
    // set going.
    KivTask<UIWindow*> hud = UIComponentSystem::ShowWindow(ui, &UICityEscape::StaticType(), Ref<Entity>(stage.get()));
    co_await std::move(hud);
    CityEscapeViewSystem::StartRace(*view);
    // The switch counts as successful only if the chase window is really on screen; EnterChase
    // starts the countdown on the strength of this.
    co_return UIComponentSystem::IsWindowInVisible(*ui, &UICityEscape::StaticType());
}

} // namespace

KivTask<bool> UIEscapeMatchSystem::EnterChase(Ref<UIComponent> ui, Ref<CityEscape> stage) {
    // The lambda only forwards: ToChase takes both references by value, so they live in its own
    // frame and do not depend on the lambda lasting through the waits.
    KivTask<bool> switched = ScreenSwitch::Run(ui, [ui, stage] { return ToChase(ui, stage); });
    const bool ok = co_await std::move(switched);
    // The countdown starts the cars once the road is revealed.
    if (ok) {
        if (UICityEscape* window = UIComponentSystem::GetWindow<UICityEscape>(*ui)) UICityEscapeSystem::StartTime(Ref<UICityEscape>(*window)).Coroutine();
    }
    co_return ok;
}

namespace {

// Touches only nodes whose state differs, so a repeated show does not switch stars off and on.
void SetMatchShown(Platform::Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

// A missing token counts as cancelled, which covers a window already destroyed.
bool TokenLive(const std::shared_ptr<KivCancellationToken>& token) { return token && !token->IsDispose(); }

// A wait of the window on the scaled clock, ended early by the window's token.
KivTask<> MatchWait(std::shared_ptr<KivCancellationToken> token, int64_t ms) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // With no scaled timer it returns at once; the slots then match and Go appears without delay.
    if (time == nullptr || !time->ScaleTimerComponent) co_return;
    KivTask<> waited = ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, ms, KivCancellationTokenRef(token.get()));
    co_await std::move(waited);
}

// One slot for the unit on a pooled object under the players' group; none when the window was
// hidden meanwhile.
KivTask<> AddSlot(Ref<UIEscapeMatch> self, Ref<Unit> unit, std::shared_ptr<KivCancellationToken> token) {
    // A slot joins the players only when fully shown, so Cancel cannot see one that is still
    // loading. That is why each wait here is followed by a check that gives up the slot itself.
    UIEscapeMatchViewComponent* view = UIEscapeMatchSystem::View(*self);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    auto* pool = client != nullptr ? client->GetComponent<SceneObjectPoolContainer>() : nullptr;
    Platform::RectTransform* list = view != nullptr ? view->EG_Plyaers() : nullptr;
    if (pool == nullptr || list == nullptr) throw std::logic_error("the matching window has no slot pool or players' group");
    Ref<SceneObjectPoolContainer> held(*pool);
    ESEscapePlayer* made = self->AddChild<ESEscapePlayer>(FromPool);
    Ref<ESEscapePlayer> slot(*made);
    slot->pool = held;
    KivTask<Platform::Node*> fetched = SceneObjectPoolContainerSystem::FetchAsync(held, ESEscapePlayer::AssetKey, &list->GetNode(), false);
    Platform::Node* object = co_await std::move(fetched);
    // The slot went before it was given the object, so nothing else would return it; it goes
    // straight back to the pool.
    if (slot->IsDisposed()) {
        if (!held->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*held, object);
        co_return;
    }
    // Handed over before the next check, so that from here on the slot already holds the object
    // when it is disposed.
    slot->obj = Platform::Handle<Platform::Node>(object);
    if (!TokenLive(token) || self->IsDisposed()) {
        slot->Dispose();
        co_return;
    }
    slot->AddComponent<ESEscapePlayerViewComponent>(FromPool, object);
    KivTask<> shown = ESEscapePlayerSystem::ShowWindowAsync(slot, Ref<Entity>(unit.get()));
    co_await std::move(shown);
    if (!TokenLive(token) || self->IsDisposed()) {
        if (!slot->IsDisposed()) slot->Dispose();
        co_return;
    }
    self->players.push_back(slot);
}

} // namespace

void UIEscapeMatchSystem::RegisterUIEvent(UIEscapeMatch& self) {
    UIEscapeMatchViewComponent* view = View(self);
    if (view == nullptr) return;
    // The listeners may outlive the window, so they hold a reference and test it at each tap.
    Ref<UIEscapeMatch> window(self);
    if (ESGetBtn* go = view->ESGetBtn())
        ESGetBtnSystem::AddListener(*go, [window] {
            if (!window->IsDisposed()) OnGo(*window);
        });
    if (ESCloseBtn* close = view->ESCloseBtn()) {
        if (ESCloseBtnViewComponent* closeView = ESCloseBtnSystem::View(*close))
            if (Platform::Button* button = closeView->E_CloseButtonButton()) button->onClick.RemoveAllListeners();
        ESCloseBtnSystem::AddListener(*close, [window] {
            if (!window->IsDisposed()) OnClose(*window);
        });
    }
}

KivTask<> UIEscapeMatchSystem::ShowWindowAsync(Ref<UIEscapeMatch> self, Ref<Entity> contextData) {
    auto* stage = dynamic_cast<CityEscape*>(contextData.get());
    if (stage == nullptr) co_return;
    self->data = Ref<CityEscape>(*stage);
    // Renewed before Load and Match, which both copy the token at their start.
    KivCancellationToken::Renew(self->cancellationToken);
    self->random.SetSeed(RandomGenerator::RandUInt32());
    if (UIEscapeMatchViewComponent* view = View(*self)) {
        if (ESGetBtn* go = view->ESGetBtn()) ESGetBtnSystem::SetActive(*go, false);
        if (ESGetGrayBtn* grey = view->ESGetGrayBtn()) ESGetGrayBtnSystem::SetActive(*grey, true);
    }
    LoadStar(*self);
    KivTask<> loaded = Load(self);
    // Awaited, because Match walks the players' list once and would miss slots added later.
    co_await std::move(loaded);
    // Not awaited, or showing the window would take up to five seconds longer.
    Match(self).Coroutine();
}

void UIEscapeMatchSystem::LoadStar(UIEscapeMatch& self) {
    UIEscapeMatchViewComponent* view = View(self);
    Platform::RectTransform* stars = view == nullptr ? nullptr : view->EG_Star();
    if (stars == nullptr || !self.data) return;
    const int starLevel = self.data->DocData().StarLevel;
    const int groups = ShownStarGroups(starLevel);
    Platform::Node& root = stars->GetNode();
    // Counts stars across the groups. With groups of five, level 7 shows two groups; k runs from 0
    // to 9 and lights 0 to 6, which is five stars in the first group and two in the second.
    int k = 0;
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        Platform::Node* group = root.Child(i);
        const bool active = static_cast<int>(i) < groups;
        SetMatchShown(group, active);
        if (!active) continue;
        for (size_t j = 0; j < group->ChildCount(); ++j, ++k) SetMatchShown(group->Child(j), k < starLevel);
    }
}

KivTask<> UIEscapeMatchSystem::Load(Ref<UIEscapeMatch> self) {
    // The window's token is replaced at the next show. This copy stays the one of this load, so an
    // old load cannot carry on under a new token.
    std::shared_ptr<KivCancellationToken> token = self->cancellationToken;
    Ref<CityEscape> stage = self->data;
    if (!stage) co_return;
    UIEscapeMatchViewComponent* view = View(*self);
    if (ESEscapePolice* card = view == nullptr ? nullptr : view->ESEscapePolice(); card != nullptr && stage->enemyUnit) {
        KivTask<> carded = ESEscapePoliceSystem::ShowWindowAsync(Ref<ESEscapePolice>(*card), Ref<Entity>(stage->enemyUnit.get()));
        co_await std::move(carded);
        if (!TokenLive(token) || self->IsDisposed()) co_return;
    }
    // Added ahead of the rivals, because Match treats the first slot as the player's and turns it
    // matched at once.
    Unit* car = UnitHelper::GetMyCar(*stage);
    if (car != nullptr) {
        KivTask<> added = AddSlot(self, Ref<Unit>(*car), token);
        co_await std::move(added);
    }
    // The list may change while a slot loads; the rivals are taken by index.
    for (size_t i = 0; i < stage->npcList.size() && TokenLive(token) && !self->IsDisposed(); ++i) {
        // Copied out of the list, since the entry may move or vanish while the slot loads.
        Ref<Unit> rival = stage->npcList[i];
        if (!rival) continue;
        KivTask<> added = AddSlot(self, rival, token);
        co_await std::move(added);
    }
}

KivTask<> UIEscapeMatchSystem::Match(Ref<UIEscapeMatch> self) {
    std::shared_ptr<KivCancellationToken> token = self->cancellationToken;
    if (!TokenLive(token)) co_return;
    if (!self->players.empty()) ESEscapePlayerSystem::Matched(*self->players.front());
    float longest = 0;
    for (size_t i = 0; i < self->players.size(); ++i) {
        // Both ends are included, so a delay can be 0 or the full 5 seconds.
        const float t = self->random.RangeFloatIncl(0, UIEscapeMatch::MaxMatchSeconds);
        NpcMatch(self, self->players[i], t).Coroutine();
        longest = std::max(longest, t);
    }
    // Waits for the longest delay only: 1.2, 4.75 and 3 seconds give 4750 ms. With no slots it is
    // 0, and Go appears at once.
    KivTask<> waited = MatchWait(token, static_cast<int64_t>(longest * 1000));
    co_await std::move(waited);
    if (!TokenLive(token) || self->IsDisposed()) co_return;
    if (UIEscapeMatchViewComponent* view = View(*self)) {
        if (ESGetBtn* go = view->ESGetBtn()) ESGetBtnSystem::SetActive(*go, true);
        if (ESGetGrayBtn* grey = view->ESGetGrayBtn()) ESGetGrayBtnSystem::SetActive(*grey, false);
    }
}

// The slot is checked as well as the token, since Cancel disposes slots that their delays still
// refer to.
KivTask<> UIEscapeMatchSystem::NpcMatch(Ref<UIEscapeMatch> self, Ref<ESEscapePlayer> slot, float seconds) {
    std::shared_ptr<KivCancellationToken> token = self->cancellationToken;
    KivTask<> waited = MatchWait(token, static_cast<int64_t>(seconds * 1000));
    co_await std::move(waited);
    if (!TokenLive(token) || slot->IsDisposed()) co_return;
    ESEscapePlayerSystem::Matched(*slot);
}

// Reads only Go's own node. The grey button needs no look, as ShowWindowAsync and Match switch the
// two together.
bool UIEscapeMatchSystem::IsGoShown(UIEscapeMatch& self) {
    UIEscapeMatchViewComponent* view = View(self);
    ESGetBtn* go = view == nullptr ? nullptr : view->ESGetBtn();
    ESGetBtnViewComponent* goView = go == nullptr ? nullptr : ESGetBtnSystem::View(*go);
    return goView != nullptr && goView->uiTransform && goView->uiTransform->ActiveSelf();
}

void UIEscapeMatchSystem::OnGo(UIEscapeMatch& self) {
    UIClickFeedback::VibrateAndSound();
    UIComponent* windows = UIClickFeedback::WindowManager(self);
    if (windows == nullptr) return;
    // Hidden before any wait, so a second tap finds no window.
    UIComponentSystem::HideWindow(*windows, &UIEscapeMatch::StaticType());
    // Hiding runs Cancel, which leaves data alone, so the level can still lead to its scene here.
    // The stage entered is the scene's current one, not the one the window was shown with.
    EntityScene* current = self.data ? UnitHelper::GetCurrentScene(*self.data) : nullptr;
    auto* chase = current == nullptr ? nullptr : current->GetComponent<CityEscapeComponent>();
    CityEscape* stage = chase == nullptr ? nullptr : CityEscapeComponentSystem::GetCurrent(*chase);
    if (stage == nullptr) {
        LogPrinter::Error("UIEscapeMatch: Go finds no current chase level");
        return;
    }
    EnterChase(Ref<UIComponent>(*windows), Ref<CityEscape>(*stage)).Coroutine();
}

void UIEscapeMatchSystem::OnClose(UIEscapeMatch& self) {
    // Cancelled here too, so the delays stop even when no window manager is found. The cancel that
    // comes with hiding then finds a dead token and no slots.
    Cancel(self);
    if (UIComponent* windows = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*windows, &UIEscapeMatch::StaticType());
}

// Can run any number of times. The token goes first, so a delay that wakes up finds it cancelled
// before its slot is disposed.
void UIEscapeMatchSystem::Cancel(UIEscapeMatch& self) {
    if (TokenLive(self.cancellationToken)) self.cancellationToken->Cancel();
    for (Ref<ESEscapePlayer>& slot : self.players)
        if (slot && !slot->IsDisposed()) slot->Dispose();
    self.players.clear();
}

void UIEscapeMatchSystem::UIEscapeMatchDestroySystem::Destroy(UIEscapeMatch& self) {
    Cancel(self);
    self.cancellationToken.reset();
    self.data = {};
}

int UIEscapeMatchSystem::ShownStarGroups(int starLevel) {
    if (starLevel <= 0) return 0;
    // Rounds up to whole groups: level 5 gives 9 / 5 = 1, level 6 gives 10 / 5 = 2. Zero and
    // negative levels have already returned 0.
    return (starLevel + StarsPerGroup - 1) / StarsPerGroup;
}

} // namespace Quarvel
