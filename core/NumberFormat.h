#pragma once
// Numbers as text, the same on every device unless a caller asks for the device's separator.
//
// A double is written with at most 15 significant digits and no trailing zeros ("1.23", "1000",
// "-0.5"); magnitudes from 1e15 up and below 1e-4 use the exponent form ("1E+15", "1.5E-06").
// Negative zero reads "0"; the special values read "NaN", "Infinity" and "-Infinity".
#include <cstdint>
#include <string>
#include <string_view>

namespace Quarvel {

class NumberFormat {
public:
    // Culture independent: '.' as the decimal separator, no grouping.
    static std::string ToText(double value) { return ToText(value, "."); }
    // The same with `decimalSeparator` in place of '.'.
    static std::string ToText(double value, std::string_view decimalSeparator);
    // With the device's decimal separator (CurrentDecimalSeparator).
    static std::string ToCurrentText(double value) { return ToText(value, CurrentDecimalSeparator()); }
    // A float keeps at most 7 significant digits, so 0.1f reads "0.1".
    static std::string ToText(float value);
    static std::string ToText(int64_t value) { return std::to_string(value); }

    // The shortest text that reads back as the same value ("0.1", "1e+16", "-0", "nan", "-inf"),
    // for save dumps, row texts and logs, where the exact value matters more than a fixed style.
    static std::string ToShortestText(float value);
    static std::string ToShortestText(double value);

    // The decimal separator of the device's number format; "." until the device sets another.
    static const std::string& CurrentDecimalSeparator();
    // An empty separator is refused (std::invalid_argument): numbers would run together.
    static void SetCurrentDecimalSeparator(std::string separator);

    // Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, -1.5 -> -2).
    static double RoundHalfEven(double value);

private:
    static std::string Format(double value, int significantDigits, std::string_view decimalSeparator);
};

} // namespace Quarvel
