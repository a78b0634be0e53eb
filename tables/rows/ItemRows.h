/*
 * Spreads the data of one item over several tables that share its id. DocItem is the base row;
 * DocEquipment, DocProp and DocItemReward refer back to it through their own Id, and DocAnim
 * refers to an equipment row in the same way. Data about one item is therefore joined by looking
 * up the same number in several tables, and a new item has to exist in TbItem before the rows that
 * lean on it can be valid. The other rows stand apart, with ids or string keys of their own.
 */
#pragma once
// Items, feature gates, car parts, animation sets and props.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

// CheckSpeedUpList is named inside DocAnim::Fields(), so it has to be declared before the struct,
// and its parameter needs this forward declaration.
struct DocAnim;
// Accepts an empty list, for an entry without a speed-up, or one with at least three names. The
// names stand for start, loop and end, so their order in the table matters.
std::string CheckSpeedUpList(const DocAnim& r);

struct DocFeature {
    int32_t Id = 0;
    // MinCount(1) refuses an empty list, so code that reads the first element can rely on it once
    // the row has passed. What the numbers mean is left to the code that reads them.
    std::vector<int32_t> Params;

    KIV_TABLE_ROW(DocFeature)
    template <class R = DocFeature>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Params", &R::Params).MinCount(1),
        };
    }
};

// Taking a row out breaks the references from DocItemReward, DocEquipment and DocProp, and those
// from DocMerge, which uses item ids in both of its columns.
struct DocItem {
    int32_t Id = 0;
    std::string Name;
    ItemType Type{};
    std::string Icon;
    std::string Effect;
    std::string Position;

    KIV_TABLE_ROW(DocItem)
    template <class R = DocItem>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name),
            Field("Type", &R::Type),
            Field("Icon", &R::Icon),
            Field("Effect", &R::Effect),
            Field("Position", &R::Position),
        };
    }
};

struct DocItemIcon {
    // The key is text here, not a number, so a lookup has to match the spelling in the table.
    std::string Key;
    std::string Icon;

    KIV_TABLE_ROW(DocItemIcon)
    template <class R = DocItemIcon>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Key", &R::Key),
            Field("Icon", &R::Icon),
        };
    }
};

// Id is the key and the item reference at once, so the reward of item 12 is found under 12, with
// no separate column for the item.
struct DocItemReward {
    int32_t Id = 0;
    DocReward Reward;

    KIV_TABLE_ROW(DocItemReward)
    template <class R = DocItemReward>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id).Ref("TbItem"),
            Field("Reward", &R::Reward),
        };
    }
};

struct DocEquipment {
    int32_t Id = 0;
    std::string Name;
    EquipmentType Type{};
    float InComeMul = 0;
    float Speed = 0;
    float AnimSpeed = 0;
    float RaceSpeed = 0;
    int32_t Level = 0;
    std::string Desc;
    std::string SkinPath;
    std::string RaceSkinPath;
    std::string RareIcon;

    KIV_TABLE_ROW(DocEquipment)
    template <class R = DocEquipment>
    static constexpr auto Fields() {
        // Desc is a localisation key and has to go through TbL10N before it is shown. Name has no
        // such mark, so it is not declared as a key.
        return TableFieldList{
            Field("Id", &R::Id).Ref("TbItem"),
            Field("Name", &R::Name),
            Field("Type", &R::Type),
            Field("InComeMul", &R::InComeMul),
            Field("Speed", &R::Speed),
            Field("AnimSpeed", &R::AnimSpeed),
            Field("RaceSpeed", &R::RaceSpeed),
            Field("Level", &R::Level),
            Field("Desc", &R::Desc).L10NKey(),
            Field("SkinPath", &R::SkinPath),
            Field("RaceSkinPath", &R::RaceSkinPath),
            Field("RareIcon", &R::RareIcon),
        };
    }
};

struct DocAnim {
    int32_t Id = 0;
    std::string BaseAnimation;
    std::string IdleAnimation;
    std::string RaceIdleAnim;
    std::string WorldDriftAnim;
    std::string RaceDriftAnim;
    std::string RaceStartAnim;
    std::string EscapeLeftDriftAnim;
    std::string EscapeLeftDriftRunAnim;
    std::string EscapeLeftDriftReturnAnim;
    std::string EscapeRightDriftAnim;
    std::string EscapeRightDriftRunAnim;
    std::string EscapeRightDriftReturnAnim;
    std::string EscapeLeftAnim;
    std::string EscapeLeftReturnAnim;
    std::string EscapeRightAnim;
    std::string EscapeRightReturnAnim;
    std::string OpenAnim;
    std::string OpenDriftAnim;
    // The one member that holds a list of names instead of a single one. Code that plays it has to
    // handle the empty list, which passes the check.
    std::vector<std::string> SpeedUpList;
    std::string WorldModifyAnim;
    std::string GarageModifyAnim;
    std::string RearWingModifyAnim;
    std::string RoofWingModifyAnim;
    std::string ExhaustWingModifyAnim;
    std::string CarSeatWingModifyAnim;
    std::string Idle2Anim;

