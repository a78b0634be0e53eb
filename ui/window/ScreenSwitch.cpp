/*
 * Changes the screen behind a cover and falls back to the idle world when the change fails. Run
 * awaits Steps, which covers, calls the caller's change and reveals; an exception or a false
 * result leads to Recover. Recover walks IdleWorld in its recovering mode, where failures are
 * logged and skipped, and then reveals. ToIdleWorld takes the same walk, but there the first
 * exception ends it. The quit exception is rethrown wherever failures are caught.
 */
#include "ui/window/ScreenSwitch.h"

#include "ads/window/UIInGameStore.h"
#include "cars/window/UIGarage.h"
#include "cars/window/UIRefit.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/KivQuit.h"
#include "core/LogPrinter.h"
#include "merge/window/UIMerge.h"
#include "stages/ChapterComponent.h"
#include "stages/SubStage.h"
#include "stages/window/UIStage.h"
#include "stages/window/UIStageSelect.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIGameLoading.h"
#include "world/window/UIMain.h"
#include "world/World.h"
#include "world/view/WorldView.h"

#include <array>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quarvel {

namespace {

// The windows of the idle world, in the order they are shown.
std::array<UIComponentSystem::WindowKey, 3> IdleWindows() {
    // IdleWorld goes through this list twice, once to show the windows and once to check them, so
    // a window added here is also required for success.
    return {&UIMain::StaticType(), &UIMerge::StaticType(), &UICurrencyBar::StaticType()};
}

// A failure met while going back is logged and the way back goes on; the quit goes on up.
void Report(const std::exception_ptr& failure) {
    KivQuit::RethrowIfQuit(failure);
    LogPrinter::Error(failure);
}

// Outside recovery an exception leaves IdleWorld and ends the walk; in recovery it is logged and
// the next step still runs.
template <class F>
void RunStep(bool recovering, F&& step) {
    if (!recovering) return step();
    try {
        step();
    } catch (...) {
        Report(std::current_exception());
    }
}

KivTask<> AwaitStep(KivTask<> step, bool recovering) {
    if (!recovering) {
        co_await std::move(step);
        co_return;
    }
    // A task hands over its exception when it is awaited, so the await itself has to be inside the
    // try.
    try {
        co_await std::move(step);
    } catch (...) {
        Report(std::current_exception());
    }
}

// The garage windows hide, the car's view shows again and the workshop hides.
void LeaveWorkShop(UIComponent& ui) {
    UIComponentSystem::HideWindow(ui, &UIInGameStore::StaticType());
    UIComponentSystem::HideWindow(ui, &UIGarage::StaticType());
    UIRefitSystem::LeaveWorkShop(ui);
}

// The race and chapter-map windows hide, and a shown race scene is left.
void LeaveRace(UIComponent& ui) {
    UIComponentSystem::HideWindow(ui, &UIStageSelect::StaticType());
    UIComponentSystem::HideWindow(ui, &UIStage::StaticType());
    // The header of this window is not included here, so its class is looked up by name; when it
    // is not registered, the hide is skipped.
    if (const EntityType* race = ScreenSwitch::FindWindow(ui, "UISecondaryPlay")) UIComponentSystem::HideWindow(ui, race);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(ui);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    auto* chapters = current == nullptr ? nullptr : current->GetComponent<ChapterComponent>();
    if (chapters == nullptr) return;
    // The shown stages are collected first, so the loop that hides them does not depend on
    // subStageDict staying unchanged while Hide runs.
    std::vector<Ref<SubStage>> shown;
    for (const auto& [id, sub] : chapters->subStageDict)
        if (sub && !sub->IsDisposed() && sub->isShow) shown.push_back(sub);
    for (Ref<SubStage>& sub : shown) {
        sub->isStart = false;
        SubStageSystem::Hide(*sub);
    }
}

// The current world's view; with `onlyHidden`, not again while the world is shown.
KivTask<> ShowWorld(Ref<UIComponent> ui, bool onlyHidden) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*ui);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    WorldView* view = current == nullptr ? nullptr : WorldViewSystem::GetCurrent(*current);
    // A missing scene or view is no error: the walk simply goes on to the windows.
    if (view == nullptr || (onlyHidden && view->data && view->data->isShow)) co_return;
    co_await WorldViewSystem::Show(Ref<WorldView>(*view));
}

} // namespace

