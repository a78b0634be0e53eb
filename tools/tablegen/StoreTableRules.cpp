/*
 * Checks that each equip store item sits in exactly one page's chain and that its first reward is
 * a part the store and that page may sell. Chains walks the item chain of each page and fills
 * pagesOf_; Rewards then looks up an item's page in that map, so Chains must run first. Problems
 * go to the report and never stop the remaining items.
 */
#include "tools/tablegen/StoreTableRules.h"

#include "tables/Tables.h"
#include "tools/tablegen/RowPlace.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quarvel::Tablegen {

namespace {

// The part kind a tabbed page sells; none for the pages that may mix kinds.
std::optional<EquipmentType> KindOfPage(EquipStorePageType type) {
    switch (type) {
    case EquipStorePageType::RearWingPage: return EquipmentType::RearWing;
    case EquipStorePageType::ExhaustPage: return EquipmentType::Exhaust;
    case EquipStorePageType::RoofPage: return EquipmentType::Roof;
    case EquipStorePageType::SeatPage: return EquipmentType::CarSeat;
    default: return std::nullopt;
    }
}

class Rules : public CrossTableRules {
public:
    using CrossTableRules::CrossTableRules;

    void Chains();
    void Rewards();

private:
    void Reward(const DocEquipStoreItem& item, const DocEquipStorePage* page);

    std::map<int32_t, std::vector<int32_t>> pagesOf_; // item id -> the pages whose chain holds it
};

void Rules::Chains() {
    for (const DocEquipStorePage& page : t_.TbEquipStorePage.DataList()) {
        // A fresh set for each page: it ends a looping chain and keeps a page from being listed
        // twice for an item, yet lets another page reach the same item. With page 1 holding 10 ->
        // 11 and page 2 holding 11 -> 12, item 11 gets pages 1 and 2 and is reported.
        std::unordered_set<int32_t> seen; // a loop is reported by the chain rule of NextId
        for (const auto* row = t_.TbEquipStoreItem.GetOrDefault(page.ItemStartId);
             row != nullptr && seen.insert(row->Id).second; row = t_.TbEquipStoreItem.GetOrDefault(row->NextId))
            pagesOf_[row->Id].push_back(page.Id);
    }
    for (const DocEquipStoreItem& item : t_.TbEquipStoreItem.DataList()) {
        const auto at = pagesOf_.find(item.Id);
        if (at == pagesOf_.end()) {
            Add(At(t_.TbEquipStoreItem, item.Id, "Id"), "the item is in no page's chain, so it is never offered");
        } else if (at->second.size() > 1) {
            // Names the first two pages only, in the order of the page table, even if more hold
            // the item.
            Add(At(t_.TbEquipStoreItem, item.Id, "Id"), "the item is in the chains of pages " +
                                                            std::to_string(at->second[0]) + " and " +
                                                            std::to_string(at->second[1]) + "; it sits in one page");
        }
    }
}

void Rules::Rewards() {
    for (const DocEquipStoreItem& item : t_.TbEquipStoreItem.DataList()) {
        const auto at = pagesOf_.find(item.Id);
        // An item in no chain gets a null page, so its reward is still checked apart from the
        // page's kind. An item in several chains is judged by the first page.
        const DocEquipStorePage* page =
            at == pagesOf_.end() ? nullptr : t_.TbEquipStorePage.GetOrDefault(at->second.front());
        Reward(item, page);
    }
}

void Rules::Reward(const DocEquipStoreItem& item, const DocEquipStorePage* page) {
    if (item.Rewards.empty()) return; // the list's own rule reports it
    // Only the first reward is checked; later ones are not looked at.
    const DocReward& reward = item.Rewards.front();
    if (reward.Type != ERewardType::Equipment) {
        Add(At(t_.TbEquipStoreItem, item.Id, "Rewards[0].Type"),
            "a store item's first reward is of kind Equipment, not " + TableEnumText(reward.Type));
        // Param is read as a part id below, which only makes sense for an Equipment reward.
        return;
    }
    const DocEquipment* part = t_.TbEquipment.GetOrDefault(reward.Param);
    if (part == nullptr || t_.TbItem.GetOrDefault(reward.Param) == nullptr) {
        Add(At(t_.TbEquipStoreItem, item.Id, "Rewards[0].Param"),
            "part " + std::to_string(reward.Param) + " needs both a TbEquipment and a TbItem row");
        return;
    }
    const auto& base = t_.TbItemConfig.BaseEquipmentList;
    // There is no return after this message: a part of a base kind can also be reported for not
    // fitting its page.
    if (std::find(base.begin(), base.end(), part->Type) != base.end())
        Add(At(t_.TbEquipStoreItem, item.Id, "Rewards[0].Param"),
            "part " + std::to_string(reward.Param) + " is of the base kind " + TableEnumText(part->Type) +
                ", which the store never sells");
    // Stays empty without a page or on a page that may mix kinds, and the last check is then
    // skipped. A set kind therefore means that page is not null when the message reads it.
    const std::optional<EquipmentType> kind = page == nullptr ? std::nullopt : KindOfPage(page->Type);
    if (kind && part->Type != *kind)
        Add(At(t_.TbEquipStoreItem, item.Id, "Rewards[0].Param"),
            "part " + std::to_string(reward.Param) + " is of kind " + TableEnumText(part->Type) + ", but page " +
                std::to_string(page->Id) + " (" + TableEnumText(page->Type) + ") sells " + TableEnumText(*kind));
}

} // namespace

void CheckStoreTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.Chains();
    rules.Rewards();
}

} // namespace Quarvel::Tablegen
