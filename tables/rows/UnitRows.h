/*
 * Declares rows for units and the systems around them, linked mainly by ids. Single-row
 * configurations give entry points, such as the player's unit and the first garage spot or
 * workshop, and garage spots, workshops and store items then continue through NextId. Unit
 * programmes and skills instead hold their steps by value in vectors, so a step is reached through
 * its parent row. Rewards and unlock conditions come from the shared rows and bring their own
 * field rules along.
 */
#pragma once
// Units, unit programmes, skills, status effects, garage spots, workshops and the parts store.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

// Settings for units in a single row. UnitBaseSpeedMul is declared Positive although its default
// is 0, so a default-built object does not yet meet the rule.
struct DocUnitConfig {
    int32_t PlayerUnitId = 0;
    int32_t UnitBaseSpeed = 0;
    float UnitBaseSpeedMul = 0;

    KIV_TABLE_ROW(DocUnitConfig)
    template <class R = DocUnitConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("PlayerUnitId", &R::PlayerUnitId).Ref("TbUnit"),
            Field("UnitBaseSpeed", &R::UnitBaseSpeed),
            Field("UnitBaseSpeedMul", &R::UnitBaseSpeedMul).Positive(),
        };
    }
};

// One unit with its templates, figures and built-in parts. Of the seven path members,
// StageTemplatePath is the one marked AssetKey; the others carry no rule, so code that loads them
// must expect a text that has not been declared as a key.
struct DocUnit {
    int32_t Id = 0;
    std::string Name;
    std::string IconPath;
    std::string TemplatePath;
    std::string RaceTemplatePath;
    std::string StageTemplatePath;
    std::string CityEscapeTemplatePath;
    std::string SkeletonDataPath;
    std::string SkidMarksTemplatePath;
    // RefOpt marks the link as optional, so code that looks up the programme has to allow for a
    // unit without one.
    int32_t AIId = 0;
    int32_t Hp = 0;
    int32_t Value = 0;
    // The multipliers are floats, while Income, MoveSpeed and RaceSpeed are integers. Multiply in
    // floating point and convert afterwards: 3 times 1.5 is 4.5, but cutting the multiplier to an
    // integer first would give 3.
    float IncomeMul = 0;
    float SpeedMul = 0;
    int32_t Income = 0;
    int32_t MoveSpeed = 0;
    int32_t RaceSpeed = 0;
    float StageRaceSpeed = 0;
    Vector3 LocalScale;
    float BaseAnimationSpeed = 0;
    bool IsFinalForm = false;
    // Eight optional links into the same TbEquipment. The rules name the table but not the slot,
    // so nothing here tells a seat id in BaseSeat from an engine id.
    int32_t BaseDriver = 0;
    int32_t BaseFrame = 0;
    int32_t BaseSeat = 0;
    int32_t BaseEngine = 0;
    int32_t BaseRearWing = 0;
    int32_t BaseWheels = 0;
    int32_t BaseRoof = 0;
    int32_t BaseExhaust = 0;

