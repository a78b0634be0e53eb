/*
 * Drives a chest through one appearance after another. A repeat event creates and loads the view
 * on first use and then calls Appear; the entry tween leads to RepeatMove, and each finished hop
 * waits in CoRepeatMove before the next. Update ends the stay through Recycle and RecycleMove,
 * while a tap ends it through OnFlyButton; both ways hide the chest and start the wait for the
 * next appearance. The flags isRecycle and hasClick keep these two endings apart, and code that
 * resumes later compares the instance id before it touches the view.
 */
#include "ads/view/FlyingObjectView.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/Global.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/view/ESBoxBtn.h"
#include "merge/window/UILackOfGrid.h"
#include "merge/window/UIMerge.h"
#include "platform/Controls.h"
#include "platform/Host.h"
#include "platform/Tweens.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UINoSpace.h"
#include "ui/window/UIWindow.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quarvel {

namespace {

Platform::Node* Chest(const FlyingObjectView& self) { return self.templateObjTransform.Get(); }

// The tolerance is relative: around x = 500 a difference up to 0.0005 counts as equal. Two zeros
// are equal, but zero and a small non-zero value are not.
bool SameX(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(std::fabs(a), std::fabs(b)); }

float RandomIn(float lower, float upper) { return lower + (upper - lower) * RandomGenerator::RandFloat01(); }

// The merge window's root once it exists, else the normal layer's.
Platform::Node* ChestParent(const Entity& self) {
    UIComponent* windows = UIClickFeedback::WindowManager(self);
    UIWindow* merge = windows == nullptr ? nullptr : UIComponentSystem::GetWindow(*windows, &UIMerge::StaticType());
    if (merge != nullptr && merge->UITransform() != nullptr) return merge->UITransform();
    Global* global = Global::Instance();
    return global == nullptr ? nullptr : global->uiNormalRoot;
}

// Without the unscaled timer this finishes at once, so the caller carries on with no delay. The
// view may be gone after the wait, which is why callers in this document check the instance id
// next.
KivTask<> WaitUnscaled(int64_t milliseconds, KivCancellationTokenRef token = nullptr) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time == nullptr || !time->UnscaleTimerComponent) co_return;
    co_await ScaleTimerComponentSystem::WaitAsync(time->UnscaleTimerComponent, milliseconds, token);
}

} // namespace

double FlyingObjectViewSystem::Now() {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time == nullptr || !time->UnscaleTimerComponent) return 0;
    return ScaleTimerComponentSystem::GetDeltaNow(*time->UnscaleTimerComponent) / 1000.0;
}

// The parent is read only while the view is alive, so callers get null for a disposed view instead
// of a stale gift.
FlyingObject* FlyingObjectViewSystem::Gift(const FlyingObjectView& self) {
    return self.IsDisposed() ? nullptr : self.GetParent<FlyingObject>();
}

void FlyingObjectViewSystem::StartReappear(const FlyingObjectView& self) {
    FlyingObject* gift = Gift(self);
    FlyingObjectComponent* owner = gift == nullptr ? nullptr : FlyingObjectComponentSystem::Owner(*gift);
    if (owner != nullptr) FlyingObjectComponentSystem::StartReappear(*owner);
}

bool FlyingObjectViewSystem::WorldShown(const Entity& anyEntity) {
    const EntityScene* scene = EntitySceneHelper::DomainScene(anyEntity);
    const World* world = scene == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*scene);
    return world != nullptr && world->isShow;
}

