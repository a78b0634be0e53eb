#include "tables/Tables.h"

#include "tables/TableList.h"

#include <unordered_map>

namespace Quarvel {

namespace {

template <class T>
T Build(const Tables::Loader& loader) {
    const std::string asset(T::AssetName);
    std::optional<TableByteReader> reader = loader(asset);
    if (!reader) throw TableLoadError(std::string(T::RegistryName) + ": no table asset \"" + asset + "\"");
    try {
        return T(*reader);
    } catch (const TableError&) {
        RethrowTableError(std::string(T::RegistryName) + " (\"" + asset + "\"): ");
    }
}

} // namespace

Tables::Tables(const Loader& loader)
    : TbAudioConfig(Build<Quarvel::TbAudioConfig>(loader)),
      TbAvailable(Build<Quarvel::TbAvailable>(loader)),
      TbBeginnerGuideStep(Build<Quarvel::TbBeginnerGuideStep>(loader)),
      TbBeginnerGuide(Build<Quarvel::TbBeginnerGuide>(loader)),
      TbGuide(Build<Quarvel::TbGuide>(loader)),
      TbGuideConfig(Build<Quarvel::TbGuideConfig>(loader)),
      TbCityEscapeConfig(Build<Quarvel::TbCityEscapeConfig>(loader)),
      TbCityEscape(Build<Quarvel::TbCityEscape>(loader)),
      TbCommonConfig(Build<Quarvel::TbCommonConfig>(loader)),
      TbDesignEventConfig(Build<Quarvel::TbDesignEventConfig>(loader)),
      TbFeature(Build<Quarvel::TbFeature>(loader)),
      TbFlyingObject(Build<Quarvel::TbFlyingObject>(loader)),
      TbFlyingObjectConfig(Build<Quarvel::TbFlyingObjectConfig>(loader)),
      TbGarageSpotConfig(Build<Quarvel::TbGarageSpotConfig>(loader)),
      TbGarageSpot(Build<Quarvel::TbGarageSpot>(loader)),
      TbIdleConfig(Build<Quarvel::TbIdleConfig>(loader)),
      TbItemConfig(Build<Quarvel::TbItemConfig>(loader)),
      TbItem(Build<Quarvel::TbItem>(loader)),
      TbItemIcon(Build<Quarvel::TbItemIcon>(loader)),
      TbProp(Build<Quarvel::TbProp>(loader)),
      TbEquipment(Build<Quarvel::TbEquipment>(loader)),
      TbItemReward(Build<Quarvel::TbItemReward>(loader)),
      TbMapConfig(Build<Quarvel::TbMapConfig>(loader)),
      TbMap(Build<Quarvel::TbMap>(loader)),
      TbMergeConfig(Build<Quarvel::TbMergeConfig>(loader)),
      TbMergeGridGroup(Build<Quarvel::TbMergeGridGroup>(loader)),
      TbMergeGrid(Build<Quarvel::TbMergeGrid>(loader)),
      TbMerge(Build<Quarvel::TbMerge>(loader)),
      TbMergeLevel(Build<Quarvel::TbMergeLevel>(loader)),
      TbOfflineRevenueConfig(Build<Quarvel::TbOfflineRevenueConfig>(loader)),
      TbQuestConfig(Build<Quarvel::TbQuestConfig>(loader)),
      TbQuest(Build<Quarvel::TbQuest>(loader)),
      TbRaceConfig(Build<Quarvel::TbRaceConfig>(loader)),
      TbRace(Build<Quarvel::TbRace>(loader)),
      TbRaceItem(Build<Quarvel::TbRaceItem>(loader)),
      TbRaceRank(Build<Quarvel::TbRaceRank>(loader)),
      TbRateConfig(Build<Quarvel::TbRateConfig>(loader)),
      TbRewardRewardPack(Build<Quarvel::TbRewardRewardPack>(loader)),
      TbSpawn(Build<Quarvel::TbSpawn>(loader)),
      TbStageConfig(Build<Quarvel::TbStageConfig>(loader)),
      TbPetrolConfig(Build<Quarvel::TbPetrolConfig>(loader)),
      TbChapter(Build<Quarvel::TbChapter>(loader)),
      TbStage(Build<Quarvel::TbStage>(loader)),
      TbSubStage(Build<Quarvel::TbSubStage>(loader)),
      TbRank(Build<Quarvel::TbRank>(loader)),
      TbTigerMachine(Build<Quarvel::TbTigerMachine>(loader)),
      TbRemoveAd(Build<Quarvel::TbRemoveAd>(loader)),
      TbGemAd(Build<Quarvel::TbGemAd>(loader)),
      TbPetrolAd(Build<Quarvel::TbPetrolAd>(loader)),
      TbTimeWrap(Build<Quarvel::TbTimeWrap>(loader)),
      TbProfitBoost(Build<Quarvel::TbProfitBoost>(loader)),
      TbStoreConfig(Build<Quarvel::TbStoreConfig>(loader)),
      TbTurntableConfig(Build<Quarvel::TbTurntableConfig>(loader)),
      TbTurntableReward(Build<Quarvel::TbTurntableReward>(loader)),
      TbUnitConfig(Build<Quarvel::TbUnitConfig>(loader)),
      TbUnit(Build<Quarvel::TbUnit>(loader)),
      TbUnitAI(Build<Quarvel::TbUnitAI>(loader)),
      TbStatusEffect(Build<Quarvel::TbStatusEffect>(loader)),
      TbSkill(Build<Quarvel::TbSkill>(loader)),
      TbAnim(Build<Quarvel::TbAnim>(loader)),
      TbUnitInfo(Build<Quarvel::TbUnitInfo>(loader)),
      TbWorkShop(Build<Quarvel::TbWorkShop>(loader)),
      TbWorkShopConfig(Build<Quarvel::TbWorkShopConfig>(loader)),
      TbStorageGrid(Build<Quarvel::TbStorageGrid>(loader)),
      TbEquipStorePage(Build<Quarvel::TbEquipStorePage>(loader)),
      TbEquipStoreItem(Build<Quarvel::TbEquipStoreItem>(loader)),
      TbWorld(Build<WorldConfig::TbWorld>(loader)),
      TbWorldEnvironment(Build<WorldConfig::TbWorldEnvironment>(loader)),
      TbWorldConfig(Build<WorldConfig::TbWorldConfig>(loader)),
      TbAdConfig(Build<Quarvel::TbAdConfig>(loader)),
      TbAdEventConfig(Build<Quarvel::TbAdEventConfig>(loader)),
      TbSideBarAd(Build<Quarvel::TbSideBarAd>(loader)),
      TbL10N(Build<Quarvel::TbL10N>(loader)),
      TbNumberUnit(Build<Quarvel::TbNumberUnit>(loader)) {
    ResolveAll();
}

Tables::~Tables() = default;

void Tables::ResolveAll() const {
    // No field names another table, so the pass only walks the rows; the registry is dropped after.
    TableRegistry registry;
    ForEachTable(*this, [&](const auto& table) {
        registry.emplace(std::string(std::remove_cvref_t<decltype(table)>::RegistryName), &table);
    });
    ForEachTable(*this, [&](const auto& table) { table.Resolve(registry); });
}

void Tables::TranslateText(const TextTranslator& translator) const {
    ForEachTable(*this, [&](const auto& table) { table.TranslateText(translator); });
}

std::unique_ptr<const Tables> Tables::Create(const std::vector<Platform::ResourceFile>& assets) {
    std::unordered_map<std::string, const Platform::ResourceFile*> byName;
    byName.reserve(assets.size());
    for (const Platform::ResourceFile& asset : assets)
        if (!byName.emplace(asset.name, &asset).second)
            throw TableLoadError("two table assets are named \"" + asset.name + "\"");
    Loader loader = [&](const std::string& name) -> std::optional<TableByteReader> {
        auto it = byName.find(name);
        if (it == byName.end()) return std::nullopt;
        return TableByteReader(it->second->bytes);
    };
    return std::make_unique<const Tables>(loader);
}

TablesLoadResult Tables::LoadFrom(const std::vector<Platform::ResourceFile>& assets) {
    try {
        return {Create(assets), {}};
    } catch (const TableError& e) {
        return {nullptr, e.what()};
    }
}

} // namespace Quarvel
