#pragma once
// The swing of a speedometer's needle; its motion is the asset's.
#include "platform/Component.h"

namespace Quarvel {

class PointerSwing final : public Platform::Behaviour {};

} // namespace Quarvel
