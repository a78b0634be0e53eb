#pragma once
// The flying texts of the world and the main screen: a pooled label fetched under its anchor,
// moved for 2 s, faded out after 0.5 s over 0.8 s, and back in the pool after 2000 ms.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <string>

namespace Quarvel {

class SceneObjectPoolContainer;

class FlyingText {
public:
    enum class Motion { World, Anchored };

    // `end` is a world position (World) or an anchored position (Anchored).
    static KivTask<> Fly(Ref<SceneObjectPoolContainer> pool, std::string key, Platform::Node* anchor, std::string text,
                         Platform::Vec3 end, Motion motion);
};

} // namespace Quarvel
