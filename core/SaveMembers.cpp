/*
 * Supplies the untemplated half of the member codecs: cutting member names out of the declaration
 * text, building the indented dump, and turning values and errors into text. The templates in the
 * header walk a class's member list and call in here for each name, line and count byte. The
 * dumper's text and depth build up over one walk, so lines must arrive in file order.
 */
#include "core/SaveMembers.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Quarvel {

// Skips `index` commas, then keeps what follows the last "::". For "&A::x, &A::y" and index 1, the
// comma at 5 puts the start at 6, and " &A::y" becomes "y". An index past the list gives "?". The
// result views `memberList`, which must outlive it.
std::string_view SaveMemberName(std::string_view memberList, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        size_t comma = memberList.find(',', start);
        if (comma == std::string_view::npos) return "?";
        start = comma + 1;
    }
    size_t end = memberList.find(',', start);
    std::string_view entry = memberList.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t colon = entry.rfind("::");
    if (colon != std::string_view::npos) entry = entry.substr(colon + 2);
    while (!entry.empty() && (entry.front() == ' ' || entry.front() == '&' || entry.front() == '\n')) entry.remove_prefix(1);
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\n')) entry.remove_suffix(1);
    return entry;
}

void SaveDumper::Line(std::string_view name, std::string_view value) {
    text_.append(static_cast<size_t>(indent_) * 2, ' ');
    text_.append(name);
    text_.append(": ");
    text_.append(value);
    text_.push_back('\n');
}

// The header line keeps the outer depth; what follows is indented until the matching Close.
void SaveDumper::Open(std::string_view name, std::string_view header) {
    Line(name, header);
    ++indent_;
}

void SaveDumper::NoteObject(int tag) {
    ++objects_;
    // Finds the tag's sorted place, so a repeated tag raises the object count but not the class
    // count.
    auto at = std::lower_bound(tags_.begin(), tags_.end(), tag);
    if (at == tags_.end() || *at != tag) tags_.insert(at, tag);
}

namespace {
bool NamesATime(std::string_view name) {
    return name.find("Time") != std::string_view::npos || name.find("time") != std::string_view::npos;
}

std::string UtcText(int64_t seconds) {
    using namespace std::chrono;
    // 1798413924 splits into 20814 whole days (2026-12-27) and 84324 remaining seconds (23:25:24).
    const sys_seconds at{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss clock{at - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld UTC", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(clock.hours().count()), static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    return text;
}
} // namespace

std::string SaveInt64Text(std::string_view name, int64_t v) {
    constexpr int64_t From = 1000000000; // 2001-09-09 in seconds
    constexpr int64_t To = 4102444800;   // 2100-01-01 in seconds
    std::string text = std::to_string(v);
    if (!NamesATime(name)) return text;
    if (v >= From && v < To) return text.append(" (").append(UtcText(v)).append(")");
    // The two ranges cannot overlap, as `To` lies far below `From * 1000`. Milliseconds lose their
    // fraction in the date only; the number before it stays exact.
    if (v >= From * 1000 && v < To * 1000) return text.append(" (").append(UtcText(v / 1000)).append(")");
    return text;
}

std::string SaveFloatText(float v) { return NumberFormat::ToShortestText(v); }
std::string SaveFloatText(double v) { return NumberFormat::ToShortestText(v); }

void SaveCodec<std::string>::Dump(SaveReader& r, SaveDumper& d, std::string_view name) {
    bool isNull = false;
    std::string text = r.ReadString(&isNull);
    // Null goes without quotes, which tells it from a string holding the word null.
    d.Line(name, isNull ? std::string("null") : "\"" + text + "\"");
}

void SaveRethrowInMember(const SaveFormatError& e, std::string_view className, std::string_view member) {
    std::string what = e.what();
    // Nested dumps pass the error outward through each enclosing member; the first one to add its
    // name wins, and the rest leave the text alone.
    if (what.find(" (in ") != std::string::npos) throw e;
    throw SaveFormatError(what + " (in " + std::string(className) + "." + std::string(member) + ")");
}

int SaveReadMemberCount(SaveReader& r, std::string_view className, int declared) {
    size_t at = r.Position();
    uint8_t count = r.ReadObjectHeader();
    // Tested before the range check, since the null marker exceeds any declared count. A null
    // record gives -1 and an empty one 0; with 7 declared, 5 is accepted and SaveReadMembers
    // zeroes the last two.
    if (count == SaveWire::NullObject) return -1;
    if (count > declared)
        SaveReader::FailAt(at, std::string(className) + " has " + std::to_string(declared) +
                                   " members, the record announces " + std::to_string(count));
    return count;
}

std::string SaveIndexText(int32_t i) { return std::string(1, '[').append(std::to_string(i)).append(1, ']'); }

} // namespace Quarvel
