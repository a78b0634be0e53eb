#pragma once
// The debug console's cheat commands. They act on the client scene of zone 1 and on the player
// unit found through it. A command that needs a whole number refuses any other text, and one
// that takes nothing refuses any text, before anything changes.
#include <string>

namespace Vorlane {

class ConsoleCommands {
public:
    // The player's money, to the text read as a number (the largest number when it is none).
    static void SetMoney(const std::string& text);
    // The player's numeric value Gem, to the text read as a whole number (2147483647 when it is
    // none).
    static void SetGem(const std::string& text);
    // The player's ad tickets, to the text read as a whole number (2147483647 when it is none); a
    // negative number, or one beyond 2147483647, is refused.
    static void SetAd(const std::string& text);
    // The player's petrol, to the text read as a whole number (2147483647 when it is none); a
    // negative number is refused.
    static void SetGas(const std::string& text);
    // Puts that many speed-up props into the player's bag.
    static void GetSpeedUpItem(const std::string& text);
    // Makes the part of that id in the first empty cell of the player's board; a full board does
    // nothing, an id without an item row is refused.
    static void CreateItem(const std::string& text);
    // Removes the part of every cell that holds one and is not in use.
    static void ClearAll(const std::string& text);
    // Raises the forge level of the player's board by one.
    static void MergeLevelUpGrade(const std::string& text);
    // Raises the current world's income level up to that many times, stopping at the first
    // refusal, and says the level reached and why it stopped.
    static void IncomeLevelUpGrade(const std::string& text);
    // Offers the chase: its meter full, the entry shown.
    static void ShowEscapeEnter(const std::string& text);
    // Completes the chase under way as won, without its reward: the run stops, the chain moves
    // on, the meter empties and the finish leads back to the idle world. Refused when no chase
    // runs.
    static void CompleteEscape(const std::string& text);
    // Makes the chase under way declare the player's win at once, reward and all. Refused when no
    // chase runs.
    static void SkipEscape(const std::string& text);
    // Applies a removal for days (or lengthens the running one) as a purchase would, with its
    // reward; says the time it now holds.
    static void RemoveAdForDays(const std::string& text);
    // Applies the permanent removal as a purchase would; refused when it holds already.
    static void RemoveAdPermanently(const std::string& text);
    // Fills the current quest to its target; says so when there is none.
    static void FinishQuest(const std::string& text);
};

} // namespace Vorlane
