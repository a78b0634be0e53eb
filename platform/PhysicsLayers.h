#pragma once
// The names of the 32 physics layers and the object tags (data/ui/layers.txt).
//
// The list is read from the data folder on first use, and again when the data folder changes. A
// malformed line is logged (file and line) and skipped. Without the file only layer 0 "Default"
// and the tag "Untagged" exist.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class PhysicsLayers {
public:
    static constexpr int kLayerCount = 32;
    static constexpr const char* kUntagged = "Untagged";

    static const PhysicsLayers& Get();

    // The layer of that name, or -1.
    int LayerOf(std::string_view name) const;
    // The name of a layer; empty for an unnamed or out-of-range layer.
    const std::string& LayerName(int layer) const;
    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& Tags() const { return tags_; }

    // Reads the list from text (for tests and tools); `file` names it in errors.
    static PhysicsLayers Parse(std::string_view text, const std::string& file, std::vector<std::string>& errors);

private:
    PhysicsLayers();
    std::array<std::string, kLayerCount> layers_;
    std::vector<std::string> tags_;
};

} // namespace Platform
