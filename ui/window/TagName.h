#pragma once
// Tag names of the engine project.
namespace Quarvel {

struct TagName {
    static constexpr const char* world = "World";
};

} // namespace Quarvel
