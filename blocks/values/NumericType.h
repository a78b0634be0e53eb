#pragma once
#include <cstdint>

namespace Quarvel {

// Keys of the numeric component. Keys below Max are finals; a key of Max or more is a part of the
// final key / 10, its last digit naming the part: 1 Base, 2 Add, 3 Pct, 4 FinalAdd, 5 FinalPct.
class NumericType {
public:
    static constexpr int32_t Max = 10000;

    static constexpr int32_t Hp = 1000;
    static constexpr int32_t HpBase = Hp * 10 + 1;
    static constexpr int32_t HpAdd = Hp * 10 + 2;

    static constexpr int32_t MaxHp = 1001;
    static constexpr int32_t MaxHpBase = MaxHp * 10 + 1;
    static constexpr int32_t MaxHpAdd = MaxHp * 10 + 2;

    static constexpr int32_t InCome = 1002;
    static constexpr int32_t InComeBase = InCome * 10 + 1;
    static constexpr int32_t InComeAdd = InCome * 10 + 2;
    static constexpr int32_t InComePct = InCome * 10 + 3;
    static constexpr int32_t InComeFinalAdd = InCome * 10 + 4;
    static constexpr int32_t InComeFinalPct = InCome * 10 + 5;

    static constexpr int32_t Speed = 1003;
    static constexpr int32_t SpeedBase = Speed * 10 + 1;
    static constexpr int32_t SpeedAdd = Speed * 10 + 2;
    static constexpr int32_t SpeedPct = Speed * 10 + 3;
    static constexpr int32_t SpeedFinalAdd = Speed * 10 + 4;
    static constexpr int32_t SpeedFinalPct = Speed * 10 + 5;

    static constexpr int32_t RaceSpeed = 1004;
    static constexpr int32_t RaceSpeedBase = RaceSpeed * 10 + 1;
    static constexpr int32_t RaceSpeedAdd = RaceSpeed * 10 + 2;
    static constexpr int32_t RaceSpeedPct = RaceSpeed * 10 + 3;
    static constexpr int32_t RaceSpeedFinalAdd = RaceSpeed * 10 + 4;
    static constexpr int32_t RaceSpeedFinalPct = RaceSpeed * 10 + 5;

    // Money lives in the currency component; this key is never written.
    static constexpr int32_t Money = 2001;
    static constexpr int32_t Gem = 2002;
};

static_assert(NumericType::SpeedFinalPct == 10035 && NumericType::RaceSpeedBase == 10041);

} // namespace Quarvel