KivTask<> FlyingObjectViewSystem::Load(Ref<FlyingObjectView> self, std::string templatePath) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "FlyingObjectViewSystem.Load");
    auto* pool = scene.GetComponent<SceneObjectPoolContainer>();
    if (pool == nullptr) {
        LogPrinter::Error("FlyingObjectView: no object pool on the scene; the chest " + templatePath + " is not shown");
        co_return;
    }
    self->pool = Ref<SceneObjectPoolContainer>(*pool);
    // Taken before the fetch suspends. Together with IsDisposed it tells afterwards whether the
    // view is still the one that asked for the chest.
    const int64_t instance = self->InstanceId();
    KivTask<Platform::Node*> fetch = SceneObjectPoolContainerSystem::FetchAsync(self->pool, templatePath, ChestParent(*self), false);
    Platform::Node* object = co_await std::move(fetch);
    if (object == nullptr) co_return;
    // The view went while the chest was on its way: it goes straight back.
    if (self->IsDisposed() || self->InstanceId() != instance) {
        if (!pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*pool, object);
        co_return;
    }
    self->templateObjTransform = object;
    self->skeletonAnimation = object->GetComponentInChildren<Platform::SkeletonGraphic>(true);
    // The table's times replace the defaults in the header, and the waits convert waitTime from
    // seconds to milliseconds.
    const CommonConfig& common = ItemHelper::LoadedTables().TbCommonConfig;
    self->animTime = common.FlyingObjectMoveDuration;
    self->waitTime = common.FlyingObjectWaitTime;
    self->rewardDisappearTime = common.FlyingObjectTotalTime;
    Ref<FlyingObjectView> view = self;
    ESWidgetHelper::ReplaceListener(object->GetComponentInChildren<Platform::Button>(true), [view] {
        if (!view->IsDisposed()) OnFlyButton(view).Coroutine();
    });
    // The chest stays hidden until Appear has placed it. The hop points are worked out here, once
    // per load, and later appearances reuse them.
    object->SetActive(false);
    SetPoints(*self);
}

// On a 600 x 1200 screen the points are (100, 1000), (500, 1000), (100, 600), (500, 600), (400,
// 800), (100, 800) and (500, 800). Several share an x, which RandomPos relies on to force a
// sideways move.
std::vector<Platform::Vec2> FlyingObjectViewSystem::ScreenPoints(float w, float h) {
    return {{w / 6, 5 * h / 6}, {5 * w / 6, 5 * h / 6}, {w / 6, h / 2},      {5 * w / 6, h / 2},
            {2 * w / 3, 2 * h / 3}, {w / 6, 2 * h / 3}, {5 * w / 6, 2 * h / 3}};
}

void FlyingObjectViewSystem::SetPoints(FlyingObjectView& self) {
    self.posList.clear();
    const Platform::Vec2 screen = Platform::Host::Get().ScreenSize();
    for (Platform::Vec2 point : ScreenPoints(screen.x, screen.y)) {
        const Platform::Vec2 local = UIUtil::ScreenPointToLocalPointInRectangle(point);
        self.posList.push_back({local.x, local.y, 0});
    }
}

void FlyingObjectViewSystem::Appear(FlyingObjectView& self) {
    Platform::Node* chest = Chest(self);
    // No chest while the world is away; the wait starts again so the gifts keep coming.
    if (chest == nullptr || !WorldShown(self)) {
        DoRecycle(self);
        StartReappear(self);
        return;
    }
    self.hasClick = false;
    // Placed before it is activated, so it does not show at the spot where it last left. Reset
    // also reads this position as the start of the entry path, so it has to come first.
    chest->SetLocalPosition(self.spawnPos);
    chest->SetActive(true);
    PlayAnim(self, WalkAnim, true, 1);
    Reset(self);
}

// Clearing isRecycle is what lets Update time the stay and OnFlyButton accept a tap. The stay is
// counted from here, so the entry is part of it: with a stay of 15 s and an entry of 5 s, 10 s
// remain for hopping.
void FlyingObjectViewSystem::Reset(FlyingObjectView& self) {
    RandomPos(self);
    self.isRecycle = false;
    self.startTime = Now();
    self.dir = 1;
    Platform::Node* chest = Chest(self);
    // A plain pointer keeps the callback in the tween's own room; the view kills its tweens when it
    // goes, so the callback never outlives it.
    FlyingObjectView* view = &self;
    const int64_t instance = self.InstanceId();
    const std::array<Platform::Vec3, 2> points{chest->LocalPosition(), self.repeatPos};
    self.moveTw.Kill();
    self.moveTw = Platform::Tweens::DoLocalCatmullRomPath(chest, points, FlyingObjectView::EnterSeconds, &Platform::Tweens::InOutQuad);
    self.moveTw.OnComplete([view, instance] {
        if (view->InstanceId() == instance && !view->isRecycle) RepeatMove(*view);
    });
}

