/*
 * Draws the picture of a beginner guide step when it is shown and takes it down when it is hidden.
 * Show puts fresh finger and arrow views on the step, opens the mask window, collects the other
 * windows into a BeginnerGuidePresentation and runs the builder that the row's Script names.
 * Builders wait for loads, and a hide can come in between. Hiding removes the views from the step,
 * which makes Ended true, so builders test it after a wait before they touch anything more.
 */
#include "guides/window/BeginnerGuideStepShowEventUIBeginGuideRefresh.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "guides/GuideComponent.h"
#include "guides/window/BeginnerGuidePresentation.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "merge/window/UIMergeNewLevel.h"
#include "platform/Node.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"
#include "world/view/ESIncomeSecond.h"
#include "world/view/IdleInComeComponentView.h"

#include <string>

namespace Quarvel {

namespace {

using P = BeginnerGuidePresentation;

// Walks from the current scene through its world to the income component's view. A gap at any
// point gives null, and Step4 then leaves out the counter's hole.
Platform::Node* IncomeSecond(EntityScene& client) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(client);
    WorldComponent* worlds = current != nullptr ? WorldComponentSystem::Of(*current) : nullptr;
    IdleInComeComponent* income = worlds != nullptr ? WorldComponentSystem::GetInCome(*worlds) : nullptr;
    auto* view = income != nullptr ? income->GetComponent<IdleInComeComponentView>() : nullptr;
    return view != nullptr && view->esIncomeSecond ? P::NodeOf(view->esIncomeSecond.get()) : nullptr;
}

// This guide component sits on the current scene, not on the client scene that carries the
// windows.
GuideComponent* DialogGuide(EntityScene& client) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(client);
    return current != nullptr ? current->GetComponent<GuideComponent>() : nullptr;
}

// An empty cell, or one whose item was disposed, gives null, which NodeOf and ShowHole accept.
ESItem* ItemOf(ESMergeGrid* grid) { return grid != nullptr && grid->esItem && !grid->esItem->IsDisposed() ? grid->esItem.get() : nullptr; }

Platform::Node* TapAnchor(const P& p) {
    UIMainViewComponent* view = p.main && !p.main->IsDisposed() ? UIMainSystem::View(*p.main) : nullptr;
    return view != nullptr ? P::NodeOfElement(view->EG_TapGuidePos()) : nullptr;
}

Platform::Node* EquipAnchor(const P& p) {
    UIMainViewComponent* view = p.main && !p.main->IsDisposed() ? UIMainSystem::View(*p.main) : nullptr;
    return view != nullptr ? P::NodeOfElement(view->EG_EquipItemGuidePos()) : nullptr;
}

Platform::Node* ArrowParent(const P& p) {
    UIBeginGuideMaskViewComponent* view = p.MaskView();
    return view != nullptr ? P::NodeOfElement(view->EG_ArrowParent()) : nullptr;
}

// A finger under the anchor, pulsing; nothing more once the step has ended.
KivTask<> TapFinger(P p, Platform::Handle<Platform::Node> anchor) {
    KivTask<> load = BeginnerGuideFingerViewSystem::Load(p.finger, anchor.Get(), nullptr);
    co_await std::move(load);
    // The load can outlast the step, and the finger may only be dereferenced while the step still
    // owns it.
    if (!p.Ended()) BeginnerGuideFingerViewSystem::PlayAnim(*p.finger);
}

KivTask<> Step1(P p, UIBeginGuideMaskViewComponent* v) {
    p.UsualClearing();
    UIMergeViewComponent* merge = p.merge ? UIMergeSystem::View(*p.merge) : nullptr;
    // The button's hole opens before the finger is loaded, so the player sees where to press
    // without waiting for it.
    p.ShowHole(v->ESForgingHole(), merge != nullptr ? P::NodeOf(merge->ESForgingBtn()) : nullptr);
    p.Bind(v->ESForgingHole(), 0);
    KivTask<> finger = TapFinger(p, p.MergeAnchor(false));
    co_await std::move(finger);
    if (p.Ended()) co_return;
    // Fetched again because the mask's view may have gone during the wait; the pointer passed in
    // must not be used after it.
    v = p.MaskView();
    // The row's second parameter names the cell. If the row lacks it or the board has no such
    // cell, only the forging hole is shown.
    if (ESMergeGrid* grid = p.Grid(p.Param(1)); grid != nullptr && v != nullptr) {
        p.ShowHole(v->ESGridHole1(), P::NodeOf(grid));
        p.Bind(v->ESGridHole1(), 1);
    }
}

