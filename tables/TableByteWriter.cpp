/*
 * Builds an asset by appending to one byte vector. The integer writers choose the shortest form
 * from the size of the unsigned value: each further byte adds seven value bits until the longest
 * form, whose first byte is a pure marker. The ranges and markers must match the length rules of
 * TableByteReader.
 */
#include "tables/TableByteWriter.h"

#include <bit>

namespace Quarvel {

// Writes the lowest `count` bytes, highest first; bits above them are dropped, since the caller
// has already put them in the first byte.
void TableByteWriter::PutBigEndian(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void TableByteWriter::WriteInt(int32_t value) {
    // As unsigned, a negative value is large and takes the longest form: -1 becomes 0xF0 and four
    // bytes 0xFF.
    const uint32_t v = static_cast<uint32_t>(value);
    if (v < (1u << 7)) {
        bytes_.push_back(static_cast<uint8_t>(v));
    } else if (v < (1u << 14)) {
        // 300 is 0x12C: this byte is 0x80 | 1 = 0x81, and 0x2C follows.
        bytes_.push_back(static_cast<uint8_t>(0x80 | (v >> 8)));
        PutBigEndian(v, 1);
    } else if (v < (1u << 21)) {
        bytes_.push_back(static_cast<uint8_t>(0xC0 | (v >> 16)));
        PutBigEndian(v, 2);
    } else if (v < (1u << 28)) {
        bytes_.push_back(static_cast<uint8_t>(0xE0 | (v >> 24)));
        PutBigEndian(v, 3);
    } else {
        bytes_.push_back(0xF0);
        PutBigEndian(v, 4);
    }
}

void TableByteWriter::WriteLong(int64_t value) {
    const uint64_t v = static_cast<uint64_t>(value);
    // Below 2^28 both forms are the same. Above it, 0xF0 keeps three value bits in a long but none
    // in an int.
    if (v < (1ull << 28)) {
        WriteInt(static_cast<int32_t>(v));
    } else if (v < (1ull << 35)) {
        bytes_.push_back(static_cast<uint8_t>(0xF0 | (v >> 32)));
        PutBigEndian(v, 4);
    } else if (v < (1ull << 42)) {
        bytes_.push_back(static_cast<uint8_t>(0xF8 | (v >> 40)));
        PutBigEndian(v, 5);
    } else if (v < (1ull << 49)) {
        bytes_.push_back(static_cast<uint8_t>(0xFC | (v >> 48)));
        PutBigEndian(v, 6);
    } else if (v < (1ull << 56)) {
        bytes_.push_back(0xFE);
        PutBigEndian(v, 7);
    } else {
        bytes_.push_back(0xFF);
        PutBigEndian(v, 8);
    }
}

void TableByteWriter::WriteFloat(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void TableByteWriter::WriteString(std::string_view text) {
    // The length counts bytes, not characters.
    WriteSize(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void TableByteWriter::WriteVector3(const Vector3& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

} // namespace Quarvel