// Draws at most as many times as there are points and refuses the last index and any point with
// the current target's x. From the first point, at w / 6, the third and sixth are refused too. If
// every draw is refused, the old index stands and the target may repeat; an empty list leaves the
// target as it was.
void FlyingObjectViewSystem::RandomPos(FlyingObjectView& self) {
    const int32_t n = static_cast<int32_t>(self.posList.size());
    if (n == 0) return;
    for (int32_t tries = 0; tries < n; ++tries) {
        const int32_t index = RandomGenerator::RandomNumber(0, n);
        if (index != self.randomIndex && !SameX(self.posList[static_cast<size_t>(index)].x, self.repeatPos.x)) {
            self.randomIndex = index;
            break;
        }
    }
    if (self.randomIndex >= 0 && self.randomIndex < n) self.repeatPos = self.posList[static_cast<size_t>(self.randomIndex)];
}

// The path starts from where the chest is now, not from the previous target, so it can be called
// whatever ended the last move. The former hop tween is killed before its handle is overwritten.
void FlyingObjectViewSystem::RepeatMove(FlyingObjectView& self) {
    Platform::Node* chest = Chest(self);
    if (chest == nullptr) return;
    RandomPos(self);
    self.dir = -self.dir;
    FlyingObjectView* view = &self;
    const int64_t instance = self.InstanceId();
    GetMovePath(chest->LocalPosition(), self.repeatPos, FlyingObjectView::PathPoints, self.movePath);
    self.repeatTw.Kill();
    self.repeatTw = Platform::Tweens::DoLocalCatmullRomPath(chest, self.movePath, self.animTime, &Platform::Tweens::InOutQuad);
    self.repeatTw.OnComplete([view, instance] {
        if (view->InstanceId() == instance) CoRepeatMove(Ref<FlyingObjectView>(*view)).Coroutine();
    });
}

std::vector<Platform::Vec3> FlyingObjectViewSystem::GetMovePath(Platform::Vec3 start, Platform::Vec3 end, int count) {
    std::vector<Platform::Vec3> path;
    GetMovePath(start, end, count, path);
    return path;
}

// The inner points keep to 1.2 times the start's height and step evenly in x; the end's height is
// reached by the last point alone. From (0, -1000) to (400, 200) with count 5 they are (0, -1200),
// then x = 100, 200 and 300 near y = -1200, then (400, 200). A count below 2 gives just the end,
// which also keeps the divisor count - 1 above zero.
void FlyingObjectViewSystem::GetMovePath(Platform::Vec3 start, Platform::Vec3 end, int count, std::vector<Platform::Vec3>& path) {
    path.clear();
    if (count < 2) {
        path.push_back(end);
        return;
    }
    path.push_back({start.x, 1.2f * start.y, start.z});
    for (int i = 1; i <= count - 2; ++i)
        path.push_back({path.back().x + (end.x - start.x) / static_cast<float>(count - 1), 1.2f * start.y + GetRandomLength(i),
                        FlyingObjectView::ZPos});
    path.push_back(end);
}

// Odd points are nudged up and even ones down by 0.05 to 0.15, so with five points the three inner
// ones go up, down, up.
float FlyingObjectViewSystem::GetRandomLength(int index) { return index % 2 == 0 ? RandomIn(-0.15f, -0.05f) : RandomIn(0.05f, 0.15f); }

// The rest between two hops. The stay can run out during it, so isRecycle is read after the wait,
// and a chest that is leaving does not start another hop.
KivTask<> FlyingObjectViewSystem::CoRepeatMove(Ref<FlyingObjectView> self) {
    const int64_t instance = self->InstanceId();
    co_await WaitUnscaled(static_cast<int64_t>(self->waitTime * 1000));
    if (self->InstanceId() != instance) co_return;
    if (self->isRecycle)
        StopAnim(*self);
    else
        RepeatMove(*self);
}

// Update has set isRecycle by now, so taps are refused from here on. The wait starts together with
// the one-second glide to endPos: a waitTime of 3 leaves about 2 s at rest there before the chest
// flies off.
KivTask<> FlyingObjectViewSystem::Recycle(Ref<FlyingObjectView> self) {
    const int64_t instance = self->InstanceId();
    StopAnim(*self);
    Platform::Tweens::DoLocalMove(Chest(*self), self->endPos, 1);
    co_await WaitUnscaled(static_cast<int64_t>(self->waitTime * 1000));
    if (self->InstanceId() != instance || self->hasClick) co_return;
    RecycleMove(*self);
}

