#pragma once
// A list of ints with a uniform pick that leaves the value in the list. Not saved.
#include "core/Entity.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class WrapRandomChooseList final : public Entity {
    KIV_ENTITY(WrapRandomChooseList)

public:
    std::vector<int32_t> list;
};

class WrapRandomChooseListSystem {
public:
    // Appends the values.
    static void OnInitialize(WrapRandomChooseList& self, const std::vector<int32_t>& values);
    // A value at a uniformly drawn position; std::out_of_range on an empty list.
    static int32_t Choose(const WrapRandomChooseList& self);
};

} // namespace Quarvel
