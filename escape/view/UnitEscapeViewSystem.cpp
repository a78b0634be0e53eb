/*
 * Drives the pooled scene object that stands for a unit in the chase. Load fetches the object and
 * caches its effect nodes, the other methods work through those handles and do nothing where one
 * is empty, and Destroy gives the object back. Skeletal clips go through PlayAnim, which cancels
 * the wait of the clip before and returns the new clip's length; the coroutines pass that length
 * to Wait and then choose the next clip. A view can be disposed during a wait, so they check for
 * that before touching it again.
 */
#include "escape/view/UnitEscapeView.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "escape/CityEscapeHelper.h"
#include "escape/OffScreenPointer.h"
#include "escape/window/UICityEscape.h"
#include "platform/Animator.h"
#include "platform/Rigidbody.h"
#include "platform/Tweens.h"
#include "platform/Graphics.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/media/SkeletonViewComponent.h"

#include <cmath>

namespace Quarvel {

namespace {

constexpr int64_t AnimatorStateMs = 250;
constexpr float MixSeconds = 0.2f;

// Null when the view's parent is not a unit; the callers here that use the pointer themselves
// check for it.
Unit* UnitOf(const UnitEscapeView& self) { return dynamic_cast<Unit*>(self.Parent()); }

// Looked up again on each call, and null when there is no current scene or it has no pool.
SceneObjectPoolContainer* PoolOf(const UnitEscapeView& self) {
    EntityScene* current = UnitHelper::GetCurrentScene(self);
    return current == nullptr ? nullptr : current->GetComponent<SceneObjectPoolContainer>();
}

Platform::Node* Find(Platform::Node& root, const char* path) { return root.Find(path); }

Platform::Vec3 Vec(const Vector3& v) { return {v.x, v.y, v.z}; }

void Show(const Platform::Handle<Platform::Node>& node, bool flag) {
    if (node && node->ActiveSelf() != flag) node->SetActive(flag);
}

} // namespace

void UnitEscapeViewSystem::UnitEscapeViewAwakeSystem::Awake(UnitEscapeView& self) {
    self.animCancellationToken = std::make_shared<KivCancellationToken>();
}

// The handles are emptied and the pending wait cancelled before anything else, so later calls find
// no object to move or show. A view that never loaded one stops there.
void UnitEscapeViewSystem::UnitEscapeViewDestroySystem::Destroy(UnitEscapeView& self) {
    Platform::Node* object = self.templateTransform.Get();
    self.templateTransform.Reset();
    self.car.Reset();
    if (self.animCancellationToken) self.animCancellationToken->Cancel();
    if (object == nullptr) return;
    // This has to precede Recycle: the pointer sits on the object, which the pool may hand to
    // another unit afterwards.
    DisposeTip(self);
    if (SceneObjectPoolContainer* pool = PoolOf(self)) SceneObjectPoolContainerSystem::Recycle(*pool, object);
}

KivTask<> UnitEscapeViewSystem::Load(Ref<UnitEscapeView> self, Platform::Node* parent) {
    Unit* unit = UnitOf(*self);
    const std::string path = unit == nullptr ? std::string() : unit->DocData().CityEscapeTemplatePath;
    SceneObjectPoolContainer* pool = PoolOf(*self);
    // A unit without a template path ends here with an empty templateTransform, which the other
    // methods read as nothing to show.
    if (path.empty() || pool == nullptr) co_return;
    Platform::Handle<Platform::Node> under(parent);
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(Ref<SceneObjectPoolContainer>(*pool), path, parent, false);
    if (self->IsDisposed()) {
        // The unit went while its object loaded: the object goes straight back.
        if (SceneObjectPoolContainer* again = PoolOf(*self)) SceneObjectPoolContainerSystem::Recycle(*again, object);
        co_return;
    }
    self->templateTransform = object;
    self->waypoint = object->GetComponent<OffScreenPointer>();
    if (self->waypoint) self->waypoint->SetESEscapeTip(nullptr); // a pooled object's last tip is gone
    self->sortingGroup = object->GetComponent<Platform::SortingGroup>();
    // These are node names inside the template: left drift effect, right drift effect, boost
    // effect and the place of the straight flame. A name that is not found leaves an empty handle,
    // and Show then skips it silently.
    self->leftSmoke = Find(*object, "Car/左漂移特效");
    self->rightSmoke = Find(*object, "Car/右漂移特效");
    self->speedUpVfxTrans = Find(*object, "加速特效");
    self->straightVfxTrans = self->speedUpVfxTrans ? Find(*self->speedUpVfxTrans, "直线喷火特效位置") : nullptr;
    // A pooled object may return as its last user left it, for example in mid-drift with a smoke
    // on and the flame off. The flame can be switched on here because its parent, the boost node,
    // is hidden until a boost.
    Show(self->speedUpVfxTrans, false);
    Show(self->straightVfxTrans, true);
    Show(self->leftSmoke, false);
    Show(self->rightSmoke, false);
    // Despite its name, UnitQuaternion is used as three Euler angles.
    const Vector3& rotation = CityEscapeHelper::TbCityEscapeConfig().UnitQuaternion;
    SetRotation(*self, rotation.x, rotation.y, rotation.z);
    SetName(*self);
}

void UnitEscapeViewSystem::SetName(UnitEscapeView& self) {
    Platform::Node* object = self.templateTransform.Get();
    Platform::Node* canvas = object == nullptr ? nullptr : object->Find("3DCanvas");
    const Unit* unit = UnitOf(self);
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    if (canvas == nullptr || unit == nullptr || tables == nullptr || tables->tables == nullptr) return;
    const DocUnitInfo* info = tables->tables->TbUnitInfo.GetOrDefault(unit->ConfigId());
    // Both labels of the shadowed name.
    for (const char* path : {"ES_Name/E_Text", "ES_Name/E_OutlineShadow"}) {
        Platform::Node* node = canvas->Find(path);
        auto* label = node == nullptr ? nullptr : node->GetComponent<Platform::TextLabel>();
        if (label == nullptr) continue;
        // An unknown unit gets an empty text, so a pooled object does not keep the name of the
        // unit before.
        if (info == nullptr)
            label->SetText("");
        else
            RichTextHelper::SetTextL10N(label, info->UnitName);
    }
}

void UnitEscapeViewSystem::SetPosition(UnitEscapeView& self, float x, float y, float z) {
    Platform::Node* object = self.templateTransform.Get();
    if (object == nullptr) return;
    object->SetPosition({x, y, z});
    // Placed inside a fixed step, the body would put the node back where it was at the step's end.
    if (auto* body = object->GetComponent<Platform::Rigidbody>()) body->MovePosition({x, y, z});
}

void UnitEscapeViewSystem::SetRotation(UnitEscapeView& self, float x, float y, float z) {
    if (self.templateTransform) self.templateTransform->SetEulerAngles({x, y, z});
}

void UnitEscapeViewSystem::SetActive(UnitEscapeView& self, bool flag) { Show(self.templateTransform, flag); }

// Without a skeleton or a name it returns before Cancel, so the current clip and its wait go on
// undisturbed. Otherwise the old wait ends first and the mix time is set before the clip starts,
// since it applies to the change into that clip.
float UnitEscapeViewSystem::PlayAnim(UnitEscapeView& self, const std::string& name, float timeScale, bool defaultMix, bool isLoop) {
    auto* skeleton = self.GetComponent<SkeletonViewComponent>();
    if (skeleton == nullptr || name.empty()) return 0;
    Cancel(self);
    SkeletonViewComponentSystem::SetMix(*skeleton, name, defaultMix ? MixSeconds : 0);
    return SkeletonViewComponentSystem::PlayAnim(*skeleton, name, timeScale, isLoop);
}

// A token serves one clip. The replacement is made at once, so a Wait that starts after this call
// listens to the new clip and is not ended by the old cancellation.
void UnitEscapeViewSystem::Cancel(UnitEscapeView& self) {
    if (self.animCancellationToken) self.animCancellationToken->Cancel();
    self.animCancellationToken = std::make_shared<KivCancellationToken>();
}

const DocAnim* UnitEscapeViewSystem::GetUniAnim(const UnitEscapeView& self) { return UnitHelper::GetUniAnim(UnitOf(self), nullptr, true); }

bool UnitEscapeViewSystem::IsCancel(const UnitEscapeView& self) {
    // A missing token counts as cancelled.
    return !self.animCancellationToken || self.animCancellationToken->IsDispose();
}

void UnitEscapeViewSystem::PlayRunAnim(UnitEscapeView& self) {
    if (const DocAnim* anim = GetUniAnim(self)) PlayAnim(self, anim->RaceDriftAnim, 1, true, true);
}

void UnitEscapeViewSystem::PlayLaneChangeAnim(UnitEscapeView& self, float v) {
    // A product above 0 means the same side as last time, so repeated calls do not restart the
    // loop. After -1, a v of -0.5 gives 0.5 and returns, while 0.5 gives -0.5 and plays the right
    // clip. The initial 0 lets the first call through either way.
    if (self.lastLaneChange * v > 0) return;
    self.lastLaneChange = v;
    if (const DocAnim* anim = GetUniAnim(self)) PlayAnim(self, v < 0 ? anim->EscapeLeftAnim : anim->EscapeRightAnim, 1, true, true);
}

KivTask<> UnitEscapeViewSystem::Wait(Ref<UnitEscapeView> self, float seconds) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Written as a negated comparison so that NaN returns at once as well as 0 and negative
    // lengths.
    if (!(seconds > 0) || time == nullptr || !time->ScaleTimerComponent) co_return;
    // The local copy keeps the token alive through the wait, because Cancel replaces the view's
    // own pointer and the timer is given only a raw one. Seconds become whole milliseconds, cut
    // off rather than rounded: 0.2509 waits 250.
    std::shared_ptr<KivCancellationToken> token = self->animCancellationToken;
    co_await ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, static_cast<int64_t>(seconds * 1000),
                                                  KivCancellationTokenRef(token.get()));
}

