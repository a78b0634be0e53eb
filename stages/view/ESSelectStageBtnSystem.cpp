/*
 * Drives the race button from its binding to the scene's chapters up to the switch onto the
 * chapter map. ShowWindowAsync has to bind the chapters before Refresh can show the button, since
 * an unbound button counts as one with a closed gate. On each update the countdown label is
 * compared with the shortest cool-down and rewritten only when its seconds change. A tap records
 * the first entry, which retires the guide finger, and then runs ToChapterMap inside the screen
 * switch.
 */
#include "stages/view/ESSelectStageBtn.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "escape/CityEscapeComponent.h"
#include "escape/view/CityEscapeComponentView.h"
#include "merge/window/UIMerge.h"
#include "stages/MapHelper.h"
#include "stages/ChapterComponent.h"
#include "stages/Stage.h"
#include "stages/view/ChapterComponentView.h"
#include "stages/view/StageTimeText.h"
#include "stages/window/UIStageSelect.h"
#include "tables/Tables.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UIComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/window/UIMain.h"

#include <stdexcept>

namespace Quarvel {

namespace {

// The current scene is reached through the client scene, and a gap at either step gives null.
// Callers take null as nothing to show, except ToChapterMap, which throws.
EntityScene* CurrentScene(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    return client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
}

ChapterComponent* Data(const ESSelectStageBtn& self) { return self.data && !self.data->IsDisposed() ? self.data.get() : nullptr; }

GameStatsComponent* Stats(const Entity& anyEntity) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    return player == nullptr ? nullptr : player->GetComponent<GameStatsComponent>();
}

// Closed while no live chapter component is bound, which keeps the button hidden and the guide
// finger away.
bool GateOpen(const ESSelectStageBtn& self) {
    const ChapterComponent* chapters = Data(self);
    return chapters != nullptr && ChapterComponentSystem::IsActive(*chapters);
}

// The state is compared first, so the countdown, which calls this on every update, does not switch
// a node that is already right.
void SetShown(Platform::Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}
void SetShown(Platform::Component* c, bool shown) { SetShown(c == nullptr ? nullptr : &c->GetNode(), shown); }

bool CanEnterChase(const Entity& anyEntity) {
    EntityScene* scene = CurrentScene(anyEntity);
    auto* chase = scene == nullptr ? nullptr : scene->GetComponent<CityEscapeComponent>();
    return chase != nullptr && CityEscapeComponentSystem::CanEnter(*chase);
}

// The chapter map after the screen is covered: the main windows and the world go, the map and
// the chase entry come, then the chapter-map window.
KivTask<bool> ToChapterMap(Ref<UIComponent> ui) {
    // The windows go before the scene and world are checked, so an exception below leaves them
    // hidden and relies on the screen switch to bring the player back.
    UIComponentSystem::HideWindow(*ui, &UIMain::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIMerge::StaticType());
    EntityScene* scene = CurrentScene(*ui);
    if (scene == nullptr) throw std::logic_error("EnterStage: no current scene");
    // Held as a Ref so that the scene can still be asked, after the waits below, whether it was
    // disposed.
    Ref<EntityScene> current(*scene);
    World* world = WorldComponentSystem::GetCurrent(*current);
    if (world == nullptr) throw std::logic_error("EnterStage: no current world");
    WorldSystem::Hide(*world);
    // The chapter map's view places the chapters on the map; a scene without it only enters the map.
    auto* chapters = current->GetComponent<ChapterComponent>();
    if (auto* chapterView = chapters == nullptr ? nullptr : chapters->GetComponent<ChapterComponentView>()) {
        KivTask<> shown = ChapterComponentViewSystem::Show(Ref<ChapterComponentView>(*chapterView));
        co_await std::move(shown);
    } else {
        KivTask<> entered = MapHelper::EnterMap(current, ItemHelper::LoadedTables().TbStageConfig.ChapterMapId);
        co_await std::move(entered);
    }
    if (current->IsDisposed()) co_return false;
    auto* chase = current->GetComponent<CityEscapeComponent>();
    if (auto* view = chase == nullptr ? nullptr : chase->GetComponent<CityEscapeComponentView>()) {
        // Read only after the map has been entered, because the chase view is given the node of
        // the map that is current by then.
        Map* map = MapHelper::GetCurrent(*current);
        auto* mapView = map == nullptr ? nullptr : map->GetComponent<MapView>();
        // Started without being awaited, so the chapter window does not wait for the chase view to
        // finish.
        CityEscapeComponentViewSystem::Show(Ref<CityEscapeComponentView>(*view), mapView == nullptr ? nullptr : mapView->templateObjTransform.Get())
            .Coroutine();
    }
    co_await UIComponentSystem::ShowWindowVoid(ui, &UIStageSelect::StaticType(), nullptr);
    co_return UIComponentSystem::IsWindowInVisible(*ui, &UIStageSelect::StaticType());
}

} // namespace

void ESSelectStageBtnSystem::ESSelectStageBtnAwakeSystem::Awake(ESSelectStageBtn& self, Platform::Node* node) {
    self.uiTransform = node;
    self.data = {};
    self.shownRestSeconds = -1;
    // Without a node no view component exists; the methods here test for that and leave the labels
    // and images alone.
    if (node != nullptr) self.AddComponent<ESSelectStageBtnViewComponent>(node);
}

void ESSelectStageBtnSystem::RegisterUIEvent(ESSelectStageBtn& self) {
    ESSelectStageBtnViewComponent* view = View(self);
    if (view == nullptr || view->E_RacingBtnButton() == nullptr) return;
    Ref<ESSelectStageBtn> button(self);
    view->E_RacingBtnButton()->onClick.AddListener([button] {
        if (!button->IsDisposed()) OnRace(*button);
    });
}

