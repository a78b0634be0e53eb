#pragma once
// The asset kinds of the asset store (AssetStore.h) and their small data files.
//
// Every asset has a path: its place under the data folder without the file extension
// ("ui/UI_Merge", "ui/sprites/T_钱"). Files:
//   <path>.ui        a template (TemplateParser.h), one per file;
//   *.sprites        sprite lists: one sprite a line, "Name size=64,64 pivot=0.5,0.5 border=l,b,r,t text=$
//                    color=#F0C040" (color: what a drawing without the picture fills it with);
//                    sprite "Name" of "ui/sprites/icons.sprites" has the path "ui/sprites/Name";
//   *.audio          audio clip lists: "Name length=1.25 channels=2 frequency=44100", paths likewise;
//   <path>.skel      skeleton data, lines "skins a b ...", "slots a b ...", "animation name seconds",
//                    "attachment skin slot name" (the skin shows the attachment in the slot);
//   <path>.atlas     a texture atlas, lines "regions a b ..." (its region names);
//   <path>.controller an animation controller, lines "states a b ..." (its state names);
//   <path>.keys      a key table (AssetKeyTable.h), lines "key path" (quote either with "..." when
//                    it holds blanks);
//   anything else    a text asset: its bytes (found by its path with any extension).
// Lines starting with '#' are comments.
#include "platform/AssetKeyTable.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Node;
class AssetStore;
struct NodeDesc;

enum class AssetType { Template, Sprite, AudioClip, SkeletonData, KeyTable, Text, Atlas, AnimatorController };
const char* AssetTypeName(AssetType type);

class Asset : public Object {
public:
    ~Asset() override;
    const std::string& Path() const { return path_; }
    // The last part of the path ("T_钱").
    std::string Name() const;
    virtual AssetType Type() const = 0;

private:
    friend class AssetStore;
    friend class AssetFiles;
    std::string path_;
};

class Sprite final : public Asset {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec4 border{};
    std::string text; // shown by text-only renderings of rich text in place of the sprite
    Color color = Color::White(); // the picture's main colour, for drawings without the picture
    bool hasColor = false;
    AssetType Type() const override { return AssetType::Sprite; }
};

class AudioClip final : public Asset {
public:
    float length = 0; // seconds
    int channels = 1;
    int frequency = 44100;
    AssetType Type() const override { return AssetType::AudioClip; }
};

class SkeletonData final : public Asset {
public:
    struct Animation {
        std::string name;
        float duration = 0;
    };
    std::vector<std::string> skins;
    std::vector<std::string> slots;
    std::vector<Animation> animations;
    struct SkinAttachment {
        std::string skin;
        std::string slot;
        std::string attachment;
    };
    // In file order; a skin of the list without a line shows nothing.
    std::vector<SkinAttachment> attachments;
    bool HasSkin(const std::string& name) const;
    bool HasSlot(const std::string& name) const;
    // Seconds of the named animation; a negative value when there is none.
    float AnimationDuration(const std::string& name) const;
    AssetType Type() const override { return AssetType::SkeletonData; }
};

class Atlas final : public Asset {
public:
    std::vector<std::string> regions;
    bool HasRegion(const std::string& name) const;
    AssetType Type() const override { return AssetType::Atlas; }
};

// The state machine an Animator plays; headless, only its state names.
class AnimatorController final : public Asset {
public:
    std::vector<std::string> states;
    bool HasState(const std::string& name) const;
    AssetType Type() const override { return AssetType::AnimatorController; }
};

class KeyTable final : public Asset {
public:
    AssetKeyTable table;
    // The path filed under exactly `key`, or nullptr.
    const std::string* Get(const std::string& key) const { return table.Get(key); }
    AssetType Type() const override { return AssetType::KeyTable; }
};

class TextAsset final : public Asset {
public:
    std::vector<uint8_t> bytes;
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
    AssetType Type() const override { return AssetType::Text; }
};

// A ready-made node tree; the store instantiates copies of it. The tree itself never wakes.
class Template final : public Asset {
public:
    Template();
    ~Template() override;
    const Node& Root() const { return Original(); }
    Node& MutableRoot() { return Original(); }
    AssetType Type() const override { return AssetType::Template; }

private:
    friend class AssetStore;
    // The tree, built again from its description when the first instance took it.
    Node& Original() const;

    mutable std::unique_ptr<Node> root_;
    // Once the tree was looked at it is never given away, so what was seen stays the original.
    mutable bool shown_ = false;
    std::shared_ptr<const NodeDesc> desc_;
    AssetStore* store_ = nullptr;
};

template <class T>
constexpr AssetType AssetTypeOf();
template <>
constexpr AssetType AssetTypeOf<Template>() { return AssetType::Template; }
template <>
constexpr AssetType AssetTypeOf<Sprite>() { return AssetType::Sprite; }
template <>
constexpr AssetType AssetTypeOf<AudioClip>() { return AssetType::AudioClip; }
template <>
constexpr AssetType AssetTypeOf<SkeletonData>() { return AssetType::SkeletonData; }
template <>
constexpr AssetType AssetTypeOf<KeyTable>() { return AssetType::KeyTable; }
template <>
constexpr AssetType AssetTypeOf<TextAsset>() { return AssetType::Text; }
template <>
constexpr AssetType AssetTypeOf<Atlas>() { return AssetType::Atlas; }
template <>
constexpr AssetType AssetTypeOf<AnimatorController>() { return AssetType::AnimatorController; }

} // namespace Platform
