#pragma once
#include <stdexcept>
#include <string>

namespace Quarvel {

// Every failure of reading or building a table.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of an asset do not hold what the reader expects (too short, a bad count, a one-row
// table with another row count).
class TableFormatError : public TableError {
public:
    using TableError::TableError;
};

// The assets together do not form a valid set of tables (a missing asset, two assets of one name,
// a key that occurs twice).
class TableLoadError : public TableError {
public:
    using TableError::TableError;
};

// `Get` or the indexer of a keyed table with a key that has no row.
class TableKeyNotFound : public TableError {
public:
    using TableError::TableError;
};

} // namespace Quarvel
