#pragma once
// One guarded switch of what the screen shows, behind the cut-out transition (UIGameLoading).
// Every way between the idle world and another screen goes through it:
//
//     cover    show UIGameLoading, await its Close: the screen is covered, touches are caught
//     change   the caller's step: hide and show the windows and views of the destination
//     reveal   show UIGameLoading again, await its Open: the screen is revealed, the window hides
//
//     KivTask<bool> switched = ScreenSwitch::Run(ui, [self] { return ToMyScreen(self); });
//     co_await std::move(switched);
//
// A switch that fails on its way (a step throws, or the change reports false) never leaves the
// screen covered: it logs the failure, goes back to the idle world, reveals it and hides the
// transition window, and yields false, so the game stays touchable and the way can be tried
// again. The quit stops a switch where it is, with nothing more shown or hidden.
#include "core/KivTask.h"
#include "core/Ref.h"

#include <functional>
#include <string_view>

namespace Quarvel {

struct EntityType;
class UIComponent;
class UIGameLoading;

class ScreenSwitch {
public:
    // The change, called once the screen is covered; it yields false when its destination could
    // not be shown.
    using Change = std::function<KivTask<bool>()>;

    // Covers, changes, reveals; true once the new screen is revealed, false after a failure,
    // back in the idle world. Only the quit ends it with an exception (KivQuit).
    static KivTask<bool> Run(Ref<UIComponent> ui, Change change);

    // The change back to the idle world: the race and chapter-map windows hide with a shown race
    // scene, the workshop's windows hide, the car shows and the workshop hides, the world view shows, then the main screen, the merge board and the
    // currency bar. False when one of those windows is not shown at the end.
    static KivTask<bool> ToIdleWorld(Ref<UIComponent> ui);

    // The cover alone: shows the transition window and awaits its Close. Throws when the window
    // cannot be shown. Run is the guarded way; this is for callers that only cover.
    static KivTask<> Cover(Ref<UIComponent> ui);

    // The registered window whose class is named `className`, or null: a window of another
    // folder opened without its header.
    static const EntityType* FindWindow(const UIComponent& ui, std::string_view className);

private:
    static KivTask<bool> Steps(Ref<UIComponent> ui, Change change);
    static KivTask<bool> IdleWorld(Ref<UIComponent> ui, bool recovering);
    static KivTask<> Reveal(Ref<UIComponent> ui);
    static KivTask<> Recover(Ref<UIComponent> ui);
    static KivTask<Ref<UIGameLoading>> ShowTransition(Ref<UIComponent> ui);
};

} // namespace Quarvel
