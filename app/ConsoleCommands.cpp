/*
 * Carries out the debug console's commands, which change the running game's currencies, items,
 * levels, chase, adverts and quest. Each command checks its text, finds the component it needs
 * through the client or current scene, changes it through that component's system and prints the
 * outcome with Report. Bad text and unmet conditions are thrown as exceptions carrying the reason,
 * so the small lookup helpers can hand back references that need no further test. Work that runs
 * as a coroutine is started and not awaited, so its report does not wait for it.
 * RegisterConsoleCommands ties the handlers to their names.
 */
#include "ConsoleCommands.h"

#include "GameInstall.h"
#include "ads/AdTicketComponent.h"
#include "ads/RemoveAdComponent.h"
#include "blocks/items/BagHelper.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "blocks/items/ItemHelper.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelComponent.h"
#include "platform/Console.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "core/CurrentScenesComponent.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "escape/CityEscapeManager.h"
#include "escape/view/CityEscapeView.h"
#include "tables/rows/EscapeRows.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "world/IdleInComeComponent.h"
#include "world/PetrolComponent.h"
#include "world/WorldComponent.h"
#include "guides/Quest.h"
#include "guides/QuestHelper.h"

#include <charconv>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace Vorlane {

using namespace Quarvel;

namespace {

// The whole text as a T, or nothing (also for a value out of T's range).
template <class T>
std::optional<T> Parse(std::string_view text) {
    T value{};
    // from_chars accepts neither leading spaces nor a plus sign, and it stops at the first
    // character it cannot use. That is why the end has to be compared below: "12x" yields 12
    // without an error but leaves the end at the x.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An optional minus sign and digits only: a whole number, however large.
bool IsWholeNumberText(std::string_view text) {
    // Only one sign is dropped, so "--5" fails the digit test and a lone "-" leaves an empty text,
    // which is refused too.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A count of at least 1, or the console error saying why the text is none.
std::optional<int32_t> ParseCount(const std::string& text) {
    const std::optional<int32_t> count = Parse<int32_t>(text);
    // IsWholeNumberText separates the two reasons for a failed parse: "5000000000" is a whole
    // number that does not fit, while "abc" and "1.5" fall to the next message. "0" parses and is
    // refused by the last check.
    if (!count && IsWholeNumberText(text))
        throw Platform::ConsoleError("\"" + text + "\" is beyond the largest count, 2147483647");
    if (!count) throw Platform::ConsoleError("\"" + text + "\" is not a whole number");
    if (*count < 1) throw Platform::ConsoleError("\"" + text + "\" is not a count of at least 1");
    // The optional holds a value whenever this returns, so callers dereference it without a test.
    return count;
}

// A command that takes nothing refuses text: "MergeLevelUpGrade 3" must not pass for three.
void NoArgument(const std::string& text) {
    if (!text.empty()) throw Platform::ConsoleError("\"" + text + "\": the command takes no argument");
}

EntityScene& ClientScene() {
    EntityScene* scene = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    // Throwing here lets callers use the scene as a reference without a null check.
    if (scene == nullptr) throw std::runtime_error("the game has no client scene yet");
    return *scene;
}

void Report(const std::string& text) {
    // Without a console the text is dropped, but whatever the command changed stays changed.
    if (Platform::Console* console = Platform::Console::Instance()) console->Print(text);
}

} // namespace

void ConsoleCommands::SetMoney(const std::string& text) {
    // Text that is no number is the cheat for the most money there can be.
    const std::optional<double> parsed = Parse<double>(text);
    // A negative (or not-a-number) amount is a mistake: clamping it to 0 would wipe the money.
    if (parsed && !(*parsed >= 0)) throw Platform::ConsoleError("\"" + text + "\" is not an amount of money of 0 or more");
    // "2500" sets 2500, while a word such as "max", or no text at all, sets the largest double.
    const double value = parsed.value_or(std::numeric_limits<double>::max());
    CurrencyComponent& currency = NumericHelper::GetMyCurrency(ClientScene());
    currency.Money(value);
    // The largest double printed with %.0f has 309 digits, so 400 characters hold it with its
    // terminator. A smaller buffer would cut the amount short.
    char amount[400];
    // The amount is read back from the component, so the report shows what it holds now and not
    // merely what was asked for.
    std::snprintf(amount, sizeof amount, "%.0f", currency.Money());
    Report((parsed ? std::string() : "\"" + text + "\" is not a number; ") + "money: " + amount);
}

void ConsoleCommands::SetGem(const std::string& text) {
    const std::optional<int32_t> parsed = Parse<int32_t>(text);
    // A whole number the gem count cannot hold is a mistake, not the cheat for the most gems.
    if ((parsed && *parsed < 0) || (!parsed && IsWholeNumberText(text)))
        throw Platform::ConsoleError("\"" + text + "\" is not a gem count from 0 to 2147483647");
    // "12" sets 12 and "3000000000" was refused above; text that is no whole number, an empty one
    // included, gives 2147483647.
    const int32_t value = parsed.value_or(std::numeric_limits<int32_t>::max());
    NumericComponent& numeric = NumericHelper::GetMyNumeric(ClientScene());
    NumericComponentSystem::Set(numeric, NumericType::Gem, value);
    // As with money, the count printed is read back after the change, and a note in front tells
    // the user when the text was not taken as a number.
    Report((parsed ? std::string() : "\"" + text + "\" is not a whole number; ") +
           "gems: " + std::to_string(NumericComponentSystem::GetAsInt(numeric, NumericType::Gem)));
}

void ConsoleCommands::SetGas(const std::string& text) {
    const std::optional<int32_t> parsed = Parse<int32_t>(text);
    // Text that is no number is the cheat for the most petrol; a number petrol cannot hold is a mistake.
    if ((parsed && *parsed < 0) || (!parsed && IsWholeNumberText(text)))
        throw Platform::ConsoleError("\"" + text + "\" is not a petrol count from 0 to 2147483647");
    const int32_t value = parsed.value_or(std::numeric_limits<int32_t>::max());
    // Petrol hangs on the player's unit, so the unit and its component must both exist. The text
    // was checked first, so a bad amount is reported even when there is no unit.
    Unit* unit = UnitHelper::GetMyUnit(ClientScene());
    auto* petrol = unit != nullptr ? unit->GetComponent<PetrolComponent>() : nullptr;
    if (petrol == nullptr) throw std::runtime_error("the player has no petrol");
    PetrolComponentSystem::SetPetrol(*petrol, value);
    // Both the count and the limit come from the component after the change, so the line shows the
    // amount it really holds.
    Report((parsed ? std::string() : "\"" + text + "\" is not a whole number; ") + "petrol: " +
           std::to_string(petrol->count) + "/" + std::to_string(petrol->Limit()));
}

void ConsoleCommands::SetAd(const std::string& text) {
    const std::optional<int32_t> parsed = Parse<int32_t>(text);
    // Text that is no number is the cheat for the most tickets; a number a count cannot hold is a mistake.
    if ((parsed && *parsed < 0) || (!parsed && IsWholeNumberText(text)))
        throw Platform::ConsoleError("\"" + text + "\" is not a ticket count from 0 to 2147483647");
    const int32_t value = parsed.value_or(std::numeric_limits<int32_t>::max());
    // Called only for its exception: the returned scene is not used, but without one the command
    // stops here, before the ticket lookup.
    ClientScene();
    AdTicketComponent* tickets = AdTicketComponentSystem::Current();
    if (tickets == nullptr) throw std::runtime_error("the game has no advert component");
    AdTicketComponentSystem::SetAdTicket(*tickets, value);
    Report((parsed ? std::string() : "\"" + text + "\" is not a whole number; ") + "tickets: " + std::to_string(tickets->count));
}

void ConsoleCommands::GetSpeedUpItem(const std::string& text) {
    // The count is checked before the tables and the scene are touched, so a bad count is the
    // first thing reported.
    const std::optional<int32_t> count = ParseCount(text);
    const int32_t propId =
        TableConfigHelper::RequireLoaded("the tables are not loaded").tables->TbItemConfig.SpeedUpItemId;
    EntityScene& scene = ClientScene();
    // A refusal by the bag becomes an error, so the report below follows only a successful add. It
    // gives the total held: 4 props and 3 more read as 7.
    if (!BagHelper::Add(scene, propId, *count)) throw std::runtime_error("the bag refused the props");
    Report("speed-up props: " + std::to_string(BagHelper::GetPropCount(scene, propId)));
}

namespace {
MergeGridComponent& MyBoard() {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(ClientScene());
    // The merge commands share this check, so they can work on the board without testing for null.
    if (board == nullptr) throw std::runtime_error("the player has no merge board");
    return *board;
}
} // namespace

void ConsoleCommands::CreateItem(const std::string& text) {
    const std::optional<int32_t> itemId = Parse<int32_t>(text);
    if (!itemId) throw Platform::ConsoleError("\"" + text + "\" is not a whole number");
    MergeGridComponent& board = MyBoard();
    // The id is checked before a cell is sought, so an unknown item is an error even when the
    // board is full.
    if (ItemHelper::GetItemDoc(*itemId) == nullptr)
        throw Platform::ConsoleError("no item has the id " + std::to_string(*itemId));
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(board);
    // The grid is dereferenced only after this test. A full board is reported as an ordinary
    // outcome and not thrown as an error.
    if (!found) return Report("the merge board has no empty cell; nothing made");
    // The task gets a Ref to the cell, not a bare reference, because it may go on after this
    // function has returned. The report names the cell that was chosen, not a finished item.
    MergeHelper::CreateItem(Ref<MergeGrid>(*grid), *itemId).Coroutine();
    Report("item " + std::to_string(*itemId) + " in cell " + std::to_string(grid->configId));
}

void ConsoleCommands::ClearAll(const std::string& text) {
    NoArgument(text);
    MergeGridComponent& board = MyBoard();
    EntityScene& scene = ClientScene();
    // The ids are gathered first, so no removal runs while childDict is being walked; changing a
    // container inside its own loop could invalidate the iteration.
    std::vector<int32_t> cells;
    // Empty cells and cells in use are passed over, so an item in a busy cell stays on the board.
    for (const auto& [id, grid] : board.childDict)
        if (grid->item && !grid->IsUsing()) cells.push_back(id);
    for (int32_t id : cells) MergeHelper::RemoveItem(scene, id).Coroutine();
    // This counts the removals started: with ten items, two of them in busy cells, it says 8.
    Report("cleared " + std::to_string(cells.size()) + " cells");
}

void ConsoleCommands::MergeLevelUpGrade(const std::string& text) {
    NoArgument(text);
    auto* level = MyBoard().GetComponent<MergeLevelComponent>();
    if (level == nullptr) throw std::runtime_error("the merge board has no forge level");
    // One call asks for one level-up. The level in the report is read afterwards, so it also shows
    // when nothing moved.
    MergeLevelComponentSystem::DoLevelUp(*level);
    Report("merge level: " + std::to_string(MergeLevelComponentSystem::GetCurrentLevel(*level)));
}

void ConsoleCommands::IncomeLevelUpGrade(const std::string& text) {
    const std::optional<int32_t> times = ParseCount(text);
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(ClientScene());
    // Each lookup passes a null on to the next, so a missing scene, world component or income all
    // end in the single error below.
    WorldComponent* worlds = current != nullptr ? WorldComponentSystem::Of(*current) : nullptr;
    IdleInComeComponent* income = worlds != nullptr ? WorldComponentSystem::GetInCome(*worlds) : nullptr;
    if (income == nullptr) throw std::runtime_error("the current scene has no idle income");
    // Counts the level-ups that succeeded. The loop ends at the first refusal, so asking for 5
    // with credit for 2 leaves this at 2 and the report says "2 of 5", which is not treated as an
    // error.
    int32_t done = 0;
    while (done < *times && IdleInComeComponentSystem::DoLevelUp(*income)) ++done;
    std::string why;
    // levelUpCount is read after the loop: if credit remains, the refusal must have come from the
    // highest level, otherwise the credit ran out.
    if (done < *times)
        why = income->levelUpCount > 0 ? "; stopped: the highest level" : "; stopped: no level-up credit left";
    Report("income level: " + std::to_string(IdleInComeComponentSystem::GetCurrentLevel(*income)) + " (" +
           std::to_string(done) + " of " + std::to_string(*times) + " level-ups)" + why);
}

namespace {

// The chase component of the current scene and its current level; says why when there is none.
std::pair<CityEscapeComponent*, CityEscape*> MyChase() {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(ClientScene());
    auto* chase = current == nullptr ? nullptr : current->GetComponent<CityEscapeComponent>();
    if (chase == nullptr) throw Platform::ConsoleError("no chase: the current scene has none");
    CityEscape* level = CityEscapeComponentSystem::GetCurrent(*chase);
    // A scene can have the chase component and still no current level, so this is tested
    // separately and has its own message.
    if (level == nullptr) throw Platform::ConsoleError("no chase: the chase tables hold no level");
    // Neither pointer is null here, and the chase commands rely on that.
    return {chase, level};
}

// A progress of 3 with a maximum of 10 reads "3/10".
std::string MeterText(const CityEscapeComponent& chase) {
    return std::to_string(chase.curProgress) + "/" + std::to_string(chase.maxProgress);
}

} // namespace

void ConsoleCommands::ShowEscapeEnter(const std::string& argument) {
    NoArgument(argument);
    auto [chase, level] = MyChase();
    CityEscapeComponentSystem::Show(*chase);
    std::string text = "chase offered: level " + std::to_string(level->configId) + ", meter " + MeterText(*chase);
    // The offer has been made by now whatever the car's level; falling short only adds the note on
    // what is still needed.
    if (!CityEscapeComponentSystem::EquipReachLevel(*chase))
        text += "; it opens once the car's frame part reaches level " +
                std::to_string(CityEscapeHelper::TbCityEscapeConfig().FeatureId);
    Report(text);
}

namespace {

// The view of the level's run under way, or the console error saying none runs.
CityEscapeView& RunningChase(CityEscape& level) {
    // Having a view is not enough for a run to be under way. The view must have a manager, and
    // both the manager and the level must be marked as started.
    CityEscapeView* view = CityEscapeViewSystem::Of(&level);
    CityEscapeManager* manager = view == nullptr ? nullptr : view->cityEscapeManager.Get();
    if (manager == nullptr || !manager->isStart || !level.isStart)
        throw Platform::ConsoleError("no chase is running: level " + std::to_string(level.configId) + " is not under way");
    return *view;
}

} // namespace

void ConsoleCommands::CompleteEscape(const std::string& text) {
    NoArgument(text);
    auto [chase, level] = MyChase();
    CityEscapeView& view = RunningChase(*level);
    CityEscapeManager& manager = *view.cityEscapeManager;
    // Copied before the win, so the report can name the level just won beside chase->currentId,
    // which is read after it.
    const int32_t won = level->configId;
    // The run stops where it is, so it cannot declare a result of its own after the win.
    manager.LeaveRace();
    // The players' controls go off once the manager has left the race, and before the view is told
    // of the finish.
    manager.DisableControlForPlayers();
    CityEscapeViewSystem::Finished(&manager);
    CityEscapeViewSystem::FinishRace(view);
    // The win is recorded after the race has been closed down on the view and before AfterFinish
    // starts, so what follows the finish already finds the level won.
    CityEscapeSystem::DoWin(*level);
    // The win pays nothing and opens no result window: the finish leads back to the idle world.
    CityEscapeViewSystem::AfterFinish(Ref<CityEscape>(*level)).Coroutine();
    // The next level and the meter are read after DoWin, so they show the state the win left
    // behind.
    Report("chase level " + std::to_string(won) + " won; level " + std::to_string(chase->currentId) + " is next, meter " +
           MeterText(*chase));
}

void ConsoleCommands::SkipEscape(const std::string& text) {
    NoArgument(text);
    auto [chase, level] = MyChase();
    // Taken before Skip acts on the level, so the report names the level that was running when the
    // command came.
    const int32_t id = level->configId;
    // Called for its check alone: it throws when no run is under way, so Skip is reached only
    // during one.
    RunningChase(*level);
    CityEscapeViewSystem::Skip(*level);
    Report("chase level " + std::to_string(id) + " skipped to its finish");
}

void ConsoleCommands::RemoveAdForDays(const std::string& text) {
    NoArgument(text);
    RemoveAllAdsForDaysComponent* days = RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::Get(1));
    if (days == nullptr) throw Platform::ConsoleError("no ad removal: the client scene has no store");
    if (!RemoveAllAdsForDaysComponentSystem::ApplyRemoval(*days)) throw Platform::ConsoleError("the removal for days has no row in TbRemoveAd");
    // The remaining time is divided by 1000 for display, so 86400000 prints as 86400 s. Without a
    // timer the line says 0.
    Report("interstitials off for " + std::to_string(days->actionTimer ? days->actionTimer->restTime / 1000 : 0) + " s");
}

void ConsoleCommands::RemoveAdPermanently(const std::string& text) {
    NoArgument(text);
    RemoveAllAdsPermanentlyComponent* permanently = RemoveAdComponentSystem::Permanently(ClientSceneManagerComponentSystem::Get(1));
    if (permanently == nullptr) throw Platform::ConsoleError("no ad removal: the client scene has no store");
    // A refusal has two causes, and hasApplied tells them apart: the removal is already in force,
    // or its table row is missing. Repeating the command therefore ends in an error, not in a
    // second success message.
    if (!RemoveAllAdsPermanentlyComponentSystem::ApplyRemoval(*permanently))
        throw Platform::ConsoleError(permanently->hasApplied ? "interstitials are off for good already" : "the permanent removal has no row in TbRemoveAd");
    Report("interstitials off for good");
}

void ConsoleCommands::FinishQuest(const std::string& text) {
    NoArgument(text);
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(ClientScene());
    // A missing scene and a missing quest both give null here and share one message.
    Quest* quest = current == nullptr ? nullptr : QuestHelper::GetCurQuest(*current);
    if (quest == nullptr) throw Platform::ConsoleError("no current quest: quests are locked or all claimed");
    // This only fills the quest's progress; the command itself makes no claim on the reward.
    QuestSystem::MaxProgress(*quest);
    char amount[64];
    // A target longer than 63 characters would be cut, since snprintf keeps within the buffer and
    // leaves room for the terminator.
    std::snprintf(amount, sizeof amount, "%.0f", QuestSystem::EndProgress(*quest));
    Report("quest " + std::to_string(quest->configId) + " at its target " + amount);
}

// The first string is the name a command is registered under, so renaming one breaks scripts that
// use the old name. A new handler must take the text as a const std::string&, and should call
// NoArgument if it has no use for it.
void RegisterConsoleCommands(Platform::Console& console) {
    console.Register("SetMoney", "SetMoney with input", &ConsoleCommands::SetMoney);
    console.Register("SetGem", "SetGem with input", &ConsoleCommands::SetGem);
    console.Register("SetAd", "SetAd with input", &ConsoleCommands::SetAd);
    console.Register("SetGas", "SetGas with input", &ConsoleCommands::SetGas);
    console.Register("FinishQuest", "FinishQuest", &ConsoleCommands::FinishQuest);
    console.Register("GetSpeedUpItem", "Get SpeedUp Item with input count", &ConsoleCommands::GetSpeedUpItem);
    console.Register("CreateItem", "Create Item with ItemId", &ConsoleCommands::CreateItem);
    console.Register("ClearAll", "Clear All Item in Grid", &ConsoleCommands::ClearAll);
    console.Register("MergeLevelUpGrade", "Do UpGrade Merge Level", &ConsoleCommands::MergeLevelUpGrade);
    console.Register("IncomeLevelUpGrade", "Do UpGrade Income Level for input Time", &ConsoleCommands::IncomeLevelUpGrade);
    console.Register("ShowEscapeEnter", "Show Escape Enter", &ConsoleCommands::ShowEscapeEnter);
    console.Register("CompleteEscape", "Complete Escape", &ConsoleCommands::CompleteEscape);
    console.Register("SkipEscape", "Skip Escape", &ConsoleCommands::SkipEscape);
    console.Register("RemoveAdForDays", "Remove interstitials for days, as bought", &ConsoleCommands::RemoveAdForDays);
    console.Register("RemoveAdPermanently", "Remove interstitials for good, as bought", &ConsoleCommands::RemoveAdPermanently);
}

} // namespace Vorlane
