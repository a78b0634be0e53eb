#include "escape/window/UIEscapeMatch.h"

#include "cars/UnitHelper.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "escape/CityEscape.h"
#include "escape/view/CityEscapeView.h"
#include "escape/window/UICityEscape.h"
#include "ui/window/UIWindow.h"
#include "merge/window/UIMerge.h"
#include "ui/window/ScreenSwitch.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/window/UIMain.h"

namespace Quarvel {

namespace {

// Under the cover: the idle world goes and the chase scene comes.
KivTask<bool> ToChase(Ref<UIComponent> ui, Ref<CityEscape> stage) {
    UIComponentSystem::HideWindow(*ui, &UIMain::StaticType());
    UIComponentSystem::HideWindow(*ui, &UIMerge::StaticType());
    UIComponentSystem::HideWindow(*ui, &UICurrencyBar::StaticType());
    EntityScene* current = UnitHelper::GetCurrentScene(*stage);
    if (World* world = current == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*current)) WorldSystem::Hide(*world);
    KivTask<> shown = CityEscapeSystem::Show(stage);
    co_await std::move(shown);
    CityEscapeView* view = CityEscapeViewSystem::Of(stage.get());
    if (view == nullptr || !view->cityEscapeManager) {
        LogPrinter::Error("UIEscapeMatch: chase level " + std::to_string(stage->configId) + " could not be set up");
        // Nothing of the half-made run stays behind the idle world.
        if (!stage->IsDisposed() && stage->isShow) CityEscapeSystem::Hide(*stage);
        co_return false;
    }
    KivTask<UIWindow*> hud = UIComponentSystem::ShowWindow(ui, &UICityEscape::StaticType(), Ref<Entity>(stage.get()));
    co_await std::move(hud);
    CityEscapeViewSystem::StartRace(*view);
    co_return UIComponentSystem::IsWindowInVisible(*ui, &UICityEscape::StaticType());
}

} // namespace

KivTask<bool> UIEscapeMatchSystem::EnterChase(Ref<UIComponent> ui, Ref<CityEscape> stage) {
    KivTask<bool> switched = ScreenSwitch::Run(ui, [ui, stage] { return ToChase(ui, stage); });
    const bool ok = co_await std::move(switched);
    // The countdown starts the cars once the road is revealed.
    if (ok) {
        if (UICityEscape* window = UIComponentSystem::GetWindow<UICityEscape>(*ui)) UICityEscapeSystem::StartTime(Ref<UICityEscape>(*window)).Coroutine();
    }
    co_return ok;
}

int UIEscapeMatchSystem::ShownStarGroups(int starLevel) {
    if (starLevel <= 0) return 0;
    return (starLevel + StarsPerGroup - 1) / StarsPerGroup;
}

} // namespace Quarvel
