#pragma once

namespace Quarvel {

// Numbers by which a timer names its callback (the invoke handler registered for it).
struct TimerInvokeType {
    static constexpr int SaveFile = 100;
    static constexpr int DailyMidnightCycle = 200;
    static constexpr int AdInterstitialLoopSpawn = 1001;
    static constexpr int AdInterstitialLoopSpeedUp = 1002;
    static constexpr int CoolDown = 1229;
    static constexpr int UnitAI = 1230;
    static constexpr int StatusEffectTimer = 1231;
    static constexpr int FlyingObjectStart = 1232;
    static constexpr int FlyingObjectReappear = 1233;
    static constexpr int SideBarAdStart = 1234;
    static constexpr int SideBarAdReappear = 1235;
    static constexpr int IdleTapTipReappear = 1236;
    static constexpr int RaceCoolDownReappear = 1237;
    // 1238 is not used.
    static constexpr int RemoveAllAdsForDaysAction = 1239;
    static constexpr int GemTradeAdItemTimer = 1240;
    static constexpr int StageCoolDownReappear = 1241;
    static constexpr int PetrolCoolDownReappear = 1242;
    static constexpr int SaiBiTradeAdItemTimer = 1243; // no handler: never started
    static constexpr int PetrolTradeAdItemTimer = 1244;
    static constexpr int VenueCardTimer = 1245;
    static constexpr int CityEscapeTimer = 1246;
};

} // namespace Quarvel
