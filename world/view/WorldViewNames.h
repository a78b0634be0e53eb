#pragma once
// The object and state names the world view finds in the map and car assets.
namespace Quarvel::WorldViewNames {

inline constexpr const char* CarPosition = "车辆位置";   // the car anchor, with the world animator
inline constexpr const char* SpeedLine = "速度线";       // the speed lines
inline constexpr const char* Canvas3D = "3DCanvas";      // the map's world-space canvas
inline constexpr const char* LoopRoot = "环境转圈";      // the turning background
inline constexpr const char* DriftSmoke = "漂移烟雾";    // the smoke animators' state
inline constexpr const char* InitClip = "Init";          // the world animator at rest
inline constexpr const char* FlyIncomeTrans = "FlyIncomeTrans";
inline constexpr const char* IncomeText = "IncomeText";  // the pooled flying income text

} // namespace Quarvel::WorldViewNames