// The side comes from the last lane change, with 0 counted as right. The return clip plays once,
// and the looped run follows only if the view is still there and not cancelled.
KivTask<> UnitEscapeViewSystem::PlayLaneChangeReturnAnim(Ref<UnitEscapeView> self) {
    const DocAnim* anim = GetUniAnim(*self);
    if (anim == nullptr) co_return;
    const std::string name = self->lastLaneChange < 0 ? anim->EscapeLeftReturnAnim : anim->EscapeRightReturnAnim;
    const float seconds = PlayAnim(*self, name, 1, true, false);
    co_await Wait(self, seconds);
    if (!self->IsDisposed() && !IsCancel(*self)) PlayRunAnim(*self);
}

KivTask<> UnitEscapeViewSystem::PlayApproachAnim(Ref<UnitEscapeView> self) {
    // Not awaited: the node's animator plays the hit while the skeleton goes through lean, return
    // and run below. The lean is to the left whichever side the hit came from.
    BeApproach(self).Coroutine();
    const DocAnim* anim = GetUniAnim(*self);
    if (anim == nullptr) co_return;
    const std::string back = anim->EscapeLeftReturnAnim;
    // PlayAnim is evaluated before Wait begins, so the wait picks up the token made for this very
    // clip.
    co_await Wait(self, PlayAnim(*self, anim->EscapeLeftAnim, 1, true, false));
    if (self->IsDisposed() || IsCancel(*self)) co_return;
    co_await Wait(self, PlayAnim(*self, back, 1, true, false));
    if (!self->IsDisposed() && !IsCancel(*self)) PlayRunAnim(*self);
}

