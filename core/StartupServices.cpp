/*
 * Holds the process-wide table of start-up hooks and reports on it. Instance() gives the same
 * object to whoever fills the hooks and to the start-up handlers, which test a hook just before
 * calling it. EmptyHooks() and HookCount() share one walk, ForEachHook, which pairs hooks with
 * their names.
 */
#include "core/StartupServices.h"

namespace Quarvel {

StartupServices& StartupServices::Instance() {
    // Built on the first call with every hook empty, so it does not depend on the initialization
    // order of other statics.
    static StartupServices services;
    return services;
}

// Assigns over the existing object instead of replacing it: references from Instance() stay valid,
// and their holders see empty hooks from then on.
void StartupServices::Reset() { Instance() = StartupServices{}; }

namespace {

// Every hook is a std::function of the same size, so a hook added to the struct but not to the walk
// below fails here.
constexpr size_t WalkedHooks = 60;
// With 61 hooks the struct would be 61 function objects large against the expected 60, and the
// build stops. Only the size is compared, so change WalkedHooks together with the walk.
static_assert(sizeof(StartupServices) == WalkedHooks * sizeof(std::function<void()>),
              "a new start-up hook joins ForEachHook and WalkedHooks");

// Calls `f(hook, name)` for every hook in declaration order.
template <class S, class F>
void ForEachHook(S& s, F&& f) {
    // The hooks have different signatures, so f must be generic, as the auto lambdas below are.
    // The names are string literals, which keeps the views returned by EmptyHooks() valid after
    // the walk.
    f(s.LoadTables, "LoadTables");
    f(s.SwitchLanguage, "SwitchLanguage");
    f(s.AddL10NEvent, "AddL10NEvent");
    f(s.AddRootAssets, "AddRootAssets");
    f(s.AddClientAssets, "AddClientAssets");
    f(s.AddCurrentAssets, "AddCurrentAssets");
    f(s.AddDeviceServices, "AddDeviceServices");
    f(s.AddAudio, "AddAudio");
    f(s.QueryOrCreateAdComponent, "QueryOrCreateAdComponent");
    f(s.QueryOrCreateInGameStore, "QueryOrCreateInGameStore");
    f(s.AddAdvertViews, "AddAdvertViews");
    f(s.StartInterstitialLoop, "StartInterstitialLoop");
    f(s.SetFrameRate, "SetFrameRate");
    f(s.LoadTextSettings, "LoadTextSettings");
    f(s.AddParticles, "AddParticles");
    f(s.AddNumericWatcher, "AddNumericWatcher");
    f(s.AddDragDropWatcher, "AddDragDropWatcher");
    f(s.AddBeginnerGuideDispatcher, "AddBeginnerGuideDispatcher");
    f(s.AddWindowManager, "AddWindowManager");
    f(s.AddBagDispatcher, "AddBagDispatcher");
    f(s.CheckDailyCycle, "CheckDailyCycle");
    f(s.CheckFeature, "CheckFeature");
    f(s.AddUnitCache, "AddUnitCache");
    f(s.CheckLoadedSave, "CheckLoadedSave");
    f(s.GetMyUnit, "GetMyUnit");
    f(s.AddUnitAIDispatcher, "AddUnitAIDispatcher");
    f(s.AddUnitComponent, "AddUnitComponent");
    f(s.RemoveUnitComponent, "RemoveUnitComponent");
    f(s.GiveFirstRunGifts, "GiveFirstRunGifts");
    f(s.QueryOrCreateWorld, "QueryOrCreateWorld");
    f(s.ShowWorldView, "ShowWorldView");
    f(s.LoadWorldView, "LoadWorldView");
    f(s.QueryOrCreateSideBarAds, "QueryOrCreateSideBarAds");
    f(s.ResumeSideBarAds, "ResumeSideBarAds");
    f(s.QueryOrCreateFlyingObjects, "QueryOrCreateFlyingObjects");
    f(s.ResumeFlyingObjects, "ResumeFlyingObjects");
    f(s.QueryOrCreateWorkShop, "QueryOrCreateWorkShop");
    f(s.QueryOrCreateChapters, "QueryOrCreateChapters");
    f(s.QueryOrCreateRace, "QueryOrCreateRace");
    f(s.QueryOrCreateRate, "QueryOrCreateRate");
    f(s.QueryOrCreateTurntable, "QueryOrCreateTurntable");
    f(s.LoadRace, "LoadRace");
    f(s.ContinueCoolDownTimers, "ContinueCoolDownTimers");
    f(s.QueryOrCreateCityEscape, "QueryOrCreateCityEscape");
    f(s.ContinueCityEscapeTimer, "ContinueCityEscapeTimer");
    f(s.QueryOrCreateGuide, "QueryOrCreateGuide");
    f(s.LoadGuideView, "LoadGuideView");
    f(s.LoadWorkShopView, "LoadWorkShopView");
    f(s.AddMapComponent, "AddMapComponent");
    f(s.LoadMapView, "LoadMapView");
    f(s.LoadChapterView, "LoadChapterView");
    f(s.LoadRaceView, "LoadRaceView");
    f(s.LoadCityEscapeView, "LoadCityEscapeView");
    f(s.ShowLoadingWindow, "ShowLoadingWindow");
    f(s.ShowCurrencyBar, "ShowCurrencyBar");
    f(s.ShowMainScreen, "ShowMainScreen");
    f(s.ShowMergeBoard, "ShowMergeBoard");
    f(s.CloseLoadingWindow, "CloseLoadingWindow");
    f(s.QueryOrCreateOfflineRevenue, "QueryOrCreateOfflineRevenue");
    f(s.ShowOfflineRevenue, "ShowOfflineRevenue");
}

} // namespace

std::vector<std::string_view> StartupServices::EmptyHooks() const {
    std::vector<std::string_view> empty;
    ForEachHook(*this, [&](const auto& hook, std::string_view name) {
        // A std::function tests false while it holds no target; testing it does not call the hook.
        if (!hook) empty.push_back(name);
    });
    return empty;
}

size_t StartupServices::HookCount() {
    size_t count = 0;
    // Counts the calls the walk makes, filled or empty hooks alike, so the result is 60 even
    // straight after Reset().
    ForEachHook(Instance(), [&](const auto&, std::string_view) { ++count; });
    return count;
}

} // namespace Quarvel
