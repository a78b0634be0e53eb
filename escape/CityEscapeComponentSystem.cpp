/*
 * Fills the entry meter, offers the chase when it is full, and moves along the level chain after a
 * run. Progress enters through AddProgress, from the repeating timer among others; reaching
 * maxProgress leads to Show, which sets canShow. Win and Lose both end in Hide, which empties the
 * meter and makes sure the timer runs again. Show and FinishReappear call each other, and the full
 * meter is what ends that loop. The loader must have set maxProgress and the timer before any of
 * this works.
 */
#include "escape/CityEscapeComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/Item.h"
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/UnitHelper.h"
#include "core/LogPrinter.h"
#include "core/TimerInvokeType.h"
#include "escape/CityEscapeEvents.h"
#include "escape/CityEscapeHelper.h"
#include "escape/CityEscapeLoader.h"
#include "stages/ChapterComponent.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

#include <cmath>

namespace Quarvel {

namespace {

const DocCityEscapeConfig& Config() { return CityEscapeHelper::TbCityEscapeConfig(); }

} // namespace

bool CityEscapeComponentSystem::CanEnter(const CityEscapeComponent& self) { return EquipReachLevel(self) && self.canShow; }

// Any gap on the way from car to frame item to table row counts as not reached. FeatureId serves
// here as the lowest frame level that qualifies.
bool CityEscapeComponentSystem::EquipReachLevel(const CityEscapeComponent& self) {
    const Unit* car = UnitHelper::GetMyCar(self);
    const auto* equipment = car == nullptr ? nullptr : car->GetComponent<EquipmentComponent>();
    const EquipSlot* frame = equipment == nullptr ? nullptr : EquipmentSlotComponentSystem::Get(*equipment, EquipmentType::Frame);
    const Item* item = frame == nullptr ? nullptr : frame->GetItem();
    const DocEquipment* row = item == nullptr ? nullptr : ItemHelper::GetItemEquipmentDoc(item->configId);
    return row != nullptr && row->Level >= Config().FeatureId;
}

// A full meter or too low a frame level ignores the progress. With a maximum of 100, 95 + 10 gives
// 105, which Show pulls back to 100 before AddProgressEvent goes out, so its listeners see the
// capped value.
void CityEscapeComponentSystem::AddProgress(CityEscapeComponent& self, int32_t progress) {
    if (self.curProgress >= self.maxProgress || !EquipReachLevel(self)) return;
    self.curProgress += progress;
    CheckProgress(self);
    PublishInDomain(self, AddProgressEvent{Ref<CityEscapeComponent>(self)});
}

bool CityEscapeComponentSystem::IsMax(const CityEscapeComponent& self) { return self.curProgress >= self.maxProgress; }

void CityEscapeComponentSystem::CheckProgress(CityEscapeComponent& self) {
    if (self.curProgress >= self.maxProgress) Show(self);
}

void CityEscapeComponentSystem::Show(CityEscapeComponent& self) {
    // Has to precede FinishReappear: with the meter full, the AddProgress inside it returns at
    // once instead of coming back here.
    self.curProgress = self.maxProgress;
    self.canShow = true;
    FinishReappear(self);
    PublishInDomain(self, CityEscapeComponentShowEvent{Ref<CityEscapeComponent>(self)});
}

void CityEscapeComponentSystem::Hide(CityEscapeComponent& self) {
    self.curProgress = 0;
    self.canShow = false;
    StartReappear(self);
    PublishInDomain(self, CityEscapeComponentShowEvent{Ref<CityEscapeComponent>(self)});
}

int64_t CityEscapeComponentSystem::ReappearPeriod(float seconds) {
    // Casting a value out of range is undefined; those, and fractions of a second, take the default.
    if (!std::isfinite(seconds) || seconds < 1 || seconds >= 9.0e15f) return 0;
    return static_cast<int64_t>(std::trunc(seconds)) * 1000;
}

void CityEscapeComponentSystem::StartReappear(CityEscapeComponent& self) {
    // A running timer is left alone, so repeated calls neither restart its period nor start a
    // second one.
    if (!self.reappearTimer || WrapRepeatedTimerSystem::HasTimer(*self.reappearTimer)) return;
    WrapRepeatedTimerSystem::Start(*self.reappearTimer, TimerInvokeType::CityEscapeTimer,
                                   ReappearPeriod(Config().CityEscapeDuration));
}

// Stops the timer first so that StartReappear can begin a fresh period. If the progress fills the
// meter, the nested call through Show has already restarted it, and the last line then finds it
// running.
void CityEscapeComponentSystem::FinishReappear(CityEscapeComponent& self) {
    if (self.reappearTimer) WrapRepeatedTimerSystem::Stop(*self.reappearTimer);
    AddProgress(self, Config().TimeProgress);
    StartReappear(self);
}

void CityEscapeComponentSystem::ContinueActionTimer(CityEscapeComponent& self) {
    // While the chase is on offer the meter is full and needs no timer.
    if (!self.canShow) StartReappear(self);
}

CityEscape* CityEscapeComponentSystem::Get(const CityEscapeComponent& self, int32_t configId) {
    const Ref<CityEscape>* found = self.childDict.Find(configId);
    return found == nullptr ? nullptr : found->get();
}

CityEscape* CityEscapeComponentSystem::GetCurrent(const CityEscapeComponent& self) { return Get(self, self.currentId); }

void CityEscapeComponentSystem::Win(CityEscapeComponent& self) {
    // The id moves on before Hide publishes its event, so listeners already see the next level. On
    // the last level the id stays, and that level is offered again.
    if (const CityEscape* current = GetCurrent(self); current != nullptr && CityEscapeSystem::HasNext(*current))
        self.currentId = current->DocData().NextId;
    Hide(self);
}

void CityEscapeComponentSystem::Lose(CityEscapeComponent& self) { Hide(self); }

bool CityEscapeComponentSystem::CanCost(const CityEscapeComponent& self) {
    const ChapterComponent* chapters = ChapterHelper::GetChapterComponent(self);
    if (chapters != nullptr && ChapterComponentSystem::HasVenueCard(*chapters)) return true;
    const PetrolComponent* petrol = PetrolComponentSystem::GetMy(self);
    // More than 4 means at least the 5 that GetCost returns; the two numbers must change together.
    // A venue card makes the petrol count irrelevant.
    return petrol != nullptr && petrol->count > 4;
}

int32_t CityEscapeComponentSystem::GetCost(const CityEscapeComponent&) { return 5; }

int32_t CityEscapeComponentSystem::GetActionDuration(const CityEscapeComponent&) { return Config().ShowDuration; }

void CityEscapeComponentSystem::CityEscapeComponentAwakeSystem::Awake(CityEscapeComponent& self) {
    CityEscapeLoader::Create(self);
}

void CityEscapeComponentSystem::CityEscapeComponentDeserializeSystem::Deserialize(CityEscapeComponent& self) {
    CityEscapeLoader::Rebuild(self);
}

void CityEscapeComponentSystem::CityEscapeComponentDestroySystem::Destroy(CityEscapeComponent& self) {
    self.childDict.clear();
    self.reappearTimer = {};
}

void CityEscapeComponentReappearTimer::Run(CityEscapeComponent* self) {
    // A tick may arrive after the component is gone, so it is dropped here.
    if (self == nullptr || self->IsDisposed()) return;
    CityEscapeComponentSystem::FinishReappear(*self);
}

} // namespace Quarvel
