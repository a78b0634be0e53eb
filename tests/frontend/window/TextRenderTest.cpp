// Text in the shipped languages' scripts: what the default font covers is drawn as glyphs, a code
// point it lacks as a placeholder box, never a crash.
#include "WindowTestSupport.h"
#include "platform/UiTestSupport.h"

#include "frontend/window/TextLayout.h"
#include "support/TableAssets.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace windowtest;

namespace {

class TextRenderTest : public DrawingFixture {};

// Code points of the text the font lacks.
int Lacking(TextCache& cache, std::string_view text, int pixels) {
    int n = 0;
    for (size_t at = 0; at < text.size();) {
        const uint32_t cp = NextCodePoint(text, at);
        if (cp != '\n' && cp != '\t' && !cache.Provides(cp, pixels)) ++n;
    }
    return n;
}

TEST_F(TextRenderTest, EveryShippedLanguagesScriptThatTheFontCoversIsDrawnAsGlyphs) {
    // The name of each language in its own script, and a line with its accents.
    struct Sample {
        const char* column;
        const char* text;
        bool covered; // by DejaVu Sans
    };
    const Sample samples[] = {
        {"EN", "Income +25% Speed", true},
        {"DE", "Deutsch: Größe, Übung", true},
        {"ES", "Español: año, canción", true},
        {"FR", "Français: garçon, être", true},
        {"ID", "Bahasa Indonesia", true},
        {"IT", "Italiano: perché", true},
        {"PT", "Português: ação, pão", true},
        {"RU", "Русский: скорость", true},
        {"TR", "Türkçe: ğ ş ı İ", true},
        {"VI", "Tiếng Việt: tốc độ", true},
        {"CN", "简体中文 速度", false},
        {"ZHTW", "繁體中文 速度", false},
        {"JA", "日本語 スピード", false},
        {"KO", "한국어 속도", false},
        {"TH", "ภาษาไทย ความเร็ว", false},
    };
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    TextLabel* label = uitest::Box(canvas, "Label", {200, 150}, {380, 80})->AddComponent<TextLabel>();
    label->fontSize = 30;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.column);
        const TextBlock block = TextLayout::Build(*text, s.text, true, 99999, 30, 380, TextAlignment::Left);
        const int lacking = Lacking(*text, s.text, 30);
        EXPECT_EQ(block.Count(TextPiece::Kind::Missing), lacking) << "a box for each code point the font lacks";
        if (s.covered) {
            EXPECT_EQ(lacking, 0) << "the default font covers this script";
        } else {
            EXPECT_GT(lacking, 0);
        }
        label->SetText(s.text);
        Draw();
        EXPECT_GT(Changed(10, 110, 380, 80), 100) << "glyphs or boxes are drawn";
    }
}

TEST_F(TextRenderTest, AMissingGlyphShowsAPlaceholderBoxInTheLabelsColour) {
    Node* canvas = uitest::MakeCanvas(host, "Canvas");
    TextLabel* label = uitest::Box(canvas, "Label", {200, 150}, {380, 100})->AddComponent<TextLabel>();
    label->fontSize = 60;
    label->alignment = TextAlignment::Center;
    label->color = {0.2f, 0.9f, 0.3f, 1};
    // A private-use code point: no font has it.
    label->SetText("\xEE\x80\x80");
    const TextBlock& block = renderer->Graphics().Layout(*label, 60, 380);
    ASSERT_EQ(block.pieces.size(), 1u);
    const TextPiece& box = block.pieces.front();
    EXPECT_EQ(box.kind, TextPiece::Kind::Missing);
    Draw();
    // Its outline in the label's colour around an empty middle (the label spans 10..390, 100..200
    // of the target, its text block centred in it).
    const float x = 10 + box.x + box.width / 2, top = 100 + (100 - block.height) / 2 + box.y;
    EXPECT_TRUE(Near(AtTarget(x, top + 1), ToRgb(label->color), 40)) << AtTarget(x, top + 1);
    EXPECT_EQ(AtTarget(x, top + box.height / 2), Background());
}

TEST_F(TextRenderTest, BrokenAndEmptyTextIsLaidOutWithoutFault) {
    for (const char* text : {"", "\xFF\xFE", "abc\xE2\x82", "<sprite name=>", "<sprite=99999999999>", "line<br>\n\nnext", "<b><i>", "\t\t"}) {
        SCOPED_TRACE(text);
        const TextBlock block = TextLayout::Build(*this->text, text, true, 99999, 30, 200, TextAlignment::Right);
        for (const TextPiece& p : block.pieces) EXPECT_FALSE(p.kind == TextPiece::Kind::Text && p.text.empty());
    }
    // Broken bytes show as boxes and never reach the font as text.
    const TextBlock broken = TextLayout::Build(*text, "a\xFF" "b\xE2\x82", false, 99999, 30, 0, TextAlignment::Left);
    EXPECT_EQ(broken.Count(TextPiece::Kind::Missing), 2);
    for (const TextPiece& p : broken.pieces) {
        if (p.kind == TextPiece::Kind::Text) {
            EXPECT_TRUE(p.text == "a" || p.text == "b") << p.text;
        }
    }
}

TEST_F(TextRenderTest, EveryTextOfTheShippedTableLaysOutWithABoxPerLackingCodePoint) {
    std::ifstream in(TestSupport::SourceDir() + "/data/tables/tbl10n.json");
    ASSERT_TRUE(in);
    const nlohmann::json table = nlohmann::json::parse(in);
    int texts = 0;
    for (const auto& row : table.at("rows"))
        for (const auto& [column, value] : row.items()) {
            if (column == "Key" || !value.is_string()) continue;
            const std::string s = value.get<std::string>();
            const TextBlock block = TextLayout::Build(*text, s, true, 99999, 36, 600, TextAlignment::Center);
            // Tags vanish and sprites show on their own; the boxes are the lacking code points of the
            // text runs.
            int lacking = 0;
            for (const RichTextRun& run : RichText::Parse(s))
                if (!run.sprite) lacking += Lacking(*text, run.text, 36);
            ASSERT_EQ(block.Count(TextPiece::Kind::Missing), lacking) << row.at("Key") << " " << column;
            ++texts;
        }
    EXPECT_GT(texts, 1000);
}

} // namespace
