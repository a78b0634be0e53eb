/*
 * Decides which touches hit a graphic and how opaque it ends up, and turns rich text into runs,
 * plain text and a rough size. Touch, alpha and group checks share one upward walk over
 * components, which the visitor can stop. The text queries rest on one tag classifier and parse
 * the label's text afresh on each call, so no run list has to be kept in step with it. Changes
 * that may affect sizes only mark layouts; nothing is rebuilt here.
 */
#include "platform/Graphics.h"

#include "platform/TextSpriteSet.h"

#include "platform/Camera.h"
#include "platform/Layout.h"
#include "platform/Canvas.h"
#include "platform/Host.h"
#include "platform/PointerRouting.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Platform {

// ---- graphic

void Graphic::OnAttached() { GetNode().GetOrAddComponent<RectTransform>(); }

float Graphic::GetMaterialFloat(const std::string& name, float fallback) const {
    auto it = materialFloats.find(name);
    return it == materialFloats.end() ? fallback : it->second;
}

Canvas* Graphic::GetCanvas() const { return GetNode().GetComponentInParent<Canvas>(); }

namespace {
// Visits the components of `start`, then those of each ancestor, in component order. A visitor
// returning false ends the whole walk, so later components of the same node are not visited
// either.
template <class F>
void ForEachComponentUpwards(const Node& start, F&& visit) {
    for (const Node* n = &start; n != nullptr; n = n->Parent())
        for (size_t i = 0; i < n->ComponentCount(); ++i)
            if (!visit(*n->ComponentAt(i))) return;
}
} // namespace

bool Graphic::Raycast(Vec2 screen) const {
    // The cheap tests come first; the walk over all ancestors runs only for a touch inside the
    // rectangle.
    if (!IsActiveAndEnabled() || !raycastTarget) return false;
    const Node& node = GetNode();
    Canvas* canvas = GetCanvas();
    if (node.Rect() == nullptr || canvas == nullptr) return false;
    const Camera* camera = canvas->EventCamera();
    if (!RectUtility::RectangleContainsScreenPoint(node, screen, camera)) return false;
    bool valid = true;
    ForEachComponentUpwards(node, [&](const Component& c) {
        if (auto* cv = ComponentCast<Canvas>(&c); cv != nullptr && !cv->Enabled()) valid = false; // not drawn
        if (!valid) return false;
        auto* group = ComponentCast<AlphaGroup>(&c);
        auto* filter = ComponentCast<RaycastFilter>(&c);
        // Most components are neither: skip the behaviour check for them (this runs per touch).
        if ((group == nullptr && filter == nullptr) || !detail::Receives(c)) return true;
        if (group != nullptr) {
            // The group's own flag is read before the walk may end, so a group that ignores its
            // parents can still veto the touch itself.
            if (!group->blocksRaycasts) valid = false;
            if (group->ignoreParentGroups) return false;
        }
        if (filter != nullptr && !filter->IsRaycastLocationValid(screen, camera)) valid = false;
        return valid;
    });
    return valid;
}

float Graphic::EffectiveAlpha() const {
    // Starts from the graphic's own alpha, and a group on its own node counts too. A colour alpha
    // of 0.8 under two groups of 0.5 gives 0.2; if the nearer group ignores its parents, the
    // result is 0.4. A disabled group neither multiplies nor stops the walk.
    float alpha = color.a;
    ForEachComponentUpwards(GetNode(), [&](const Component& c) {
        auto* group = ComponentCast<AlphaGroup>(&c);
        if (group == nullptr || !group->IsActiveAndEnabled()) return true;
        alpha *= group->alpha;
        return !group->ignoreParentGroups;
    });
    return alpha;
}

namespace {
// Whether every enabled, active alpha group from the node up to the first that ignores its
// parents has `flag` set.
bool GroupsAllow(const Node& node, bool AlphaGroup::*flag) {
    bool allow = true;
    ForEachComponentUpwards(node, [&](const Component& c) {
        auto* group = ComponentCast<AlphaGroup>(&c);
        if (group == nullptr || !group->IsActiveAndEnabled()) return true;
        if (!(group->*flag)) allow = false;
        // Ends at the first refusal, or after a group that ignores its parents. With no group at
        // all the answer stays true.
        return allow && !group->ignoreParentGroups;
    });
    return allow;
}
} // namespace

