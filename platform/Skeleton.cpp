/*
 * Keeps the state of a skeleton in plain lookup tables: skins map a slot and name to an
 * attachment, slots hold what is shown, and tracks hold the current animation. Choosing a skin
 * only stores a copy of it; the slots change when the setup pose is applied afterwards.
 */
#include "platform/Skeleton.h"

#include <stdexcept>

namespace Platform {

void Skin::SetAttachment(int slotIndex, const std::string& name, Attachment attachment) {
    for (Entry& e : entries_)
        if (e.slotIndex == slotIndex && e.name == name) {
            // Replaced in place, so the entry keeps its rank; the order decides what FirstOfSlot
            // returns.
            e.attachment = std::move(attachment);
            return;
        }
    entries_.push_back({slotIndex, name, std::move(attachment)});
}

const Attachment* Skin::GetAttachment(int slotIndex, const std::string& name) const {
    // The pointer goes into the vector, so adding an entry to this skin may invalidate it.
    for (const Entry& e : entries_)
        if (e.slotIndex == slotIndex && e.name == name) return &e.attachment;
    return nullptr;
}

const Attachment* Skin::FirstOfSlot(int slotIndex) const {
    for (const Entry& e : entries_)
        if (e.slotIndex == slotIndex) return &e.attachment;
    return nullptr;
}

void Skin::AddSkin(const Skin& other) {
    // New names go to the end: if slot 2 already has "a" and the other skin brings "b",
    // FirstOfSlot(2) still gives "a".
    for (const Entry& e : other.entries_) SetAttachment(e.slotIndex, e.name, e.attachment);
}

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
    // Slots come first because the attachments below are resolved by slot name; each index equals
    // the slot's position in the data.
    for (size_t i = 0; i < data.slots.size(); ++i) slots_.push_back({data.slots[i], static_cast<int>(i), std::nullopt, {1, 1, 1, 1}});
    for (const std::string& name : data.skins) dataSkins_.emplace_back(name);
    for (const auto& a : data.attachments) {
        Slot* slot = FindSlot(a.slot);
        // An attachment whose slot or skin is not in the data is left out. Its name serves as the
        // region too.
        for (Skin& skin : dataSkins_)
            if (slot != nullptr && skin.Name() == a.skin) skin.SetAttachment(slot->index, a.attachment, {a.attachment, a.attachment});
    }
}

Slot* Skeleton::FindSlot(const std::string& name) {
    for (Slot& s : slots_)
        if (s.name == name) return &s;
    return nullptr;
}

const Skin* Skeleton::FindSkin(const std::string& name) const {
    for (const Skin& s : dataSkins_)
        if (s.Name() == name) return &s;
    return nullptr;
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : slots_) {
        slot.color = {1, 1, 1, 1};
        const Attachment* a = skin_ ? skin_->FirstOfSlot(slot.index) : nullptr;
        slot.attachment = a ? std::optional<Attachment>(*a) : std::nullopt;
    }
}

AnimationState::TrackEntry& AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    // A negative duration marks an unknown name. Checking first leaves the track untouched on a
    // throw.
    if (data_->AnimationDuration(name) < 0) throw std::out_of_range("Animation not found: " + name);
    const TrackEntry* current = GetCurrent(track);
    // Read before the entry is overwritten, since current points into the same map. With idle
    // playing and a mix of 0.2 from idle to run, starting run gets 0.2; from an empty track the
    // pair looked up starts with "".
    float mix = GetMix(current ? current->animation : std::string(), name);
    TrackEntry& entry = tracks_[track];
    entry = {name, loop, mix};
    return entry;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
    // Only tracks used before are affected. They stay in the map with an empty name, which
    // GetCurrent reports as null.
    for (auto& [track, entry] : tracks_) entry = {"", false, mixDuration};
}

const AnimationState::TrackEntry* AnimationState::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || it->second.animation.empty() ? nullptr : &it->second;
}

float AnimationState::GetMix(const std::string& from, const std::string& to) const {
    // Pairs are directional: a mix from idle to run says nothing about run to idle.
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? 0 : it->second;
}

} // namespace Platform
