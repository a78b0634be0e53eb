/*
 * Ties each enumeration to a constexpr table of its members and names, and builds the conversions
 * between value, name and text on top. The macro gives an enumeration its array and an overload of
 * TableEnumMembers; TableEnumName, TableEnumFromName and TableEnumText pick that overload by type
 * and scan the array. An enumeration without the macro call fails the TableEnum concept, so using
 * it in these conversions does not compile. The row reader casts the int it reads without checking
 * it, so renumbering a member changes what existing assets mean.
 */
#pragma once
// The enumerations the table rows store. Each lists its members once, by name, for the debug text
// and the table generator; the wire holds the member's number as an `int`.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quarvel {

// One entry of an enumeration's member array. The names used here are string literals, so a view
// of one stays valid for the whole run and can be handed out without a copy.
template <class E>
struct TableEnumMember {
    E value;
    std::string_view name;
};

// Defines the member array and the overload that returns it. The commas inside
// `{CurrencyType::None, "None"}` split it into two macro arguments, but __VA_ARGS__ puts them back
// with their commas, so the braces arrive intact. The parameter of TableEnumMembers is unnamed
// because only its type matters: it selects the overload. A member left out of the list still
// compiles, but it shows as a bare number in the debug text and cannot be found by name.
#define KIV_TABLE_ENUM_MEMBERS(Enum, ...)                                                    \
    inline constexpr TableEnumMember<Enum> Enum##Members[] = {__VA_ARGS__};                \
    constexpr std::span<const TableEnumMember<Enum>> TableEnumMembers(Enum) { return Enum##Members; }

// The numbers differ from ERewardType for the same names: Gem is 2 here and 4 there, so convert by
// member, not by a cast.
enum class CurrencyType : int32_t { None = 0, Money = 1, Gem = 2, Petrol = 3, AdTicket = 4 };
KIV_TABLE_ENUM_MEMBERS(CurrencyType, {CurrencyType::None, "None"}, {CurrencyType::Money, "Money"},
                       {CurrencyType::Gem, "Gem"}, {CurrencyType::Petrol, "Petrol"},
                       {CurrencyType::AdTicket, "AdTicket"})

enum class ERewardType : int32_t {
    // No member has the number 2. A field read as 2 keeps that value, and its debug text is the
    // bare "2".
    None = 0, Money = 1, MoneyPerSecond = 3, Gem = 4, SaiBi = 5, Petrol = 6, AdTicket = 7, Prop = 8,
    // premiumChest starts in lower case in its name text too, and the lookup by name is
    // case-sensitive, so "PremiumChest" finds nothing.
    NormalChest = 9, premiumChest = 10, VenueCard = 11, Equipment = 12
};
KIV_TABLE_ENUM_MEMBERS(ERewardType, {ERewardType::None, "None"}, {ERewardType::Money, "Money"},
                       {ERewardType::MoneyPerSecond, "MoneyPerSecond"}, {ERewardType::Gem, "Gem"},
                       {ERewardType::SaiBi, "SaiBi"}, {ERewardType::Petrol, "Petrol"},
                       {ERewardType::AdTicket, "AdTicket"}, {ERewardType::Prop, "Prop"},
                       {ERewardType::NormalChest, "NormalChest"}, {ERewardType::premiumChest, "premiumChest"},
                       {ERewardType::VenueCard, "VenueCard"}, {ERewardType::Equipment, "Equipment"})

enum class EquipmentType : int32_t {
    // 0 is Frame, a real member, so a zeroed value means Frame and not "none".
    Frame = 0, Engine = 1, RearWing = 2, Wheels = 3, Painted = 4, HeadLight = 5, Bumper = 6,
    ShockAbsorber = 7, Sticker = 8, Roof = 9, Exhaust = 10, CarSeat = 11, Driver = 12, Global = 13
};
KIV_TABLE_ENUM_MEMBERS(EquipmentType, {EquipmentType::Frame, "Frame"}, {EquipmentType::Engine, "Engine"},
                       {EquipmentType::RearWing, "RearWing"}, {EquipmentType::Wheels, "Wheels"},
                       {EquipmentType::Painted, "Painted"}, {EquipmentType::HeadLight, "HeadLight"},
                       {EquipmentType::Bumper, "Bumper"}, {EquipmentType::ShockAbsorber, "ShockAbsorber"},
                       {EquipmentType::Sticker, "Sticker"}, {EquipmentType::Roof, "Roof"},
                       {EquipmentType::Exhaust, "Exhaust"}, {EquipmentType::CarSeat, "CarSeat"},
                       {EquipmentType::Driver, "Driver"}, {EquipmentType::Global, "Global"})

enum class ItemType : int32_t { Equipment = 0, Reward = 1, Prop = 2, ADItem = 3 };
KIV_TABLE_ENUM_MEMBERS(ItemType, {ItemType::Equipment, "Equipment"}, {ItemType::Reward, "Reward"},
                       {ItemType::Prop, "Prop"}, {ItemType::ADItem, "ADItem"})

enum class StageType : int32_t { None = 0, Novice = 1, Pro = 2, Elite = 3, Inferno = 4 };
KIV_TABLE_ENUM_MEMBERS(StageType, {StageType::None, "None"}, {StageType::Novice, "Novice"},
                       {StageType::Pro, "Pro"}, {StageType::Elite, "Elite"}, {StageType::Inferno, "Inferno"})

enum class RaceType : int32_t { None = 0, Novice = 1, Pro = 2, Elite = 3, Inferno = 4, InfernoRepeat = 5 };
// 0 to 4 match StageType member for member; InfernoRepeat, 5, has no counterpart there.
KIV_TABLE_ENUM_MEMBERS(RaceType, {RaceType::None, "None"}, {RaceType::Novice, "Novice"}, {RaceType::Pro, "Pro"},
                       {RaceType::Elite, "Elite"}, {RaceType::Inferno, "Inferno"},
                       {RaceType::InfernoRepeat, "InfernoRepeat"})

enum class ShiftType : int32_t { None = 0, Orange = 1, Green = 2, Red = 3 };
KIV_TABLE_ENUM_MEMBERS(ShiftType, {ShiftType::None, "None"}, {ShiftType::Orange, "Orange"},
                       {ShiftType::Green, "Green"}, {ShiftType::Red, "Red"})

enum class ObstacleType : int32_t { None = 0, Triangle = 1, SpeedBumps = 2, PedestrianCar = 3 };
KIV_TABLE_ENUM_MEMBERS(ObstacleType, {ObstacleType::None, "None"}, {ObstacleType::Triangle, "Triangle"},
                       {ObstacleType::SpeedBumps, "SpeedBumps"}, {ObstacleType::PedestrianCar, "PedestrianCar"})

enum class EquipStoreCostType : int32_t { Free = 0, Money = 1, Gem = 2, Ad = 3 };
// Money and Gem have the same numbers as in CurrencyType, but 3 is Ad here and Petrol there.
KIV_TABLE_ENUM_MEMBERS(EquipStoreCostType, {EquipStoreCostType::Free, "Free"}, {EquipStoreCostType::Money, "Money"},
                       {EquipStoreCostType::Gem, "Gem"}, {EquipStoreCostType::Ad, "Ad"})

enum class EquipStorePageType : int32_t {
    // Pages are numbered apart from EquipmentType: HeadLight is 5 there but its page is 2, and
    // Global is 13 there but 0 here.
    Global = 0, PaintedPage = 1, HeadLightPage = 2, BumperPage = 3, ShockAbsorberPage = 4, RearWingPage = 5,
    ExhaustPage = 6, RoofPage = 7, SeatPage = 8
};
KIV_TABLE_ENUM_MEMBERS(EquipStorePageType, {EquipStorePageType::Global, "Global"},
                       {EquipStorePageType::PaintedPage, "PaintedPage"},
                       {EquipStorePageType::HeadLightPage, "HeadLightPage"},
                       {EquipStorePageType::BumperPage, "BumperPage"},
                       {EquipStorePageType::ShockAbsorberPage, "ShockAbsorberPage"},
                       {EquipStorePageType::RearWingPage, "RearWingPage"},
                       {EquipStorePageType::ExhaustPage, "ExhaustPage"}, {EquipStorePageType::RoofPage, "RoofPage"},
                       {EquipStorePageType::SeatPage, "SeatPage"})

enum class ESideBarAdType : int32_t { DoubleIncome = 1, AutoTap = 2, AutoMerge = 3 };
// Numbering starts at 1, so a zeroed value has no name and its debug text is "0".
KIV_TABLE_ENUM_MEMBERS(ESideBarAdType, {ESideBarAdType::DoubleIncome, "DoubleIncome"},
                       {ESideBarAdType::AutoTap, "AutoTap"}, {ESideBarAdType::AutoMerge, "AutoMerge"})

enum class EFlyingObjectType : int32_t {
    NormalChest = 1, NormalChestAd = 2, HigherChest = 3, GemChest = 4, PartsChest = 5
};
KIV_TABLE_ENUM_MEMBERS(EFlyingObjectType, {EFlyingObjectType::NormalChest, "NormalChest"},
                       {EFlyingObjectType::NormalChestAd, "NormalChestAd"},
                       {EFlyingObjectType::HigherChest, "HigherChest"}, {EFlyingObjectType::GemChest, "GemChest"},
                       {EFlyingObjectType::PartsChest, "PartsChest"})

enum class QuestType : int32_t {
    ForgingItem = 1, MergeBody = 2, MergeEngine = 3, MergeWheel = 4, UpgradeIncome = 5, GameTime = 6, Income = 7,
    Race = 8, SpeedUpTime = 9, SellItem = 10, FinishGuild = 11
};
KIV_TABLE_ENUM_MEMBERS(QuestType, {QuestType::ForgingItem, "ForgingItem"}, {QuestType::MergeBody, "MergeBody"},
                       {QuestType::MergeEngine, "MergeEngine"}, {QuestType::MergeWheel, "MergeWheel"},
                       {QuestType::UpgradeIncome, "UpgradeIncome"}, {QuestType::GameTime, "GameTime"},
                       {QuestType::Income, "Income"}, {QuestType::Race, "Race"},
                       {QuestType::SpeedUpTime, "SpeedUpTime"}, {QuestType::SellItem, "SellItem"},
                       {QuestType::FinishGuild, "FinishGuild"})

enum class TurntableRewardType : int32_t { None = 0, Money = 1, Diamond = 2, Prop = 3, Redouble = 4 };
KIV_TABLE_ENUM_MEMBERS(TurntableRewardType, {TurntableRewardType::None, "None"},
                       {TurntableRewardType::Money, "Money"}, {TurntableRewardType::Diamond, "Diamond"},
                       {TurntableRewardType::Prop, "Prop"}, {TurntableRewardType::Redouble, "Redouble"})

enum class TigerRewardType : int32_t { None = 0, SaiBi = 1, Score = 2, Mul = 3, Money = 4 };
// Money is 4 here but 1 in TurntableRewardType, so the two cannot be exchanged by number.
KIV_TABLE_ENUM_MEMBERS(TigerRewardType, {TigerRewardType::None, "None"}, {TigerRewardType::SaiBi, "SaiBi"},
                       {TigerRewardType::Score, "Score"}, {TigerRewardType::Mul, "Mul"},
                       {TigerRewardType::Money, "Money"})

#undef KIV_TABLE_ENUM_MEMBERS

template <class E>
concept TableEnum = std::is_enum_v<E> && requires(E e) { TableEnumMembers(e); };

// Name of a member, or nothing for a number that no member has.
template <TableEnum E>
constexpr std::optional<std::string_view> TableEnumName(E value) {
    // E{} only selects the overload, so it does not matter that 0 is no member of, for example,
    // QuestType.
    for (const auto& m : TableEnumMembers(E{}))
        if (m.value == value) return m.name;
    return std::nullopt;
}

// Value of the member with exactly this name, or nothing. Numbers are not parsed, so the text "2"
// that TableEnumText gives for an unnamed reward value does not convert back.
template <TableEnum E>
constexpr std::optional<E> TableEnumFromName(std::string_view name) {
    for (const auto& m : TableEnumMembers(E{}))
        if (m.name == name) return m.value;
    return std::nullopt;
}

// Debug text of a value: the member's name, or the bare number.
template <TableEnum E>
std::string TableEnumText(E value) {
    if (auto name = TableEnumName(value)) return std::string(*name);
    return std::to_string(static_cast<int32_t>(value));
}

} // namespace Quarvel