bool GroupsAllowRaycast(const Node& node) { return GroupsAllow(node, &AlphaGroup::blocksRaycasts); }

bool GroupsAllowInteraction(const Node& node) { return GroupsAllow(node, &AlphaGroup::interactable); }

void Image::SetNativeSize() {
    // Without a live sprite or a rectangle the size stays as it is.
    if (Sprite* s = sprite.Get())
        if (RectTransform* rect = GetNode().Rect()) rect->SetSize(s->size);
}

// ---- rich text

namespace {
// Names must be lower case, since Classify lowers the tag before comparing. A tag missing here
// stays in the text as written. The array size must equal the number of names: a spare entry would
// be an empty name, and "</>" would then match it and vanish.
constexpr std::array<std::string_view, 38> kFormatTags = {
    "b",      "i",          "u",         "s",        "color",     "size",          "sup",      "sub",
    "mark",   "font",       "material",  "align",    "alpha",     "cspace",        "indent",   "line-height",
    "link",   "lowercase",  "uppercase", "smallcaps", "voffset",  "width",         "nobr",     "page",
    "pos",    "rotate",     "style",     "mspace",   "margin",    "gradient",      "strikethrough",
    "underline", "allcaps", "font-weight", "space",  "noparse",   "line-indent",   "font-size"};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Where `key` (lower case) next appears in `text` at or after `from`, in any case; npos if not.
size_t FindNoCase(std::string_view text, std::string_view key, size_t from) {
    // The bound keeps every comparison inside `text`; a key longer than the text is simply not
    // found.
    for (size_t at = from; at + key.size() <= text.size(); ++at) {
        size_t k = 0;
        while (k < key.size() && std::tolower(static_cast<unsigned char>(text[at + k])) == key[k]) ++k;
        if (k == key.size()) return at;
    }
    return std::string_view::npos;
}

// The value of `key=` inside a tag body, quoted or not; empty when absent. No copy of the body:
// labels check their sprites on every new text.
bool Attribute(std::string_view body, std::string_view key, std::string& out) {
    size_t at = 0;
    while ((at = FindNoCase(body, key, at)) != std::string_view::npos) {
        // A hit counts only at the start of a word and directly before '='; otherwise the search
        // goes on behind it. In `sprite name="a b"` the key "name" is found at 7, '=' at 11 and
        // the quotes at 12 and 16, so the value is the three characters from 13.
        bool startsWord = at == 0 || body[at - 1] == ' ' || body[at - 1] == '<';
        size_t eq = at + key.size();
        if (startsWord && eq < body.size() && body[eq] == '=') {
            size_t v = eq + 1;
            if (v < body.size() && (body[v] == '"' || body[v] == '\'')) {
                // The closing quote must be of the same kind as the opening one. Without it the
                // value runs to the end of the body.
                size_t close = body.find(body[v], v + 1);
                out.assign(body.substr(v + 1, close == std::string_view::npos ? std::string_view::npos : close - v - 1));
            } else {
                size_t end = body.find(' ', v);
                out.assign(body.substr(v, end == std::string_view::npos ? std::string_view::npos : end - v));
            }
            return true;
        }
        at = eq;
    }
    return false;
}

bool AllDigits(const std::string& s) {
    // An empty string is not a number; without that test all_of would accept it and `<sprite=>`
    // would become "#".
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Classifies a tag body (between '<' and '>'): 0 literal, 1 formatting, 2 sprite, 3 line break.
int Classify(std::string_view body, std::string& spriteName) {
    std::string_view name = body;
    // The slash is dropped so that a closing tag finds the same table entry as its opening one.
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (!name.empty() && name.front() == '#') return 1; // <#FF0000>
    size_t end = name.find_first_of("= ");
    std::string tag = Lower(name.substr(0, end));
    if (tag == "br") return 3;
    // A closing sprite tag is not taken as a sprite and, not being in the table either, stays as
    // text.
    if (tag == "sprite" && body.front() != '/') {
        std::string value;
        // "name" wins over "index", and both win over the short form. `<sprite=3>` and `<sprite
        // index=3>` both give "#3", `<sprite=T_钱>` gives "T_钱", and a sprite tag with none of
        // these gives "?".
        if (Attribute(body, "name", value)) {
            spriteName = value;
        } else if (Attribute(body, "index", value)) {
            spriteName = std::string(1, '#').append(value);
        } else if (Attribute(body, "sprite", value)) {
            // Appended, not `"#" + value`: g++ 12 warns falsely (-Wrestrict) on that form.
            spriteName = AllDigits(value) ? std::string(1, '#').append(value) : value;
        } else {
            spriteName.assign(1, '?');
        }
        return 2;
    }
    for (std::string_view known : kFormatTags)
        if (tag == known) return 1;
    return 0;
}

void AppendText(std::vector<RichTextRun>& runs, std::string_view text) {
    if (text.empty()) return;
    // Joins the last text run, so a vanished formatting tag does not split the text: "a<b>c" ends
    // as the single run "ac".
    if (!runs.empty() && !runs.back().sprite)
        runs.back().text += text;
    else
        runs.push_back({false, std::string(text)});
}

int CodePoints(std::string_view s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so only the first byte of a
    // character counts: "钱" takes three bytes and counts as one. Line breaks count as none, which
    // matches VisibleText.
    for (unsigned char c : s) n += ((c & 0xC0) != 0x80 && c != '\n') ? 1 : 0;
    return n;
}
} // namespace

// Jumps from one '<' to the next and appends the text between. "Hi <b>x</b><br><sprite=3>" gives
// the text run "Hi x" with a line break at its end, then the sprite run "#3".
std::vector<RichTextRun> RichText::Parse(std::string_view text) {
    std::vector<RichTextRun> runs;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            AppendText(runs, text.substr(i));
            break;
        }
        AppendText(runs, text.substr(i, open - i));
        size_t close = text.find('>', open + 1);
        // A '<' that is never closed makes the rest plain text, so "a < b" survives whole.
        if (close == std::string_view::npos) {
            AppendText(runs, text.substr(open));
            break;
        }
        std::string_view body = text.substr(open + 1, close - open - 1);
        std::string spriteName;
        // Kind 1 matches none of the branches below, which is how formatting tags vanish. An empty
        // "<>" is kept as text.
        int kind = body.empty() ? 0 : Classify(body, spriteName);
        if (kind == 0) AppendText(runs, text.substr(open, close - open + 1));
        if (kind == 2) runs.push_back({true, spriteName});
        if (kind == 3) AppendText(runs, "\n");
        i = close + 1;
    }
    return runs;
}

