#pragma once
// What a picture of the stage card shows, in words ("stars 6", "progress 1 of 3"), for the
// screens that cannot show the picture. The card writes it when it fills.
#include "platform/Component.h"

#include <string>

namespace Quarvel {

class StageCardLine final : public Platform::Component {
    PLATFORM_COMPONENT(StageCardLine, Platform::Component)
public:
    std::string line;

    // The line on the node, made on first use; nothing for no node.
    static void Set(Platform::Node* node, std::string text);
};

} // namespace Quarvel
