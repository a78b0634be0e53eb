/*
 * Runs the side-bar boosts, from the feature gate through timed takes to the cool-down between
 * them. The component keeps one entry per kind in childDict, filled through Adopt on creation and
 * again on load, and passes gate checks and the midnight reset on to its entries. In an entry, a
 * claim starts or extends actionTimer, Tick counts it down while the world is shown, and finishing
 * it leads to reappearTimer and a stop event. Separately, a per-frame update turns a running
 * auto-tap boost into taps on the world.
 */
#include "ads/SideBarAdComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/timers/WrapDailyTimes.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "blocks/timers/WrapRepeatedTimer.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerInvokeType.h"
#include "tables/Tables.h"
#include "world/IdleTapComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <stdexcept>
#include <vector>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

constexpr int64_t ActivateWaitMilliseconds = 5000;

// Gives null for a missing scene, a missing world and a hidden world alike, so callers treat all
// three as paused.
const World* ShownWorld(const Entity& entity) {
    const EntityScene* scene = EntitySceneHelper::DomainScene(entity);
    const World* world = scene == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*scene);
    return world != nullptr && world->isShow ? world : nullptr;
}

// The event carries a raw pointer to the entry, so a handler that keeps it past the call must
// guard against the entry being disposed.
template <class E>
void Publish(SideBarAd& self) {
    PublishInDomain(self, E{&self});
}

// Returns the first child of the type in child map order, or an empty Ref when there is none.
template <class C>
Ref<C> FirstChild(Entity& owner) {
    if (const ChildMap* children = owner.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* found = dynamic_cast<C*>(child)) return Ref<C>(*found);
    return {};
}

// Keep this in step with the switch in SetAdRewardEvent: a kind accepted here but not handled
// there makes Adopt throw.
bool IsBoostKind(ESideBarAdType type) { return type == ESideBarAdType::DoubleIncome || type == ESideBarAdType::AutoTap; }

} // namespace

const DocSideBarAd& SideBarAd::DocData() const { return T().TbSideBarAd.Get(configId); }

// A disposed entry can still sit in the map, so it is reported as null just like an absent one.
SideBarAd* SideBarAdComponentSystem::GetChild(const SideBarAdComponent& self, ESideBarAdType type) {
    auto it = self.childDict.find(static_cast<int32_t>(type));
    if (it == self.childDict.end() || !it->second || it->second->IsDisposed()) return nullptr;
    return it->second.get();
}

void SideBarAdComponentSystem::ActivateChild(SideBarAdComponent& self, int32_t condition) {
    // Works on a copy of the refs, because activation publishes events whose handlers might change
    // childDict and invalidate a loop over it. The disposed check covers an entry removed by a
    // handler earlier in the same pass.
    std::vector<Ref<SideBarAd>> entries;
    for (auto& [type, entry] : self.childDict) entries.push_back(entry);
    for (Ref<SideBarAd>& entry : entries)
        if (!entry->IsDisposed()) SideBarAdSystem::Activate(*entry, condition);
}

void SideBarAdComponentSystem::CheckChildAction(SideBarAdComponent& self) {
    std::vector<Ref<SideBarAd>> entries;
    for (auto& [type, entry] : self.childDict) entries.push_back(entry);
    // Entries whose gate is closed are passed over, so they neither resume a take nor begin a
    // cool-down.
    for (Ref<SideBarAd>& entry : entries)
        if (!entry->IsDisposed() && SideBarAdSystem::IsActive(*entry)) SideBarAdSystem::CheckAction(*entry);
}

// Entries behind a closed gate are reset too, unlike in CheckChildAction.
void SideBarAdComponentSystem::DailyTimesReset(SideBarAdComponent& self) {
    std::vector<Ref<SideBarAd>> entries;
    for (auto& [type, entry] : self.childDict) entries.push_back(entry);
    for (Ref<SideBarAd>& entry : entries)
        if (!entry->IsDisposed()) SideBarAdSystem::DailyTimesReset(*entry);
}

