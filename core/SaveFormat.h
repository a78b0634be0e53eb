#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quarvel {

static_assert(std::endian::native == std::endian::little, "the save file is little-endian; add byte swaps for this target");

// Every read or write failure of the save file. The text names the offset (when reading), the
// type and the offending count or tag.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Markers in the save file.
struct SaveWire {
    static constexpr uint8_t NullObject = 255;   // object member count: null object
    static constexpr uint8_t NullTag = 255;      // entity reference: null
    static constexpr uint8_t WideTag = 250;      // entity reference: a uint16 tag follows
    static constexpr uint8_t ReservedFirst = 250; // member counts stay below this
    static constexpr int32_t NullCollection = -1;
    static constexpr int32_t NullString = -1;
    static constexpr int MaxEntityDepth = 64;    // nesting of entity references, read and write
};

// Wire types with a fixed size: bool, int32, int64, float32, float64 (and enums over int32/int64);
// uint16 only inside a wide tag.
template <class T>
concept SaveFixed = (std::is_arithmetic_v<T> &&
                     (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                      std::is_same_v<T, uint16_t> || (std::is_integral_v<T> && (sizeof(T) == 4 || sizeof(T) == 8)))) ||
                    (std::is_enum_v<T> && (sizeof(T) == 4 || sizeof(T) == 8));

// Appends the encoding to one growing byte array.
class SaveWriter {
public:
    SaveWriter() { bytes_.reserve(256); }
    // Writes into `storage` (emptied first), so a caller that hands the same buffer back each
    // time allocates only when the file grows.
    explicit SaveWriter(std::vector<uint8_t>&& storage) : bytes_(std::move(storage)) { bytes_.clear(); }

    void WriteByte(uint8_t b) { bytes_.push_back(b); }

    template <SaveFixed T>
    void WriteFixed(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            bytes_.push_back(value ? 1 : 0);
        } else {
            size_t at = bytes_.size();
            bytes_.resize(at + sizeof(T));
            std::memcpy(bytes_.data() + at, &value, sizeof(T));
        }
    }
    // Zero bytes (the padding inside fixed-size map entries).
    void WritePadding(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    void WriteObjectHeader(int memberCount);
    void WriteNullObjectHeader() { WriteByte(SaveWire::NullObject); }
    void WriteNullTag() { WriteByte(SaveWire::NullTag); }
    // One byte below 250, else 250 and a uint16.
    void WriteTag(int tag);
    void WriteCollectionHeader(size_t count);
    void WriteNullCollectionHeader() { WriteFixed<int32_t>(SaveWire::NullCollection); }
    // Always the UTF-8 form: ~byteCount, the UTF-16 length, the bytes.
    void WriteString(std::string_view utf8);
    void WriteNullString() { WriteFixed<int32_t>(SaveWire::NullString); }

    // Nesting of entity references, so a cycle or an absurd tree fails instead of overflowing
    // the stack, and nothing is written that the reader would refuse.
    void EnterEntity();
    void LeaveEntity() { --depth_; }

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    int depth_ = 0;
};

// Reads from a byte span. Every read checks the bytes that remain; nothing here trusts the file.
class SaveReader {
public:
    explicit SaveReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return bytes_.size() - pos_; }

    uint8_t ReadByte();

    template <SaveFixed T>
    T ReadFixed() {
        Need(sizeof(T), "value");
        T value;
        if constexpr (std::is_same_v<T, bool>) {
            value = bytes_[pos_] != 0;
        } else {
            std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        }
        pos_ += sizeof(T);
        return value;
    }
    void Skip(size_t count, const char* what);
    // The next int32 without consuming it (a collection header deciding null or not).
    int32_t PeekInt32() const {
        Need(4, "count");
        int32_t v;
        std::memcpy(&v, bytes_.data() + pos_, 4);
        return v;
    }

    // The member count byte; 255 (null) is returned as is.
    uint8_t ReadObjectHeader() { return ReadByte(); }
    // The tag of an entity reference; -1 for null (first byte 251 to 255). Tag 0 is returned as
    // 0: the caller refuses it.
    int ReadTag();
    // The element count, or -1 for null. The count is checked against the bytes that remain,
    // taking at least `minElementBytes` per element.
    int32_t ReadCollectionHeader(size_t minElementBytes, const char* what);
    // Both text forms; a null text reads as empty (`isNull` tells them apart).
    std::string ReadString(bool* isNull = nullptr);

    void EnterEntity();
    void LeaveEntity() { --depth_; }

    // Every entity Id read is noted, so new ids can be kept apart from all of them.
    void NoteEntityId(int64_t id) {
        if (id > maxEntityId_) maxEntityId_ = id;
        if (entityIds_ != nullptr) entityIds_->push_back(id);
    }
    int64_t MaxEntityId() const { return maxEntityId_; }
    void CollectEntityIds(std::vector<int64_t>* ids) { entityIds_ = ids; }

    // Throws a SaveFormatError naming the current offset.
    [[noreturn]] void Fail(const std::string& why) const { FailAt(pos_, why); }
    // The same naming offset `at` (where the record at fault began).
    [[noreturn]] static void FailAt(size_t at, const std::string& why);

private:
    void Need(uint64_t count, const char* what) const {
        if (count > Remaining()) FailShort(count, what);
    }
    [[noreturn]] void FailShort(uint64_t count, const char* what) const;

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    int depth_ = 0;
    int64_t maxEntityId_ = 0;
    std::vector<int64_t>* entityIds_ = nullptr;
};

// UTF-16 code units of a UTF-8 text (an invalid byte counts as one unit, as its replacement would).
int32_t Utf16Length(std::string_view utf8);
// UTF-16 (little-endian code units) to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::span<const uint8_t> utf16le);

} // namespace Quarvel
