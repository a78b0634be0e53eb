/*
 * Builds one text line for each problem from its place and message, and prints the lines in the
 * order they were added.
 */
#include "tools/tablegen/SourceReport.h"

#include <ostream>

namespace Quarvel::Tablegen {

void SourceReport::Add(const SourcePlace& place, const std::string& message) {
    // File f, table T, row 3 and field X give "f: T, row 3, field X: message"; an empty part drops
    // out with its separator.
    std::string line = place.file;
    if (!place.table.empty()) line += ": " + place.table;
    if (!place.row.empty()) line += ", " + place.row;
    if (!place.field.empty()) line += ", field " + place.field;
    line += ": " + message;
    lines_.push_back(std::move(line));
}

void SourceReport::Print(std::ostream& out) const {
    for (const std::string& line : lines_) out << line << '\n';
}

} // namespace Quarvel::Tablegen
