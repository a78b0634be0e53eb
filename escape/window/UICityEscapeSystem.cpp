#include "escape/window/UICityEscape.h"

#include "core/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace Quarvel {

const char* UICityEscapeSystem::ScoreTipKey(int type) {
    switch (static_cast<ScoreType>(type)) {
    case ScoreType::Great: return "城市逃脱界面/普通闪避";
    case ScoreType::Perfect: return "城市逃脱界面/完美闪避";
    case ScoreType::Plice: return "城市逃脱界面/警车";
    case ScoreType::Helicopter: return "城市逃脱界面/直升机";
    case ScoreType::Drift: return "城市逃脱界面/完美漂移";
    case ScoreType::ContinueDodge: return "城市逃脱界面/连续闪避";
    case ScoreType::SpeedLimit: return "城市逃脱界面/极限速度";
    case ScoreType::Surpass: return "城市逃脱界面/超越对手";
    case ScoreType::KeepFirst: return "城市逃脱界面/保持第一";
    case ScoreType::Hit: return "城市逃脱界面/碰撞";
    }
    return "";
}

void UICityEscapeSystem::SpeedText(float preSpeed, std::string& out) {
    char text[32];
    // The default rounding mode takes a tie to the even neighbour.
    float whole = std::nearbyint(preSpeed);
    if (whole == 0) whole = 0; // no "-0" for a car rolling back a little
    std::snprintf(text, sizeof text, "%.0f", whole);
    if (out != text) out.assign(text);
}

std::string UICityEscapeSystem::FinalTipText(float distance) { return NumberFormat::ToText(distance) + "m"; }

} // namespace Quarvel