SideBarAdComponent* SideBarAdComponentSystem::Of(const EntityScene& clientScene) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(clientScene);
    return current == nullptr ? nullptr : current->GetComponent<SideBarAdComponent>();
}

// Reading the kind needs the entry's table row, so a missing row throws before childDict is
// touched. For two entries of one kind the first stays and the second is refused. A refused entry
// remains a child of the component, but GetChild and the passes over childDict do not reach it.
bool SideBarAdComponentSystem::Adopt(SideBarAdComponent& self, SideBarAd& entry) {
    const ESideBarAdType type = SideBarAdSystem::Type(entry);
    const std::string name = "side-bar boost " + std::to_string(entry.configId) + " (" + TableEnumText(type) + ")";
    if (!IsBoostKind(type)) {
        LogPrinter::Error(name + ": no boost of this kind; skipped");
        return false;
    }
    if (!self.childDict.try_emplace(static_cast<int32_t>(type), Ref<SideBarAd>(entry)).second) {
        LogPrinter::Error(name + ": a second row of this kind; skipped");
        return false;
    }
    // The advert event name is not saved, so it is set on this path, which both creation and
    // loading take.
    SideBarAdSystem::SetAdRewardEvent(entry);
    return true;
}

void SideBarAdComponentSystem::SideBarAdComponentAwakeSystem::Awake(SideBarAdComponent& self) {
    self.childDict.clear();
    for (const DocSideBarAd& row : T().TbSideBarAd.DataList()) {
        // The kind is tested before AddChild, so a refused row never creates an entity that would
        // then be saved.
        const bool kindOk = IsBoostKind(row.Type) && !self.childDict.contains(static_cast<int32_t>(row.Type));
        if (!kindOk) {
            LogPrinter::Error("TbSideBarAd row " + std::to_string(row.Id) + " (" + TableEnumText(row.Type) +
                              "): no boost of this kind or a second row of it; skipped");
            continue;
        }
        SideBarAd* entry = self.AddChild<SideBarAd>(static_cast<int32_t>(row.Type));
        Adopt(self, *entry);
    }
    self.AddComponent<WrapFeatureComponent>(0);
}

void SideBarAdComponentSystem::SideBarAdComponentDeserializeSystem::Deserialize(SideBarAdComponent& self) {
    self.childDict.clear();
    std::vector<SideBarAd*> entries;
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* entry = dynamic_cast<SideBarAd*>(child)) entries.push_back(entry);
    for (SideBarAd* entry : entries) {
        // One entry whose row has left the table is logged and skipped, and the remaining entries
        // still load.
        try {
            Adopt(self, *entry);
        } catch (const std::exception& e) {
            LogPrinter::Error("side-bar boost " + std::to_string(entry->configId) + ": " + e.what() + "; skipped");
        }
    }
}

ESideBarAdType SideBarAdSystem::Type(const SideBarAd& self) { return self.DocData().Type; }

void SideBarAdSystem::SetAdRewardEvent(SideBarAd& self) {
    switch (Type(self)) {
    case ESideBarAdType::AutoTap: self.adRewardEvent = T().TbAdEventConfig.SideBarAutoTapReward; return;
    case ESideBarAdType::DoubleIncome: self.adRewardEvent = T().TbAdEventConfig.SideBarDoubleIncomeReward; return;
    default: throw std::out_of_range("side-bar boost " + std::to_string(self.configId) + " has no advert of its kind");
    }
}

// Goes on only when ActivateOnCondition reports success. The cool-down is started first so that
// the button stays hidden, and ReappearSoon then ends it after the short wait instead of the row's
// full cool-down.
void SideBarAdSystem::Activate(SideBarAd& self, int32_t condition) {
    if (!self.featureComponent || !WrapFeatureComponentSystem::ActivateOnCondition(*self.featureComponent, condition)) return;
    StartReappear(self);
    ReappearSoon(Ref<SideBarAd>(self), self.InstanceId()).Coroutine();
}