KivTask<> ESSelectStageBtnSystem::ShowWindowAsync(ESSelectStageBtn& self, Entity*) {
    EntityScene* scene = CurrentScene(self);
    auto* chapters = scene == nullptr ? nullptr : scene->GetComponent<ChapterComponent>();
    // A scene without chapters clears an earlier binding, so the button does not go on showing the
    // state of a previous scene.
    self.data = chapters == nullptr ? Ref<ChapterComponent>() : Ref<ChapterComponent>(*chapters);
    co_return;
}

// The guide is refreshed even when the button is hidden, because a closed gate must also remove an
// existing finger.
void ESSelectStageBtnSystem::Refresh(ESSelectStageBtn& self) {
    SetShown(self.uiTransform.Get(), GateOpen(self));
    RefreshGuild(Ref<ESSelectStageBtn>(self)).Coroutine();
    if (ESSelectStageBtnViewComponent* view = View(self)) SetShown(view->E_EscapeRedDotImage(), CanEnterChase(self));
}

KivTask<> ESSelectStageBtnSystem::RefreshGuild(Ref<ESSelectStageBtn> self) {
    GameStatsComponent* stats = Stats(*self);
    // Missing stats count as already entered, so no finger is shown for a player whose progress
    // cannot be read.
    const bool entered = stats == nullptr || GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasEnterRace);
    const bool wanted = GateOpen(*self) && !entered;
    const bool exists = self->beginnerGuideFingerView && !self->beginnerGuideFingerView->IsDisposed();
    if (!wanted) {
        if (exists) self->beginnerGuideFingerView->Dispose();
        // Cleared even when the finger was already disposed, so the next wanted call starts from
        // an empty reference.
        self->beginnerGuideFingerView = {};
        co_return;
    }
    if (exists) co_return;
    ESSelectStageBtnViewComponent* view = View(*self);
    Platform::RectTransform* pos = view == nullptr ? nullptr : view->EG_RaceGuidePos();
    Platform::Node* anchor = pos == nullptr ? nullptr : &pos->GetNode();
    Ref<BeginnerGuideFingerView> finger(*self->AddChild<BeginnerGuideFingerView>());
    // Stored before the wait, so another call made while the finger loads finds it and does not
    // add a second one.
    self->beginnerGuideFingerView = finger;
    UIComponent* ui = UIClickFeedback::WindowManager(*self);
    UIWindow* merge = ui == nullptr ? nullptr : UIComponentSystem::GetWindow(*ui, &UIMerge::StaticType());
    Platform::Node* mergeRoot = merge == nullptr ? nullptr : merge->UITransform();
    // Under the merge window when it exists, so the finger draws over the board.
    co_await BeginnerGuideFingerViewSystem::Load(finger, mergeRoot != nullptr ? mergeRoot : anchor, nullptr);
    // A call during the load may have disposed the finger because the guide was no longer wanted,
    // so both entities are checked before they are used.
    if (finger->IsDisposed() || self->IsDisposed()) co_return;
    // Only a finger parented to the merge window has to be moved to the anchor; otherwise it was
    // loaded under the anchor itself.
    if (mergeRoot != nullptr) BeginnerGuideFingerViewSystem::SetPos(*finger, anchor);
    BeginnerGuideFingerViewSystem::PlayAnim(*finger);
}

void ESSelectStageBtnSystem::OnRace(ESSelectStageBtn& self) {
    // The flag must be set before RefreshGuild runs, because that method reads it to decide that
    // the finger goes. It is written only on the first entry.
    if (GameStatsComponent* stats = Stats(self); stats != nullptr && !GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasEnterRace))
        GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasEnterRace);
    RefreshGuild(Ref<ESSelectStageBtn>(self)).Coroutine();
    UIClickFeedback::VibrateAndSound();
    EnterStage(Ref<ESSelectStageBtn>(self)).Coroutine();
}

KivTask<bool> ESSelectStageBtnSystem::EnterStage(Ref<ESSelectStageBtn> self) {
    UIComponent* ui = UIClickFeedback::WindowManager(*self);
    if (ui == nullptr) co_return false;
    Ref<UIComponent> windows(*ui);
    // The lambda is a plain function that starts ToChapterMap. The coroutine keeps its own copy of
    // the Ref, so it does not depend on the lambda's capture after the call returns.
    KivTask<bool> switched = ScreenSwitch::Run(windows, [windows] { return ToChapterMap(windows); });
    const bool there = co_await std::move(switched);
    co_return there;
}

void ESSelectStageBtnSystem::RefreshTimeText(ESSelectStageBtn& self) {
    // Nothing before the first show has bound the chapters.
    const ChapterComponent* chapters = Data(self);
    if (chapters == nullptr) return;
    ESSelectStageBtnViewComponent* view = View(self);
    Platform::TextLabel* label = view == nullptr ? nullptr : view->E_TimeText();
    if (label == nullptr) return;
    const Stage* stage = ChapterComponentSystem::GetMinCooldownStage(*chapters);
    SetShown(label, stage != nullptr);
    if (stage == nullptr) {
        // Forgetting the shown value makes the next cool-down write its text at once, even if it
        // starts at the same second the last one ended on.
        self.shownRestSeconds = -1;
        return;
    }
    const int64_t rest = StageSystem::GetRestTime(*stage);
    // The rest is in milliseconds and the division drops the fraction: 61500 and 61020 both give
    // 61 and write nothing new, while 60990 gives 60 and updates the label.
    if (rest / 1000 == self.shownRestSeconds) return;
    self.shownRestSeconds = rest / 1000;
    label->SetText(StageTimeText::Remaining(rest));
}

} // namespace Quarvel