// Leaves for the spawn height, with x mirrored by dir. From (0, 0) the path stays within 0.15 of y
// = 0 until its last point drops to -1500. The wait for the next appearance starts after the chest
// has been hidden at the end of the path.
void FlyingObjectViewSystem::RecycleMove(FlyingObjectView& self) {
    Platform::Node* chest = Chest(self);
    if (chest == nullptr) return;
    const Platform::Vec3 exit{self.spawnPos.x * static_cast<float>(self.dir), self.spawnPos.y, self.spawnPos.z};
    FlyingObjectView* view = &self;
    const int64_t instance = self.InstanceId();
    GetMovePath(chest->LocalPosition(), exit, FlyingObjectView::PathPoints, self.movePath);
    self.repeatTw.Kill();
    self.repeatTw = Platform::Tweens::DoLocalCatmullRomPath(chest, self.movePath, self.animTime, &Platform::Tweens::InOutQuad);
    self.repeatTw.OnComplete([view, instance] {
        if (view->InstanceId() != instance) return;
        Hide(*view);
        StartReappear(*view);
    });
}

KivTask<> FlyingObjectViewSystem::OnFlyButton(Ref<FlyingObjectView> self) {
    // Refuses a second tap and a tap on a chest that is already leaving. Setting hasClick before
    // anything else also stops Update from ending the stay during the "Put" animation.
    if (self->hasClick || self->isRecycle) co_return;
    self->hasClick = true;
    FlyingObject* gift = Gift(*self);
    MergeGrid* grid = CheckMergeGrid(*self);
    // Paid first: the cell holds the gift's box (saved) before the animation; only its widget waits.
    if (grid != nullptr && gift != nullptr && GridSystem::PutBox(*grid, gift->configId)) {
        Ref<FlyingObject> giftRef(*gift);
        StopAnim(*self);
        PlayAnim(*self, PutAnim, false, 1);
        // Each accepted tap gets its own token for the wait, and Destroy cancels it. The id check
        // after the wait then stops the rest from running on a view that has gone.
        KivCancellationToken::Renew(self->cancellationToken);
        const int64_t instance = self->InstanceId();
        co_await WaitUnscaled(FlyingObjectView::PutMilliseconds, KivCancellationTokenRef(self->cancellationToken.get()));
        if (self->InstanceId() != instance) co_return;
        if (!giftRef->IsDisposed()) PublishInDomain(*giftRef, FlyingObjectBoxEvent{giftRef, Platform::Vec3{0, 0, 0}});
    }
    StartReappear(*self);
    PlayAnimAndHide(*self);
}

// Without a board it returns null and opens no notice. With a full board the notice depends on
// whether a further cell can still be unlocked: UILackOfGrid if so, UINoSpace if not.
MergeGrid* FlyingObjectViewSystem::CheckMergeGrid(FlyingObjectView& self) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(self);
    if (board == nullptr) return nullptr;
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*board);
    if (found) return grid;
    if (UIComponent* windows = UIClickFeedback::WindowManager(self)) {
        if (MergeGridComponentSystem::GetNextUnlockChild(*board).first)
            UIComponentSystem::ShowWindow<UILackOfGrid>(Ref<UIComponent>(*windows)).Coroutine();
        else
            UIComponentSystem::ShowWindow<UINoSpace>(Ref<UIComponent>(*windows)).Coroutine();
    }
    return nullptr;
}

// Returns the playing time in seconds at the given speed: a 2 s animation at timeScale 0.5 takes 4
// s. A scale of zero or less is turned away before the division, and 0 is returned with nothing
// started, as it is without a skeleton.
float FlyingObjectViewSystem::PlayAnim(FlyingObjectView& self, const std::string& name, bool loop, float timeScale) {
    Platform::SkeletonGraphic* skeleton = self.skeletonAnimation.Get();
    if (skeleton == nullptr || timeScale <= 0) return 0;
    skeleton->SetTimeScale(timeScale);
    skeleton->SetAnimation(0, name, loop);
    const Platform::SkeletonData* data = skeleton->skeletonData.Get();
    return data == nullptr ? 0 : data->AnimationDuration(name) / timeScale;
}

// Hides the chest at once and plays no skeleton animation. With isRecycle set, Update and taps do
// nothing until the next Reset.
void FlyingObjectViewSystem::PlayAnimAndHide(FlyingObjectView& self) {
    Hide(self);
    self.isRecycle = true;
    UIClickFeedback::VibrateAndSound();
}

