#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace Quarvel {

// Every random choice of the game. One generator per thread, made on the thread's first draw and
// seeded once: with the environment variable VORLANE_SEED when it holds a number (so a run can be
// repeated), else with a fresh value. The seed in use is logged, so any run can be repeated.
// All draws are uniform.
class RandomGenerator {
public:
    using Engine = std::mt19937;

    static constexpr const char* SeedVariable = "VORLANE_SEED";

    // The thread's generator, creating and seeding it on first use.
    static Engine& GetRandom();
    // Reseeds the thread's generator (creating it if needed): the draws that follow repeat.
    static void SetSeed(uint32_t seed);
    // The seed the thread's generator was last seeded with.
    static uint32_t Seed();
    // The seed named by a setting text ("12345"); nothing for an empty or unreadable text.
    static std::optional<uint32_t> ParseSeed(std::string_view text);

    // lower <= r < upper; exactly lower when lower == upper; std::out_of_range when lower > upper.
    static int32_t RandomNumber(int32_t lower, int32_t upper);
    // True when a draw from {0, 1} gives 0.
    static bool RandomBool();
    // 0 to 0.999999 in steps of 0.000001; never 1.
    static float RandFloat01();
    // 0 <= r < 2^31 - 1.
    static int32_t RandInt32();
    static uint32_t RandUInt32();
    // Two draws: the first gives bits 32 to 63, the second bits 0 to 31.
    static int64_t RandInt64();
    static uint64_t RandUInt64();

    // An element at a random position; std::out_of_range for an empty sequence.
    template <class T>
    static const T& RandomArray(std::span<const T> array) {
        if (array.empty()) ThrowEmpty();
        return array[static_cast<size_t>(RandomNumber(0, static_cast<int32_t>(array.size())))];
    }
    template <class T>
    static const T& RandomArray(const std::vector<T>& array) {
        return RandomArray(std::span<const T>(array));
    }

    // Shuffles in place, every order equally likely: each position from the last down takes an
    // element drawn from the positions not yet fixed.
    template <class T>
    static void BreakRank(std::vector<T>& arr) {
        if (arr.size() <= 1) return;
        for (size_t i = arr.size() - 1; i > 0; --i) {
            size_t j = static_cast<size_t>(RandomNumber(0, static_cast<int32_t>(i + 1)));
            if (j != i) std::swap(arr[i], arr[j]);
        }
    }

    // One uniform draw with 0 <= r < bound (bound > 0).
    static uint32_t Below(uint32_t bound);

private:
    [[noreturn]] static void ThrowEmpty();
};

} // namespace Quarvel
