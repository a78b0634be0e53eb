/*
 * Runs the chapter-map window: it keeps the venue card's time left up to date, opens the stage
 * window for a chapter and leads back to the idle world. Refresh decides whether the time is
 * visible, and the per-frame update only rewrites its text. Both depend on isShow, which is set on
 * showing and cleared on hiding. Timer and cool-down events go through Refresh, since they can
 * change what is visible.
 */
#include "stages/window/UIStageSelect.h"

#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitViewHelper.h"
#include "stages/ChapterComponent.h"
#include "stages/view/ChapterComponentView.h"
#include "stages/view/StageTimeText.h"
#include "stages/window/UIStage.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UIComponent.h"

namespace Quarvel {

namespace {

ChapterComponent* Chapters(const Entity& anyEntity) { return ChapterHelper::GetChapterComponent(anyEntity); }

bool HasVenueCard(const Entity& anyEntity) {
    const ChapterComponent* chapters = Chapters(anyEntity);
    return chapters != nullptr && ChapterComponentSystem::HasVenueCard(*chapters);
}

// The garage shows the spot it drives, with its car.
void ShowGarageCar(const Entity& anyEntity) {
    // The spot and the car are handled separately, so a missing one does not keep the other from
    // being shown.
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    auto* garage = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    if (garage == nullptr) return;
    if (GarageSpot* spot = GarageSpotComponentSystem::GetCurrentSelect(*garage)) GarageSpotComponentSystem::SetCurrentShow(*garage, *spot);
    if (Unit* car = GarageSpotComponentSystem::GetUnit(*garage)) UnitViewHelper::SetUnitViewActive(*car, true);
}

// The window is hidden first, which also stops its updates through OnHideWindow. The garage car is
// made visible before the switch to the idle world is awaited.
KivTask<bool> BackToWorld(Ref<UIComponent> ui) {
    UIComponentSystem::HideWindow(*ui, &UIStageSelect::StaticType());
    ShowGarageCar(*ui);
    KivTask<bool> back = ScreenSwitch::ToIdleWorld(ui);
    const bool there = co_await std::move(back);
    co_return there;
}

} // namespace

void UIStageSelectSystem::RegisterUIEvent(UIStageSelect& self) {
    UIStageSelectViewComponent* view = View(self);
    ESGetBtn* back = view == nullptr ? nullptr : view->ESGetBtn();
    if (back == nullptr) return;
    // The listener holds a reference and checks for disposal, because a click may arrive after the
    // window is gone.
    Ref<UIStageSelect> window(self);
    ESGetBtnSystem::AddListener(*back, [window] {
        if (!window->IsDisposed()) OnClose(*window);
    });
}

// isShow must be set before Refresh, which returns at once for a window that is not shown.
KivTask<> UIStageSelectSystem::ShowWindowAsync(Ref<UIStageSelect> self, Entity*) {
    self->isShow = true;
    Refresh(*self);
    co_return;
}

void UIStageSelectSystem::Refresh(UIStageSelect& self) {
    if (!self.isShow) return;
    UIStageSelectViewComponent* view = View(self);
    ESTimeText* time = view == nullptr ? nullptr : view->ESTimeText();
    if (time == nullptr) return;
    const bool card = HasVenueCard(self);
    ESWidgetHelper::SetRootActive(ESTimeTextSystem::View(*time), card);
    // No ordinary time left matches -1, so the next RefreshTimeText writes the label even if the
    // seconds have not changed.
    self.shownRestSeconds = -1;
    if (card) RefreshTimeText(self);
}

void UIStageSelectSystem::RefreshTimeText(UIStageSelect& self) {
    const ChapterComponent* chapters = Chapters(self);
    UIStageSelectViewComponent* view = View(self);
    ESTimeText* time = view == nullptr ? nullptr : view->ESTimeText();
    ESTimeTextViewComponent* timeView = time == nullptr ? nullptr : ESTimeTextSystem::View(*time);
    if (chapters == nullptr || timeView == nullptr || !chapters->venueCardTimer) return;
    const int64_t rest = chapters->venueCardTimer->restTime;
    // Compares whole seconds to avoid rebuilding the text each frame: 61500 and 61000 both give 61
    // and write once, then 60999 gives 60 and writes again.
    if (rest / 1000 == self.shownRestSeconds) return;
    self.shownRestSeconds = rest / 1000;
    if (Platform::TextLabel* label = timeView->E_TimeTextText()) label->SetText(StageTimeText::HoursMinutesSeconds(rest));
}

void UIStageSelectSystem::OnHideWindow(UIStageSelect& self) {
    self.isShow = false;
    // The chapter map's scenery stops following the camera with its window gone.
    ChapterComponent* chapters = Chapters(self);
    if (auto* view = chapters == nullptr ? nullptr : chapters->GetComponent<ChapterComponentView>()) ChapterComponentViewSystem::Hide(*view);
}

// Starts the return without waiting for it, and its result is dropped.
void UIStageSelectSystem::OnClose(UIStageSelect& self) {
    UIClickFeedback::VibrateAndSound();
    EnterDriftWorld(Ref<UIStageSelect>(self)).Coroutine();
}

// Returns false with nothing hidden when there is no window manager.
KivTask<bool> UIStageSelectSystem::EnterDriftWorld(Ref<UIStageSelect> self) {
    UIComponent* ui = UIClickFeedback::WindowManager(*self);
    if (ui == nullptr) co_return false;
    Ref<UIComponent> windows(*ui);
    // The callback captures the window manager rather than this window, which BackToWorld hides
    // along the way.
    KivTask<bool> switched = ScreenSwitch::Run(windows, [windows] { return BackToWorld(windows); });
    const bool back = co_await std::move(switched);
    co_return back;
}

// Opens the stage window for the chapter, then brings this window's own time display up to date.
void UIStageSelectSystem::SetData(UIStageSelect& self, Chapter& chapter) {
    Show(self, chapter);
    Refresh(self);
}

// The chapter travels as the context entity that UIStageSystem::ShowWindowAsync receives. The call
// does not wait for the window to open.
void UIStageSelectSystem::Show(UIStageSelect& self, Chapter& chapter) {
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*ui), &UIStage::StaticType(), Ref<Entity>(&chapter)).Coroutine();
}