void FlyingObjectViewSystem::Hide(FlyingObjectView& self) {
    if (Platform::Node* chest = Chest(self)) chest->SetActive(false);
}

// Parks the chest for its next appearance. It does not go back to the pool here; Destroy does
// that.
void FlyingObjectViewSystem::DoRecycle(FlyingObjectView& self) {
    Hide(self);
    StopAnim(self);
    self.isRecycle = true;
}

void FlyingObjectViewSystem::StopAnim(FlyingObjectView& self) {
    self.moveTw.Kill();
    self.repeatTw.Kill();
}

// Starting with isRecycle true keeps Update idle while Load is still fetching the chest. The index
// 99 lies outside the seven points, so the first draw cannot be refused as a repeat.
void FlyingObjectViewSystem::FlyingObjectViewAwakeSystem::Awake(FlyingObjectView& self) {
    self.isRecycle = true;
    self.randomIndex = 99;
    self.dir = 1;
    self.hasClick = false;
    self.repeatPos = self.spawnPos;
    self.movePath.reserve(FlyingObjectView::PathPoints);
}

void FlyingObjectViewSystem::FlyingObjectViewUpdateSystem::Update(FlyingObjectView& self) {
    if (self.isRecycle || self.hasClick || Now() - self.startTime < self.rewardDisappearTime) return;
    // Set before the coroutine starts, so the next frame's Update returns early and does not
    // launch a second one.
    self.isRecycle = true;
    Recycle(Ref<FlyingObjectView>(self)).Coroutine();
}

void FlyingObjectViewSystem::FlyingObjectViewDestroySystem::Destroy(FlyingObjectView& self) {
    // Their callbacks hold the view by a plain pointer.
    self.moveTw.Kill();
    self.repeatTw.Kill();
    if (self.cancellationToken) self.cancellationToken->Cancel();
    self.cancellationToken.reset();
    StopAnim(self);
    Platform::Node* chest = Chest(self);
    // The scene's pool may have been disposed before this view, so it is checked before the chest
    // is handed back. The tweens are already killed by then and no longer move a node that others
    // may fetch.
    if (chest != nullptr && self.pool && !self.pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*self.pool, chest);
    self.templateObjTransform = nullptr;
    self.skeletonAnimation = nullptr;
    self.pool = {};
    self.posList.clear();
}

KivTask<> FlyingObjectActionRepeatEventObjectAppear::Run(EntityScene&, FlyingObjectActionRepeatEvent a) {
    Ref<FlyingObject> gift = a.data;
    if (!gift || gift->IsDisposed()) co_return;
    FlyingObjectView* view = gift->GetComponent<FlyingObjectView>();
    if (view == nullptr) {
        view = gift->AddComponent<FlyingObjectView>();
        KivTask<> load = FlyingObjectViewSystem::Load(Ref<FlyingObjectView>(*view), gift->DocData().TemplatePath);
        co_await std::move(load);
        // The gift or its view can go during the load, so the raw pointer from before the wait is
        // dropped and looked up again. If the load brought no chest, Appear still runs and
        // restarts the wait.
        view = gift->IsDisposed() ? nullptr : gift->GetComponent<FlyingObjectView>();
        if (view == nullptr) co_return;
    }
    FlyingObjectViewSystem::Appear(*view);
}

KivTask<> FlyingObjectBoxEventEsBoxBtn::Run(EntityScene&, FlyingObjectBoxEvent a) {
    Ref<FlyingObject> gift = a.data;
    MergeGridComponent* board = gift && !gift->IsDisposed() ? MergeGridComponentSystem::GetMy(*gift) : nullptr;
    if (board == nullptr) co_return;
    // The matching cells are collected before the first wait, because childDict could change while
    // a widget is being shown and upset the loop over it. One gift may have boxes on several
    // cells, and they are shown one after another.
    std::vector<Ref<MergeGrid>> cells;
    for (const auto& [id, grid] : board->childDict)
        if (grid && grid->boxGiftId == gift->configId) cells.push_back(grid);
    for (Ref<MergeGrid>& cell : cells) {
        KivTask<> shown = ESBoxBtnSystem::ShowOnMergeWindow(cell);
        co_await std::move(shown);
    }
}

} // namespace Quarvel
