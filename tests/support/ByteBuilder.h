#pragma once
// Builds expected save-file bytes for golden tests: little-endian values, null markers, padding
// and entity-reference headers.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace TestSupport {

class ByteBuilder {
public:
    ByteBuilder& Raw(std::initializer_list<uint8_t> more) {
        bytes.insert(bytes.end(), more);
        return *this;
    }
    template <class T>
    ByteBuilder& Fixed(T v) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    ByteBuilder& I32(int32_t v) { return Fixed(v); }
    ByteBuilder& I64(int64_t v) { return Fixed(v); }
    ByteBuilder& F32(float v) { return Fixed(v); }
    ByteBuilder& F64(double v) { return Fixed(v); }
    ByteBuilder& Bool(bool v) { return Raw({static_cast<uint8_t>(v ? 1 : 0)}); }
    // A null collection or string.
    ByteBuilder& Null() { return Raw({0xFF, 0xFF, 0xFF, 0xFF}); }
    ByteBuilder& Pad(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    // An entity reference of a class with a tag of 250 or more.
    ByteBuilder& WideTag(uint16_t tag) { return Raw({250}).Fixed(tag); }
    // An entity reference's header: the wide tag form and the member count.
    ByteBuilder& Tag(uint16_t tag, uint8_t members) {
        return Raw({0xFA, static_cast<uint8_t>(tag & 0xFF), static_cast<uint8_t>(tag >> 8), members});
    }
    ByteBuilder& Append(const std::vector<uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    std::vector<uint8_t> bytes;
};

} // namespace TestSupport