size_t RichText::NextSprite(std::string_view text, size_t from, std::string& name) {
    // Scans tags by the same rules as Parse but builds no runs; a change to one must be made in
    // the other, or checked sprites and shown sprites would differ. Passing the returned offset
    // back as `from` finds the next sprite.
    size_t i = from;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos) return std::string_view::npos;
        size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) return std::string_view::npos;
        std::string_view body = text.substr(open + 1, close - open - 1);
        if (!body.empty() && Classify(body, name) == 2) return close + 1;
        i = close + 1;
    }
    return std::string_view::npos;
}

std::string RichText::Plain(std::string_view text) {
    std::string out;
    // A sprite's rendering may be many characters long, while CharacterCount counts it as one, so
    // the length of this string is no substitute for that count.
    for (const auto& run : Parse(text)) out += run.sprite ? TextSpriteSet::Render(run.text) : run.text;
    return out;
}

int RichText::CharacterCount(std::string_view text) {
    int n = 0;
    for (const auto& run : Parse(text)) n += run.sprite ? 1 : CodePoints(run.text);
    return n;
}

void TextLabel::OnAttached() {
    // The base call gives the node its RectTransform, without which Raycast reports no hit.
    Graphic::OnAttached();
    text_.reserve(TextRoom);
}

void TextLabel::SetText(std::string_view text) {
    // Comes before the equality test, so setting the same text again still checks its sprites.
    if (richText) TextSpriteSet::CheckText(text);
    // An unchanged text must not mark the layout, or setting it every frame would cause a rebuild
    // each time.
    if (text == text_) return;
    text_.assign(text);
    // The text's size may place or size its node.
    if (NodePtr() != nullptr) LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

std::string TextLabel::PlainText() const { return richText ? RichText::Plain(text_) : text_; }

std::string TextLabel::VisibleText() const {
    std::vector<RichTextRun> runs = richText ? RichText::Parse(text_) : std::vector<RichTextRun>{{false, text_}};
    std::string out;
    // The budget is shared by all runs. A sprite costs one however long its rendering is.
    int left = maxVisibleCharacters;
    for (const auto& run : runs) {
        if (run.sprite) {
            if (left <= 0) break;
            out += TextSpriteSet::Render(run.text);
            --left;
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            unsigned char c = static_cast<unsigned char>(run.text[i]);
            // The first byte gives the length of the UTF-8 sequence: 0xE9 shifted right by 4 is
            // 0xE, so three bytes. A byte that starts no valid sequence goes through alone, so the
            // loop always moves on.
            size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
            // Line breaks cost nothing and pass even with the budget used up: with a limit of 2,
            // "ab", a line break and "cd" give "ab" and the line break.
            if (c != '\n') {
                if (left <= 0) return out;
                --left;
            }
            // append stops at the end of the run, so a sequence cut short there is copied as far
            // as it goes.
            out.append(run.text, i, len);
            i += len;
        }
    }
    return out;
}

int TextLabel::CharacterCount() const { return richText ? RichText::CharacterCount(text_) : CodePoints(text_); }

std::vector<std::string> TextLabel::SpriteNames() const {
    std::vector<std::string> names;
    if (!richText) return names;
    for (const auto& run : RichText::Parse(text_))
        if (run.sprite) names.push_back(run.text);
    return names;
}

void TextLabel::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

void TextLabel::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

void Image::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

void Image::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

namespace {
void MarkImagesShowing(Node& node, const Sprite& sprite) {
    // One mark per node is enough, hence the break. The comparison needs handles that still
    // resolve, so this has to run before the sprite is gone.
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* image = ComponentCast<Image>(node.ComponentAt(i)); image != nullptr && image->sprite.Get() == &sprite) {
            LayoutRebuilder::MarkLayoutForRebuild(node);
            break;
        }
    // Inactive subtrees are marked when they come back.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Node* child = node.Child(i); child->ActiveSelf()) MarkImagesShowing(*child, sprite);
}
} // namespace

