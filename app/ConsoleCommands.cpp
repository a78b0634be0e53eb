#include "ConsoleCommands.h"

#include "GameInstall.h"
#include "blocks/NumericComponent.h"
#include "blocks/NumericHelper.h"
#include "blocks/NumericType.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "platform/Console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace Vorlane {

using namespace Quarvel;

namespace {

template <class T>
T ParseWhole(std::string_view text, const char* what) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw Platform::ConsoleError("\"" + std::string(text) + "\" is not " + what);
    return value;
}

EntityScene& ClientScene() {
    EntityScene* scene = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    if (scene == nullptr) throw std::runtime_error("the game has no client scene yet");
    return *scene;
}

void Report(const std::string& text) {
    if (Platform::Console* console = Platform::Console::Instance()) console->Print(text);
}

} // namespace

void ConsoleCommands::SetMoney(const std::string& text) {
    const double value = ParseWhole<double>(text, "a number");
    if (!std::isfinite(value)) throw Platform::ConsoleError("\"" + text + "\" is not a finite number");
    CurrencyComponent& currency = NumericHelper::GetMyCurrency(ClientScene());
    currency.Money(value);
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.0f", currency.Money());
    Report(std::string("money: ") + amount);
}

void ConsoleCommands::SetGem(const std::string& text) {
    const int32_t value = ParseWhole<int32_t>(text, "a whole number");
    if (value < 0) throw Platform::ConsoleError("gems cannot be fewer than 0");
    NumericComponent& numeric = NumericHelper::GetMyNumeric(ClientScene());
    NumericComponentSystem::Set(numeric, NumericType::Gem, value);
    Report("gems: " + std::to_string(NumericComponentSystem::GetAsInt(numeric, NumericType::Gem)));
}

void RegisterConsoleCommands(Platform::Console& console) {
    console.Register("SetMoney", "SetMoney with input", &ConsoleCommands::SetMoney);
    console.Register("SetGem", "SetGem with input", &ConsoleCommands::SetGem);
    // The commands of the other subsystems (advert tickets, fuel, quests, the merge board, the
    // idle income, props and the city escape) are registered here as those subsystems arrive.
}

} // namespace Vorlane
