/*
 * Words a JSON value for the "found ..." end of a problem message, quoting the value itself for
 * texts, numbers and booleans.
 */
#include "tools/tablegen/JsonRow.h"

namespace Quarvel::Tablegen {

std::string JsonKindName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "the text \"" + j.get<std::string>() + "\"";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + j.dump();
    // Binary and discarded values end up here.
    default: return "a value of another kind";
    }
}

} // namespace Quarvel::Tablegen
