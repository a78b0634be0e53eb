/*
 * Keeps the flying gifts of one scene and decides when the next one appears. Awake or Deserialize
 * fills childDict through Adopt, one gift per kind, and sets the timer and feature references that
 * the other methods test before use. Once the feature is active, StartReappear begins the wait;
 * the timer callback then goes through OnReappearTimer to FinishReappear, which draws an idle gift
 * and publishes FlyingObjectActionRepeatEvent for it. A hidden world, an open stage-select window
 * or a lack of idle gifts sends control back to StartReappear, so the wait begins again.
 */
#include "ads/FlyingObjectComponent.h"

#include "stages/window/UIStageSelect.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "core/TimerInvokeType.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <string>
#include <vector>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

template <class C>
Ref<C> FirstChild(Entity& owner) {
    if (const ChildMap* children = owner.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* found = dynamic_cast<C*>(child)) return Ref<C>(*found);
    return {};
}

// Copies the live gifts out of childDict, so a caller can act on them while event handlers change
// the map. The Refs can still go stale during such a loop, so each has to be tested again before
// use.
std::vector<Ref<FlyingObject>> Gifts(const FlyingObjectComponent& self) {
    std::vector<Ref<FlyingObject>> gifts;
    for (const auto& [type, gift] : self.childDict)
        if (gift && !gift->IsDisposed()) gifts.push_back(gift);
    return gifts;
}

std::string RowName(const DocFlyingObject& row) {
    return "TbFlyingObject row " + std::to_string(row.Id) + " (" + TableEnumText(row.Type) + ")";
}

} // namespace

// The gift stores no table data of its own: each read goes through configId, so configId must name
// an existing row before Type or a value is asked for.
const DocFlyingObject& FlyingObject::DocData() const { return T().TbFlyingObject.Get(configId); }

// False means the feature refused the condition or there is no feature wrapper; in both cases the
// spawn wait is left alone.
bool FlyingObjectComponentSystem::Activate(FlyingObjectComponent& self, int32_t condition) {
    if (!self.featureComponent || !WrapFeatureComponentSystem::ActivateOnCondition(*self.featureComponent, condition)) return false;
    StartReappear(self);
    return true;
}

bool FlyingObjectComponentSystem::IsActivate(const FlyingObjectComponent& self) {
    return self.featureComponent && WrapFeatureComponentSystem::IsActivate(*self.featureComponent);
}

// Resumes the gifts first and then the spawn wait. A gift that cannot resume also calls
// StartReappear on this component, so the last call may find the timer already started; the
// CanStart test there covers that.
void FlyingObjectComponentSystem::ContinueActionTimer(FlyingObjectComponent& self) {
    for (Ref<FlyingObject>& gift : Gifts(self))
        if (!gift->IsDisposed()) FlyingObjectSystem::ContinueActionTimer(*gift);
    StartReappear(self);
}

// The single place where the spawn wait starts. It can be called at any time, since it does
// nothing while the feature is inactive, the timer is absent or CanStart refuses.
void FlyingObjectComponentSystem::StartReappear(FlyingObjectComponent& self) {
    if (!IsActivate(self) || !self.reappearTimer || !WrapRepeatedTimerSystem::CanStart(*self.reappearTimer)) return;
    WrapRepeatedTimerSystem::Start(*self.reappearTimer, TimerInvokeType::FlyingObjectReappear,
                                   T().TbFlyingObjectConfig.FlyingObjectSpawnDuration);
}

// A missing scene or world counts as a hidden world: no gift is drawn and a full new wait begins.
void FlyingObjectComponentSystem::OnReappearTimer(FlyingObjectComponent& self) {
    const EntityScene* scene = EntitySceneHelper::DomainScene(self);
    const World* world = scene == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*scene);
    if (world != nullptr && world->isShow) return FinishReappear(self);
    // The stop has to come before StartReappear, which asks CanStart and would otherwise put that
    // question to a timer still in use.
    if (self.reappearTimer) WrapRepeatedTimerSystem::Stop(*self.reappearTimer);
    StartReappear(self);
}

