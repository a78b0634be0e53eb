/*
 * Loads the template of a unit's view and runs its animation chains. A chain plays one clip, waits
 * for its length on the scaled timer and then loops the next. Each new clip on a view with a
 * skeleton cancels the view's token first, so a chain still waiting ends without playing its
 * follow-up. The speed-up runs through such chains: start then loop, and on stopping, end then
 * drift. Destroying the view cancels the token as well and resets the state for the next use from
 * the pool.
 */
#include "cars/view/UnitView.h"

#include "cars/UnitHelper.h"
#include "core/LogPrinter.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "tables/Tables.h"
#include "ui/assets/SceneObjectComponent.h"
#include "ui/assets/SceneObjectLoadComponent.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/window/UIFindHelper.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {

// Positions in a SpeedUpList. GetSpeedUpList returns a list only if it reaches SpeedUpEnd, so
// these indexes are used without a further check.
constexpr size_t SpeedUpStart = 0;
constexpr size_t SpeedUpLoop = 1;
constexpr size_t SpeedUpEnd = 2;

SkeletonViewComponent* Skeleton(const UnitView& self) { return self.GetComponent<SkeletonViewComponent>(); }

} // namespace

// Reads the parent view's template once, at awake. If the template is not set by then, the handles
// stay empty and are not looked up again later.
void AnimationComponentSystem::AnimationComponentAwakeSystem::Awake(AnimationComponent& self) {
    auto* view = self.GetParent<UnitView>();
    Platform::Node* root = view == nullptr ? nullptr : view->templateTransform.Get();
    if (root == nullptr) return;
    self.smokeAnimator1 = UIFindHelper::FindDeepChild<Platform::Animator>(*root, Smoke1Path);
    self.smokeAnimator2 = UIFindHelper::FindDeepChild<Platform::Animator>(*root, Smoke2Path);
    self.tweenAnimation = root->GetComponentInChildren<Platform::TweenAnimation>(true);
}

void AnimationComponentSystem::AnimationComponentDestroySystem::Destroy(AnimationComponent& self) {
    self.smokeAnimator1.Reset();
    self.smokeAnimator2.Reset();
    self.tweenAnimation.Reset();
}

void AnimationComponentSystem::DoAnimRestart(AnimationComponent& self) {
    if (Platform::TweenAnimation* tween = self.tweenAnimation.Get()) tween->DoRestart();
}

// Sets templateTransform as its last step, so an empty handle means that the load was skipped, is
// still running or was abandoned. A unit whose row has no TemplatePath gets no scene object at
// all.
KivTask<> UnitViewSystem::Load(Ref<UnitView> self, Platform::Node* parentTransform) {
    Unit* unit = self->GetParent<Unit>();
    if (unit == nullptr) co_return;
    const std::string path = unit->DocData().TemplatePath;
    if (path.empty()) co_return;
    auto* sceneObject = unit->AddComponent<SceneObjectComponent>();
    auto* loader = sceneObject->AddComponent<SceneObjectLoadComponent>();
    const int64_t instanceId = self->InstanceId();
    Ref<SceneObjectComponent> holder(*sceneObject);
    co_await SceneObjectLoadComponentSystem::Load(Ref<SceneObjectLoadComponent>(*loader), path, parentTransform,
                                                  SceneObjectLoadMode::ResPool);
    // The view and the scene object can end independently during the load, so each is checked
    // before the node is taken over.
    if (self->InstanceId() != instanceId || holder->IsDisposed()) co_return;
    self->templateTransform = holder->Trans;
}

// Writes to the unit, not to the node: the unit holds the position, and the view only passes it
// on. SetTransScale does the same for scale.
void UnitViewSystem::SetTransPosition(UnitView& self, Platform::Vec3 position) {
    if (Unit* unit = self.GetParent<Unit>()) unit->Position(position);
}

void UnitViewSystem::SetTransScale(UnitView& self, Platform::Vec3 scale) {
    if (Unit* unit = self.GetParent<Unit>()) unit->LocalScale(scale);
}

// Returns the clip's length in seconds, which the chains use as their wait. Without a skeleton it
// returns 0 and cancels nothing.
float UnitViewSystem::PlayAnim(UnitView& self, const std::string& animName, float timeScale, bool isLoop) {
    SkeletonViewComponent* skeleton = Skeleton(self);
    if (skeleton == nullptr) return 0;
    // Must come before the new clip: a chain still waiting would otherwise play its follow-up over
    // it.
    Cancel(self);
    return SkeletonViewComponentSystem::PlayAnim(*skeleton, animName, timeScale, isLoop);
}

// The follow-up name is taken by value, so nothing points into the table row during the wait.
KivTask<> UnitViewSystem::WaitThenPlay(Ref<UnitView> self, float seconds, std::string next) {
    const int64_t instanceId = self->InstanceId();
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    // Rounds to whole milliseconds and lifts negative lengths to 0: 1.25 s gives 1250 ms, -0.5 s
    // gives 0.
    const auto ms = static_cast<int64_t>(std::lround(std::max(0.0f, seconds) * 1000));
    if (timeScale != nullptr && timeScale->ScaleTimerComponent)
        co_await ScaleTimerComponentSystem::WaitAsync(timeScale->ScaleTimerComponent, ms,
                                                      KivCancellationTokenRef(self->kivCancellationToken.get()));
    // A cancelled wait resumes here as well, so returning from the wait does not prove that the
    // time has passed. The id check covers a view that was reused meanwhile.
    if (self->InstanceId() != instanceId || IsCancel(*self)) co_return;
    PlayAnim(*self, next, 1, true);
}