KivTask<> UnitEscapeViewSystem::PlayAnimator(Ref<UnitEscapeView> self, std::string state) {
    Platform::Node* object = self->templateTransform.Get();
    auto* animator = object == nullptr ? nullptr : object->GetComponent<Platform::Animator>();
    if (animator == nullptr) co_return;
    animator->Play(state);
    co_await Wait(self, static_cast<float>(AnimatorStateMs) / 1000.0f);
}

KivTask<> UnitEscapeViewSystem::Approach(Ref<UnitEscapeView> self) { return PlayAnimator(std::move(self), "冲撞"); }

KivTask<> UnitEscapeViewSystem::BeApproach(Ref<UnitEscapeView> self) { return PlayAnimator(std::move(self), "被冲撞"); }

void UnitEscapeViewSystem::LoadTip(UnitEscapeView& self, int index, bool showName) {
    Unit* unit = UnitOf(self);
    UICityEscape* hud = self.waypoint && unit != nullptr ? UICityEscapeSystem::Find(self) : nullptr;
    // Started without waiting, so the tip may appear some time after this returns.
    if (hud != nullptr) UICityEscapeSystem::LoadTip(Ref<UICityEscape>(*hud), Ref<Unit>(*unit), index, showName).Coroutine();
}

void UnitEscapeViewSystem::DisposeTip(UnitEscapeView& self) {
    // Cleared ahead of the window lookup, so the pointer lets go of its tip even when the window
    // is already closed.
    if (self.waypoint) self.waypoint->SetESEscapeTip(nullptr);
    Unit* unit = UnitOf(self);
    UICityEscape* hud = self.waypoint && unit != nullptr ? UICityEscapeSystem::Find(self) : nullptr;
    if (hud != nullptr) UICityEscapeSystem::DisposeTip(*hud, *unit);
}

