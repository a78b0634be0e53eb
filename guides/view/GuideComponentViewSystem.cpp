/*
 * Turns the guide's current line into a screen arrangement. The GuideExecuteEvent handler starts
 * Execute, which looks up windows and nodes, hides or shows the common parts, lets Arrange apply
 * what is special to the line, and opens the dialog as DialogOf describes it. hideTransform is the
 * shared state: Rehide switches its nodes off again each frame until ShowTransform or Clear drops
 * them. Coroutines hold a Ref and test IsDisposed after a wait, since the entity can go away while
 * they are suspended.
 */
#include "guides/view/GuideComponentView.h"

#include "cars/EquipmentComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "guides/window/UIBeginGuideMask.h"
#include "guides/window/UIGuild.h"
#include "merge/window/UIMerge.h"
#include "platform/Node.h"
#include "stages/Map.h"
#include "stages/MapHelper.h"
#include "stages/view/LoopMapView.h"
#include "stages/view/MapView.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"
#include "world/view/IdleInComeComponentView.h"
#include "world/window/UIMain.h"

#include <algorithm>
#include <string>

namespace Quarvel {

namespace {

constexpr const char* DriftNodeA = "环形/漂移c1/漂移c";
constexpr const char* DriftNodeB = "环形/漂移c1/漂移c_1";

// What one line works on, looked up afresh at each line.
struct Screen {
    // These pointers are raw and may be null; they serve the steps right after LookUp and are not
    // kept for a later line.
    Platform::Node* merge = nullptr;
    Platform::Node* main = nullptr;
    Platform::Node* currency = nullptr;
    UIBeginGuideMask* mask = nullptr;
    Platform::Node* maskRoot = nullptr;
    Platform::Node* income = nullptr;
    LoopMapView* loop = nullptr;
    Platform::Node* nodeA = nullptr;
    Platform::Node* nodeB = nullptr;
    // Comma-separated names of what was not found, gathered for the single warning in Execute.
    std::string missing;

