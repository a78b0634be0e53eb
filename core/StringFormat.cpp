/*
 * Fills indexed placeholders with argument text in a single left-to-right scan. The public entry
 * points share that scan and differ in the fault callback: Format throws from it, while TryFormat
 * and TryFormatInto lower a flag and let the scan go on. Argument text is appended to the output
 * and not scanned again, so braces inside an argument come out unchanged.
 */
#include "core/StringFormat.h"

#include <utility>

namespace Quarvel {

namespace {

// The index written between braces, or -1 when the text is not a plain index.
long ParseIndex(std::string_view digits) {
    // Nine digits at most keep the index below 1,000,000,000, so it fits even a 32-bit long.
    // Leading zeros are accepted: "007" gives 7.
    if (digits.empty() || digits.size() > 9) return -1;
    long index = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
    }
    return index;
}

// One pass over the format; `onFault(position, what)` returns false to stop (the strict form
// throws from it instead).
template <class OnFault>
void RunInto(std::string& out, std::string_view format, std::span<const FormatArg> args, OnFault&& onFault) {
    out.clear();
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Pairs are taken from the left: "{{{0}}}" with the argument "x" reads "{{", then "{0}",
        // then "}}", and gives "{x}".
        const bool doubled = i + 1 < format.size() && format[i + 1] == c;
        if (c == '}') {
            if (!doubled) onFault(i, "a '}' without its '{'");
            out += '}';
            i += doubled ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (doubled) {
            out += '{';
            i += 2;
            continue;
        }
        // Stopping at either brace shows whether another '{' comes before the closing one. In
        // "{a{0}" the first brace is then the fault, and "{0}" is still filled in.
        const size_t close = format.find_first_of("{}", i + 1);
        if (close == std::string_view::npos || format[close] == '{') {
            onFault(i, "a '{' without its '}'");
            out += '{';
            ++i;
            continue;
        }
        const std::string_view placeholder = format.substr(i, close + 1 - i);
        const long index = ParseIndex(placeholder.substr(1, placeholder.size() - 2));
        if (index < 0) {
            onFault(i, "a placeholder that is not an index");
            out += placeholder;
        } else if (static_cast<size_t>(index) >= args.size()) {
            onFault(i, "an index beyond the arguments");
            out += placeholder;
        } else {
            out += args[static_cast<size_t>(index)].Text();
        }
        i = close + 1;
    }
}

template <class OnFault>
std::string Run(std::string_view format, std::span<const FormatArg> args, OnFault&& onFault) {
    std::string out;
    RunInto(out, format, args, std::forward<OnFault>(onFault));
    return out;
}

} // namespace

std::string StringFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    // Throwing from the callback leaves the scan at the first fault, so the partly built text is
    // discarded.
    return Run(format, args, [format, &args](size_t position, const char* what) {
        throw FormatError("format \"" + std::string(format) + "\" with " + std::to_string(args.size()) +
                              " argument(s) has " + what + " at offset " + std::to_string(position),
                          position);
    });
}

FormatResult StringFormat::TryFormat(std::string_view format, std::span<const FormatArg> args) {
    bool wellFormed = true;
    std::string text = Run(format, args, [&wellFormed](size_t, const char*) { wellFormed = false; });
    return {std::move(text), wellFormed};
}

bool StringFormat::TryFormatInto(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    bool wellFormed = true;
    RunInto(out, format, args, [&wellFormed](size_t, const char*) { wellFormed = false; });
    return wellFormed;
}

} // namespace Quarvel