// The Ref and the instance id are passed by value, so they live in the coroutine while it waits.
// Without a time scale there is no short wait, and the cool-down started by Activate runs its own
// length.
KivTask<> SideBarAdSystem::ReappearSoon(Ref<SideBarAd> self, int64_t instanceId) {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale == nullptr) co_return;
    co_await ScaleTimerComponentSystem::WaitAsync(timeScale->ScaleTimerComponent, ActivateWaitMilliseconds);
    // The entry may have gone with its scene meanwhile.
    if (self->IsDisposed() || self->InstanceId() != instanceId) co_return;
    FinishReappear(*self);
}

bool SideBarAdSystem::IsActive(const SideBarAd& self) {
    return self.featureComponent && WrapFeatureComponentSystem::IsActivate(*self.featureComponent);
}

bool SideBarAdSystem::HasUsesLeft(const SideBarAd& self) { return self.dailyTimes && WrapDailyTimesSystem::IsMax(*self.dailyTimes); }

// With FreeTime 1, a count of 0 is still free and a count of 1 is not.
bool SideBarAdSystem::HasFreeTime(const SideBarAd& self) { return self.freeTimeCount < self.DocData().FreeTime; }

// A free take is counted when it ends, not when it is claimed. A second claim during the first
// free take therefore still adds FreeDuration.
int32_t SideBarAdSystem::GetActionDuration(const SideBarAd& self) {
    const DocSideBarAd& row = self.DocData();
    return HasFreeTime(self) ? row.FreeDuration : row.RewardDuration;
}

void SideBarAdSystem::ClaimAdReward(SideBarAd& self) {
    if (self.dailyTimes) WrapDailyTimesSystem::AddTimes(*self.dailyTimes);
    if (StartAction(self))
        Publish<SideBarAdActionStartEvent>(self);
    else
        StartReappear(self);
}

// The duration is widened to 64 bits before it becomes milliseconds: 3000000 s gives 3000000000
// ms, which does not fit in 32 bits.
bool SideBarAdSystem::StartAction(SideBarAd& self) {
    if (!self.actionTimer) return false;
    return WrapRepeatedRestTimerSystem::AddRestTimeAndCheckStart(*self.actionTimer, TimerInvokeType::SideBarAdStart,
                                                                 int64_t{GetActionDuration(self)} * 1000, self);
}

void SideBarAdSystem::StartReappear(SideBarAd& self) {
    // A refusal from CanStart leaves the cool-down as it is, so callers need not check first.
    if (!self.reappearTimer || !WrapRepeatedTimerSystem::CanStart(*self.reappearTimer)) return;
    WrapRepeatedTimerSystem::Start(*self.reappearTimer, TimerInvokeType::SideBarAdReappear,
                                   int64_t{self.DocData().CoolDownDuration} * 1000);
}

// The event goes out last, so its handlers see the take finished and the cool-down already
// decided.
void SideBarAdSystem::FinishAction(SideBarAd& self) {
    if (self.actionTimer) WrapRepeatedRestTimerSystem::Finish(*self.actionTimer);
    if (HasUsesLeft(self)) StartReappear(self);
    Publish<SideBarAdActionStopEvent>(self);
}

// The count is raised before FinishAction publishes, so handlers of the stop event already get the
// new answer from HasFreeTime. The free-take event comes after the ordinary stop event, not in
// place of it.
void SideBarAdSystem::FinishFreeAction(SideBarAd& self) {
    AddFreeTime(self);
    FinishAction(self);
    if (HasUsesLeft(self)) Publish<SideBarAdFreeActionStopEvent>(self);
}

// Reached both from the cool-down timer and from the short wait after activation. The timer is
// stopped before the event, so handlers do not find the old cool-down running.
void SideBarAdSystem::FinishReappear(SideBarAd& self) {
    if (self.reappearTimer) WrapRepeatedTimerSystem::Stop(*self.reappearTimer);
    Publish<SideBarAdReappearFinishEvent>(self);
}

