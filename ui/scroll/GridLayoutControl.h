#pragma once
// Square cells that fill the rectangle of a grid layout with a fixed row or column count.
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {
class ComponentRegistry;
}

namespace Quarvel {

class GridLayoutControl final : public Platform::Behaviour {
public:
    Platform::Vec2 minSize{};

    void SetGrid();

    static void Register(Platform::ComponentRegistry& registry);
};

} // namespace Quarvel