UIStageSelect* UIStageSelectSystem::Find(const Entity& anyEntity) {
    UIComponent* ui = UIClickFeedback::WindowManager(anyEntity);
    return ui == nullptr ? nullptr : UIComponentSystem::GetWindow<UIStageSelect>(*ui);
}

// Never toggles the time's visibility. That is left to Refresh.
void UIStageSelectSystem::UIStageSelectUpdateSystem::Update(UIStageSelect& self) {
    if (self.isShow && HasVenueCard(self)) RefreshTimeText(self);
}

namespace {
// Find may return a hidden window, but Refresh then leaves it alone, and the next showing
// refreshes it anyway.
void RefreshSelect(const EntityScene& scene) {
    if (UIStageSelect* window = UIStageSelectSystem::Find(scene)) UIStageSelectSystem::Refresh(*window);
}
} // namespace

KivTask<> StageCoolDownFinishEventUIStageSelectRefresh::Run(EntityScene& scene, StageCoolDownFinishEvent) {
    RefreshSelect(scene);
    co_return;
}
KivTask<> VenueCardTimerStartEventUIStageSelectRefresh::Run(EntityScene& scene, VenueCardTimerStartEvent) {
    RefreshSelect(scene);
    co_return;
}
KivTask<> VenueCardTimerStopEventUIStageSelectRefresh::Run(EntityScene& scene, VenueCardTimerStopEvent) {
    RefreshSelect(scene);
    co_return;
}

} // namespace Quarvel
