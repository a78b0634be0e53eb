/*
 * Writes numbers as text in two styles: a fixed count of significant digits, or the shortest form
 * that std::to_chars gives. For the first, Format settles special values, Decompose rounds the
 * magnitude into digits and an exponent, and Fixed or Scientific lays them out before the sign is
 * put back. The separator is handed down as an argument; the only shared state is the device's
 * separator.
 */
#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace Quarvel {

namespace {

std::string& DeviceSeparator() {
    static std::string separator = ".";
    return separator;
}

// The significant digits (trailing zeros dropped) and the decimal exponent of a finite, non-zero
// value rounded to `significantDigits` digits: 1234.5 with 3 gives "123" and 3.
void Decompose(double value, int significantDigits, std::string& digits, int& exponent) {
    char buffer[64];
    // The precision counts digits after the point, hence one less. Rounding can raise the
    // exponent: 9.996 with 3 digits becomes "1.00e+01", giving "1" and 1.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                   significantDigits - 1);
    if (ec != std::errc()) throw std::logic_error("NumberFormat: number does not fit its buffer");
    // buffer holds "d.ddddde+XX" (or "de+XX" for one digit).
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // atoi needs a terminated string, which a view does not promise, so the exponent is copied. It
    // accepts the sign: "+03" gives 3.
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
}

template <class F>
std::string Shortest(F value) {
    char buffer[32]; // the longest, "-2.2250738585072014e-308", takes 24
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) throw std::logic_error("NumberFormat: number does not fit its buffer");
    return std::string(buffer, end);
}

std::string Scientific(const std::string& digits, int exponent, std::string_view separator) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) {
        out += separator;
        out.append(digits, 1, std::string::npos);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    // Exponents get at least two digits: "123" with 5 gives "1.23E+05", while larger ones such as
    // 120 keep all three.
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

std::string Fixed(const std::string& digits, int exponent, std::string_view separator) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        // Appended, not `"0" + ...`: g++ 12 warns falsely (-Wrestrict) on that form at -O2.
        std::string out(1, '0');
        // The zeros fill the gap after the separator: "12" with exponent -3 gets two, giving
        // "0.0012".
        out.append(separator).append(static_cast<size_t>(-exponent - 1), '0').append(digits);
        return out;
    }
    // Without a fractional part no separator is written: "1" with exponent 3 is padded to "1000".
    if (exponent + 1 >= count) return digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    const size_t integerDigits = static_cast<size_t>(exponent + 1);
    return digits.substr(0, integerDigits) + std::string(separator) + digits.substr(integerDigits);
}

} // namespace

std::string NumberFormat::ToText(double value, std::string_view decimalSeparator) {
    return Format(value, 15, decimalSeparator);
}

std::string NumberFormat::ToText(float value) { return Format(static_cast<double>(value), 7, "."); }

std::string NumberFormat::ToShortestText(float value) { return Shortest(value); }
std::string NumberFormat::ToShortestText(double value) { return Shortest(value); }

std::string NumberFormat::Format(double value, int significantDigits, std::string_view decimalSeparator) {
    // These exits keep Decompose to finite, non-zero values; the text of an infinity has no
    // exponent to split off.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    std::string digits;
    int exponent = 0;
    Decompose(value, significantDigits, digits, exponent);
    // The choice uses the exponent after rounding. With 7 digits, 1234567 stays fixed but 12345678
    // becomes "1.234568E+07"; at the low end 0.0001 stays fixed and 0.00001 becomes "1E-05".
    std::string body = exponent >= significantDigits || exponent < -4 ? Scientific(digits, exponent, decimalSeparator)
                                                                       : Fixed(digits, exponent, decimalSeparator);
    return value < 0 ? "-" + body : body;
}

const std::string& NumberFormat::CurrentDecimalSeparator() { return DeviceSeparator(); }

void NumberFormat::SetCurrentDecimalSeparator(std::string separator) {
    if (separator.empty()) throw std::invalid_argument("NumberFormat: the decimal separator must not be empty");
    DeviceSeparator() = std::move(separator);
}

double NumberFormat::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double nearest = std::round(value); // halves away from zero
    // Comparing exactly is sound because a half is exact in binary.
    if (std::fabs(value - std::trunc(value)) != 0.5) return nearest;
    // Halving a tie leaves a fraction of a quarter or three quarters, so this round meets no tie:
    // 2.5 gives 1.25, 1, then 2; 3.5 gives 1.75, 2, then 4.
    return 2.0 * std::round(value / 2.0);
}

} // namespace Quarvel
