#include "tables/TableRowCodec.h"

#include <charconv>

namespace Quarvel::RowCodec {

std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Vector3Text(const Vector3& value) {
    std::string text = "(";
    text += FloatText(value.x);
    text += ", ";
    text += FloatText(value.y);
    text += ", ";
    text += FloatText(value.z);
    text += ')';
    return text;
}

} // namespace Quarvel::RowCodec
