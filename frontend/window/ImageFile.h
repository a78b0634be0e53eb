#pragma once
// Picture files of the screen: PNG (8-bit RGB, zlib-compressed) and BMP.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct ImageFile {
    // `rgb` holds height rows of width * 3 bytes, the top row first.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& why);
    static bool WriteBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& why);
    // Whether the name asks for a PNG (".png", any case).
    static bool IsPngName(const std::string& path);
};

} // namespace Platform