void FlyingObjectComponentSystem::FinishReappear(FlyingObjectComponent& self) {
    if (self.reappearTimer) WrapRepeatedTimerSystem::Stop(*self.reappearTimer);
    // An open stage-select window costs the whole wait: the draw is not kept for later, a new wait
    // begins instead.
    if (CheckUI(self)) return StartReappear(self);
    FlyingObject* gift = RandomFlyingObject(self);
    if (gift == nullptr) {
        LogPrinter::Warning("FlyingObjectComponent: no gift is free to fly; the wait starts again");
        return StartReappear(self);
    }
    // The spawn timer stays stopped until the gift's appearance is over.
    PublishInDomain(self, FlyingObjectActionRepeatEvent{Ref<FlyingObject>(*gift)});
}

// True means that the window blocks the spawn. Without a client scene nothing blocks it.
bool FlyingObjectComponentSystem::CheckUI(const FlyingObjectComponent& self) {
    const EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client != nullptr && IsStageSelectShown(*client);
}

bool FlyingObjectComponentSystem::IsStageSelectShown(const EntityScene& clientScene) {
    const UIComponent* windows = clientScene.GetComponent<UIComponent>();
    const UIStageSelect* select = windows == nullptr ? nullptr : UIComponentSystem::GetWindow<UIStageSelect>(*windows);
    return select != nullptr && select->isShow;
}

// Draws one gift with equal weight among those with no running action; null when there is none.
FlyingObject* FlyingObjectComponentSystem::RandomFlyingObject(const FlyingObjectComponent& self) {
    // Counted, then walked again to the drawn one: no list of them is made.
    const auto idle = [](const Ref<FlyingObject>& gift) { return gift && !gift->IsDisposed() && !FlyingObjectSystem::HasAction(*gift); };
    int32_t count = 0;
    for (const auto& [type, gift] : self.childDict) count += idle(gift) ? 1 : 0;
    if (count == 0) return nullptr;
    int32_t drawn = RandomGenerator::RandomNumber(0, count);
    for (const auto& [type, gift] : self.childDict)
        if (idle(gift) && drawn-- == 0) return gift.get();
    return nullptr;
}

// A disposed gift may still have its entry in childDict, so it is reported as null, like a kind
// that was never adopted.
FlyingObject* FlyingObjectComponentSystem::GetChild(const FlyingObjectComponent& self, EFlyingObjectType type) {
    auto it = self.childDict.find(static_cast<int32_t>(type));
    if (it == self.childDict.end() || !it->second || it->second->IsDisposed()) return nullptr;
    return it->second.get();
}

// Picks the advert event name by kind: the plain chest has its own, the other four share one. Any
// other kind keeps the value it had.
void FlyingObjectComponentSystem::SetAdRewardEvent(FlyingObject& gift) {
    const DocAdEventConfig& events = T().TbAdEventConfig;
    switch (FlyingObjectSystem::Type(gift)) {
    case EFlyingObjectType::NormalChest: gift.adRewardEvent = events.FlyingObjectFreeMoneyAdReward; return;
    case EFlyingObjectType::NormalChestAd:
    case EFlyingObjectType::HigherChest:
    case EFlyingObjectType::GemChest:
    case EFlyingObjectType::PartsChest: gift.adRewardEvent = events.FlyingObjectDoubleMoneyAdReward; return;
    default: return;
    }
}

FlyingObjectComponent* FlyingObjectComponentSystem::Of(const EntityScene& clientScene) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(clientScene);
    return current == nullptr ? nullptr : current->GetComponent<FlyingObjectComponent>();
}

FlyingObjectComponent* FlyingObjectComponentSystem::Owner(const FlyingObject& gift) {
    return gift.IsDisposed() ? nullptr : gift.GetParent<FlyingObjectComponent>();
}

// Enters a gift into childDict under its row's kind, or logs why not and returns false. It never
// disposes a refused gift; that is left to the caller.
bool FlyingObjectComponentSystem::Adopt(FlyingObjectComponent& self, FlyingObject& gift) {
    // The lookup that tolerates a missing row comes first, because SetAdRewardEvent below reads
    // the row through DocData and needs it to exist.
    const DocFlyingObject* row = T().TbFlyingObject.GetOrDefault(gift.configId);
    if (row == nullptr) {
        LogPrinter::Error("flying gift " + std::to_string(gift.configId) + ": no TbFlyingObject row; skipped");
        return false;
    }
    if (!FlyingObjectSystem::IsKnownKind(row->Type)) {
        LogPrinter::Error(RowName(*row) + ": no gift of this kind; skipped");
        return false;
    }
    // try_emplace leaves an existing entry untouched, so the first gift of a kind wins.
    if (!self.childDict.try_emplace(static_cast<int32_t>(row->Type), Ref<FlyingObject>(gift)).second) {
        LogPrinter::Error(RowName(*row) + ": a second row of this kind; skipped");
        return false;
    }
    SetAdRewardEvent(gift);
    return true;
}

