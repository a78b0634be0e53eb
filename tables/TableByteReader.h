#pragma once
#include "tables/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Quarvel {

// Reads one table asset front to back. It does not own the bytes: they must outlive the reader.
// Every read checks that its bytes are there before it consumes anything; a short read throws
// TableFormatError and leaves the position where it was.
class TableByteReader {
public:
    TableByteReader() = default;
    TableByteReader(const uint8_t* data, size_t size) : data_(data), end_(size) {}
    explicit TableByteReader(std::span<const uint8_t> bytes) : TableByteReader(bytes.data(), bytes.size()) {}

    // Compact form of 1 to 5 bytes. Most counts and ids take one byte: that case is read here.
    int32_t ReadInt() {
        if (pos_ < end_ && data_[pos_] < 0x80) return data_[pos_++];
        return static_cast<int32_t>(static_cast<uint32_t>(ReadCompact(false)));
    }
    int64_t ReadLong();  // compact form of 1 to 9 bytes
    float ReadFloat();   // 4 bytes, little-endian
    bool ReadBool();     // 1 byte, anything but 0 is true
    std::string ReadString();
    // The same text into `text`, reusing its room; `text` is left alone when the read throws.
    void ReadString(std::string& text);
    Vector3 ReadVector3();
    // Count of a list or map: a compact int lowered to the unread size (every element takes at least
    // one byte); a negative count throws.
    int32_t ReadSize();

    size_t Position() const { return pos_; }
    size_t Remaining() const { return end_ - pos_; }

private:
    void Need(size_t count) const;
    // A compact form: its length and its leading value bits from the first byte, then whole bytes.
    uint64_t ReadCompact(bool isLong);
    uint8_t At(size_t offset) const { return data_[pos_ + offset]; }

    const uint8_t* data_ = nullptr;
    size_t pos_ = 0;
    size_t end_ = 0;
};

} // namespace Quarvel
