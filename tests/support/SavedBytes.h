#pragma once
// The running game's save written now and read back from its slot, byte for byte.
#include "core/SaveIOComponent.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace TestSupport {

inline std::vector<uint8_t> SaveAndReadSlot() {
    Quarvel::SaveIOComponent& io = *Quarvel::SaveIOComponent::Instance;
    Quarvel::SaveIOComponentSystem::Save(io);
    std::ifstream in(Quarvel::SaveIOComponentSystem::GetSaveFilePath(io, 0), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace TestSupport