    KIV_TABLE_ROW(DocUnit)
    template <class R = DocUnit>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name),
            Field("IconPath", &R::IconPath),
            Field("TemplatePath", &R::TemplatePath),
            Field("RaceTemplatePath", &R::RaceTemplatePath),
            Field("StageTemplatePath", &R::StageTemplatePath).AssetKey(),
            Field("CityEscapeTemplatePath", &R::CityEscapeTemplatePath),
            Field("SkeletonDataPath", &R::SkeletonDataPath),
            Field("SkidMarksTemplatePath", &R::SkidMarksTemplatePath),
            Field("AIId", &R::AIId).RefOpt("TbUnitAI"),
            Field("Hp", &R::Hp),
            Field("Value", &R::Value),
            Field("IncomeMul", &R::IncomeMul),
            Field("SpeedMul", &R::SpeedMul),
            Field("Income", &R::Income),
            Field("MoveSpeed", &R::MoveSpeed),
            Field("RaceSpeed", &R::RaceSpeed),
            Field("StageRaceSpeed", &R::StageRaceSpeed),
            Field("LocalScale", &R::LocalScale),
            Field("BaseAnimationSpeed", &R::BaseAnimationSpeed),
            Field("IsFinalForm", &R::IsFinalForm),
            Field("BaseDriver", &R::BaseDriver).RefOpt("TbEquipment"),
            Field("BaseFrame", &R::BaseFrame).RefOpt("TbEquipment"),
            Field("BaseSeat", &R::BaseSeat).RefOpt("TbEquipment"),
            Field("BaseEngine", &R::BaseEngine).RefOpt("TbEquipment"),
            Field("BaseRearWing", &R::BaseRearWing).RefOpt("TbEquipment"),
            Field("BaseWheels", &R::BaseWheels).RefOpt("TbEquipment"),
            Field("BaseRoof", &R::BaseRoof).RefOpt("TbEquipment"),
            Field("BaseExhaust", &R::BaseExhaust).RefOpt("TbEquipment"),
        };
    }
};

// One step of a unit programme, held inside DocUnitAI. It has no table of its own, and no rule
// ties AIId to the Id of the row that contains it.
struct DocUnitAIConfig {
    int32_t Id = 0;
    int32_t AIId = 0;
    std::string Name;
    // The number of parameters is not fixed by the field list, so check the size before indexing.
    std::vector<int32_t> Params;

    KIV_TABLE_ROW(DocUnitAIConfig)
    template <class R = DocUnitAIConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("AIId", &R::AIId),
            Field("Name", &R::Name),
            Field("Params", &R::Params),
        };
    }
};

// Keyed by Id, which is what DocUnit::AIId refers to. Configs may be empty as far as the field
// list goes.
struct DocUnitAI {
    int32_t Id = 0;
    std::vector<DocUnitAIConfig> Configs;

    KIV_TABLE_ROW(DocUnitAI)
    template <class R = DocUnitAI>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Configs", &R::Configs),
        };
    }
};

// One action of a skill, held by value inside DocSkill. Its Id is a plain field and not a table
// key, so it cannot be looked up through a table.
struct DocSkillAction {
    int32_t Id = 0;
    std::string Name;
    // No rule orders actions by this value; their position in the vector does not prove that they
    // are sorted by time.
    int64_t InvokeTime = 0;
    Vector3 Position;
    Vector3 Scale;
    // Integers, strings and vectors have separate lists, with no rule that their lengths agree.
    // Entry 0 of one need not have a partner in another, so each needs its own size check.
    std::vector<int32_t> Params;
    std::vector<std::string> Params2;
    std::vector<Vector3> Params3;

    KIV_TABLE_ROW(DocSkillAction)
    template <class R = DocSkillAction>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name),
            Field("InvokeTime", &R::InvokeTime),
            Field("Position", &R::Position),
            Field("Scale", &R::Scale),
            Field("Params", &R::Params),
            Field("Params2", &R::Params2),
            Field("Params3", &R::Params3),
        };
    }
};

// Owns its actions, so copying a skill row copies the whole vector; hold a reference to the row
// when reading it.
struct DocSkill {
    int32_t Id = 0;
    std::vector<DocSkillAction> Actions;

    KIV_TABLE_ROW(DocSkill)
    template <class R = DocSkill>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Actions", &R::Actions),
        };
    }
};

// Uses the same three typed parameter lists as a skill action, but is a table row of its own,
// keyed by Id.
struct DocStatusEffect {
    int32_t Id = 0;
    std::string Icon;
    std::string HandleName;
    std::vector<int32_t> Params;
    std::vector<std::string> Params2;
    std::vector<Vector3> Params3;