    // Like the getters below, gives null as soon as one link is absent; HideTransform and
    // ShowTransform ignore null, so Arrange can pass the result on unchecked.
    Platform::Node* Main(const char* path) const { return main != nullptr ? main->Find(path) : nullptr; }
    Platform::Node* MergeHint() const {
        UIBeginGuideMaskViewComponent* v = mask != nullptr ? UIBeginGuideMaskSystem::View(*mask) : nullptr;
        Platform::Image* hint = v != nullptr ? v->E_MergeTextImage() : nullptr;
        return hint != nullptr ? &hint->GetNode() : nullptr;
    }
    Platform::Node* ArrowParent() const {
        UIBeginGuideMaskViewComponent* v = mask != nullptr ? UIBeginGuideMaskSystem::View(*mask) : nullptr;
        Platform::RectTransform* arrows = v != nullptr ? v->EG_ArrowParent() : nullptr;
        return arrows != nullptr ? &arrows->GetNode() : nullptr;
    }
    Platform::Node* CarHole() const {
        UIBeginGuideMaskViewComponent* v = mask != nullptr ? UIBeginGuideMaskSystem::View(*mask) : nullptr;
        ESMaskHole* hole = v != nullptr ? v->ESCarHole() : nullptr;
        ESMaskHoleViewComponent* holeView = hole != nullptr ? ESMaskHoleSystem::View(*hole) : nullptr;
        return holeView != nullptr ? holeView->uiTransform.Get() : nullptr;
    }
};

// Adds the name to the list when the window or its root is absent: with merge and main both gone
// the text becomes "UI_Merge, UI_Main".
Platform::Node* WindowRoot(UIComponent* ui, UIComponentSystem::WindowKey key, const char* name, std::string& missing) {
    UIWindow* window = ui != nullptr ? UIComponentSystem::GetWindow(*ui, key) : nullptr;
    Platform::Node* root = window != nullptr ? window->UITransform() : nullptr;
    if (root == nullptr) missing += (missing.empty() ? "" : ", ") + std::string(name);
    return root;
}

Screen LookUp(GuideComponentView& self) {
    Screen s;
    UIComponent* ui = UIClickFeedback::WindowManager(self);
    s.merge = WindowRoot(ui, &UIMerge::StaticType(), "UI_Merge", s.missing);
    s.main = WindowRoot(ui, &UIMain::StaticType(), "UI_Main", s.missing);
    s.currency = WindowRoot(ui, &UICurrencyBar::StaticType(), "UI_CurrencyBar", s.missing);
    // The mask's absence goes into a string of its own that is dropped here, because some lines do
    // without it; Execute reports it for the ids TouchesMask names.
    std::string maskMissing;
    s.maskRoot = WindowRoot(ui, &UIBeginGuideMask::StaticType(), "UI_BeginGuideMask", maskMissing);
    s.mask = ui != nullptr ? UIComponentSystem::GetWindow<UIBeginGuideMask>(*ui) : nullptr;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    WorldComponent* worlds = scene != nullptr ? WorldComponentSystem::Of(*scene) : nullptr;
    IdleInComeComponent* income = worlds != nullptr ? WorldComponentSystem::GetInCome(*worlds) : nullptr;
    auto* label = income != nullptr ? income->GetComponent<IdleInComeComponentView>() : nullptr;
    s.income = label != nullptr ? label->templateObjTransform.Get() : nullptr;
    Map* map = scene != nullptr ? MapHelper::GetCurrent(*scene) : nullptr;
    auto* mapView = map != nullptr ? map->GetComponent<MapView>() : nullptr;
    if (mapView == nullptr) s.missing += (s.missing.empty() ? "" : ", ") + std::string("the current map's view");
    s.loop = mapView != nullptr ? mapView->GetComponent<LoopMapView>() : nullptr;
    // Without a loop view or its template node both drift nodes stay null, and Direct then skips
    // them.
    if (Platform::Node* turning = s.loop != nullptr ? s.loop->templateTransform.Get() : nullptr) {
        s.nodeA = turning->Find(DriftNodeA);
        s.nodeB = turning->Find(DriftNodeB);
    }
    return s;
}

// The lines that dim the screen need the guide mask, which the beginner guide's first step loads.
bool TouchesMask(int32_t id) { return (id >= 2 && id <= 4) || (id >= 6 && id <= 8) || (id >= 10 && id <= 17); }

// The flag lives on a component shared beyond the guide, so a line that turns dragging off relies
// on a later line or Clear to turn it on again.
void SetDrag(bool can) {
    if (DragDropComponent* drag = DragDropComponent::Instance) drag->CanDrag = can;
}

void Direct(Platform::Node* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

// What ShowUIGuide needs for one line: next is passed to the window's Load, posY and left place
// it, and mask switches the dialog's own mask image, not the UI_BeginGuideMask window.
struct Dialog {
    bool show = false;
    bool next = false;
    int32_t posY = 0;
    int32_t left = 0;
    bool mask = false;
};

Dialog DialogOf(int32_t id) {
    switch (id) {
    case 1:
    case 2:
    case 3: return {true, true, 0, 0, false};
    case 4: return {true, false, 500, 0, false};
    case 5: return {true, false, 700, 0, false};
    case 6:
    case 7: return {true, true, 700, 0, true};
    case 8:
    case 9: return {true, false, 0, 0, false};
    case 10: return {true, true, 0, 0, true};
    case 11: return {true, false, 700, 0, false};
    case 12:
    case 14: return {true, true, 700, 0, false};
    case 13: return {true, false, 700, 0, false};
    case 15:
    case 16: return {true, true, 0, 0, false};
    default: return {};
    }
}

// The hides, shows, dragging and map of one line.
void Arrange(GuideComponentView& self, const Screen& s, int32_t id) {
    auto hide = [&self](Platform::Node* t) { GuideComponentViewSystem::HideTransform(self, t); };
    auto show = [&self](Platform::Node* t) { GuideComponentViewSystem::ShowTransform(self, t); };
    Platform::Node* tapTip = s.Main("Panel/EG_TapTip");
    // A hide lasts beyond its own line, so the cases work in runs: the mask root goes at 2 and 3
    // and returns at 4, goes at 6 and 7 and returns at 8, goes at 10 and returns at 11. When
    // changing one case, check the later one that undoes it. The tap tip hidden at 10 has no later
    // case and comes back through Clear.
    switch (id) {
    case 1:
        if (s.loop != nullptr) {
            Direct(s.nodeA, false);
            Direct(s.nodeB, true);
            s.loop->start = false;
        }
        GuideComponentViewSystem::HideUnit(self);
        break;
    case 2:
        hide(s.merge);
        hide(s.maskRoot);
        if (s.loop != nullptr) {
            Direct(s.nodeB, false);
            Direct(s.nodeA, true);
            s.loop->start = true;
        }
        break;
    case 3:
        hide(s.merge);
        hide(s.maskRoot);
        break;
    case 4:
        show(s.merge);
        show(s.maskRoot);
        break;
    case 6:
    case 7:
        hide(s.maskRoot);
        hide(tapTip);
        break;
    case 8:
        show(tapTip);
        show(s.maskRoot);
        break;
    case 10:
        hide(tapTip);
        hide(s.maskRoot);
        break;
    case 11: show(s.maskRoot); break;
    case 12:
        hide(s.MergeHint());
        hide(s.ArrowParent());
        SetDrag(false);
        break;
    case 13:
        show(s.MergeHint());
        show(s.ArrowParent());
        SetDrag(true);
        break;
    case 14:
    case 15:
    case 16:
        hide(s.ArrowParent());
        hide(s.CarHole());
        SetDrag(false);
        break;
    case 17:
        show(s.ArrowParent());
        show(s.CarHole());
        SetDrag(true);
        break;
    default: break;
    }
}

UIGuild* Dialogue(const Entity& self) {
    UIComponent* ui = UIClickFeedback::WindowManager(self);
    return ui != nullptr ? UIComponentSystem::GetWindow<UIGuild>(*ui) : nullptr;
}

} // namespace

// Execute returns at once while data is empty, so this has to run before the first guide event can
// have an effect.
KivTask<> GuideComponentViewSystem::Load(GuideComponentView& self) {
    if (auto* guide = self.GetParent<GuideComponent>()) self.data = Ref<GuideComponent>(*guide);
    co_return;
}

bool GuideComponentViewSystem::IsHidden(const GuideComponentView& self, const Platform::Node* t) {
    return std::any_of(self.hideTransform.begin(), self.hideTransform.end(), [t](const auto& h) { return h.Get() == t; });
}

void GuideComponentViewSystem::HideTransform(GuideComponentView& self, Platform::Node* t) {
    if (t == nullptr) return;
    t->SetActive(false);
    // The test keeps one entry per node when consecutive lines hide the same one, as 2 and 3 do
    // with the merge window.
    if (!IsHidden(self, t)) self.hideTransform.emplace_back(t);
}

void GuideComponentViewSystem::ShowTransform(GuideComponentView& self, Platform::Node* t) {
    if (t == nullptr) return;
    // Dropping the entry matters as much as activating the node: Rehide would switch off a node
    // still listed on the next frame.
    std::erase_if(self.hideTransform, [t](const auto& h) { return h.Get() == t; });
    t->SetActive(true);
}

// Nodes destroyed in the meantime are skipped. Dragging is allowed again whichever line the guide
// stopped at, since 12 and 14 to 16 turn it off.
void GuideComponentViewSystem::Clear(GuideComponentView& self) {
    for (const auto& t : self.hideTransform)
        if (Platform::Node* node = t.Get()) node->SetActive(true);
    self.hideTransform.clear();
    SetDrag(true);
}

// Other code may activate a listed node between frames; the ActiveSelf test limits SetActive to
// those cases.
void GuideComponentViewSystem::Rehide(GuideComponentView& self) {
    for (const auto& t : self.hideTransform)
        if (Platform::Node* node = t.Get(); node != nullptr && node->ActiveSelf()) node->SetActive(false);
}

namespace {

// Writes the car to the out parameter even when its view or skeleton is absent, so a null result
// does not mean there is no car.
SkeletonViewComponent* CarSkeleton(const Entity& self, Unit** car = nullptr) {
    Unit* unit = UnitHelper::GetMyCar(self);
    if (car != nullptr) *car = unit;
    auto* view = unit != nullptr ? unit->GetComponent<UnitView>() : nullptr;
    return view != nullptr ? view->GetComponent<SkeletonViewComponent>() : nullptr;
}

void ShowSkeleton(SkeletonViewComponent* skeleton, bool active) {
    if (skeleton != nullptr && skeleton->skeletonAnimation) skeleton->skeletonAnimation->GetNode().SetActive(active);
}

} // namespace

void GuideComponentViewSystem::HideUnit(GuideComponentView& self) { ShowSkeleton(CarSkeleton(self), false); }

// Takes the full skin list, blanks the five parts, then fills them in again stage by stage on a
// copy. Four stages of 300 ms put the drift animation at about 1200 ms. Without a skeleton,
// equipment or view it ends before changing anything; without a DocAnim the parts still appear,
// but no animation plays.
KivTask<> GuideComponentViewSystem::ShowUnit(Ref<GuideComponentView> self) {
    Unit* car = nullptr;
    SkeletonViewComponent* skeleton = CarSkeleton(*self, &car);
    auto* equipment = car != nullptr ? car->GetComponent<EquipmentComponent>() : nullptr;
    auto* view = car != nullptr ? car->GetComponent<UnitView>() : nullptr;
    const DocAnim* anim = car != nullptr ? UnitHelper::GetUniAnim(car, nullptr, true) : nullptr;
    if (skeleton == nullptr || equipment == nullptr || view == nullptr) co_return;
    // The loop waits between stages, so the view and skeleton are held by Ref and tested after
    // each wait instead of being used through the raw pointers.
    Ref<UnitView> carView(*view);
    Ref<SkeletonViewComponent> skin(*skeleton);
    const std::vector<std::string> full = EquipmentSlotComponentSystem::GetSkinList(*equipment, nullptr, true, false);
    std::vector<std::string> shown = full;
    // The skin list is indexed by the equipment type's number; the size tests below skip a type
    // that lies past its end.
    auto slot = [](EquipmentType type) { return static_cast<size_t>(type); };
    for (EquipmentType type : {EquipmentType::Frame, EquipmentType::Engine, EquipmentType::Wheels, EquipmentType::CarSeat, EquipmentType::Driver})
        if (slot(type) < shown.size()) shown[slot(type)].clear();
    // No wait lies between this and the first ChangeSkin, so the car does not spend a frame in its
    // earlier skin.
    ShowSkeleton(skeleton, true);
    const std::vector<std::vector<EquipmentType>> stages = {
        {EquipmentType::Frame}, {EquipmentType::Wheels}, {EquipmentType::Engine}, {EquipmentType::CarSeat, EquipmentType::Driver}};
    for (const auto& stage : stages) {
        if (self->IsDisposed() || carView->IsDisposed() || skin->IsDisposed()) co_return;
        // shown keeps the earlier stages' parts, so the second ChangeSkin carries frame and
        // wheels, the third adds the engine.
        for (EquipmentType type : stage)
            if (slot(type) < shown.size()) shown[slot(type)] = full[slot(type)];
        SkeletonViewHelper::ChangeSkin(*skin, shown);
        if (anim != nullptr) UnitViewSystem::PlayAnim(*carView, anim->WorldModifyAnim, 1, false);
        co_await UIUtil::WaitUnscaled(300);
    }
    if (self->IsDisposed() || carView->IsDisposed()) co_return;
    if (anim != nullptr) UnitViewSystem::PlayAnim(*carView, anim->WorldDriftAnim, 1, true);
}

// Opens the window first and looks it up again after the wait, because positioning, the mask and
// Load need an existing UIGuild. It gives up quietly if the view was disposed or the window is not
// there.
KivTask<> GuideComponentViewSystem::ShowUIGuide(Ref<GuideComponentView> self, const DocGuide* guide, bool showNext, int32_t posY,
                                                int32_t left, bool showMask) {
    UIComponent* ui = UIClickFeedback::WindowManager(*self);
    if (ui == nullptr) co_return;
    co_await UIComponentSystem::ShowWindow<UIGuild>(Ref<UIComponent>(*ui));
    if (self->IsDisposed()) co_return;
    UIGuild* window = Dialogue(*self);
    if (window == nullptr) co_return;
    UIGuildSystem::SetUIPosition(*window, posY, left);
    if (UIGuildViewComponent* view = UIGuildSystem::View(*window))
        if (Platform::Image* mask = view->E_MaskImage()) mask->GetNode().SetActive(showMask);
    co_await UIGuildSystem::Load(Ref<UIGuild>(*window), guide, showNext);
}

KivTask<> GuideComponentViewSystem::SetTimeToCloseUIGuild(Ref<GuideComponentView> self, float seconds) {
    // Seconds become whole milliseconds with the rest cut off: 1.5 gives 1500. The wait is
    // unscaled, so it does not follow the game's time scale.
    co_await UIUtil::WaitUnscaled(static_cast<int64_t>(seconds * 1000));
    if (self->IsDisposed()) co_return;
    if (UIComponent* ui = UIClickFeedback::WindowManager(*self)) UIComponentSystem::HideWindow(*ui, &UIGuild::StaticType());
}

KivTask<> GuideComponentViewSystem::Execute(Ref<GuideComponentView> self) {
    if (!self->data) co_return;
    Screen s = LookUp(*self);
    const DocGuide* line = GuideComponentSystem::GetCurGuide(*self->data);
    // No current line means the guide has ended: everything held hidden is released and the dialog
    // closed.
    if (line == nullptr) {
        Clear(*self);
        if (UIComponent* ui = UIClickFeedback::WindowManager(*self)) UIComponentSystem::HideWindow(*ui, &UIGuild::StaticType());
        co_return;
    }
    const int32_t id = line->Id;
    // TouchesMask has to match the cases in Arrange that use the mask window; 1, 5 and 9 leave it
    // alone and so do not report it.
    if (s.maskRoot == nullptr && TouchesMask(id)) s.missing += (s.missing.empty() ? "" : ", ") + std::string("UI_BeginGuideMask");
    if (!s.missing.empty())
        LogPrinter::Warning("GuideComponentView: line " + std::to_string(id) + " goes without " + s.missing + " (not loaded)");
    // These four bars and the merge grid group are hidden at each line and shown again by none of
    // them; Clear brings them back.
    for (const char* path : {"Panel/EG_StageInfo", "Panel/EG_LeftBar", "Panel/EG_RightBar", "Panel/EG_NewPartBar"}) HideTransform(*self, s.Main(path));
    HideTransform(*self, s.merge != nullptr ? s.merge->Find("Panel/EG_MergeGridGroupGroup") : nullptr);
    if (id < 10)
        HideTransform(*self, s.currency);
    else
        ShowTransform(*self, s.currency);
    if (id < 6)
        HideTransform(*self, s.income);
    else
        ShowTransform(*self, s.income);
    Arrange(*self, s, id);
    // The assembly is started without being awaited. The dialog follows after 1000 ms, when the
    // last parts went on at about 900 ms and the drift is still to come at about 1200 ms.
    if (id == 2) {
        ShowUnit(self).Coroutine();
        co_await UIUtil::WaitUnscaled(1000);
        if (self->IsDisposed()) co_return;
    }
    Dialog dialog = DialogOf(id);
    if (!dialog.show) co_return;
    // left depends on the dialog's real width, so the window must be open before it is measured:
    // 1080 / 1.9 is 568.4, cut to 568. Without a rect it stays 0. ShowUIGuide then opens and
    // places the window as for other lines.
    if (id == 5) {
        UIComponent* ui = UIClickFeedback::WindowManager(*self);
        if (ui != nullptr && Dialogue(*self) == nullptr) co_await UIComponentSystem::ShowWindow<UIGuild>(Ref<UIComponent>(*ui));
        if (self->IsDisposed()) co_return;
        UIWindow* window = ui != nullptr ? UIComponentSystem::GetWindow(*ui, &UIGuild::StaticType()) : nullptr;
        Platform::Node* root = window != nullptr ? window->UITransform() : nullptr;
        auto* rect = root != nullptr ? root->GetComponent<Platform::RectTransform>() : nullptr;
        dialog.left = rect != nullptr ? static_cast<int32_t>(rect->GetRect().width / 1.9f) : 0;
    }
    co_await ShowUIGuide(self, line, dialog.next, dialog.posY, dialog.left, dialog.mask);
}

// Starts Execute without awaiting it, so the event does not wait for the dialog or the car. With
// no guide data or no view component on it, nothing happens.
KivTask<> GuideExecuteEventRefreshView::Run(EntityScene&, GuideExecuteEvent a) {
    GuideComponentView* view = a.data ? a.data->GetComponent<GuideComponentView>() : nullptr;
    if (view != nullptr) GuideComponentViewSystem::Execute(Ref<GuideComponentView>(*view)).Coroutine();
    co_return;
}

} // namespace Quarvel
