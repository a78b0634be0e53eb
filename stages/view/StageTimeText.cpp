/*
 * Formats a remaining time as clock text. Both public methods take their seconds from
 * WholeSeconds, so they round alike and show negative times as zero.
 */
#include "stages/view/StageTimeText.h"

#include <cmath>
#include <cstdio>

namespace Quarvel {

namespace {

constexpr int64_t LongestShortText = 3'599'999;

// The whole seconds of the span made from the float seconds, rounded to the millisecond first.
int64_t WholeSeconds(int64_t restMs) {
    // Single precision grows coarse with the span: near 100,000 s its steps are 1/128 s, so
    // 100,000,999 ms becomes 100,001 s and reads 03:46:41, not 03:46:40.
    const float seconds = static_cast<float>(restMs) / 1000.0f;
    const int64_t ms = std::llround(static_cast<double>(seconds) * 1000.0);
    return ms < 0 ? 0 : ms / 1000;
}

std::string Two(int64_t a, int64_t b) {
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(a), static_cast<long long>(b));
    return text;
}

} // namespace

std::string StageTimeText::HoursMinutesSeconds(int64_t restMs) {
    const int64_t s = WholeSeconds(restMs);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600 % 24),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

std::string StageTimeText::Remaining(int64_t restMs) {
    if (restMs > LongestShortText) return HoursMinutesSeconds(restMs);
    const int64_t s = WholeSeconds(restMs);
    return Two(s / 60 % 60, s % 60);
}

} // namespace Quarvel
