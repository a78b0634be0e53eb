/*
 * Finds why a control is greyed, as a short phrase, or gives an empty string when it has no reason
 * to offer. WhyGreyed tells from the widgets around the control's node what the control buys, then
 * hands over to a helper that looks up the current price through the client's scene and checks
 * whether it can be paid. A missing client, player, scene or board ends in the empty string.
 */
#include "frontend/terminal/TerminalReasons.h"

#include "blocks/values/NumericHelper.h"
#include "blocks/values/WrapLevelComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/LoginHelper.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeGridGroup.h"
#include "merge/MergeLevelComponent.h"
#include "tables/Tables.h"
#include "frontend/terminal/TerminalLabels.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

namespace Quarvel {

namespace {

constexpr const char* NoMoney = "not enough money";

EntityScene* Client() { return ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }

MergeGridComponent* Board(EntityScene& client) {
    Unit* player = UnitHelper::GetMyUnit(client);
    return player == nullptr ? nullptr : player->GetComponent<MergeGridComponent>();
}

// Empty means the price can be paid, which WhyGreyed passes on as no reason.
std::string ShortOf(EntityScene& scene, const CurrencyInfo& price) { return NumericHelper::CanCurrencyCost(scene, price) ? "" : NoMoney; }

// Grey while no level-up is earned, or none is left, or the money is short.
std::string Income(EntityScene& client) {
    // Each step is taken only if the one before it gave something, so a non-null scene proves that
    // income is non-null too; the code below relies on that single check.
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(client);
    WorldComponent* worlds = current == nullptr ? nullptr : WorldComponentSystem::Of(*current);
    IdleInComeComponent* income = worlds == nullptr ? nullptr : WorldComponentSystem::GetInCome(*worlds);
    EntityScene* scene = income == nullptr ? nullptr : EntitySceneHelper::DomainScene(*income);
    if (scene == nullptr) return {};
    // The cost matters only once a level-up is allowed. When it is not, the wrap level separates a
    // top level from one still to be earned; without that component the answer is the unearned
    // one.
    if (!IdleInComeComponentSystem::CanLevelUp(*income)) {
        const auto* level = income->GetComponent<WrapLevelComponent>();
        if (level != nullptr && !WrapLevelComponentSystem::CanLevelUp(*level)) return "the income is at its top level";
        return "no income level-up earned; merge levels earn them";
    }
    return ShortOf(*scene, IdleInComeComponentSystem::GetLevelUpCost(*income));
}

// Grey on a full board too, but then its press offers a cell: only the short money makes it idle.
std::string Draw(EntityScene& client) {
    MergeGridComponent* board = Board(client);
    EntityScene* scene = board == nullptr ? nullptr : EntitySceneHelper::DomainScene(*board);
    if (scene == nullptr || !MergeGridComponentSystem::GetEmptyGrid(*board).first) return {};
    return ShortOf(*scene, MergeLevelComponentSystem::GetCurrentForgingCost(*scene));
}

// The next cell to unlock shows the price.
std::string Cell(EntityScene& client) {
    MergeGridComponent* board = Board(client);
    EntityScene* scene = board == nullptr ? nullptr : EntitySceneHelper::DomainScene(*board);
    // The typed empty pair gives both branches one type and avoids dereferencing a null board.
    const auto [found, next] = board == nullptr ? std::pair<bool, MergeGrid*>{false, nullptr} : MergeGridComponentSystem::GetNextUnlockChild(*board);
    if (scene == nullptr || !found || next == nullptr) return {};
    return ShortOf(*scene, next->DocData().UnlockInfo.Currency.Info);
}

// The group on offer is the locked one whose forerunner is open.
std::string Group(EntityScene& client) {
    MergeGridComponent* board = Board(client);
    EntityScene* scene = board == nullptr ? nullptr : EntitySceneHelper::DomainScene(*board);
    if (scene == nullptr) return {};
    // The first group that is pre-unlocked but not yet unlocked sets the price; null entries are
    // skipped.
    for (const auto& [id, group] : board->groupChildDict)
        if (group && MergeGridGroupSystem::IsPreUnlock(*group) && !MergeGridGroupSystem::IsUnlock(*group))
            return ShortOf(*scene, group->DocData().UnlockInfo.Currency.Info);
    return {};
}

} // namespace

std::string TerminalReasons::WhyGreyed(const Platform::Node& control) {
    const bool money = TerminalLabels::Within(control, "ES_MoneyGrayBtn");
    const bool gems = TerminalLabels::Within(control, "ES_GemGrayBtn");
    // A car's or a store part's card greys its price only while the price cannot be paid.
    const bool card = TerminalLabels::Within(control, "ES_CarItem") || TerminalLabels::Within(control, "ES_StoreItem");
    // Answered before the client is fetched, so cards need no scene, and money wins if both
    // buttons match.
    if (card && (money || gems)) return money ? NoMoney : "not enough gems";
    EntityScene* client = Client();
    if (client == nullptr || !money) return {};
    if (TerminalLabels::Within(control, "ES_incomeUpgrade")) return Income(*client);
    if (TerminalLabels::Within(control, "ES_ForgingBtn")) return Draw(*client);
    // The group is tried before the cell, so a control that both tests accept is priced as the
    // group.
    if (TerminalLabels::Within(control, "ES_MergeGridGroup")) return Group(*client);
    if (TerminalLabels::Within(control, "ES_MergeGrid")) return Cell(*client);
    return {};
}

} // namespace Quarvel
