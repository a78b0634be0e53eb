#include "escape/view/CityEscapeViewHandlers.h"

#include "escape/view/CityEscapeComponentView.h"
#include "escape/view/CityEscapeView.h"

namespace Quarvel {

KivTask<> ShowCityEscapeEventShowView::Run(EntityScene&, ShowCityEscapeEvent a) {
    CityEscapeView* view = CityEscapeViewSystem::Of(a.data.get());
    if (view == nullptr) co_return;
    // The run's set-up shows race camera 3 alone.
    KivTask<bool> shown = CityEscapeViewSystem::Show(Ref<CityEscapeView>(*view));
    const bool ok = co_await std::move(shown);
    (void)ok; // a failed set-up is logged where it failed; the run has no manager then
}

KivTask<> HideCityEscapeEventHideView::Run(EntityScene&, HideCityEscapeEvent a) {
    if (CityEscapeView* view = CityEscapeViewSystem::Of(a.data.get())) CityEscapeViewSystem::Hide(*view);
    co_return;
}

KivTask<> WinCityEscapeEventViewRefresh::Run(EntityScene&, WinCityEscapeEvent a) {
    CityEscapeView* view = CityEscapeViewSystem::Of(a.data.get());
    if (view == nullptr) co_return;
    CityEscapeViewSystem::FinishRace(*view);
    // The result window opens on the same event and leads back to the world; without it the
    // finish goes back by itself.
    if (!CityEscapeViewSystem::HasResultWindow(*view)) CityEscapeViewSystem::AfterFinish(a.data).Coroutine();
}

KivTask<> LoseCityEscapeEventViewRefresh::Run(EntityScene&, LoseCityEscapeEvent a) {
    if (CityEscapeView* view = CityEscapeViewSystem::Of(a.data.get())) CityEscapeViewSystem::FinishRace(*view);
    co_return;
}

KivTask<> CityEscapeComponentShowEventViewRefresh::Run(EntityScene&, CityEscapeComponentShowEvent a) {
    CityEscapeComponent* chase = a.data.get();
    if (chase == nullptr) co_return;
    if (auto* view = chase->GetComponent<CityEscapeComponentView>()) CityEscapeComponentViewSystem::Refresh(*view);
    co_return;
}

} // namespace Quarvel