void UnitEscapeViewSystem::SetSortingGroup(UnitEscapeView& self, int order) {
    if (self.sortingGroup) self.sortingGroup->sortingOrder = order;
}

// The distance between x and z cut to a whole number: x 12.5 and z -30.2 differ by 42.7 and give
// 42. Cars whose values share a whole part get the same order.
int UnitEscapeViewSystem::DrawOrder(float x, float z) { return static_cast<int>(std::floor(std::fabs(x - z))); }

void UnitEscapeViewSystem::UnitEscapeViewUpdateSystem::Update(UnitEscapeView& self) {
    // The object arrives from Load and the car from the manager, so early frames can lack either.
    if (!self.templateTransform || !self.car) return;
    const Platform::Vec3 at = self.car->Position();
    SetSortingGroup(self, DrawOrder(at.x, at.z));
}

KivTask<> UnitEscapeViewSystem::PlayDriftAnim(Ref<UnitEscapeView> self, bool isRightCurve) {
    const DocAnim* anim = GetUniAnim(*self);
    const float seconds = anim == nullptr ? 0 : PlayAnim(*self, isRightCurve ? anim->EscapeRightDriftAnim : anim->EscapeLeftDriftAnim, 1, false, false);
    if (Platform::Node* boost = self->speedUpVfxTrans.Get()) {
        const DocCityEscapeConfig& config = CityEscapeHelper::TbCityEscapeConfig();
        // Both tweens last as long as the entry clip, so the boost effect reaches the curve's side
        // as the clip ends. With no clip the length is 0 and the end state below follows without a
        // wait.
        Platform::Tweens::DoLocalRotate(boost, Vec(isRightCurve ? config.RightSpeedUpRotate : config.LeftSpeedUpRotate), seconds);
        Platform::Tweens::DoLocalMove(boost, Vec(isRightCurve ? config.RightSpeedUpPos : config.LeftSpeedUpPos), seconds);
    }
    co_await Wait(self, seconds);
    if (self->IsDisposed()) co_return;
    if (anim != nullptr) PlayAnim(*self, isRightCurve ? anim->EscapeRightDriftRunAnim : anim->EscapeLeftDriftRunAnim, 1, false, true);
    Show(self->straightVfxTrans, false);
    // The smoke matches the curve: a right curve shows the right one and hides the left.
    Show(self->leftSmoke, !isRightCurve);
    Show(self->rightSmoke, isRightCurve);
}

KivTask<> UnitEscapeViewSystem::PlayDriftReturnAnim(Ref<UnitEscapeView> self, bool isRightCurve) {
    Show(self->leftSmoke, false);
    Show(self->rightSmoke, false);
    const DocAnim* anim = GetUniAnim(*self);
    const float seconds = anim == nullptr ? 0 : PlayAnim(*self, isRightCurve ? anim->EscapeRightDriftReturnAnim : anim->EscapeLeftDriftReturnAnim, 1, false, false);
    if (Platform::Node* boost = self->speedUpVfxTrans.Get()) {
        // Local zero is the boost effect's place on a straight road, which undoes the offset
        // PlayDriftAnim tweened in.
        Platform::Tweens::DoLocalRotate(boost, {0, 0, 0}, seconds);
        Platform::Tweens::DoLocalMove(boost, {0, 0, 0}, seconds);
    }
    co_await Wait(self, seconds);
    if (self->IsDisposed()) co_return;
    // The same loop as PlayRunAnim, but entered without the 0.2 second mix.
    if (anim != nullptr) PlayAnim(*self, anim->RaceDriftAnim, 1, false, true);
    // The entry hid the flame; it comes back only if the car still has boost time left, and stays
    // off when the car is gone.
    Show(self->straightVfxTrans, self->car && self->car->speedUpResetTime > 0);
}

} // namespace Quarvel
