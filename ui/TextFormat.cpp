/*
 * Fills two of the header's format texts.
 */
#include "ui/TextFormat.h"

#include "core/NumberFormat.h"
#include "core/StringFormat.h"

namespace Quarvel {

// "3" and "10" give "3/10".
std::string TextFormat::TwoVarSplash(const std::string& a, const std::string& b) {
    return StringFormat::Format(splashFormat, {a, b});
}

// The value is not scaled: 0.5 gives "+0.5%", not "+50%".
std::string TextFormat::Percentage(float v) {
    return StringFormat::Format(percentageAddFormat, {NumberFormat::ToShortestText(v)});
}

} // namespace Quarvel
