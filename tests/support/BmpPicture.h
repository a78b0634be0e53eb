#pragma once
// The window's screenshots as the tests read them: a 24-bit BMP into rows of RGB, top row first.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace TestSupport {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // rows top first
    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3; }
};

// The picture of the BMP file; empty when it is not a whole 24-bit BMP.
inline Picture ReadBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto le = [&b](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
        return v;
    };
    Picture p;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || le(28, 2) != 24) return p;
    p.width = static_cast<int>(le(18, 4));
    p.height = static_cast<int>(le(22, 4));
    const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    const size_t offset = le(10, 4);
    if (b.size() < offset + stride * static_cast<size_t>(p.height)) return {};
    p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    // Bottom row first in the file.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* s = b.data() + offset + stride * static_cast<size_t>(p.height - 1 - y) + static_cast<size_t>(x) * 3;
            uint8_t* d = p.rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 3;
            d[0] = s[2], d[1] = s[1], d[2] = s[0];
        }
    return p;
}

} // namespace TestSupport
