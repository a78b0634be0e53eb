#pragma once
// What the tap bar's fill stands for, in plain facts, for readers of the screen that see no
// colours: its share filled and the colour its blend lies nearest. The bar keeps it current.
#include "platform/Component.h"

#include <string>

namespace Quarvel {

class TapProgressReadout final : public Platform::Behaviour {
public:
    int percent = 0;
    std::string colour = "green";
};

} // namespace Quarvel
