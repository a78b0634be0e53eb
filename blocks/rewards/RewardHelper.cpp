/*
 * Turns reward rows into payments. GetReward scales a row's Count by the multiplier, hands it to
 * the payer for its kind and reports failure as a logged false, whether a payer refused or threw a
 * standard exception. GetRewards does this for a whole list, while GetWeightedRandomReward only
 * picks a row by weight and leaves paying to its caller.
 */
#include "blocks/rewards/RewardHelper.h"

#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "ads/AdTicketComponent.h"
#include "cars/UnitHelper.h"
#include "stages/ChapterComponent.h"
#include "world/PetrolComponent.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "tables/Tables.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

// Returns false so it can stand to the right of ||, where it runs only if the payment on the left
// failed.
bool Unpaid(const DocReward& data, const std::string& why) {
    LogPrinter::Error("RewardHelper: reward row " + std::to_string(data.Id) + " (" + TableEnumText(data.Type) + ", Count " +
                      std::to_string(data.Count) + ", Param " + std::to_string(data.Param) + ") was not paid: " + why);
    return false;
}

// Toward zero, held to the int range (amounts are never negative here).
int32_t Truncate(float amount) {
    // This bound is 2^31, the first float beyond the int range; casting it or more to int32_t
    // would be undefined. Below it, 2.9 becomes 2.
    if (amount >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(amount);
}

bool PayMoney(EntityScene& scene, const DocReward& data, double value) {
    // A large Param can overflow std::pow to infinity (10^309 already does), and that must not
    // reach the balance.
    if (!std::isfinite(value)) return Unpaid(data, "the amount " + std::to_string(value) + " is beyond what a double holds");
    return NumericHelper::AddCurrency(scene, CurrencyInfo{CurrencyType::Money, value, 0}) ||
           Unpaid(data, "the balance would be no finite amount");
}

bool PayPetrol(EntityScene& scene, const DocReward& data, int32_t count) {
    Unit* player = UnitHelper::GetMyUnit(scene);
    auto* petrol = player == nullptr ? nullptr : player->GetComponent<PetrolComponent>();
    // Covers both a missing player unit and a unit without the component.
    if (petrol == nullptr) return Unpaid(data, "there is no PetrolComponent");
    PetrolComponentSystem::AddPetrol(*petrol, count);
    return true;
}

bool PayAdTicket(const DocReward& data, int32_t count) {
    AdTicketComponent* tickets = AdTicketComponentSystem::Current();
    if (tickets == nullptr) return Unpaid(data, "there is no AdTicketComponent");
    AdTicketComponentSystem::AddAdTicket(*tickets, count);
    return true;
}

bool PayVenueCard(EntityScene& scene, const DocReward& data, int64_t milliseconds) {
    ChapterComponent* chapters = ChapterHelper::GetChapterComponent(scene);
    if (chapters == nullptr) return Unpaid(data, "there is no ChapterComponent");
    return ChapterComponentSystem::StartAction(*chapters, milliseconds) || Unpaid(data, "the venue-card timer took nothing");
}

bool Pay(EntityScene& scene, const DocReward& data, float mul) {
    // Count 3 at mul 1.5 gives 4.5: the money kinds use the fraction, the others truncate to 4.
    float amount = static_cast<float>(data.Count) * mul;
    if (!(amount > 0)) amount = 0; // also a product that is not a number
    switch (data.Type) {
    case ERewardType::None:
        return true;
    case ERewardType::Money:
        // Param is the power of ten: Param 3 with an amount of 10 pays 10000.
        return PayMoney(scene, data, std::pow(10.0, data.Param) * static_cast<double>(amount));
    case ERewardType::MoneyPerSecond:
        // The amount acts as seconds of income: 20 per second with an amount of 30 pays 600.
        return PayMoney(scene, data, NumericHelper::GetPerSecondIncome(scene) * static_cast<double>(amount));
    case ERewardType::Gem:
        return NumericHelper::AddCurrency(scene, CurrencyInfo{CurrencyType::Gem, 0, Truncate(amount)}) ||
               Unpaid(data, "the gems were refused");
    case ERewardType::Petrol:
        return PayPetrol(scene, data, Truncate(amount));
    case ERewardType::AdTicket:
        return PayAdTicket(data, Truncate(amount));
    // Count 1 at mul 0.5 truncates to 0, which the bag refuses, so the row counts as unpaid.
    case ERewardType::Prop:
        // The bag logs why it added nothing.
        return BagHelper::Add(scene, data.Param, Truncate(amount)) || Unpaid(data, "the bag took nothing");
    // An amount of 2.5 gives 2 minutes, or 120000 ms. The product is widened to 64 bits because
    // anything above 35791 minutes would overflow 32.
    case ERewardType::VenueCard: {
        // Whole minutes first, then milliseconds.
        int64_t milliseconds = static_cast<int64_t>(Truncate(amount)) * 60000;
        return PayVenueCard(scene, data, milliseconds);
    }
    default:
        return Unpaid(data, "this kind has no payment");
    }
}

} // namespace

bool RewardHelper::GetReward(EntityScene& scene, const DocReward& data, float mul) {
    try {
        return Pay(scene, data, mul);
    } catch (const std::exception& e) {
        // Catching here, per row, lets GetRewards carry on with the rest of its list after one row
        // throws.
        return Unpaid(data, LogPrinter::Describe(e));
    }
}

bool RewardHelper::GetRewards(EntityScene& scene, const std::vector<DocReward>& dataList, float mul) {
    bool all = true;
    // GetReward stands left of && on purpose: with the operands swapped, the first failure would
    // keep later rows from being paid.
    for (const DocReward& data : dataList) all = GetReward(scene, data, mul) && all;
    return all;
}

const DocReward* RewardHelper::GetItemDocReward(int32_t configId) {
    // Id 0 means no reward and returns before the tables are needed.
    if (configId == 0) return nullptr;
    const DocItemReward* row = ItemHelper::LoadedTables().TbItemReward.GetOrDefault(configId);
    return row == nullptr ? nullptr : &row->Reward;
}

const DocReward& RewardHelper::GetWeightedRandomReward(const std::vector<DocReward>& dataList) {
    // Summed in 64 bits, so that many large weights cannot overflow the total.
    int64_t total = 0;
    for (const DocReward& data : dataList) total += data.Weight;
    if (total <= 0) throw std::out_of_range("RewardHelper: the reward weights sum to " + std::to_string(total));
    // The int generator serves totals that fit its parameter; larger ones use a 64-bit
    // distribution, whose upper bound is inclusive and therefore total - 1.
    int64_t r = total <= std::numeric_limits<int32_t>::max()
                    ? RandomGenerator::RandomNumber(0, static_cast<int32_t>(total))
                    : std::uniform_int_distribution<int64_t>(0, total - 1)(RandomGenerator::GetRandom());
    for (const DocReward& data : dataList) {
        // Walks the weights as adjoining ranges. With weights 10, 30 and 60 and r = 35, the first
        // row leaves 25, which is below 30, so the second is chosen. A row of weight 0 is never
        // picked, as r stays at 0 or more.
        if (r < data.Weight) return data;
        r -= data.Weight;
    }
    throw std::out_of_range("RewardHelper: no reward row was chosen");
}

} // namespace Quarvel
