/*
 * Runs a chapter's map button: it binds a chapter, shows its name and current mark, and reacts to
 * a tap. ShowWindowAsync must bind the chapter first, since the refresh and tap methods return
 * early without one. A tap records the first selection, selects the chapter, hands it to the stage
 * window if that is found, then moves the camera and refreshes. The guide finger belongs to the
 * configured first chapter only and goes once the player's stats record a selection.
 */
#include "stages/view/ESStageBtn.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/Root.h"
#include "platform/Camera.h"
#include "stages/ChapterComponent.h"
#include "stages/MapHelper.h"
#include "stages/view/CameraViewComponent.h"
#include "stages/window/UIStageSelect.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"

#include <algorithm>

namespace Quarvel {

namespace {

// A disposed chapter counts as none, so a button that outlives its chapter stops reacting instead
// of reading it.
Chapter* Data(const ESStageBtn& self) { return self.data && !self.data->IsDisposed() ? self.data.get() : nullptr; }

GameStatsComponent* Stats(const Entity& anyEntity) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    return player == nullptr ? nullptr : player->GetComponent<GameStatsComponent>();
}

bool IsFirst(const Chapter& chapter) { return chapter.configId == ItemHelper::LoadedTables().TbStageConfig.FirstChapterId; }

void SetShown(Platform::Component* c, bool shown) {
    if (c != nullptr && c->GetNode().ActiveSelf() != shown) c->GetNode().SetActive(shown);
}

// Null when any link from the root to the camera is missing; CameraMove then falls back to a depth
// of 0.
Platform::Node* MainCameraNode() {
    Root* root = Root::Instance();
    EntityScene* scene = root == nullptr ? nullptr : root->EntityScene();
    auto* cameras = scene == nullptr ? nullptr : scene->GetComponent<CameraViewComponent>();
    return cameras == nullptr || cameras->mainCamera == nullptr ? nullptr : &cameras->mainCamera->GetNode();
}

} // namespace

void ESStageBtnSystem::ESStageBtnAwakeSystem::Awake(ESStageBtn& self, Platform::Node* node) {
    self.uiTransform = node;
    self.data = {};
    // Without a node there is no view component, and View then gives null, which the callers here
    // test for.
    if (node != nullptr) self.AddComponent<ESStageBtnViewComponent>(node);
}

void ESStageBtnSystem::RegisterUIEvent(ESStageBtn& self) {
    ESStageBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    Ref<ESStageBtn> button(self);
    // Replacing the listener means that registering twice still runs OnUnSelect once per tap.
    ESWidgetHelper::ReplaceListener(view->E_UnSelectBtnButton(), [button] {
        if (!button->IsDisposed()) OnUnSelect(*button);
    });
}

// Not a coroutine: the chapter is bound and the button refreshed before this returns, and the task
// handed back is already finished.
KivTask<> ESStageBtnSystem::ShowWindowAsync(ESStageBtn& self, Entity* context) {
    if (auto* chapter = dynamic_cast<Chapter*>(context)) {
        self.data = Ref<Chapter>(*chapter);
        Refresh(self);
    }
    return ESWidgetHelper::Done();
}

void ESStageBtnSystem::Refresh(ESStageBtn& self) {
    Chapter* chapter = Data(self);
    // A chapter whose predecessors are not complete keeps its old texts and gets no finger.
    if (chapter == nullptr || !ChapterSystem::IsPreComplete(*chapter)) return;
    ESStageBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    ChapterComponent* chapters = ChapterSystem::GetChapterComponent(*chapter);
    SetShown(view->E_PreImage(), chapters != nullptr && ChapterComponentSystem::GetCurrent(*chapters) == chapter);
    SetShown(view->E_UnSelectBtnImage(), true);
    RichTextHelper::SetTextL10N(view->E_UnSelectLevelText(), chapter->DocData().Name);
    RefreshGuide(self);
}

void ESStageBtnSystem::RefreshGuide(ESStageBtn& self) {
    Chapter* chapter = Data(self);
    if (chapter == nullptr || !IsFirst(*chapter)) return;
    GameStatsComponent* stats = Stats(self);
    // Missing stats count as already selected, so the finger is left out when progress cannot be
    // read.
    const bool selected = stats == nullptr || GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasSelectChapter);
    if (selected) {
        if (self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed()) self.beginnerGuideFingerView->Dispose();
        self.beginnerGuideFingerView = {};
        return;
    }
    // A live finger is kept, so repeated refreshes do not stack fingers on the button.
    if (self.beginnerGuideFingerView && !self.beginnerGuideFingerView->IsDisposed()) return;
    ESStageBtnViewComponent* view = View(self);
    Platform::RectTransform* anchor = view == nullptr ? nullptr : view->EG_SelectGuild();
    BeginnerGuideFingerView* finger = self.AddChild<BeginnerGuideFingerView>();
    // Stored before loading starts, so a refresh during the load sees it.
    self.beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView>(*finger), anchor == nullptr ? nullptr : &anchor->GetNode(), nullptr)
        .Coroutine();
}

void ESStageBtnSystem::OnUnSelect(ESStageBtn& self) {
    Chapter* chapter = Data(self);
    if (chapter == nullptr) return;
    Ref<Chapter> tapped(*chapter);
    // Written before the Refresh at the end, whose RefreshGuide reads this flag and removes the
    // finger.
    if (IsFirst(*tapped))
        if (GameStatsComponent* stats = Stats(self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasSelectChapter);
    UIClickFeedback::VibrateAndSound();
    if (ChapterComponent* chapters = ChapterSystem::GetChapterComponent(*tapped)) ChapterComponentSystem::SetSelectChapter(*chapters, tapped->configId);
    if (UIStageSelect* select = UIStageSelectSystem::Find(self); select != nullptr && !tapped->IsDisposed())
        UIStageSelectSystem::SetData(*select, *tapped);
    // The calls above reach into other components and a window, so the button is checked again
    // before its node is used.
    if (self.IsDisposed()) return;
    CameraMove(self, 0);
    Refresh(self);
}

Platform::Vec3 ESStageBtnSystem::CameraAim(Platform::Vec3 point, Platform::Vec3 min, Platform::Vec3 max, float cameraZ) {
    // With a range of -10 to 10, a point at 14 gives 10 and a point at 3 stays 3. std::clamp
    // requires the low bound not to exceed the high one, so a reversed range is first collapsed
    // onto min: 5 to 2 becomes 5 to 5.
    return {std::clamp(point.x, min.x, std::max(min.x, max.x)), std::clamp(point.y, min.y, std::max(min.y, max.y)), cameraZ};
}

void ESStageBtnSystem::CameraMove(ESStageBtn& self, float) {
    if (!self.uiTransform) return;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    Map* map = scene == nullptr ? nullptr : MapHelper::GetCurrent(*scene);
    const DocMap* row = map == nullptr ? nullptr : ItemHelper::LoadedTables().TbMap.GetOrDefault(map->configId);
    // The limits come from the current map's table row; without a row the camera stays where it
    // is.
    if (row == nullptr) return;
    Platform::Node* camera = MainCameraNode();
    const Platform::Vec3 min{row->OffsetMinRange.x, row->OffsetMinRange.y, row->OffsetMinRange.z};
    const Platform::Vec3 max{row->OffsetMaxRange.x, row->OffsetMaxRange.y, row->OffsetMaxRange.z};
    const Platform::Vec3 aim = CameraAim(self.uiTransform->Position(), min, max, camera == nullptr ? 0.0f : camera->Position().z);
    CameraHelper::SetCameraViewPosSmooth(aim.x, aim.y, aim.z);
}

} // namespace Quarvel
