#pragma once
// The values the terminal shows in its screen header, each under a short name ("money 100"). A
// subsystem adds its own once; adding a name again replaces its getter in place.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quarvel {

class TerminalStatus {
public:
    // The value as text; empty while there is none to show (no player yet).
    using Getter = std::string (*)();

    static void Add(std::string name, Getter getter);
    // Name and value of each entry, in the order they were added ("-" for no value).
    static std::vector<std::pair<std::string, std::string>> Values();
    static void Clear();

    // The player's money, gems and fuel.
    static void AddCurrencies();
    // The chase's entry meter ("35/100", "ready" while offered), shown once the car's frame part
    // is at the chase level.
    static void AddChase();

private:
    struct Entry {
        std::string name;
        Getter getter;
    };
    static std::vector<Entry>& Entries();
};

} // namespace Quarvel
