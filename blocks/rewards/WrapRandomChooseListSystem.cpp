/*
 * Appends values and draws one by random position, so a value added twice is twice as likely to
 * come up.
 */
#include "blocks/rewards/WrapRandomChooseList.h"

#include "core/RandomGenerator.h"

#include <stdexcept>

namespace Quarvel {

void WrapRandomChooseListSystem::OnInitialize(WrapRandomChooseList& self, const std::vector<int32_t>& values) {
    self.list.insert(self.list.end(), values.begin(), values.end());
}

int32_t WrapRandomChooseListSystem::Choose(const WrapRandomChooseList& self) {
    if (self.list.empty()) throw std::out_of_range("WrapRandomChooseList: the list is empty");
    // The size is the exclusive bound: three values need positions 0 to 2.
    return self.list[static_cast<size_t>(RandomGenerator::RandomNumber(0, static_cast<int32_t>(self.list.size())))];
}

} // namespace Quarvel