    KIV_TABLE_ROW(DocStatusEffect)
    template <class R = DocStatusEffect>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Icon", &R::Icon),
            Field("HandleName", &R::HandleName),
            Field("Params", &R::Params),
            Field("Params2", &R::Params2),
            Field("Params3", &R::Params3),
        };
    }
};

// Gives the first garage spot; the others follow from it through DocGarageSpot::NextId. With start
// id 1 and NextId 2 on that row, spot 2 comes next.
struct DocGarageSpotConfig {
    int32_t GarageSpotStartId = 0;
    int32_t GarageSpotFeatureId = 0;

    KIV_TABLE_ROW(DocGarageSpotConfig)
    template <class R = DocGarageSpotConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("GarageSpotStartId", &R::GarageSpotStartId).Ref("TbGarageSpot"),
            Field("GarageSpotFeatureId", &R::GarageSpotFeatureId).Ref("TbFeature"),
        };
    }
};

// IapDataId and UnlockInfo are both present whatever IsRealCurrency says, and no rule links them
// to the flag. Code has to read the flag before it picks one of them.
struct DocGarageSpot {
    int32_t Id = 0;
    std::string Name;
    int32_t NextId = 0;
    bool IsRealCurrency = false;
    int32_t IapDataId = 0;
    int32_t UnlockLimitLevel = 0;
    // Contains a DocCurrency whose amount is derived: a Gem price with Value 50 is found in
    // UnlockInfo.Currency.Info as {Gem, 0, 50}.
    DocUnlock UnlockInfo;
    int32_t UnitId = 0;

    KIV_TABLE_ROW(DocGarageSpot)
    template <class R = DocGarageSpot>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name).L10NKey(),
            Field("NextId", &R::NextId).Chain(),
            Field("IsRealCurrency", &R::IsRealCurrency),
            Field("IapDataId", &R::IapDataId),
            Field("UnlockLimitLevel", &R::UnlockLimitLevel),
            Field("UnlockInfo", &R::UnlockInfo),
            Field("UnitId", &R::UnitId).Ref("TbUnit").Also("TbUnitInfo"), // the chase names every garage car
        };
    }
};

// Entry points and layout values for the workshop, in a single row. The two start ids lead into
// different tables, TbWorkShop and TbStorageGrid, and cannot be swapped.
struct DocWorkShopConfig {
    int32_t WorkShopFeatureId = 0;
    int32_t WorkShopStartId = 0;
    int32_t StorageGridStartId = 0;
    // Carries no range rule, so the field list does not limit it to 0 to 1.
    float UnitSkinAlpha = 0;
    // Page positions are separate members and not a list, so another page needs a new member and a
    // new entry in Fields().
    Vector3 PaintedPagePos;
    Vector3 HeadLightPagePos;
    Vector3 BumperPagePos;
    Vector3 ShockAbsorberPagePos;
    Vector3 RearWingPagePos;
    Vector3 ExhaustPagePos;
    Vector3 RoofPagePos;
    Vector3 SeatPagePos;

    KIV_TABLE_ROW(DocWorkShopConfig)
    template <class R = DocWorkShopConfig>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("WorkShopFeatureId", &R::WorkShopFeatureId).Ref("TbFeature"),
            Field("WorkShopStartId", &R::WorkShopStartId).Ref("TbWorkShop"),
            Field("StorageGridStartId", &R::StorageGridStartId).Ref("TbStorageGrid"),
            Field("UnitSkinAlpha", &R::UnitSkinAlpha),
            Field("PaintedPagePos", &R::PaintedPagePos),
            Field("HeadLightPagePos", &R::HeadLightPagePos),
            Field("BumperPagePos", &R::BumperPagePos),
            Field("ShockAbsorberPagePos", &R::ShockAbsorberPagePos),
            Field("RearWingPagePos", &R::RearWingPagePos),
            Field("ExhaustPagePos", &R::ExhaustPagePos),
            Field("RoofPagePos", &R::RoofPagePos),
            Field("SeatPagePos", &R::SeatPagePos),
        };
    }
};

