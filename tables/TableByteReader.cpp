/*
 * Decodes table values from a position that moves on as they are read. Integers are compact: the
 * first byte tells the length, and the value bits follow with the most significant first, while
 * floats store their lowest byte first. Texts and lists begin with a compact count that is checked
 * against the unread bytes.
 */
#include "tables/TableByteReader.h"

#include "tables/TableErrors.h"

#include <bit>

namespace Quarvel {

// Compares with what is left instead of adding to the position, so a huge count cannot overflow
// the sum.
void TableByteReader::Need(size_t count) const {
    if (count > Remaining())
        throw TableFormatError("table asset ends early: " + std::to_string(count) + " bytes needed at offset " +
                               std::to_string(pos_) + ", " + std::to_string(Remaining()) + " left");
}

namespace {

// Bytes in all of a compact int by its first byte.
size_t IntLength(uint8_t first) {
    // From 0xF0 on, an int takes five bytes and its first byte carries no value bits.
    if (first < 0x80) return 1;
    if (first < 0xC0) return 2;
    if (first < 0xE0) return 3;
    if (first < 0xF0) return 4;
    return 5;
}

// Agrees with the int form up to 0xEF; above that the lengths and value bits differ, so a value
// must be read as the type it was written as.
size_t LongLength(uint8_t first) {
    if (first < 0x80) return 1;
    if (first < 0xC0) return 2;
    if (first < 0xE0) return 3;
    if (first < 0xF0) return 4;
    if (first < 0xF8) return 5;
    if (first < 0xFC) return 6;
    if (first < 0xFE) return 7;
    if (first == 0xFE) return 8;
    return 9;
}

// Value bits that the first byte keeps for a form of `length` bytes.
uint8_t FirstByteMask(size_t length, bool isLong) {
    switch (length) {
    case 1: return 0x7F;
    case 2: return 0x3F;
    case 3: return 0x1F;
    case 4: return 0x0F;
    case 5: return isLong ? 0x07 : 0x00;
    case 6: return 0x03;
    case 7: return 0x01;
    default: return 0x00;
    }
}

} // namespace

uint64_t TableByteReader::ReadCompact(bool isLong) {
    Need(1);
    const size_t length = isLong ? LongLength(At(0)) : IntLength(At(0));
    Need(length);
    // The bytes 0x81 0x2C have length 2; the mask 0x3F leaves 1, and 1 * 256 + 0x2C gives 300.
    uint64_t value = At(0) & FirstByteMask(length, isLong);
    for (size_t i = 1; i < length; ++i) value = (value << 8) | At(i);
    pos_ += length;
    return value;
}

int64_t TableByteReader::ReadLong() { return static_cast<int64_t>(ReadCompact(true)); }

float TableByteReader::ReadFloat() {
    Need(4);
    // Put together byte by byte, so neither the byte order of the machine nor the alignment of the
    // data matters.
    const uint32_t bits = uint32_t(At(0)) | uint32_t(At(1)) << 8 | uint32_t(At(2)) << 16 | uint32_t(At(3)) << 24;
    pos_ += 4;
    return std::bit_cast<float>(bits);
}

bool TableByteReader::ReadBool() {
    Need(1);
    return data_[pos_++] != 0;
}

std::string TableByteReader::ReadString() {
    std::string text;
    ReadString(text);
    return text;
}

void TableByteReader::ReadString(std::string& text) {
    const size_t start = pos_;
    const int32_t count = ReadInt();
    if (count <= 0) {
        text.clear();
        return;
    }
    if (static_cast<size_t>(count) > Remaining()) {
        // Taken before the position is put back, because Remaining depends on it.
        const size_t left = Remaining();
        pos_ = start; // the text is not all there: the count is not consumed either
        throw TableFormatError("table asset ends early: text of " + std::to_string(count) + " bytes at offset " +
                               std::to_string(start) + ", " + std::to_string(left) + " left");
    }
    text.assign(reinterpret_cast<const char*>(data_ + pos_), static_cast<size_t>(count));
    pos_ += static_cast<size_t>(count);
}

Vector3 TableByteReader::ReadVector3() {
    // Checked for all three floats at once; otherwise a short read could stop with x already
    // consumed.
    Need(12);
    Vector3 v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    v.z = ReadFloat();
    return v;
}

int32_t TableByteReader::ReadSize() {
    const size_t start = pos_;
    int32_t count = ReadInt();
    if (count < 0) {
        pos_ = start;
        throw TableFormatError("negative list count " + std::to_string(count) + " at offset " + std::to_string(start));
    }
    // With 10 bytes left a count of 1000 becomes 10, so a caller that reserves by it takes no more
    // elements than the asset could hold.
    if (static_cast<size_t>(count) > Remaining()) count = static_cast<int32_t>(Remaining());
    return count;
}

} // namespace Quarvel