// Steps 2 and 9: the part to the car along a line arrow.
KivTask<> FitToCar(P p, Ref<EntityScene> client, Platform::Handle<Platform::Node> lineParent, bool hint) {
    KivTask<> load = beginnerGuideArrowLineViewSystem::Load(p.arrowLine, lineParent.Get());
    co_await std::move(load);
    // Taken after the load, so a mask closed in the meantime ends the step's drawing here.
    UIBeginGuideMaskViewComponent* v = p.MaskView();
    if (p.Ended() || v == nullptr) co_return;
    const std::optional<int32_t> itemId = p.Param(0);
    // The cell is searched by the item, since the player may have the part in any cell of the
    // board.
    ESMergeGrid* grid =
        itemId && client && !client->IsDisposed() ? BeginnerGuideStepShowEventUIBeginGuideRefresh::GetItemGrid(*client, *itemId) : nullptr;
    ESItem* item = ItemOf(grid);
    p.ShowHole(v->ESGridHole1(), P::NodeOf(grid));
    p.ShowHole(v->ESItemHole1(), P::NodeOf(item));
    p.ShowHole(v->ESCarHole());
    if (hint) p.ShowHint(v->E_EquipImageText());
    // Bound only when the part was found, while the car's hole is shown and bound in either case.
    if (grid != nullptr) p.Bind(v->ESGridHole1(), 0);
    p.Bind(v->ESCarHole(), 1);
    Platform::Node* from = P::NodeOf(item);
    Platform::Node* to = EquipAnchor(p);
    // The line needs both ends. If the part or the car's anchor is missing, the holes stay and the
    // line is not aimed.
    if (from != nullptr && to != nullptr) beginnerGuideArrowLineViewSystem::SetTarget(*p.arrowLine, from, to);
}

KivTask<> Step3(P p, UIBeginGuideMaskViewComponent* v) {
    p.RecycleBin(false);
    // The tap tip is part of this step's picture, so the usual clearing, which would hide it, is
    // not used.
    p.TapTip(true);
    p.ShowHole(v->ESTapHole());
    p.Bind(v->ESTapHole(), 0);
    KivTask<> finger = TapFinger(p, TapAnchor(p));
    co_await std::move(finger);
}

KivTask<> Step4(P p, UIBeginGuideMaskViewComponent* v) {
    p.UsualClearing();
    // Loaded under the mask's own transform and moved to the income anchor afterwards, unlike
    // TapFinger, which loads it under the anchor.
    KivTask<> load = BeginnerGuideFingerViewSystem::Load(p.finger, v->uiTransform.Get(), nullptr);
    co_await std::move(load);
    v = p.MaskView();
    if (p.Ended() || v == nullptr) co_return;
    BeginnerGuideFingerViewSystem::SetPos(*p.finger, p.MergeAnchor(true));
    BeginnerGuideFingerViewSystem::PlayAnim(*p.finger);
    UIMergeViewComponent* merge = p.merge ? UIMergeSystem::View(*p.merge) : nullptr;
    // Each of the two holes is shown and bound only if its target exists, so one missing does not
    // keep back the other.
    if (Platform::Node* upgrade = merge != nullptr ? P::NodeOf(merge->ESincomeUpgrade()) : nullptr) {
        p.ShowHole(v->ESIncomeHole(), upgrade);
        p.Bind(v->ESIncomeHole(), 0);
    }
    if (Platform::Node* counter = p.incomeSecond.Get()) {
        // The counter stands in the world and not in a window, hence false for isUI.
        p.ShowHole(v->ESIncomeBarHole(), counter, false);
        p.Bind(v->ESIncomeBarHole(), 1);
    }
}

// Serves steps 5 and 6, which differ only in the cell their row names.
KivTask<> DrawInto(P p, UIBeginGuideMaskViewComponent* v) {
    p.UsualClearing();
    KivTask<> finger = TapFinger(p, p.MergeAnchor(false));
    co_await std::move(finger);
    v = p.MaskView();
    if (p.Ended() || v == nullptr) co_return;
    UIMergeViewComponent* merge = p.merge ? UIMergeSystem::View(*p.merge) : nullptr;
    if (Platform::Node* forging = merge != nullptr ? P::NodeOf(merge->ESForgingBtn()) : nullptr) {
        p.ShowHole(v->ESForgingHole(), forging);
        p.Bind(v->ESForgingHole(), 0);
    }
    // This hole is shown but not bound, unlike the one over the forging button.
    if (ESMergeGrid* grid = p.Grid(p.Param(0))) p.ShowHole(v->ESGridHole1(), P::NodeOf(grid));
}

