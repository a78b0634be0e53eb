/*
 * Ties a chapter to its place on the chapter map: a node found by the configured path, a button on
 * that node's canvas and a line to the preceding chapter. Load must come first, because it binds
 * the chapter that Show, Refresh and RefreshLine depend on. The first Show looks the nodes up and
 * starts the button, and later ones only refresh. When the current chapter changes, the event
 * handler at the end redraws the buttons alone.
 */
#include "stages/view/ChapterView.h"

#include "core/LogPrinter.h"
#include "platform/Canvas.h"
#include "stages/Chapter.h"
#include "stages/ChapterComponent.h"
#include "stages/Stage.h"
#include "stages/StageComponent.h"
#include "stages/view/ESStageBtn.h"
#include "stages/view/StageView.h"
#include "tables/Tables.h"
#include "ui/window/WrapCanvas.h"

namespace Quarvel {

namespace {

void SetShown(Platform::Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

// A disposed button counts as none, so RefreshLine takes no position from it.
Platform::Node* ButtonOf(const ChapterView& view) {
    return view.esStageBtn && !view.esStageBtn->IsDisposed() ? ESStageBtnSystem::UnSelectedButton(*view.esStageBtn) : nullptr;
}

} // namespace

void ChapterViewSystem::Load(ChapterView& self) {
    auto* chapter = self.GetParent<Chapter>();
    if (chapter == nullptr) return;
    self.data = Ref<Chapter>(*chapter);
    StageComponent* stages = ChapterSystem::GetStageComponent(*chapter);
    if (stages == nullptr) return;
    for (auto& [id, stage] : stages->childDict) {
        // Stages that already have a view are skipped, so a repeated Load adds views only for
        // stages that have none yet.
        if (!stage || stage->GetComponent<StageView>() != nullptr) continue;
        StageViewSystem::Load(*stage->AddComponent<StageView>());
    }
}

void ChapterViewSystem::Show(ChapterView& self, Platform::Node* parent) {
    if (!self.data) return;
    if (!self.isLoad) {
        // Set before the lookup, so a missing node is logged once and not searched for again until
        // Destroy clears the flag.
        self.isLoad = true;
        const std::string& path = self.data->DocData().Path;
        self.templateObjTransform = parent == nullptr ? nullptr : parent->Find(path);
        if (!self.templateObjTransform) {
            LogPrinter::Error("ChapterView: the chapter map has no node '" + path + "' for chapter " + std::to_string(self.data->configId));
            return;
        }
        Platform::Node* canvasNode = self.templateObjTransform->Find(ChapterView::CanvasPath);
        if (auto* canvas = canvasNode == nullptr ? nullptr : canvasNode->GetComponent<Platform::Canvas>())
            self.wrapCanvas = Ref<WrapCanvas>(*self.AddChild<WrapCanvas>(canvas));
        // Must follow the canvas step, since LoadBtn searches for the button's node below
        // wrapCanvas.
        LoadBtn(Ref<ChapterView>(self)).Coroutine();
        Platform::Node* line = self.templateObjTransform->Find(ChapterView::LinePath);
        self.lineRenderer = line == nullptr ? nullptr : line->GetComponent<Platform::LineRenderer>();
    }
    Refresh(self);
}

KivTask<> ChapterViewSystem::LoadBtn(Ref<ChapterView> self) {
    Platform::Node* canvas = self->wrapCanvas ? self->wrapCanvas->transform.Get() : nullptr;
    Platform::Node* node = canvas == nullptr ? nullptr : canvas->Find(ChapterView::ButtonPath);
    Ref<ESStageBtn> button(*self->AddChild<ESStageBtn>(node));
    self->esStageBtn = button;
    ESStageBtnSystem::RegisterUIEvent(*button);
    KivTask<> shown = ESStageBtnSystem::ShowWindowAsync(*button, self->data.get());
    co_await std::move(shown);
}

void ChapterViewSystem::Refresh(ChapterView& self) {
    if (!self.data) return;
    // The chapter's whole node stays hidden until IsPreComplete holds; the button's own Refresh
    // also returns early until then.
    SetShown(self.templateObjTransform.Get(), ChapterSystem::IsPreComplete(*self.data));
    if (self.esStageBtn) ESStageBtnSystem::Refresh(*self.esStageBtn);
}

void ChapterViewSystem::RefreshLine(ChapterView& self) {
    Platform::LineRenderer* line = self.lineRenderer.Get();
    if (line == nullptr || !self.data) return;
    // Clearing the points first leaves no line when there is no preceding chapter or it has no
    // view.
    line->SetPositionCount(0);
    Chapter* pre = ChapterSystem::GetPre(*self.data);
    auto* preView = pre == nullptr ? nullptr : pre->GetComponent<ChapterView>();
    if (preView == nullptr) return;
    Platform::Node* from = ButtonOf(self);
    Platform::Node* to = ButtonOf(*preView);
    line->SetPositionCount(2);
    if (from != nullptr) line->SetPosition(0, from->Position());
    if (to != nullptr) line->SetPosition(1, to->Position());
}

void ChapterViewSystem::ChapterViewDestroySystem::Destroy(ChapterView& self) {
    self.templateObjTransform.Reset();
    self.lineRenderer.Reset();
    self.wrapCanvas = nullptr;
    self.esStageBtn = nullptr;
    self.data = nullptr;
    // With the flag and data cleared, the view needs Load and then Show before it displays
    // anything again.
    self.isLoad = false;
}

KivTask<> SetCurrentChapterEventViewRefresh::Run(EntityScene&, SetCurrentChapterEvent a) {
    if (!a.data) co_return;
    // The chapter that loses the current mark and the one that gains it must both redraw, so the
    // loop covers every chapter that has a button.
    for (auto& [id, chapter] : a.data->childDict) {
        auto* view = chapter ? chapter->GetComponent<ChapterView>() : nullptr;
        if (view != nullptr && view->esStageBtn) ESStageBtnSystem::Refresh(*view->esStageBtn);
    }
}

} // namespace Quarvel