// A resumed take announces itself with the same start event as a new one, so listeners need no
// separate path for loading. An entry without a take to resume goes through FinishAction while
// HasUsesLeft holds, which also begins the cool-down, as that timer is made anew on load.
void SideBarAdSystem::CheckAction(SideBarAd& self) {
    if (HasAction(self) &&
        WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.actionTimer, TimerInvokeType::SideBarAdStart, self)) {
        Publish<SideBarAdActionStartEvent>(self);
        return;
    }
    if (HasUsesLeft(self)) FinishAction(self);
}

bool SideBarAdSystem::HasAction(const SideBarAd& self) {
    return self.actionTimer && WrapRepeatedRestTimerSystem::HasTimer(*self.actionTimer);
}

bool SideBarAdSystem::HasReappear(const SideBarAd& self) {
    return self.reappearTimer && WrapRepeatedTimerSystem::HasTimer(*self.reappearTimer);
}

float SideBarAdSystem::GetValue(const SideBarAd& self) { return HasAction(self) ? self.DocData().RewardValue : 0.0f; }

// The base is the paid length, for free takes too. With a paid length of 300 s, 150000 ms left
// gives 0.5, an extended 450000 ms gives 1.5, and a free take of 60 s starts at 0.2.
float SideBarAdSystem::GetProgress(const SideBarAd& self) {
    const int32_t paid = self.DocData().RewardDuration;
    if (!self.actionTimer || self.actionTimer->restTime <= 0 || paid <= 0) return 0.0f;
    // Multiplying by 1000.0 keeps the product in double, so a long duration cannot overflow an
    // int.
    return static_cast<float>(static_cast<double>(self.actionTimer->restTime) / (paid * 1000.0));
}

void SideBarAdSystem::AutoTap(SideBarAd& self) {
    // Both kinds of boost receive frame updates, so the kind is filtered here. A hidden world gets
    // no taps, in line with Tick, which holds the count-down still meanwhile.
    if (Type(self) != ESideBarAdType::AutoTap || !HasAction(self) || ShownWorld(self) == nullptr) return;
    const EntityScene* scene = EntitySceneHelper::DomainScene(self);
    const WorldComponent* worlds = scene == nullptr ? nullptr : WorldComponentSystem::Of(*scene);
    IdleTapComponent* tap = worlds == nullptr ? nullptr : WorldComponentSystem::GetTap(*worlds);
    if (tap != nullptr) IdleTapComponentSystem::OnTap(*tap, false);
}

void SideBarAdSystem::DailyTimesReset(SideBarAd& self) {
    if (self.dailyTimes) WrapDailyTimesSystem::ResetTimes(*self.dailyTimes);
    Publish<SideBarAdDailyTimesResetEvent>(self);
}

// Gives at most one tap per call and drops what is left over. Frames of 0.04 s reach 0.12 on the
// third, which taps and starts again from 0; a single frame of 0.5 s also taps once.
void SideBarAdSystem::Update(SideBarAd& self, float deltaSeconds) {
    self._timer += deltaSeconds;
    if (self._timer < SideBarAd::_time) return;
    AutoTap(self);
    self._timer = 0;
}

void SideBarAdSystem::Tick(SideBarAd& self) {
    // Run is what moves the count-down, so returning before it freezes the time left while the
    // world is hidden.
    if (!self.actionTimer || ShownWorld(self) == nullptr) return;
    if (!WrapRepeatedRestTimerSystem::Run(*self.actionTimer)) return;
    // Whether the take was free is read before the count goes up. Reading it afterwards would
    // treat the last free take as a paid one.
    if (HasFreeTime(self))
        FinishFreeAction(self);
    else
        FinishAction(self);
}

