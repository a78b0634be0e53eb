/*
 * Keeps one list of named getters for the whole process and turns it into name and text pairs on
 * request. Add stores only a function pointer; the game is read when Values runs the getters in
 * list order. The getters defined here look up their source afresh on each call and return an
 * empty string when it is absent, which Values turns into "-". AddCurrencies and AddChase have to
 * be called before their entries appear, and Clear removes those along with the rest.
 */
#include "frontend/terminal/TerminalStatus.h"

#include "ads/AdTicketComponent.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "escape/CityEscapeComponent.h"
#include "core/LoginHelper.h"
#include "world/view/ESPhysicalStrengthBar.h"
#include "world/PetrolComponent.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace Quarvel {

namespace {

EntityScene* Client() { return ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }

std::string MoneyText() {
    EntityScene* client = Client();
    if (client == nullptr) return {};
    // With "%.0f" the largest finite double prints 309 digits, so 400 characters also leave room
    // for a sign and the terminator.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", NumericHelper::GetMoney(*client));
    return text;
}

std::string GemsText() {
    EntityScene* client = Client();
    return client == nullptr ? std::string() : std::to_string(NumericHelper::GetGem(*client));
}

// "4/5", and while the refill runs the time to the next petrol: "4/5 (02:59)".
std::string FuelText() {
    EntityScene* client = Client();
    const PetrolComponent* petrol = client == nullptr ? nullptr : PetrolComponentSystem::GetMy(*client);
    if (petrol == nullptr) return {};
    std::string text = std::to_string(petrol->count) + "/" + std::to_string(petrol->Limit());
    // The rest time is divided by 1000 before formatting, so 179000 is passed on as 179.
    if (PetrolComponentSystem::HasCoolDown(*petrol))
        text += " (" + ESPhysicalStrengthSystem::CountDownText(PetrolComponentSystem::RestTime(*petrol) / 1000) + ")";
    return text;
}

std::string ChaseText() {
    EntityScene* client = Client();
    // A null is handed down from line to line, so the one test of chase below also covers a
    // missing client or scene.
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    const CityEscapeComponent* chase = current == nullptr ? nullptr : current->GetComponent<CityEscapeComponent>();
    if (chase == nullptr || CityEscapeComponentSystem::GetCurrent(*chase) == nullptr ||
        !CityEscapeComponentSystem::EquipReachLevel(*chase))
        return {};
    if (chase->canShow) return "ready";
    return std::to_string(chase->curProgress) + "/" + std::to_string(chase->maxProgress);
}

std::string TicketsText() {
    const AdTicketComponent* tickets = AdTicketComponentSystem::Current();
    return tickets == nullptr ? std::string() : std::to_string(tickets->count);
}

} // namespace

std::vector<TerminalStatus::Entry>& TerminalStatus::Entries() {
    // Built on the first call, so Add also works from the initialiser of another static object.
    static std::vector<Entry> entries;
    return entries;
}

void TerminalStatus::Add(std::string name, Getter getter) {
    std::vector<Entry>& entries = Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (it != entries.end())
        it->getter = getter;
    else
        entries.push_back({std::move(name), getter});
}

std::vector<std::pair<std::string, std::string>> TerminalStatus::Values() {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Entry& entry : Entries()) {
        std::string value;
        // Before the player exists (or after it is gone) a getter may find nothing to read.
        try {
            // An entry may hold a null getter; it counts as having no value.
            value = entry.getter != nullptr ? entry.getter() : std::string();
        } catch (const std::exception&) {
            // A getter that throws costs only its own value, and the loop goes on with the next
            // entry.
            value.clear();
        }
        values.emplace_back(entry.name, value.empty() ? "-" : value);
    }
    return values;
}

void TerminalStatus::AddChase() { Add("chase", &ChaseText); }

void TerminalStatus::Clear() { Entries().clear(); }

// Calling this again leaves the same four entries, because Add matches them by name.
void TerminalStatus::AddCurrencies() {
    Add("money", &MoneyText);
    Add("gems", &GemsText);
    Add("fuel", &FuelText);
    Add("tickets", &TicketsText);
}

} // namespace Quarvel
