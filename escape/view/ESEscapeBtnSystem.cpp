/*
 * Keeps the chase entry in step with the chase component bound by ShowWindowAsync. Refresh decides
 * whether the root is shown, fills the labels from the current level and hands over to
 * RefreshGuide for the finger. A tap on either button ends in Select, which marks the chase as
 * entered, awaits the match and then opens the window, moves the camera and refreshes. That mark
 * is the one RefreshGuide reads, so the closing refresh is where the finger can go.
 */
#include "escape/view/ESEscapeBtn.h"

#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/window/UIEscapeMatch.h"
#include "stages/view/CameraMove.h"
#include "stages/view/CameraViewComponent.h"
#include "stages/view/CameraHelper.h"
#include "stages/view/ESStageBtn.h"
#include "tables/rows/EscapeRows.h"
#include "ui/RichTextHelper.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"

#include <string>

namespace Quarvel {

namespace {

// Folds an empty Ref and a disposed component into nullptr, so callers need a single test before
// using the chase.
CityEscapeComponent* EntryData(const ESEscapeBtn& self) { return self.data && !self.data->IsDisposed() ? self.data.get() : nullptr; }

// Accepts a missing element, and touches the node only when its state really differs, so repeated
// refreshes cause no needless activation changes.
void SetEntryShown(Platform::Component* c, bool shown) {
    if (c != nullptr && c->GetNode().ActiveSelf() != shown) c->GetNode().SetActive(shown);
}

bool HasEntryFinger(const ESEscapeBtn& self) { return self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed(); }

} // namespace

void ESEscapeBtnSystem::RegisterUIEvent(ESEscapeBtn& self) {
    ESEscapeBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    Ref<ESEscapeBtn> button(self);
    // The closure holds a Ref and tests it at the tap, because the button entity may have been
    // disposed since the listener was set.
    ESWidgetHelper::ReplaceListener(view->E_SelectButtonButton(), [button] {
        if (!button->IsDisposed()) OnSelect(*button);
    });
    ESWidgetHelper::ReplaceListener(view->E_UnSelectBtnButton(), [button] {
        if (!button->IsDisposed()) OnUnSelect(*button);
    });
}

KivTask<> ESEscapeBtnSystem::ShowWindowAsync(ESEscapeBtn& self, Entity* contextData) {
    // The cast gives null both for a null context and for another entity type; the earlier binding
    // then stays and no refresh runs.
    if (auto* chase = dynamic_cast<CityEscapeComponent*>(contextData)) {
        self.data = Ref<CityEscapeComponent>(*chase);
        Refresh(self);
    }
    return ESWidgetHelper::Done();
}

void ESEscapeBtnSystem::Refresh(ESEscapeBtn& self) {
    ESEscapeBtnViewComponent* view = View(self);
    CityEscapeComponent* chase = EntryData(self);
    if (view == nullptr || chase == nullptr) return;
    const bool open = CityEscapeComponentSystem::CanEnter(*chase);
    // Must come before the early return, otherwise an entry that has just closed would stay
    // visible. When closed, the labels and the finger are left untouched.
    ESWidgetHelper::SetRootActive(view, open);
    if (!open) return;
    // Each refresh returns to the unselected look: EG_Select goes off together with the select
    // button beneath it, leaving E_UnSelectBtn as the one to tap.
    SetEntryShown(view->E_PreImage(), false);
    SetEntryShown(view->E_BlckImage(), false);
    SetEntryShown(view->EG_Select(), false);
    SetEntryShown(view->E_UnSelectBtnButton(), true);
    if (const CityEscape* current = CityEscapeComponentSystem::GetCurrent(*chase)) {
        const DocCityEscape& row = current->DocData();
        // Shows the first reward's count alone: counts of 500 and 20 display 500, and an empty
        // reward list displays 0.
        const int32_t coins = row.WinRewards.empty() ? 0 : static_cast<int32_t>(row.WinRewards.front().Count);
        RichTextHelper::SetTextL10N(view->E_SaiBiNumText(), "字体格式/赛币", {std::to_string(coins)});
        RichTextHelper::SetTextL10N(view->E_SelectLevelText(), row.Name);
        RichTextHelper::SetTextL10N(view->E_UnSelectLevelText(), row.Name);
    }
    RefreshGuide(self);
}

void ESEscapeBtnSystem::RefreshGuide(ESEscapeBtn& self) {
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(self);
    // Missing stats count as already entered, so no finger appears. Clearing the Ref as well lets
    // a later call build a new finger if the flag is unset by then.
    if (stats == nullptr || GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasEnterEscape)) {
        if (HasEntryFinger(self)) self.beginnerGuideFingerView->Dispose();
        self.beginnerGuideFingerView = {};
        return;
    }
    // Without this return every refresh before the first selection would add one more finger
    // child.
    if (HasEntryFinger(self)) return;
    ESEscapeBtnViewComponent* view = View(self);
    Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_SelectGuild();
    BeginnerGuideFingerView* finger = self.AddChild<BeginnerGuideFingerView>();
    // Stored before Load starts, so a refresh that runs while the finger is still loading finds it
    // and adds no second one.
    self.beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView>(*finger), anchor == nullptr ? nullptr : &anchor->GetNode(), nullptr)
        .Coroutine();
}

