/*
 * Converts parsed JSON to typed rows by recursion, with the branch chosen at compile time from the
 * target's type. RowFromJson matches an object's keys to Row::Fields() and hands each value to
 * FromJson, which converts plain values, walks lists and maps entry by entry, and calls
 * RowFromJson again for a nested row. All levels share one JsonContext, whose place FieldStep
 * lengthens and shortens along the way. A mismatch becomes a problem in its report and the walk
 * goes on, so a caller must look at the report before it relies on the row.
 */
#pragma once
// Builds rows from their source form by walking the same field lists as the binary reader.
// A row is a JSON object of its fields by name; a field left out keeps its zero value (0, false,
// "", an empty list). Enumerations are written by member name, vectors as [x, y, z], maps as an
// object keyed by the key's text, nested rows as objects. The key "//" holds a comment.
#include "tables/TableRowCodec.h"
#include "tools/tablegen/SourceReport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace Quarvel::Tablegen {

using Json = nlohmann::json;

// The place of the value being read, with the field path growing as the walk goes deeper.
struct JsonContext {
    SourceReport& report;
    SourcePlace place;

    void Problem(const std::string& message) { report.Add(place, message); }
};

// Pushes one path step for the lifetime of the scope.
class FieldStep {
public:
    // Remembers the path's length so that the destructor can cut it back. A dot goes between names
    // but not before an index: "Items", "[2]" and "Id" give "Items[2].Id". Steps must end in the
    // reverse order of their start, as local variables do.
    FieldStep(JsonContext& ctx, std::string_view step) : ctx_(ctx), saved_(ctx.place.field.size()) {
        if (!ctx.place.field.empty() && step.front() != '[') ctx.place.field += '.';
        ctx.place.field += step;
    }
    ~FieldStep() { ctx_.place.field.resize(saved_); }
    // A copy would have a destructor of its own and could set the path back to an outdated length.
    FieldStep(const FieldStep&) = delete;
    FieldStep& operator=(const FieldStep&) = delete;

private:
    JsonContext& ctx_;
    size_t saved_;
};

std::string JsonKindName(const Json& j);

template <TableEnum E>
std::string EnumChoices() {
    std::string out;
    for (const auto& m : TableEnumMembers(E{})) {
        if (!out.empty()) out += ", ";
        out += m.name;
    }
    return out;
}

template <class T>
void FromJson(const Json& j, T& out, JsonContext& ctx);

template <class Row>
Row RowFromJson(const Json& j, JsonContext& ctx) {
    Row row{};
    if (!j.is_object()) {
        ctx.Problem("expected an object of fields, found " + JsonKindName(j));
        return row;
    }
    // This first pass goes over the source's keys, because the second one asks just for known
    // fields and would let a misspelt name slip by with its field left at zero.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "//") continue;
        bool known = false;
        Row::Fields().ForEach([&](const auto& field) { known = known || field.name == it.key(); });
        if (!known) {
            FieldStep step(ctx, it.key());
            ctx.Problem("no such field in " + std::string(Row::RowName));
        }
    }
    Row::Fields().ForEach([&](const auto& field) {
        auto it = j.find(std::string(field.name));
        // Leaves the lambda, not the function: the walk goes on with the next field.
        if (it == j.end()) return;
        FieldStep step(ctx, field.name);
        FromJson(*it, row.*(field.member), ctx);
    });
    // Runs for rows that have a PostInit, after their fields are read, even if some of those had
    // problems.
    if constexpr (requires(Row& x) { x.PostInit(); }) row.PostInit();
    return row;
}

// Map keys arrive as text, since JSON has no other kind. On false, out is left as it was.
template <class T>
bool KeyFromText(const std::string& text, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        out = text;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        auto value = TableEnumFromName<T>(text);
        if (value) out = *value;
        return value.has_value();
    } else {
        static_assert(std::is_integral_v<T>, "no map key form for this type");
        try {
            size_t used = 0;
            const long long v = std::stoll(text, &used);
            // std::stoll stops at the first character it cannot use, so the count exposes a tail:
            // "12a" uses 2 of 3 characters and is refused. The limits catch what the cast would
            // change, such as 3000000000 for a 32-bit key.
            if (used != text.size() || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
            out = static_cast<T>(v);
            return true;
        } catch (const std::exception&) {
            // std::stoll throws for text without a number, such as "abc", and for one too big for
            // long long.
            return false;
        }
    }
}

