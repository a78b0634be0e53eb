/*
 * Encodes and decodes the building blocks of the save file: object headers, tags, collection
 * counts and text. The writer appends to its byte array; the reader advances pos_ over a span
 * after checking that enough bytes remain. Both count the nesting of entity references against the
 * same limit. The text helpers at the end give the UTF-16 length that the writer stores and
 * convert the UTF-16 form, which the reader accepts but the writer does not produce.
 */
#include "core/SaveFormat.h"

#include <limits>

namespace Quarvel {

// ---- writer

void SaveWriter::WriteObjectHeader(int memberCount) {
    // The largest count is 249, which keeps this byte distinct from 255, the null object.
    if (memberCount < 0 || memberCount >= SaveWire::ReservedFirst)
        throw SaveFormatError("member count " + std::to_string(memberCount) + " out of range");
    WriteByte(static_cast<uint8_t>(memberCount));
}

void SaveWriter::WriteTag(int tag) {
    if (tag <= 0 || tag > 0xFFFF) throw SaveFormatError("tag " + std::to_string(tag) + " out of range");
    // Tag 249 still fits in one byte, but 250 must take the wide form because that first byte
    // announces a uint16. Tag 300 becomes the bytes 250, 44, 1.
    if (tag < SaveWire::WideTag) {
        WriteByte(static_cast<uint8_t>(tag));
        return;
    }
    WriteByte(SaveWire::WideTag);
    WriteFixed<uint16_t>(static_cast<uint16_t>(tag));
}

void SaveWriter::WriteCollectionHeader(size_t count) {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw SaveFormatError("collection of " + std::to_string(count) + " elements is too large");
    WriteFixed<int32_t>(static_cast<int32_t>(count));
}

void SaveWriter::WriteString(std::string_view utf8) {
    // Empty text needs its own form: the complement of 0 is -1, which already means a null string.
    if (utf8.empty()) {
        WriteFixed<int32_t>(0);
        return;
    }
    if (utf8.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw SaveFormatError("text of " + std::to_string(utf8.size()) + " bytes is too long");
    // A negative header tells the reader that UTF-8 follows: 5 bytes are stored as ~5 = -6.
    WriteFixed<int32_t>(~static_cast<int32_t>(utf8.size()));
    WriteFixed<int32_t>(Utf16Length(utf8));
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

void SaveWriter::EnterEntity() {
    // Level 64 passes and level 65 throws. The count is taken back before the throw, so a failed
    // call must not be paired with LeaveEntity.
    if (++depth_ > SaveWire::MaxEntityDepth) {
        --depth_;
        throw SaveFormatError("entity references nested deeper than " + std::to_string(SaveWire::MaxEntityDepth) +
                              " levels (a cycle in the saved tree?)");
    }
}

// ---- reader

void SaveReader::FailAt(size_t at, const std::string& why) {
    throw SaveFormatError("at byte " + std::to_string(at) + ": " + why);
}

void SaveReader::FailShort(uint64_t count, const char* what) const {
    Fail(std::string(what) + " needs " + std::to_string(count) + " bytes, " + std::to_string(Remaining()) +
         " remain");
}

uint8_t SaveReader::ReadByte() {
    Need(1, "byte");
    return bytes_[pos_++];
}

void SaveReader::Skip(size_t count, const char* what) {
    Need(count, what);
    pos_ += count;
}

int SaveReader::ReadTag() {
    uint8_t b = ReadByte();
    if (b < SaveWire::WideTag) return b;
    if (b == SaveWire::WideTag) return ReadFixed<uint16_t>();
    return -1;
}

int32_t SaveReader::ReadCollectionHeader(size_t minElementBytes, const char* what) {
    int32_t count = ReadFixed<int32_t>();
    if (count == SaveWire::NullCollection) return count;
    if (count < 0) Fail(std::string(what) + " count " + std::to_string(count) + " is negative");
    // Multiplied in 64 bits: 2^30 elements of 4 bytes would wrap to 0 in 32 bits and pass the
    // check. A minimum of 0 is raised to 1, so the count stays bounded by the bytes left.
    uint64_t need = static_cast<uint64_t>(count) * static_cast<uint64_t>(minElementBytes == 0 ? 1 : minElementBytes);
    if (need > Remaining())
        Fail(std::string(what) + " count " + std::to_string(count) + " exceeds the " + std::to_string(Remaining()) +
             " bytes that remain");
    return count;
}

std::string SaveReader::ReadString(bool* isNull) {
    if (isNull) *isNull = false;
    int32_t header = ReadFixed<int32_t>();
    if (header == SaveWire::NullString) {
        if (isNull) *isNull = true;
        return {};
    }
    if (header == 0) return {};
    if (header > 0) {
        // A positive header counts UTF-16 units of two bytes each. The check comes before subspan,
        // which must not reach past the end.
        uint64_t byteCount = static_cast<uint64_t>(header) * 2;
        if (byteCount > Remaining())
            Fail("text of " + std::to_string(header) + " UTF-16 units exceeds the " + std::to_string(Remaining()) +
                 " bytes that remain");
        std::string text = Utf16ToUtf8(bytes_.subspan(pos_, static_cast<size_t>(byteCount)));
        pos_ += static_cast<size_t>(byteCount);
        return text;
    }
    // ~header in 64 bits: header is at least INT32_MIN, so this never overflows.
    uint64_t byteCount = static_cast<uint64_t>(-(static_cast<int64_t>(header) + 1));
    ReadFixed<int32_t>(); // the UTF-16 length: a sizing hint only
    if (byteCount > Remaining())
        Fail("text of " + std::to_string(byteCount) + " bytes exceeds the " + std::to_string(Remaining()) +
             " bytes that remain");
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<size_t>(byteCount));
    pos_ += static_cast<size_t>(byteCount);
    return text;
}

void SaveReader::EnterEntity() {
    if (++depth_ > SaveWire::MaxEntityDepth) {
        --depth_;
        Fail("entity references nested deeper than " + std::to_string(SaveWire::MaxEntityDepth) + " levels");
    }
}

// ---- text

int32_t Utf16Length(std::string_view utf8) {
    int32_t units = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<uint8_t>(utf8[i]);
        // The lead byte decides the length; 0 marks a stray continuation byte or an impossible
        // lead. A sequence cut off by the end of the text also fails.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool ok = len != 0 && i + len <= utf8.size();
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            // Steps over one byte only, so a valid character right after a bad byte is still
            // counted properly.
            ++units;
            ++i;
            continue;
        }
        // Four-byte sequences encode code points above U+FFFF, which take a surrogate pair in
        // UTF-16.
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

namespace {
// Each continuation byte carries six bits and the lead byte the rest: U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
} // namespace

std::string Utf16ToUtf8(std::span<const uint8_t> utf16le) {
    std::string out;
    out.reserve(utf16le.size());
    // Halving ignores an odd last byte. The reserve above is only a start, since one unit can need
    // three bytes of UTF-8.
    size_t n = utf16le.size() / 2;
    auto unit = [&](size_t i) { return static_cast<uint32_t>(utf16le[2 * i] | (utf16le[2 * i + 1] << 8)); };
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            // Each half supplies ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra step of i skips the second half.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Only this unit is consumed, so the one after it is judged on its own.
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

} // namespace Quarvel