// Finds the saved children again after a load and creates the timers and the daily counter where
// the save has none. Deserialize relies on dailyTimes being set when this returns.
void SideBarAdSystem::Relink(SideBarAd& self) {
    self.actionTimer = FirstChild<WrapRepeatedRestTimer>(self);
    if (!self.actionTimer) self.actionTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
    self.dailyTimes = FirstChild<WrapDailyTimes>(self);
    // The limit of 0 is a placeholder; Deserialize sets the row's limit straight afterwards if the
    // row exists.
    if (!self.dailyTimes) self.dailyTimes = Ref<WrapDailyTimes>(*self.AddChild<WrapDailyTimes>(0));
    self.featureComponent = {};
    // The gate is found by its saved id and is not recreated. Without it the Ref stays empty,
    // IsActive is false and Activate does nothing.
    if (auto* feature = self.GetChild<WrapFeatureComponent>(self.featureComponentId))
        self.featureComponent = Ref<WrapFeatureComponent>(*feature);
    if (!self.reappearTimer) self.reappearTimer = Ref<WrapRepeatedTimer>(*self.AddChild<WrapRepeatedTimer>());
}

void SideBarAdSystem::SideBarAdAwakeSystem::Awake(SideBarAd& self, int32_t configId) {
    self.configId = configId;
    self.freeTimeCount = 0;
    self._timer = 0;
    // The row is read before any child is added, so a missing row throws while the entry is still
    // empty.
    const DocSideBarAd& row = self.DocData();
    self.actionTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
    self.dailyTimes = Ref<WrapDailyTimes>(*self.AddChild<WrapDailyTimes>(row.DailyMaxTime));
    self.reappearTimer = Ref<WrapRepeatedTimer>(*self.AddChild<WrapRepeatedTimer>());
    self.featureComponent = Ref<WrapFeatureComponent>(*self.AddChild<WrapFeatureComponent>(row.FeatureId));
    // Saved so that Relink can find this child after a load.
    self.featureComponentId = self.featureComponent->Id;
}

void SideBarAdSystem::SideBarAdDeserializeSystem::Deserialize(SideBarAd& self) {
    self._timer = 0;
    Relink(self);
    // A changed daily limit in the table thus reaches old saves. The lookup that tolerates a
    // missing row is used so that loading does not throw here; Adopt is where such an entry gets
    // reported.
    if (const DocSideBarAd* row = T().TbSideBarAd.GetOrDefault(self.configId))
        WrapDailyTimesSystem::SetMaxTimers(*self.dailyTimes, row->DailyMaxTime);
}

void SideBarAdSystem::SideBarAdDestroySystem::Destroy(SideBarAd& self) {
    self.actionTimer = {};
    self.dailyTimes = {};
    self.reappearTimer = {};
    self.featureComponent = {};
}

void SideBarAdSystem::SideBarAdUpdateSystem::Update(SideBarAd& self) {
    const TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    // Without a time scale the frame counts as 0 s, so the tap accumulator stands still.
    SideBarAdSystem::Update(self, timeScale == nullptr ? 0.0f : timeScale->deltaTime);
}

void SideBarAdStartTimer::Run(SideBarAd* self) {
    if (self != nullptr && !self->IsDisposed()) SideBarAdSystem::Tick(*self);
}

void SideBarAdReappearTimer::Run(SideBarAd* self) {
    if (self != nullptr && !self->IsDisposed()) SideBarAdSystem::FinishReappear(*self);
}

KivTask<> DailyMidnightCycleEventSideBarAdReset::Run(EntityScene& scene, DailyMidnightCycleEvent) {
    SideBarAdComponent* boosts = scene.GetComponent<SideBarAdComponent>();
    // The event's scene may hold the boosts itself or be the client scene above the current one,
    // so both are tried.
    if (boosts == nullptr) boosts = SideBarAdComponentSystem::Of(scene);
    if (boosts != nullptr) SideBarAdComponentSystem::DailyTimesReset(*boosts);
    co_return;
}

// A current scene without boosts, or no current scene, leaves the sweep without effect here.
void SideBarAdFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    if (SideBarAdComponent* boosts = SideBarAdComponentSystem::Of(sweep.clientScene))
        SideBarAdComponentSystem::ActivateChild(*boosts, value);
}

} // namespace Quarvel
