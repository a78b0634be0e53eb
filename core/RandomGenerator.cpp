/*
 * Gives each thread its own random engine and builds the numbers it returns from that engine's
 * 32-bit draws. The first use on a thread seeds the engine, from the environment variable when
 * that holds a valid seed and from a fresh seed otherwise. Ranges go through RandomNumber and
 * Below, and the other draws build on RandomNumber.
 */
#include "core/RandomGenerator.h"

#include "core/LogPrinter.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

struct ThreadGenerator {
    RandomGenerator::Engine engine;
    uint32_t seed = 0;
    bool seeded = false;
};

thread_local ThreadGenerator t_generator;

// A value that differs from run to run. The clock is mixed in, in case the device is
// deterministic on this platform.
uint32_t FreshSeed() {
    std::random_device device;
    uint64_t mix = (static_cast<uint64_t>(device()) << 32) ^ device();
    mix ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    mix *= 0x9E3779B97F4A7C15ull;
    // The low half of the product depends only on the low half of `mix`; the high half takes in
    // all of it.
    return static_cast<uint32_t>(mix >> 32);
}

void Reseed(ThreadGenerator& g, uint32_t seed) {
    g.engine.seed(seed);
    g.seed = seed;
    g.seeded = true;
}

ThreadGenerator& Generator() {
    ThreadGenerator& g = t_generator;
    if (g.seeded) return g;
    const char* setting = std::getenv(RandomGenerator::SeedVariable);
    std::optional<uint32_t> fixed = setting != nullptr ? RandomGenerator::ParseSeed(setting) : std::nullopt;
    if (setting != nullptr && *setting != '\0' && !fixed)
        LogPrinter::Warning(std::string(RandomGenerator::SeedVariable) + " is not a seed (a number from 0 to 4294967295): \"" +
                            setting + "\"; a fresh seed is used");
    uint32_t seed = fixed ? *fixed : FreshSeed();
    Reseed(g, seed);
    LogPrinter::Info("random seed: " + std::to_string(seed));
    return g;
}

} // namespace

RandomGenerator::Engine& RandomGenerator::GetRandom() { return Generator().engine; }

// Affects the calling thread only, and marks it seeded, so a call before the first draw keeps the
// environment variable from being read there.
void RandomGenerator::SetSeed(uint32_t seed) { Reseed(t_generator, seed); }

uint32_t RandomGenerator::Seed() { return Generator().seed; }

std::optional<uint32_t> RandomGenerator::ParseSeed(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12x" parses as 12 but stops early and is refused, and
    // 4294967296 fails through `ec`.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

uint32_t RandomGenerator::Below(uint32_t bound) {
    // Rejection sampling over the engine's 32-bit draws: no modulo bias, and the same sequence
    // with every standard library.
    Engine& e = GetRandom();
    const uint64_t range = uint64_t{1} << 32;
    // The largest multiple of `bound` within the range; `bound` must not be 0. For 10 it is
    // 4294967290, so the top six draws are thrown away and each remainder stays equally likely.
    const uint64_t limit = range - range % bound;
    for (;;) {
        uint64_t r = e();
        if (r < limit) return static_cast<uint32_t>(r % bound);
    }
}

int32_t RandomGenerator::RandomNumber(int32_t lower, int32_t upper) {
    if (lower > upper)
        throw std::out_of_range("RandomNumber: lower " + std::to_string(lower) + " is above upper " + std::to_string(upper));
    if (lower == upper) return lower;
    // Subtracted in 64 bits because the distance can exceed int32_t. `upper` is excluded: for -3
    // and 2 the span is 5 and the results run from -3 to 1.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(upper) - lower);
    return static_cast<int32_t>(lower + static_cast<int64_t>(Below(span)));
}

bool RandomGenerator::RandomBool() { return RandomNumber(0, 2) == 0; }

// Steps of one millionth, from 0 up to 0.999999; 1 is never returned.
float RandomGenerator::RandFloat01() { return static_cast<float>(RandomNumber(0, 1000000)) / 1000000.0f; }

int32_t RandomGenerator::RandInt32() { return RandomNumber(0, std::numeric_limits<int32_t>::max()); }

uint32_t RandomGenerator::RandUInt32() { return static_cast<uint32_t>(RandInt32()); }

int64_t RandomGenerator::RandInt64() {
    // Two separate statements fix which draw becomes the high half; inside one expression the
    // order of the calls would be unspecified.
    uint64_t high = RandUInt32();
    uint64_t low = RandUInt32();
    return static_cast<int64_t>((high << 32) | low);
}

uint64_t RandomGenerator::RandUInt64() {
    uint64_t high = static_cast<uint32_t>(RandInt32());
    uint64_t low = static_cast<uint32_t>(RandInt32());
    return (high << 32) | low;
}

void RandomGenerator::ThrowEmpty() { throw std::out_of_range("RandomArray: the sequence is empty"); }

} // namespace Quarvel
