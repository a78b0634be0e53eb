#pragma once
// Composite formatting: "{0} of {1}" with the arguments' text put in place of each index.
// "{{" and "}}" stand for single braces. Only plain indices are placeholders; anything else
// between braces ("{name}", "{0:N2}", "{ 0}"), an index beyond the arguments and a brace without
// its partner are malformed.
#include "core/NumberFormat.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quarvel {

// One argument, kept as its text. Numbers use the culture-independent form of NumberFormat;
// bools read "True" and "False".
class FormatArg {
public:
    FormatArg(std::string text) : text_(std::move(text)) {}            // NOLINT: implicit on purpose
    FormatArg(std::string_view text) : text_(text) {}                   // NOLINT
    FormatArg(const char* text) : text_(text ? text : "") {}            // NOLINT
    FormatArg(bool value) : text_(value ? "True" : "False") {}          // NOLINT
    FormatArg(double value) : text_(NumberFormat::ToText(value)) {}     // NOLINT
    FormatArg(float value) : text_(NumberFormat::ToText(value)) {}      // NOLINT
    template <std::integral I>
        requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    FormatArg(I value) : text_(std::to_string(value)) {} // NOLINT

    const std::string& Text() const { return text_; }
    bool operator==(const FormatArg&) const = default;

private:
    std::string text_;
};

using FormatArgs = std::vector<FormatArg>;

// A format text that is not well formed, with the offset of the first fault.
class FormatError : public std::invalid_argument {
public:
    FormatError(const std::string& message, size_t position) : std::invalid_argument(message), Position(position) {}
    size_t Position;
};

struct FormatResult {
    std::string text;
    bool wellFormed = true;
};

class StringFormat {
public:
    // Throws FormatError on the first malformed placeholder.
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
        return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
    }
    // Never throws: a malformed placeholder stays as written (a lone brace stays a lone brace)
    // and `wellFormed` turns false; the rest of the text is formatted as usual.
    static FormatResult TryFormat(std::string_view format, std::span<const FormatArg> args);
    // TryFormat into `out`, whose room is kept (the text must not overlap `out`); true when well formed.
    static bool TryFormatInto(std::string& out, std::string_view format, std::span<const FormatArg> args);
};

} // namespace Quarvel