    KIV_TABLE_ROW(DocAnim)
    template <class R = DocAnim>
    static constexpr auto Fields() {
        // Id refers to TbEquipment, not to TbItem. As an equipment Id refers to TbItem in turn,
        // animation row 7 needs equipment row 7, which needs item row 7.
        return TableFieldList{
            Field("Id", &R::Id).Ref("TbEquipment"),
            Field("BaseAnimation", &R::BaseAnimation),
            Field("IdleAnimation", &R::IdleAnimation),
            Field("RaceIdleAnim", &R::RaceIdleAnim),
            Field("WorldDriftAnim", &R::WorldDriftAnim),
            Field("RaceDriftAnim", &R::RaceDriftAnim),
            Field("RaceStartAnim", &R::RaceStartAnim),
            Field("EscapeLeftDriftAnim", &R::EscapeLeftDriftAnim),
            Field("EscapeLeftDriftRunAnim", &R::EscapeLeftDriftRunAnim),
            Field("EscapeLeftDriftReturnAnim", &R::EscapeLeftDriftReturnAnim),
            Field("EscapeRightDriftAnim", &R::EscapeRightDriftAnim),
            Field("EscapeRightDriftRunAnim", &R::EscapeRightDriftRunAnim),
            Field("EscapeRightDriftReturnAnim", &R::EscapeRightDriftReturnAnim),
            Field("EscapeLeftAnim", &R::EscapeLeftAnim),
            Field("EscapeLeftReturnAnim", &R::EscapeLeftReturnAnim),
            Field("EscapeRightAnim", &R::EscapeRightAnim),
            Field("EscapeRightReturnAnim", &R::EscapeRightReturnAnim),
            Field("OpenAnim", &R::OpenAnim),
            Field("OpenDriftAnim", &R::OpenDriftAnim),
            Field("SpeedUpList", &R::SpeedUpList).Check(&CheckSpeedUpList),
            Field("WorldModifyAnim", &R::WorldModifyAnim),
            Field("GarageModifyAnim", &R::GarageModifyAnim),
            Field("RearWingModifyAnim", &R::RearWingModifyAnim),
            Field("RoofWingModifyAnim", &R::RoofWingModifyAnim),
            Field("ExhaustWingModifyAnim", &R::ExhaustWingModifyAnim),
            Field("CarSeatWingModifyAnim", &R::CarSeatWingModifyAnim),
            Field("Idle2Anim", &R::Idle2Anim),
        };
    }
};

struct DocProp {
    int32_t Id = 0;
    std::string Name;
    int32_t Max = 0;
    float Value = 0;
    float Duration = 0;
    std::string Script;

    KIV_TABLE_ROW(DocProp)
    template <class R = DocProp>
    static constexpr auto Fields() {
        // Duration has to be above 0, so a prop without a time limit cannot be written as 0. Max
        // and Value have no range rule.
        return TableFieldList{
            Field("Id", &R::Id).Ref("TbItem"),
            Field("Name", &R::Name),
            Field("Max", &R::Max),
            Field("Value", &R::Value),
            Field("Duration", &R::Duration).Positive(),
            Field("Script", &R::Script),
        };
    }
};

struct DocAvailable {
    int32_t Id = 0;
    int32_t CostTime = 0;
    CurrencyType CostType{};
    int32_t Cost = 0;
    int32_t CostReduce = 0;

    KIV_TABLE_ROW(DocAvailable)
    template <class R = DocAvailable>
    static constexpr auto Fields() {
        // Cost may be 0, which lets a free entry be written, but not negative; the same goes for
        // CostReduce. The two are tested separately, not against each other.
        return TableFieldList{
            Field("Id", &R::Id),
            Field("CostTime", &R::CostTime),
            Field("CostType", &R::CostType),
            Field("Cost", &R::Cost).NotNegative(),
            Field("CostReduce", &R::CostReduce).NotNegative(),
        };
    }
};

struct DocTimeWrap {
    int32_t Id = 0;
    int32_t Price = 0;
    // Uses the shared DocRewardSet, not the single DocReward that DocItemReward holds, so code
    // written for one does not fit the other.
    DocRewardSet RewardSet;

    KIV_TABLE_ROW(DocTimeWrap)
    template <class R = DocTimeWrap>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Price", &R::Price).NotNegative(),
            Field("RewardSet", &R::RewardSet),
        };
    }
};

struct DocSpawn {
    int32_t Id = 0;
    std::vector<int32_t> SpawnUnitIdList;
    // The three intervals are int64_t, unlike the int32_t ids around them; keep that width when
    // doing sums with them, or large values would be cut off.
    int64_t SpawnBaseInterval = 0;
    int64_t SpawnMaxInterval = 0;
    int64_t SpawnRoundInterval = 0;

    KIV_TABLE_ROW(DocSpawn)
    template <class R = DocSpawn>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("SpawnUnitIdList", &R::SpawnUnitIdList),
            Field("SpawnBaseInterval", &R::SpawnBaseInterval),
            Field("SpawnMaxInterval", &R::SpawnMaxInterval),
            Field("SpawnRoundInterval", &R::SpawnRoundInterval),
        };
    }
};

// The third argument is the key member: Key for TbItemIcon and Id for the other tables here. It
// has to be a member of the row struct named before it.
KIV_KEYED_TABLE(TbAvailable, DocAvailable, Id, "tbavailable", "TbAvailable")
KIV_KEYED_TABLE(TbFeature, DocFeature, Id, "tbfeature", "TbFeature")
KIV_KEYED_TABLE(TbItem, DocItem, Id, "tbitem", "TbItem")
KIV_KEYED_TABLE(TbItemIcon, DocItemIcon, Key, "tbitemicon", "TbItemIcon")
KIV_KEYED_TABLE(TbProp, DocProp, Id, "tbprop", "TbProp")
KIV_KEYED_TABLE(TbEquipment, DocEquipment, Id, "tbequipment", "TbEquipment")
KIV_KEYED_TABLE(TbItemReward, DocItemReward, Id, "tbitemreward", "TbItemReward")
KIV_KEYED_TABLE(TbSpawn, DocSpawn, Id, "tbspawn", "TbSpawn")
KIV_KEYED_TABLE(TbTimeWrap, DocTimeWrap, Id, "tbtimewrap", "TbTimeWrap")
KIV_KEYED_TABLE(TbAnim, DocAnim, Id, "tbanim", "TbAnim")

} // namespace Quarvel
