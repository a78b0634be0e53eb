#pragma once
// Why a control the game shows greyed does nothing now, in the player's words, read from the game
// state the control's widget reads: the terminal says it on the control's line and in place of
// a press that would change nothing.
#include "platform/Node.h"

#include <string>

namespace Quarvel {

class TerminalReasons {
public:
    // The reason for the grey money or gem face the control belongs to ("not enough money");
    // empty when the control is no grey face, when its press still acts (a full board's draw
    // offers a cell) or when the game state does not say why.
    static std::string WhyGreyed(const Platform::Node& control);
};

} // namespace Quarvel