// Both halves of the transition start here. A window without its logic component throws, which
// sends Run into recovery, while Recover logs it and hides the window itself.
KivTask<Ref<UIGameLoading>> ScreenSwitch::ShowTransition(Ref<UIComponent> ui) {
    UIWindow* window = co_await UIComponentSystem::ShowWindow<UIGameLoading>(ui);
    auto* loading = window != nullptr ? window->GetComponent<UIGameLoading>() : nullptr;
    if (loading == nullptr) throw std::logic_error("ScreenSwitch: the transition window has no UIGameLoading");
    co_return Ref<UIGameLoading>(loading);
}

KivTask<> ScreenSwitch::Cover(Ref<UIComponent> ui) {
    Ref<UIGameLoading> loading = co_await ShowTransition(ui);
    co_await UIGameLoadingSystem::Close(loading);
}

KivTask<> ScreenSwitch::Reveal(Ref<UIComponent> ui) {
    // Shown again over the covered screen, so Open starts from a full cover.
    Ref<UIGameLoading> loading = co_await ShowTransition(ui);
    co_await UIGameLoadingSystem::Open(loading);
}

KivTask<bool> ScreenSwitch::Steps(Ref<UIComponent> ui, Change change) {
    co_await Cover(ui);
    KivTask<bool> changing = change();
    const bool changed = co_await std::move(changing);
    // The cover is still up at this point; Run takes it off through Recover.
    if (!changed) co_return false;
    co_await Reveal(ui);
    co_return true;
}

KivTask<bool> ScreenSwitch::Run(Ref<UIComponent> ui, Change change) {
    // The exception is carried out of the catch block because C++ does not allow co_await inside a
    // handler, and the recovery has to be awaited.
    std::exception_ptr failure;
    bool switched = false;
    try {
        KivTask<bool> steps = Steps(ui, std::move(change));
        switched = co_await std::move(steps);
    } catch (...) {
        failure = std::current_exception();
    }
    KivQuit::RethrowIfQuit(failure);
    if (switched) co_return true;
    // An empty failure means that Steps returned false without throwing, hence the two messages.
    LogPrinter::Error(failure ? "the screen switch failed, back to the idle world: " + LogPrinter::Describe(failure)
                              : std::string("the screen switch did not reach its screen, back to the idle world"));
    co_await Recover(ui);
    co_return false;
}

KivTask<> ScreenSwitch::Recover(Ref<UIComponent> ui) {
    // The result is not looked at: even when a window of the idle world is missing, the screen has
    // to be uncovered, since the cover catches touches.
    KivTask<bool> back = IdleWorld(ui, true);
    co_await std::move(back);
    bool revealed = false;
    try {
        KivTask<> reveal = Reveal(ui);
        co_await std::move(reveal);
        revealed = true;
    } catch (...) {
        Report(std::current_exception());
    }
    // A reveal that ran has hidden the window (or a newer cover has taken it over meanwhile);
    // without one nothing else would.
    if (!revealed && !ui->IsDisposed()) UIComponentSystem::HideWindow(*ui, &UIGameLoading::StaticType());
}

const EntityType* ScreenSwitch::FindWindow(const UIComponent& ui, std::string_view className) {
    // Entries with a null key are skipped, and the first match in map order is returned; null
    // tells the caller that no such window is registered.
    for (const auto& [id, path] : ui.windowIdPaths)
        if (id != nullptr && id->Name == className) return id;
    return nullptr;
}

KivTask<bool> ScreenSwitch::ToIdleWorld(Ref<UIComponent> ui) { return IdleWorld(std::move(ui), false); }

// Hides the other screens first, then shows the world and the windows over it, one after the
// other. The yielded bool speaks only of the windows, not of the world view.
KivTask<bool> ScreenSwitch::IdleWorld(Ref<UIComponent> ui, bool recovering) {
    // While recovering every step is tried, whatever failed before it.
    RunStep(recovering, [&ui] { LeaveRace(*ui); });
    RunStep(recovering, [&ui] { LeaveWorkShop(*ui); });
    KivTask<> world = ShowWorld(ui, recovering);
    co_await AwaitStep(std::move(world), recovering);
    for (UIComponentSystem::WindowKey id : IdleWindows()) {
        KivTask<> shown = UIComponentSystem::ShowWindowVoid(ui, id, nullptr);
        co_await AwaitStep(std::move(shown), recovering);
    }
    // Checked in a second pass, because a window can be hidden again after its own show, and in
    // recovery a failed show was only logged. If UIMerge is not visible while UIMain and
    // UICurrencyBar are, the result is false; a switch that used ToIdleWorld as its change then
    // recovers.
    for (UIComponentSystem::WindowKey id : IdleWindows())
        if (!UIComponentSystem::IsWindowInVisible(*ui, id)) co_return false;
    co_return true;
}

} // namespace Quarvel