template <class T>
void FromJson(const Json& j, T& out, JsonContext& ctx) {
    // Must come before the integer branch, because std::is_integral_v is true for bool as well.
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) out = j.get<bool>();
        else ctx.Problem("expected true or false, found " + JsonKindName(j));
    } else if constexpr (std::is_integral_v<T>) {
        const char* width = sizeof(T) == 4 ? " does not fit a 32-bit integer" : " does not fit a 64-bit integer";
        // A number written with a fraction or exponent is refused even if it is whole, so 3.0 is a
        // problem.
        if (!j.is_number_integer()) {
            ctx.Problem("expected a whole number, found " + JsonKindName(j));
        } else if (j.is_number_unsigned()) {
            // The parser keeps integers without a minus sign as unsigned. Reading them as uint64_t
            // keeps large ones intact for the comparison: 2147483648 is one above the 32-bit
            // maximum and is reported instead of wrapping.
            const uint64_t v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) ctx.Problem(j.dump() + width);
            else out = static_cast<T>(v);
        } else {
            const int64_t v = j.get<int64_t>();
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) ctx.Problem(j.dump() + width);
            else out = static_cast<T>(v);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (!j.is_number()) {
            ctx.Problem("expected a number, found " + JsonKindName(j));
            return;
        }
        const double v = j.get<double>();
        // Tested as a double before the cast, since converting a value beyond float's range is
        // undefined; 1e39 is reported.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) ctx.Problem("the number is out of range");
        else out = static_cast<float>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) out = j.get<std::string>();
        else ctx.Problem("expected a text, found " + JsonKindName(j));
    } else if constexpr (std::is_same_v<T, Vector3>) {
        if (!j.is_array() || j.size() != 3) {
            ctx.Problem("expected [x, y, z], found " + JsonKindName(j));
            return;
        }
        // The parts get no path step of their own, so a bad y is reported at the vector's field.
        FromJson(j[0], out.x, ctx);
        FromJson(j[1], out.y, ctx);
        FromJson(j[2], out.z, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        if (!j.is_string()) {
            ctx.Problem("expected a member name (" + EnumChoices<T>() + "), found " + JsonKindName(j));
            return;
        }
        auto value = TableEnumFromName<T>(j.get<std::string>());
        if (value) out = *value;
        else ctx.Problem("\"" + j.get<std::string>() + "\" is not one of " + EnumChoices<T>());
    } else if constexpr (RowCodec::IsList<T>::value) {
        if (!j.is_array()) {
            ctx.Problem("expected a list, found " + JsonKindName(j));
            return;
        }
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldStep step(ctx, "[" + std::to_string(i) + "]");
            // The entry is added before it is read, so a bad one stays in the list at its zero
            // value and later entries keep their index.
            FromJson(j[i], out.emplace_back(), ctx);
        }
    } else if constexpr (RowCodec::IsMap<T>::value) {
        if (!j.is_object()) {
            ctx.Problem("expected an object of entries, found " + JsonKindName(j));
            return;
        }
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            FieldStep step(ctx, "[" + it.key() + "]");
            typename T::key_type key{};
            if (!KeyFromText(it.key(), key)) {
                ctx.Problem("\"" + it.key() + "\" is not a valid key");
                // Without a key there is no slot for the value, so problems inside it are not
                // looked for.
                continue;
            }
            FromJson(it.value(), out[key], ctx);
        }
    } else {
        // Any type not handled above must be a row with Fields(), or this does not compile.
        out = RowFromJson<T>(j, ctx);
    }
}

} // namespace Quarvel::Tablegen
