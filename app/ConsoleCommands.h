#pragma once
// The debug console's cheat commands. They act on the client scene of zone 1 and on the player
// unit found through it; an argument they cannot use is refused before anything changes.
#include <string>

namespace Vorlane {

class ConsoleCommands {
public:
    // The player's money, to the text read as a number.
    static void SetMoney(const std::string& text);
    // The player's numeric value Gem, to the text read as a whole number of at least 0.
    static void SetGem(const std::string& text);
};

} // namespace Vorlane
