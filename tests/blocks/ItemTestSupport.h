#pragma once
// The fixture of the level, item, bag and reward tests: the building-block fixture with these
// classes registered, the shipped tables plus a few rows the shipped data lacks (items of every
// kind, broken prop rows), a player with a bag, and a prop handler that a test steers.
#include "BlocksTestSupport.h"
#include "blocks/items/BagComponent.h"
#include "blocks/items/BagPropHandlerAttribute.h"
#include "blocks/items/BagSpeedUpHandler.h"
#include "blocks/items/Item.h"
#include "blocks/RegisterBlocksItems.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <typeindex>
#include <vector>

namespace ItemsTest {

// Ids of the rows added to the shipped tables.
struct Ids {
    static constexpr int32_t SpeedUp = 9001;      // shipped prop, Script BP_SpeedUp, Max 99
    static constexpr int32_t Part = 1001;         // shipped part, equipment Level 1
    static constexpr int32_t RewardItem = 9101;   // item of kind Reward
    static constexpr int32_t AdItem = 9102;       // item of kind ADItem
    static constexpr int32_t ProbeProp = 9201;    // prop, Max 3, Script BP_Probe
    static constexpr int32_t NoHandlerProp = 9202; // prop whose Script names no class
    static constexpr int32_t NotAHandlerProp = 9203; // prop whose Script names a class that is no handler
    static constexpr int32_t PropWithoutItem = 9401; // TbProp row, no TbItem row
    static constexpr int32_t PartWithoutEquipment = 9301; // Equipment item without TbEquipment row
};

// A handler whose CanUse answer a test sets; it counts its uses.
struct Probe {
    bool canUse = true;
    int uses = 0;
    Quarvel::Item* lastItem = nullptr;
    static Probe& Get() {
        static Probe probe;
        return probe;
    }
};

class BP_Probe final : public Quarvel::ABagPropHandler {
public:
    bool CanUse(Quarvel::Item&, Quarvel::Entity&) override { return Probe::Get().canUse; }
    Quarvel::KivTask<> Use(Quarvel::Ref<Quarvel::Item> item, Quarvel::Ref<Quarvel::Entity>) override {
        ++Probe::Get().uses;
        Probe::Get().lastItem = item.get();
        co_return;
    }
};

class NotAPropHandler final : public Quarvel::Object {};

inline std::vector<Platform::ResourceFile> ExtendedAssets() {
    using namespace Quarvel;
    using BlocksTest::AssetOf;
    std::unique_ptr<const Tables> shipped = Tables::Create(BlocksTest::ShippedAssets());

    std::vector<DocItem> items = shipped->TbItem.DataList();
    auto item = [&](int32_t id, ItemType type) {
        DocItem row;
        row.Id = id;
        row.Name = "Item/Test_" + std::to_string(id);
        row.Type = type;
        items.push_back(row);
    };
    item(Ids::RewardItem, ItemType::Reward);
    item(Ids::AdItem, ItemType::ADItem);
    item(Ids::ProbeProp, ItemType::Prop);
    item(Ids::NoHandlerProp, ItemType::Prop);
    item(Ids::NotAHandlerProp, ItemType::Prop);
    item(Ids::PartWithoutEquipment, ItemType::Equipment);

    std::vector<DocProp> props = shipped->TbProp.DataList();
    auto prop = [&](int32_t id, int32_t max, const char* script) {
        DocProp row;
        row.Id = id;
        row.Max = max;
        row.Script = script;
        props.push_back(row);
    };
    prop(Ids::ProbeProp, 3, "BP_Probe");
    prop(Ids::NoHandlerProp, 3, "BP_Nobody");
    prop(Ids::NotAHandlerProp, 3, "BP_NotAHandler");
    prop(Ids::PropWithoutItem, 3, "BP_Probe");
    prop(Ids::Part, 3, "BP_Probe"); // a prop row over an item of another kind

    std::vector<DocItemIcon> icons = shipped->TbItemIcon.DataList();
    DocItemIcon icon;
    icon.Key = "ABCD";
    icon.Icon = "Icon/Test/ABCD";
    icons.push_back(icon);

    return TestSupport::ShippedAssetsWith(
        {{"tbitem", AssetOf(items)}, {"tbprop", AssetOf(props)}, {"tbitemicon", AssetOf(icons)}});
}

class ItemsFixture : public BlocksTest::BlocksFixture {
protected:
    void RegisterTypes(Quarvel::TypeRegistry& r) override {
        BlocksFixture::RegisterTypes(r);
        // Once RegisterBlocks lists these classes itself, they are already there.
        if (r.Find(std::type_index(typeid(Quarvel::Item))) == nullptr) Quarvel::RegisterBlocksItems(r);
        r.Attribute<Quarvel::BagPropHandlerAttribute, BP_Probe>("BP_Probe");
        r.Attribute<Quarvel::BagPropHandlerAttribute, NotAPropHandler>("BP_NotAHandler");
    }
    void SetUp() override {
        BlocksFixture::SetUp();
        static const std::vector<Platform::ResourceFile> assets = ExtendedAssets();
        Quarvel::TableConfigComponent::Instance->tables = Quarvel::TableConfigHelper::CreateTables(assets);
        Probe::Get() = {};
        NewPlayer();
        bag = player->AddComponent<Quarvel::BagComponent>();
    }
    void TearDown() override {
        Probe::Get() = {};
        bag = nullptr;
        BlocksFixture::TearDown();
    }
    const Quarvel::Tables& Tables() const { return *Quarvel::TableConfigComponent::Instance->tables; }

    Quarvel::BagComponent* bag = nullptr;
};

} // namespace ItemsTest
