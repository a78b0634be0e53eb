/*
 * Encodes tightly packed RGB rows, top row first, as a PNG or an uncompressed BMP. Both writers
 * check the size, build the whole file in memory and hand it to WriteAll, so a picture that fails
 * the check or the compression never opens the target. On failure they return false and put the
 * reason in why.
 */
#include "frontend/window/ImageFile.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <memory>

namespace Platform {

namespace {

// Most significant byte first, as PNG wants: 258 becomes 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data, hence the start taken
// after the length. The type must have four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        why = "cannot write " + path;
        return false;
    }
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here.
    // Releasing the pointer first prevents a second close.
    if (std::fclose(file.release()) != 0) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}

bool SizeOk(int width, int height, const std::vector<uint8_t>& rgb, std::string& why) {
    // The sides are widened before multiplying, so the product is not computed in int.
    if (width > 0 && height > 0 && rgb.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 3) return true;
    why = "no picture to write";
    return false;
}

} // namespace

bool ImageFile::IsPngName(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

bool ImageFile::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& why) {
    if (!SizeOk(width, height, rgb, why)) return false;
    const size_t row = static_cast<size_t>(width) * 3;
    // Each row starts with its filter byte: 0, none.
    std::vector<uint8_t> raw;
    // One extra byte per row: a picture of 2 by 2 takes (6 + 1) * 2 = 14 bytes.
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(row * y), rgb.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    }
    // Room for the worst case; compress2 then overwrites packedSize with the length really used,
    // and the buffer is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        why = "cannot compress the picture";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter set, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return WriteAll(path, out, why);
}

bool ImageFile::WriteBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& why) {
    if (!SizeOk(width, height, rgb, why)) return false;
    const size_t row = static_cast<size_t>(width) * 3;
    // BMP rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes of colour and a
    // stride of 12.
    const size_t stride = (row + 3) & ~size_t{3};
    const size_t pixels = stride * static_cast<size_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + pixels);
    // Least significant byte first, the opposite of Put32.
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    le(static_cast<uint32_t>(54 + pixels), 4);
    le(0, 4);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    le(54, 4);
    le(40, 4);
    le(static_cast<uint32_t>(width), 4);
    le(static_cast<uint32_t>(height), 4); // positive: the bottom row first
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(static_cast<uint32_t>(pixels), 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* p = rgb.data() + row * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            // BMP stores blue, green, red, so the channels are written in reverse.
            out.push_back(p[3 * x + 2]);
            out.push_back(p[3 * x + 1]);
            out.push_back(p[3 * x]);
        }
        for (size_t pad = row; pad < stride; ++pad) out.push_back(0);
    }
    return WriteAll(path, out, why);
}

} // namespace Platform
