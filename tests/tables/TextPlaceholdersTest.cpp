// The validator reads placeholders exactly as the game's formatter does: a text it passes formats
// cleanly, and a text it rejects would be shown with its placeholder as written.
#include "core/StringFormat.h"
#include "tables/TextPlaceholders.h"

#include <gtest/gtest.h>

using namespace Quarvel;

TEST(TextPlaceholders, AgreeWithTheFormatter) {
    struct Case {
        const char* text;
        std::set<long> indices; // when well formed
    };
    const Case cases[] = {
        {"Stage {0}", {0}},
        {"{1} of {0}, {1}", {0, 1}},
        {"{{0}} and {{", {}},
        {"a}}b", {}},
        {"{09}", {9}},
        {"plain", {}},
        {"{0:N0}", {}},
        {"{1,5}", {}},
        {"{ 0}", {}},
        {"{0 }", {}},
        {"{}", {}},
        {"{x}", {}},
        {"{-1}", {}},
        {"{0000000000}", {}}, // ten digits: more than the formatter reads
        {"}", {}},
        {"{0}}", {}},
        {"{{}", {}},
        {"{", {}},
        {"{0", {}},
        {"{0{1}", {}},
    };
    const FormatArgs args(10, FormatArg("x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlaceholderScan scan = ScanPlaceholders(c.text);
        const bool formats = StringFormat::TryFormat(c.text, args).wellFormed;
        EXPECT_EQ(scan.problem.empty(), formats) << scan.problem;
        if (formats) {
            EXPECT_EQ(scan.indices, c.indices);
        }
    }
}