KivTask<> Step7(P p, EntityScene* client, UIBeginGuideMaskViewComponent* v) {
    // The dialog is started before the first wait, so it does not depend on the arrow's load.
    if (GuideComponent* dialog = client != nullptr ? DialogGuide(*client) : nullptr) GuideComponentSystem::Start(*dialog, 12);
    p.UsualClearing();
    // The two cells to merge come from the row's second and third parameters. Each is handled on
    // its own, so one missing cell leaves the other's holes in place.
    ESMergeGrid* first = p.Grid(p.Param(1));
    ESMergeGrid* second = p.Grid(p.Param(2));
    if (first != nullptr) {
        p.ShowHole(v->ESGridHole1(), P::NodeOf(first));
        p.ShowHole(v->ESItemHole1(), P::NodeOf(ItemOf(first)));
        p.Bind(v->ESGridHole1(), 0);
    }
    if (second != nullptr) {
        p.ShowHole(v->ESGridHole2(), P::NodeOf(second));
        p.ShowHole(v->ESItemHole2(), P::NodeOf(ItemOf(second)));
        p.Bind(v->ESGridHole2(), 1);
    }
    p.ShowHint(v->E_MergeTextImage());
    // Handles and not pointers, because an item's node can be destroyed while the arrow loads.
    // They are also empty from the start when a cell has no item.
    Platform::Handle<Platform::Node> from(P::NodeOf(ItemOf(first)));
    Platform::Handle<Platform::Node> to(P::NodeOf(ItemOf(second)));
    KivTask<> load = BeginnerGuideArrowViewSystem::Load(p.arrow, ArrowParent(p));
    co_await std::move(load);
    // With either end gone the arrow has nowhere to point, so it is left without a target.
    if (p.Ended() || !from || !to) co_return;
    BeginnerGuideArrowViewSystem::SetTarget(*p.arrow, from.Get(), to.Get());
}

KivTask<> Step8(P p, UIComponent* ui) {
    p.UsualClearing();
    // The mask is put away before the window is looked for, so it stays hidden on the early return
    // as well.
    UIBeginGuideMaskSystem::SetActive(*p.mask, false);
    // Without the new-part window the new-part button's own finger shows the way.
    auto* newLevel = ui != nullptr ? UIComponentSystem::GetWindow<UIMergeNewLevel>(*ui) : nullptr;
    if (newLevel == nullptr) co_return;
    Ref<UIMergeNewLevel> window(*newLevel);
    // Loaded without a parent; SetPos below gives the finger its place once the window has been
    // prepared for the guide.
    KivTask<> load = BeginnerGuideFingerViewSystem::Load(p.finger, nullptr, nullptr);
    co_await std::move(load);
    // The player may have closed the new-part window during the load, which leaves the step itself
    // running.
    if (p.Ended() || window->IsDisposed()) co_return;
    UIMergeNewLevelSystem::BeginnerGuideShow(*window);
    UIMergeNewLevelViewComponent* view = UIMergeNewLevelSystem::View(*window);
    BeginnerGuideFingerViewSystem::SetPos(*p.finger, view != nullptr ? P::NodeOf(view->ESGetBtn()) : nullptr);
}

KivTask<> Show(Ref<EntityScene> client, Ref<BeginnerGuideStep> step) {
    P p;
    p.step = step;
    // A step shown again without its end in between starts from empty views.
    step->RemoveComponent<BeginnerGuideFingerView>();
    step->RemoveComponent<BeginnerGuideArrowLineView>();
    step->RemoveComponent<BeginnerGuideArrowView>();
    // All three views are added before the first wait. A hide that arrives while the mask opens
    // can then remove them, and Ended notices it.
    p.finger = Ref<BeginnerGuideFingerView>(*step->AddComponent<BeginnerGuideFingerView>());
    // Noted now to tell this showing from a later one of the same step.
    p.fingerInstance = p.finger->InstanceId();
    p.arrowLine = Ref<BeginnerGuideArrowLineView>(*step->AddComponent<BeginnerGuideArrowLineView>());
    p.arrow = Ref<BeginnerGuideArrowView>(*step->AddComponent<BeginnerGuideArrowView>());
    auto* ui = client->GetComponent<UIComponent>();
    if (ui == nullptr) co_return;
    // Either window may be missing; its reference then stays empty and the builders skip what
    // depends on it.
    if (auto* merge = UIComponentSystem::GetWindow<UIMerge>(*ui)) p.merge = Ref<UIMerge>(*merge);
    if (auto* main = UIComponentSystem::GetWindow<UIMain>(*ui)) p.main = Ref<UIMain>(*main);
    KivTask<UIWindow*> showing = UIComponentSystem::ShowWindow<UIBeginGuideMask>(Ref<UIComponent>(*ui));
    UIWindow* window = co_await std::move(showing);
    auto* mask = window != nullptr ? window->GetComponent<UIBeginGuideMask>() : nullptr;
    // Opening the window can take time, so the step, the mask and the client are all tested again
    // before use.
    if (p.Ended() || mask == nullptr || client->IsDisposed()) co_return;
    p.mask = Ref<UIBeginGuideMask>(*mask);
    p.incomeSecond = IncomeSecond(*client);
    UIBeginGuideMaskViewComponent* v = p.MaskView();
    const DocBeginnerGuideStep* row = step->DocData();
    if (v == nullptr || row == nullptr) co_return;
    const std::string& script = row->Script;
    // The builder gets its own copy of the presentation and Show awaits it at the end, so the
    // event's task is done only when the picture is.
    KivTask<> build;
    if (script == "BG1001_Step1") build = Step1(p, v);
    else if (script == "BG1001_Step2") build = FitToCar(p, client, nullptr, true);
    else if (script == "BG1001_Step3") build = Step3(p, v);
    else if (script == "BG1001_Step4") build = Step4(p, v);
    else if (script == "BG1001_Step5" || script == "BG1001_Step6") build = DrawInto(p, v);
    else if (script == "BG1001_Step7") build = Step7(p, client.get(), v);
    else if (script == "BG1001_Step8") build = Step8(p, ui->IsDisposed() ? nullptr : ui);
    else if (script == "BG1001_Step9") build = FitToCar(p, client, ArrowParent(p), false);
    else co_return; // the empty mask only
    co_await std::move(build);
}

} // namespace

