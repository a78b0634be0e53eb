#pragma once
// A skeletal-animation runtime, headless and deterministic: skins of slot attachments, slots with
// an attachment and a colour, the setup pose, animation tracks with a mix table. Nothing is drawn
// or stepped; the components that carry a skeleton (SkeletalView.h) record every call.
//
// Skins: an entry is (slot, attachment name) -> attachment; adding a skin copies its entries into
// this one, an entry of the same slot and name replacing the old. The setup pose gives every slot
// a white colour and the first attachment the current skin has for it (none without one).
#include "platform/Asset.h"
#include "platform/Math.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct Attachment {
    std::string name;
    std::string region; // the atlas region drawn; the attachment's name for skin attachments
    float scale = 1;
    float rotation = 0;
    bool operator==(const Attachment&) const = default;
};

class Skin {
public:
    struct Entry {
        int slotIndex = 0;
        std::string name;
        Attachment attachment;
    };
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetAttachment(int slotIndex, const std::string& name, Attachment attachment);
    const Attachment* GetAttachment(int slotIndex, const std::string& name) const;
    // The first entry of the slot, or null.
    const Attachment* FirstOfSlot(int slotIndex) const;
    void AddSkin(const Skin& other);
    // Drops the attachments, keeping the name and the memory.
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::string name_;
    std::vector<Entry> entries_;
};

struct Slot {
    std::string name;
    int index = 0;
    std::optional<Attachment> attachment;
    Color color{1, 1, 1, 1};
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    const SkeletonData& Data() const { return *data_; }
    std::vector<Slot>& Slots() { return slots_; }
    // Null for a name the data lacks.
    Slot* FindSlot(const std::string& name);
    // The data's skin of that name (with its attachments), or null.
    const Skin* FindSkin(const std::string& name) const;
    void SetSkin(const Skin& skin) { skin_ = skin; }
    const Skin* GetSkin() const { return skin_ ? &*skin_ : nullptr; }
    void SetSlotsToSetupPose();

private:
    const SkeletonData* data_;
    std::vector<Slot> slots_;
    std::vector<Skin> dataSkins_;
    std::optional<Skin> skin_;
};

class AnimationState {
public:
    struct TrackEntry {
        std::string animation; // "" for the empty animation
        bool loop = false;
        float mixDuration = 0;
    };
    explicit AnimationState(const SkeletonData& data) : data_(&data) {}
    // Throws std::out_of_range for an animation the data lacks.
    TrackEntry& SetAnimation(int track, const std::string& name, bool loop);
    // Every track plays the empty animation, mixed out over `mixDuration`.
    void SetEmptyAnimations(float mixDuration);
    // Null when the track plays nothing.
    const TrackEntry* GetCurrent(int track) const;
    void SetMix(const std::string& from, const std::string& to, float duration) { mixes_[{from, to}] = duration; }
    // 0 for a pair never set.
    float GetMix(const std::string& from, const std::string& to) const;
    float timeScale = 1;

private:
    const SkeletonData* data_;
    std::map<int, TrackEntry> tracks_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
};

} // namespace Platform