void ESEscapeBtnSystem::OnSelect(ESEscapeBtn& self) { Select(Ref<ESEscapeBtn>(self)).Coroutine(); }

KivTask<> ESEscapeBtnSystem::Select(Ref<ESEscapeBtn> self) {
    // Runs before the level is looked up and before the await, so the tap counts as an entry even
    // if there is no current level or the button goes during matching.
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(*self))
        if (!GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasEnterEscape)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasEnterEscape);
    UIClickFeedback::VibrateAndSound();
    CityEscapeComponent* chase = EntryData(*self);
    CityEscape* current = chase == nullptr ? nullptr : CityEscapeComponentSystem::GetCurrent(*chase);
    if (current == nullptr) co_return;
    // Held as a Ref because the level is needed again after the await, when the window receives it
    // as its context.
    Ref<CityEscape> stage(*current);
    KivTask<> matched = CityEscapeSystem::Match(stage);
    co_await std::move(matched);
    // The button can be disposed while the match runs; the window, the camera and the refresh
    // below all work through it, so all three are skipped.
    if (self->IsDisposed()) co_return;
    if (UIComponent* windows = UIClickFeedback::WindowManager(*self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*windows), &UIEscapeMatch::StaticType(), Ref<Entity>(stage.get())).Coroutine();
    CameraMove(*self);
    Refresh(*self);
}

// Inside this class the plain name CameraMove means this method, which is why the rig's type is
// written with its full namespace. Nothing moves unless the view's transform, the rig and its
// range data are all present.
void ESEscapeBtnSystem::CameraMove(ESEscapeBtn& self) {
    ESEscapeBtnViewComponent* view = View(self);
    CameraViewComponent* cameras = CameraHelper::Cameras();
    ::Quarvel::CameraMove* rig = cameras == nullptr ? nullptr : cameras->mainCameraRootCameraMove;
    const CameraMoveData* range = rig == nullptr ? nullptr : rig->InstanceData();
    if (view == nullptr || !view->uiTransform || range == nullptr) return;
    rig->SetTargetPos(ESStageBtnSystem::CameraAim(view->uiTransform->Position(), range->offsetMinRange, range->offsetMaxRange, rig->TargetPos().z));
}

// Only lets go of the references; neither the chase component nor the finger is disposed here.
void ESEscapeBtnSystem::ESEscapeBtnDestroySystem::Destroy(ESEscapeBtn& self) {
    self.data = {};
    self.beginnerGuideFingerView = {};
}

} // namespace Quarvel
