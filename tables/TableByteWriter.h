#pragma once
#include "tables/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Quarvel {

// Writes the wire forms that TableByteReader reads, always in the shortest form. Used by the
// table generator and the tests; the game itself never writes a table.
class TableByteWriter {
public:
    void WriteInt(int32_t value);
    void WriteLong(int64_t value);
    void WriteFloat(float value);
    void WriteBool(bool value) { bytes_.push_back(value ? 1 : 0); }
    void WriteString(std::string_view text);
    void WriteVector3(const Vector3& v);
    void WriteSize(size_t count) { WriteInt(static_cast<int32_t>(count)); }
    // A whole table asset as the tables read it: the row count, then each row.
    template <class Row>
    void WriteRows(const std::vector<Row>& rows) {
        WriteSize(rows.size());
        for (const Row& row : rows) row.Serialize(*this);
    }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    void PutBigEndian(uint64_t value, int count);

    std::vector<uint8_t> bytes_;
};

} // namespace Quarvel