// NextId is marked Chain, while PreId has no rule. Code that walks backwards must therefore allow
// for a PreId without a matching row.
struct DocWorkShop {
    int32_t Id = 0;
    int32_t PreId = 0;
    int32_t NextId = 0;
    int32_t MapId = 0;

    KIV_TABLE_ROW(DocWorkShop)
    template <class R = DocWorkShop>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("PreId", &R::PreId),
            Field("NextId", &R::NextId).Chain(),
            Field("MapId", &R::MapId).Ref("TbMap"),
        };
    }
};

// Type is marked Unique, so there should be at most one page for a page type, even though the
// table is keyed by Id.
struct DocEquipStorePage {
    int32_t Id = 0;
    EquipStorePageType Type{};
    // Optional, so a page may have no first item. Otherwise the page's items are reached from here
    // through DocEquipStoreItem::NextId.
    int32_t ItemStartId = 0;
    std::string IconPath;

    KIV_TABLE_ROW(DocEquipStorePage)
    template <class R = DocEquipStorePage>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Type", &R::Type).Unique(),
            Field("ItemStartId", &R::ItemStartId).RefOpt("TbEquipStoreItem"),
            Field("IconPath", &R::IconPath),
        };
    }
};

// An item for sale, declared with at least one reward. Price is declared NotNegative.
struct DocEquipStoreItem {
    int32_t Id = 0;
    std::string Name;
    int32_t NextId = 0;
    // The cost is a CostType and a bare Price, not a DocCurrency, so there is no derived Info to
    // read here.
    EquipStoreCostType CostType{};
    int32_t Price = 0;
    std::string Desc;
    std::vector<DocReward> Rewards;

    KIV_TABLE_ROW(DocEquipStoreItem)
    template <class R = DocEquipStoreItem>
    static constexpr auto Fields() {
        return TableFieldList{
            Field("Id", &R::Id),
            Field("Name", &R::Name).L10NKey(),
            Field("NextId", &R::NextId).Chain(),
            Field("CostType", &R::CostType),
            Field("Price", &R::Price).NotNegative(),
            Field("Desc", &R::Desc),
            Field("Rewards", &R::Rewards).MinCount(1),
        };
    }
};

// DocUnitAIConfig and DocSkillAction are absent because they live inside their parent rows.
// Configurations have one row and so need no key member, while the keyed tables name Id as theirs.
KIV_ONE_ROW_TABLE(TbGarageSpotConfig, DocGarageSpotConfig, "tbgaragespotconfig", "TbGarageSpotConfig")
KIV_KEYED_TABLE(TbGarageSpot, DocGarageSpot, Id, "tbgaragespot", "TbGarageSpot")
KIV_ONE_ROW_TABLE(TbUnitConfig, DocUnitConfig, "tbunitconfig", "TbUnitConfig")
KIV_KEYED_TABLE(TbUnit, DocUnit, Id, "tbunit", "TbUnit")
KIV_KEYED_TABLE(TbUnitAI, DocUnitAI, Id, "tbunitai", "TbUnitAI")
KIV_KEYED_TABLE(TbStatusEffect, DocStatusEffect, Id, "tbstatuseffect", "TbStatusEffect")
KIV_KEYED_TABLE(TbSkill, DocSkill, Id, "tbskill", "TbSkill")
KIV_KEYED_TABLE(TbWorkShop, DocWorkShop, Id, "tbworkshop", "TbWorkShop")
KIV_ONE_ROW_TABLE(TbWorkShopConfig, DocWorkShopConfig, "tbworkshopconfig", "TbWorkShopConfig")
KIV_KEYED_TABLE(TbEquipStorePage, DocEquipStorePage, Id, "tbequipstorepage", "TbEquipStorePage")
KIV_KEYED_TABLE(TbEquipStoreItem, DocEquipStoreItem, Id, "tbequipstoreitem", "TbEquipStoreItem")

} // namespace Quarvel