KivTask<> UnitViewSystem::PlayChain(Ref<UnitView> self, std::string first, std::string next) {
    const float seconds = PlayAnim(*self, first, 1, false);
    co_await WaitThenPlay(self, seconds, std::move(next));
}

void UnitViewSystem::SpeedUp(UnitView& self) { SpeedUpAsync(Ref<UnitView>(self)).Coroutine(); }

void UnitViewSystem::StopSpeedUp(UnitView& self) { StopSpeedUpAsync(Ref<UnitView>(self)).Coroutine(); }

// With a list of a, b, c this plays a once and then loops b. The flag is set before playing, so
// repeated calls do not restart the clip; it stays set until StopSpeedUpAsync or the view's
// destruction, whatever else is played in between.
KivTask<> UnitViewSystem::SpeedUpAsync(Ref<UnitView> self) {
    const std::vector<std::string>* list = GetSpeedUpList(*self);
    if (self->isSpeedUp || list == nullptr) co_return;
    self->isSpeedUp = true;
    const std::string loop = (*list)[SpeedUpLoop];
    const float seconds = PlayAnim(*self, (*list)[SpeedUpStart], 1, false);
    co_await WaitThenPlay(self, seconds, loop);
}

// Does not ask for isSpeedUp: a stop without a speed-up still plays the end clip and then loops
// the drift. Called while the start clip is running, it cancels that chain, so the loop is never
// reached.
KivTask<> UnitViewSystem::StopSpeedUpAsync(Ref<UnitView> self) {
    const std::vector<std::string>* list = GetSpeedUpList(*self);
    if (list == nullptr) co_return;
    // GetAnim needs no null check here, because a non-null list came from the same row.
    const std::string drift = GetAnim(*self)->WorldDriftAnim;
    const float seconds = PlayAnim(*self, (*list)[SpeedUpEnd], 1, false);
    self->isSpeedUp = false;
    co_await WaitThenPlay(self, seconds, drift);
}

void UnitViewSystem::SetMix(UnitView& self, const std::string& toAim, float value) {
    if (SkeletonViewComponent* skeleton = Skeleton(self)) SkeletonViewComponentSystem::SetMix(*skeleton, toAim, value);
}

void UnitViewSystem::SetEmptyAnim(UnitView& self) {
    if (SkeletonViewComponent* skeleton = Skeleton(self)) SkeletonViewComponentSystem::SetEmptyAnim(*skeleton);
}

void UnitViewSystem::Cancel(UnitView& self) {
    // The waiting chains resume inside the cancel and must still find this token cancelled; the
    // token is made live again only afterwards (a new one if a wait still holds it).
    KivCancellationToken::Renew(self.kivCancellationToken);
}

// A missing token counts as cancelled, which is what stops a chain that resumes while its view is
// being destroyed.
bool UnitViewSystem::IsCancel(const UnitView& self) {
    return self.kivCancellationToken == nullptr || self.kivCancellationToken->IsDispose();
}

const DocAnim* UnitViewSystem::GetAnim(const UnitView& self) { return UnitHelper::GetUniAnim(self.GetParent<Unit>(), nullptr, true); }

// Lists of three or more entries pass. An empty list is skipped silently; one or two entries are
// logged once per row and view, and the log memory is cleared with the view.
const std::vector<std::string>* UnitViewSystem::GetSpeedUpList(UnitView& self) {
    const DocAnim* anim = GetAnim(self);
    if (anim == nullptr || anim->SpeedUpList.empty()) return nullptr;
    if (anim->SpeedUpList.size() > SpeedUpEnd) return &anim->SpeedUpList;
    if (std::find(self.shortSpeedUpRows.begin(), self.shortSpeedUpRows.end(), anim->Id) == self.shortSpeedUpRows.end()) {
        self.shortSpeedUpRows.push_back(anim->Id);
        LogPrinter::Error("TbAnim " + std::to_string(anim->Id) + ": SpeedUpList needs start, loop and end; the speed-up is skipped");
    }
    return nullptr;
}

void UnitViewSystem::UnitViewDestroySystem::Destroy(UnitView& self) {
    // Ends every chain waiting on the view; a pooled view comes back without token or speed-up.
    std::shared_ptr<KivCancellationToken> token = std::move(self.kivCancellationToken);
    // Cleared before Cancel runs: a chain resumed by it then finds no token, reads that as
    // cancelled and plays nothing on the dying view.
    self.kivCancellationToken = nullptr;
    if (token && !token->IsDispose()) token->Cancel();
    self.isSpeedUp = false;
    self.fireSerial = 0;
    self.shortSpeedUpRows.clear();
    self.templateTransform.Reset();
}

} // namespace Quarvel
