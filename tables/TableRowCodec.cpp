/*
 * Formats a vector for a row's debug text as "(x, y, z)", each component in its shortest text.
 */
#include "tables/TableRowCodec.h"

namespace Quarvel::RowCodec {

std::string Vector3Text(const Vector3& value) {
    std::string text = "(";
    text += NumberFormat::ToShortestText(value.x);
    text += ", ";
    text += NumberFormat::ToShortestText(value.y);
    text += ", ";
    text += NumberFormat::ToShortestText(value.z);
    text += ')';
    return text;
}

} // namespace Quarvel::RowCodec