ESMergeGrid* BeginnerGuideStepShowEventUIBeginGuideRefresh::GetItemGrid(EntityScene& scene, int32_t itemId) {
    auto* ui = scene.GetComponent<UIComponent>();
    UIMerge* merge = ui != nullptr ? UIComponentSystem::GetWindow<UIMerge>(*ui) : nullptr;
    Unit* player = UnitHelper::GetMyUnit(scene);
    auto* board = player != nullptr ? player->GetComponent<MergeGridComponent>() : nullptr;
    if (merge == nullptr || board == nullptr) return nullptr;
    // The board's data says which unlocked cell holds the item, and that cell's configId finds its
    // widget in the merge window. If several cells hold the item, the first one met is used.
    for (const auto& [id, grid] : board->childDict)
        if (grid && GridSystem::IsUnlock(*grid) && grid->item && grid->item->configId == itemId) return UIMergeSystem::GetGrid(*merge, grid->configId);
    return nullptr;
}

KivTask<> BeginnerGuideStepShowEventUIBeginGuideRefresh::Run(EntityScene& scene, BeginnerGuideStepShowEvent a) {
    // A step that is gone by now needs no picture, so the handler finishes at once without opening
    // the mask.
    if (!a.data || a.data->IsDisposed()) return EventDetail::CompletedTask();
    return Show(Ref<EntityScene>(scene), a.data);
}

KivTask<> BeginnerGuideStepHideEventUIBeginGuideRefresh::Run(EntityScene& scene, BeginnerGuideStepHideEvent a) {
    Ref<BeginnerGuideStep> step = a.data;
    if (step && !step->IsDisposed()) {
        // Removing the views takes the finger and arrows off the step and also tells a builder
        // still waiting that it has ended.
        step->RemoveComponent<BeginnerGuideFingerView>();
        step->RemoveComponent<BeginnerGuideArrowLineView>();
        step->RemoveComponent<BeginnerGuideArrowView>();
    }
    auto* ui = scene.GetComponent<UIComponent>();
    if (ui == nullptr) return EventDetail::CompletedTask();
    // Done even when the step is already gone, so the mask cannot stay over the screen without a
    // step.
    UIComponentSystem::HideWindow(*ui, &UIBeginGuideMask::StaticType());
    const DocBeginnerGuideStep* row = step && !step->IsDisposed() ? step->DocData() : nullptr;
    // When step 9 ends, the recycle bin and the tap tip come back, which earlier steps had hidden
    // through UsualClearing.
    if (row != nullptr && row->Script == "BG1001_Step9") {
        // Only the two windows are filled in, as RecycleBin and TapTip read nothing else.
        P p;
        if (auto* merge = UIComponentSystem::GetWindow<UIMerge>(*ui)) p.merge = Ref<UIMerge>(*merge);
        if (auto* main = UIComponentSystem::GetWindow<UIMain>(*ui)) p.main = Ref<UIMain>(*main);
        p.RecycleBin(true);
        p.TapTip(true);
    }
    return EventDetail::CompletedTask();
}

} // namespace Quarvel
