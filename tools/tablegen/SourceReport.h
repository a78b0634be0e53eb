#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace Quarvel::Tablegen {

// Where a problem sits: the source file, the table, the row and the field path.
struct SourcePlace {
    std::string file;
    std::string table;
    std::string row;   // "row 3 (Id 5)", or "" for the file as a whole
    std::string field; // "UnlockInfo.Currency.Type", "Rewards[0].Param", or ""
};

class SourceReport {
public:
    void Add(const SourcePlace& place, const std::string& message);
    size_t Count() const { return lines_.size(); }
    void Print(std::ostream& out) const;

private:
    std::vector<std::string> lines_;
};

} // namespace Quarvel::Tablegen