void Image::SpriteUnloading(const Sprite& sprite) {
    Host* host = Host::Instance();
    if (host == nullptr) return;
    for (size_t i = 0; i < host->RootCount(); ++i)
        if (Node* root = host->RootAt(i); root->ActiveSelf()) MarkImagesShowing(*root, sprite);
}

Vec2 TextLabel::PreferredSize() const {
    std::vector<RichTextRun> runs = richText ? RichText::Parse(text_) : std::vector<RichTextRun>{{false, text_}};
    // An empty text has no line and measures zero both ways; any other text has one line more than
    // it has line breaks.
    int longest = 0, current = 0, lines = text_.empty() ? 0 : 1;
    for (const auto& run : runs) {
        if (run.sprite) {
            ++current;
            continue;
        }
        for (unsigned char c : run.text) {
            if (c == '\n') {
                longest = std::max(longest, current);
                current = 0;
                ++lines;
            } else if ((c & 0xC0) != 0x80) {
                ++current;
            }
        }
    }
    // The last line has no line break to close it, so it is compared here. With a font size of 36,
    // a line of two characters above one of three gives 3 * 36 * 0.6 = 64.8 wide and 2 * 36 * 1.2
    // = 86.4 high.
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * fontSize * 0.6f, static_cast<float>(lines) * fontSize * 1.2f};
}

} // namespace Platform
