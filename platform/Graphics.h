#pragma once
// On-screen graphics: images, text labels, alpha groups and raycast filters.
//
// A Graphic is drawn by the canvas above it and, with raycastTarget on, can be hit by touches
// (PointerRouter.h). Headless, nothing is drawn; the state is kept for the game, the tests and the
// terminal view.
//
// Text labels hold UTF-8 rich text. Tags such as <color=#FF0000>, <b>, <size=40> are formatting
// and vanish from the plain rendering; <br> is a line break; inline sprites
// <sprite name=T_钱>, <sprite name="T_钱"> and <sprite=3> render as [T_钱] and [#3] (or as the
// alt text of the sprite in the installed sprite set, TextSpriteSet.h). Any other
// text in angle brackets stays as written. A sprite counts as one visible character.
//
// AlphaGroup (a canvas group): its alpha multiplies the alpha of the graphics below it;
// interactable false makes every control below it not interactable; blocksRaycasts false makes
// every graphic below it transparent to touches. ignoreParentGroups stops the walk upwards.
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/LayoutValue.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Camera;
class Canvas;

// A component that can veto a touch on the graphics of its node and below.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screen, const Camera* camera) const = 0;
};

class Graphic : public Behaviour {
    PLATFORM_COMPONENT(Graphic, Behaviour)
public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::map<std::string, float> materialFloats; // material properties set by name

    void OnAttached() override;
    void SetMaterialFloat(const std::string& name, float value) { materialFloats[name] = value; }
    float GetMaterialFloat(const std::string& name, float fallback = 0) const;
    bool HasMaterialFloat(const std::string& name) const { return materialFloats.count(name) != 0; }

    // The canvas that draws it (nearest above), or nullptr.
    Canvas* GetCanvas() const;
    // Whether a touch at the screen point hits it: active and enabled, raycastTarget on, under
    // enabled canvases, inside its rectangle, no alpha group or filter above it vetoing.
    bool Raycast(Vec2 screen) const;
    // Alpha with the alpha groups above it applied.
    float EffectiveAlpha() const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
    PLATFORM_COMPONENT(Image, Graphic)
public:
    LayoutHandle<Sprite> sprite{this};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
    // Sizes the rectangle to the sprite.
    void SetNativeSize();
    // Its sprite's size may size its node in a layout.
    void OnEnable() override;
    void OnDisable() override;
    // Marks the layouts of the images in the live host's scenes that show the sprite, which is
    // about to be unloaded (their handles then test dead, and no later assignment tells).
    static void SpriteUnloading(const Sprite& sprite);

private:
    float fillAmount_ = 1;
};

// One run of a parsed rich text: plain text or an inline sprite.
struct RichTextRun {
    bool sprite = false;
    std::string text; // the text, or the sprite's name ("#3" for an index)
};

struct RichText {
    static std::vector<RichTextRun> Parse(std::string_view text);
    static std::string Plain(std::string_view text);
    // UTF-8 code points of the plain rendering, a sprite counting as one.
    static int CharacterCount(std::string_view text);
    // The next inline sprite from `from` on: its name in `name` and the offset past its tag, or
    // npos when there is none. Allocates nothing for names that fit a short string.
    static size_t NextSprite(std::string_view text, size_t from, std::string& name);
};

enum class TextAlignment { Left, Center, Right };

class TextLabel : public Graphic {
    PLATFORM_COMPONENT(TextLabel, Graphic)
public:
    LayoutValue<float> fontSize{this, 36};
    TextAlignment alignment = TextAlignment::Left;
    LayoutValue<bool> richText{this, true};
    int maxVisibleCharacters = 99999;

    // The room a label's text has from the start: the longest shipped text with its arguments
    // fits, so a label shown for the first time in play allocates nothing.
    static constexpr size_t TextRoom = 96;

    void OnAttached() override;
    const std::string& Text() const { return text_; }
    // Sprites the installed sprite set lacks are logged (TextSpriteSet.h). The text is copied
    // into the label's own buffer, which keeps its room.
    void SetText(std::string_view text);

    // The text as shown, tags removed and sprites as [name].
    std::string PlainText() const;
    // PlainText cut after maxVisibleCharacters characters.
    std::string VisibleText() const;
    int CharacterCount() const;
    std::vector<std::string> SpriteNames() const;
    // A rough measure for layouts: 0.6 em per character of the longest line, 1.2 em per line.
    Vec2 PreferredSize() const;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
};

class AlphaGroup : public Behaviour {
    PLATFORM_COMPONENT(AlphaGroup, Behaviour)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Whether the alpha groups above (and on) the node let touches through / allow interaction.
bool GroupsAllowRaycast(const class Node& node);
bool GroupsAllowInteraction(const class Node& node);

} // namespace Platform
