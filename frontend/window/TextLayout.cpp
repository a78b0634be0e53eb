#include "frontend/window/TextLayout.h"

#include "platform/TextSpriteSet.h"
#include "frontend/window/TextCache.h"

#include <algorithm>

namespace Platform {

namespace {

struct Atom {
    enum class Kind { Glyph, Missing, Sprite, Break } kind = Atom::Kind::Glyph;
    std::string_view bytes; // a glyph's UTF-8 bytes
    std::string alt;        // a sprite's alt text
    Color color = Color::White();
    float width = 0;
    bool blank = false;
};

// Inline sprites show their alt text ("$") on their colour, or their name in brackets.
Atom SpriteAtom(TextCache& cache, const std::string& name, int pixels) {
    Atom atom;
    atom.kind = Atom::Kind::Sprite;
    atom.alt = TextSpriteSet::Render(name);
    if (const Sprite* sprite = TextSpriteSet::SpriteOf(name); sprite != nullptr && sprite->hasColor) atom.color = sprite->color;
    else atom.color = {0.55f, 0.6f, 0.7f, 1};
    const int inner = std::max(TextCache::MinPixels, pixels * 3 / 4);
    float w = 0;
    for (size_t at = 0; at < atom.alt.size();) w += static_cast<float>(cache.Advance(NextCodePoint(atom.alt, at), inner));
    atom.width = w + static_cast<float>(pixels) * 0.3f;
    return atom;
}

// The atoms of the text: code points, sprites and line breaks, cut after maxVisible characters.
void Atoms(TextCache& cache, const std::vector<RichTextRun>& runs, int maxVisible, int pixels, std::vector<Atom>& atoms) {
    int left = maxVisible;
    for (const RichTextRun& run : runs) {
        if (run.sprite) {
            if (left-- <= 0) return;
            atoms.push_back(SpriteAtom(cache, run.text, pixels));
            continue;
        }
        for (size_t at = 0; at < run.text.size();) {
            const size_t start = at;
            const uint32_t cp = NextCodePoint(run.text, at);
            Atom atom;
            if (cp == '\n') {
                atom.kind = Atom::Kind::Break;
                atoms.push_back(atom);
                continue;
            }
            if (left-- <= 0) return;
            atom.bytes = std::string_view(run.text).substr(start, at - start);
            atom.blank = cp == ' ' || cp == '\t';
            // A broken byte is no glyph: it shows as a box, as a lacking one does.
            const bool broken = cp == 0xFFFD && atom.bytes != "\xEF\xBF\xBD";
            if (cp == '\t' || (!broken && cache.Provides(cp, pixels))) {
                atom.width = static_cast<float>(cache.Advance(cp == '\t' ? ' ' : cp, pixels));
            } else {
                atom.kind = Atom::Kind::Missing;
                atom.width = static_cast<float>(pixels) * 0.6f;
            }
            atoms.push_back(atom);
        }
    }
}

struct Line {
    size_t begin, end; // atoms [begin, end)
    float width;
};

float Width(const std::vector<Atom>& atoms, size_t begin, size_t end) {
    while (end > begin && atoms[end - 1].blank) --end; // trailing blanks take no room
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += atoms[i].width;
    return w;
}

// Greedy wrapping: a line breaks at its last blank before the atom that overflows it.
std::vector<Line> Wrap(const std::vector<Atom>& atoms, float maxWidth) {
    std::vector<Line> lines;
    size_t begin = 0;
    float x = 0;
    size_t lastBlank = SIZE_MAX;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const Atom& atom = atoms[i];
        if (atom.kind == Atom::Kind::Break) {
            lines.push_back({begin, i, Width(atoms, begin, i)});
            begin = i + 1;
            x = 0;
            lastBlank = SIZE_MAX;
            continue;
        }
        // Only at blanks: a word longer than the line overflows it rather than breaking.
        if (maxWidth > 0 && x + atom.width > maxWidth && lastBlank != SIZE_MAX && !atom.blank) {
            const size_t cut = lastBlank + 1;
            lines.push_back({begin, cut, Width(atoms, begin, cut)});
            begin = cut;
            x = 0;
            for (size_t j = begin; j < i; ++j) x += atoms[j].width;
            lastBlank = SIZE_MAX;
        }
        if (atom.blank) lastBlank = i;
        x += atom.width;
    }
    lines.push_back({begin, atoms.size(), Width(atoms, begin, atoms.size())});
    return lines;
}

void Place(TextBlock& block, const std::vector<Atom>& atoms, const Line& line, float x, float y, float lineHeight, int pixels) {
    TextPiece* run = nullptr;
    for (size_t i = line.begin; i < line.end; ++i) {
        const Atom& atom = atoms[i];
        if (atom.kind == Atom::Kind::Glyph) {
            if (run == nullptr) {
                block.pieces.push_back({TextPiece::Kind::Text, {}, x, y, 0, lineHeight, Color::White()});
                run = &block.pieces.back();
            }
            run->text.append(atom.bytes);
            run->width += atom.width;
        } else {
            run = nullptr;
            const bool sprite = atom.kind == Atom::Kind::Sprite;
            const float h = static_cast<float>(pixels) * (sprite ? 0.95f : 0.75f);
            block.pieces.push_back({sprite ? TextPiece::Kind::Sprite : TextPiece::Kind::Missing, atom.alt, x + (sprite ? 0 : atom.width * 0.1f),
                                    y + (lineHeight - h) * 0.5f, sprite ? atom.width : atom.width * 0.8f, h, atom.color});
        }
        x += atom.width;
    }
}

} // namespace

int TextBlock::Count(TextPiece::Kind kind) const {
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](const TextPiece& p) { return p.kind == kind; }));
}

TextBlock TextLayout::Build(TextCache& cache, std::string_view text, bool rich, int maxVisible, int pixels, float maxWidth,
                            TextAlignment alignment) {
    TextBlock block;
    block.pixels = pixels;
    const std::vector<RichTextRun> runs = rich ? RichText::Parse(text) : std::vector<RichTextRun>{{false, std::string(text)}};
    std::vector<Atom> atoms;
    Atoms(cache, runs, maxVisible, pixels, atoms);
    if (atoms.empty()) return block;
    // Boxes narrower than a dozen letters (labels left at the default size) do not break short
    // captions into words.
    const std::vector<Line> lines = Wrap(atoms, maxWidth > 0 ? std::max(maxWidth, static_cast<float>(pixels) * MinWrapEms) : 0);
    const float lineHeight = static_cast<float>(cache.LineSkip(pixels));
    for (const Line& line : lines) block.width = std::max(block.width, line.width);
    // A line wider than the box overflows it on the side away from its alignment (both for centred).
    const float box = maxWidth > 0 ? maxWidth : block.width;
    float y = 0;
    for (const Line& line : lines) {
        float x = 0;
        if (alignment == TextAlignment::Center) x = (box - line.width) * 0.5f;
        if (alignment == TextAlignment::Right) x = box - line.width;
        Place(block, atoms, line, x, y, lineHeight, pixels);
        y += lineHeight;
    }
    block.height = y;
    return block;
}

} // namespace Platform