void FlyingObjectComponentSystem::FlyingObjectComponentAwakeSystem::Awake(FlyingObjectComponent& self) {
    self.childDict.clear();
    self.dailyTimes = Ref<WrapDailyTimes>(*self.AddChild<WrapDailyTimes>(DailyMaxTimes));
    self.reappearTimer = Ref<WrapRepeatedTimer>(*self.AddChild<WrapRepeatedTimer>());
    self.featureComponent =
        Ref<WrapFeatureComponent>(*self.AddComponent<WrapFeatureComponent>(T().TbFlyingObjectConfig.FlyingObjectFeatureId));
    for (const DocFlyingObject& row : T().TbFlyingObject.DataList()) {
        // A bad row is named and skipped; the later rows are still made.
        if (!FlyingObjectSystem::IsKnownKind(row.Type)) {
            LogPrinter::Error(RowName(row) + ": no gift of this kind; skipped");
            continue;
        }
        // Tested before AddChild, so a repeated kind does not create an entity only to dispose of
        // it.
        if (self.childDict.contains(static_cast<int32_t>(row.Type))) {
            LogPrinter::Error(RowName(row) + ": a second row of this kind; skipped");
            continue;
        }
        // The kind's number becomes the gift's configId, so from here on its data comes from the
        // row whose Id equals that number, which need not be the row of this loop.
        FlyingObject* gift = self.AddChild<FlyingObject>(static_cast<int32_t>(row.Type));
        // Adopt looks the row up by configId and can still refuse; disposing then keeps a gift
        // that childDict does not know from staying among the children.
        if (!Adopt(self, *gift)) gift->Dispose();
    }
}

// Rebuilds the references from the loaded children, since childDict and the member Refs must point
// at the live entities.
void FlyingObjectComponentSystem::FlyingObjectComponentDeserializeSystem::Deserialize(FlyingObjectComponent& self) {
    self.childDict.clear();
    std::vector<FlyingObject*> gifts;
    if (const ChildMap* children = self.ChildrenOrNull())
        for (Entity* child : *children)
            if (auto* gift = dynamic_cast<FlyingObject*>(child)) gifts.push_back(gift);
    // A gift refused here stays a child but is absent from childDict, so neither the draw nor
    // GetChild finds it.
    for (FlyingObject* gift : gifts) Adopt(self, *gift);
    // The member's copy of the daily counter was read into a scratch object; the child is the live one.
    self.dailyTimes = FirstChild<WrapDailyTimes>(self);
    if (!self.dailyTimes) self.dailyTimes = Ref<WrapDailyTimes>(*self.AddChild<WrapDailyTimes>(DailyMaxTimes));
    // The limit comes from the constant on each load, so a saved counter follows the present
    // limit.
    WrapDailyTimesSystem::SetMaxTimers(*self.dailyTimes, DailyMaxTimes);
    // The wait is not resumed from the save: this is a new timer, and it stays idle until
    // StartReappear is called.
    self.reappearTimer = Ref<WrapRepeatedTimer>(*self.AddChild<WrapRepeatedTimer>());
    self.featureComponent = {};
    if (auto* feature = self.GetComponent<WrapFeatureComponent>())
        self.featureComponent = Ref<WrapFeatureComponent>(*feature);
    else
        self.featureComponent =
            Ref<WrapFeatureComponent>(*self.AddComponent<WrapFeatureComponent>(T().TbFlyingObjectConfig.FlyingObjectFeatureId));
}

void FlyingObjectComponentSystem::FlyingObjectComponentDestroySystem::Destroy(FlyingObjectComponent& self) {
    self.childDict.clear();
    self.dailyTimes = {};
    self.reappearTimer = {};
    self.featureComponent = {};
}

void FlyingObjectComponentReappearTimer::Run(FlyingObjectComponent* self) {
    if (self != nullptr && !self->IsDisposed()) FlyingObjectComponentSystem::OnReappearTimer(*self);
}

// Passes the swept value on as the activation condition; a current scene without flying gifts is
// skipped.
void FlyingObjectFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    if (FlyingObjectComponent* gifts = FlyingObjectComponentSystem::Of(sweep.clientScene))
        FlyingObjectComponentSystem::Activate(*gifts, value);
}

} // namespace Quarvel
