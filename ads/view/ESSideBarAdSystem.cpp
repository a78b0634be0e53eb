/*
 * Carries a boost button from press to running count-down. OnAd claims a free use directly or
 * shows an advert whose callback claims, and Refresh then derives every visible part from the
 * boost entry. The boosts' start, stop and cool-down events arrive separately and refresh the
 * whole main screen, which covers changes that no press caused.
 */
#include "ads/view/ESSideBarAd.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "world/window/UIMain.h"

#include <string>

namespace Quarvel {

namespace {

void Show(Platform::Image* image, bool shown) {
    if (image != nullptr) image->GetNode().SetActive(shown);
}

void RefreshMain(const Entity& anchor) {
    if (UIMain* main = UIMainSystem::Find(anchor)) UIMainSystem::Refresh(*main);
}

// The one gate to the bound entry: an empty reference and a disposed entry both come back as null,
// so callers need a single check.
SideBarAd* Data(const ESSideBarAd& self) { return self.data && !self.data->IsDisposed() ? self.data.get() : nullptr; }

} // namespace

void ESSideBarAdSystem::ESSideBarAdAwakeSystem::Awake(ESSideBarAd& self, Platform::Node* node) {
    self.uiTransform = node;
    self.data = {};
    if (node != nullptr) self.AddComponent<ESSideBarAdViewComponent>(node);
}

void ESSideBarAdSystem::RegisterUIEvent(ESSideBarAd& self) {
    ESSideBarAdViewComponent* view = View(self);
    if (view == nullptr) return;
    Ref<ESSideBarAd> ref(self);
    ESWidgetHelper::ReplaceListener(view->E_SideBarAdButtonButton(), [ref] {
        if (ref && !ref->IsDisposed()) OnAd(*ref);
    });
}

KivTask<> ESSideBarAdSystem::ShowWindowAsync(ESSideBarAd& self, Entity* context) {
    // A null context fails the cast as well, so the earlier binding stays.
    if (auto* entry = dynamic_cast<SideBarAd*>(context)) self.data = Ref<SideBarAd>(*entry);
    co_return;
}

void ESSideBarAdSystem::OnAd(ESSideBarAd& self) {
    UIClickFeedback::VibrateAndSound();
    SideBarAd* entry = Data(self);
    if (entry == nullptr) return;
    // A free use needs no advert service, so it is tried before that lookup.
    if (SideBarAdSystem::HasFreeTime(*entry)) {
        SideBarAdSystem::ClaimAdReward(*entry);
        Refresh(self);
        return;
    }
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<ESSideBarAd> widget(self);
    // The boost is held apart from the widget, which may be bound to another entry or disposed
    // while the advert plays; the reward still goes to the boost that was pressed.
    Ref<SideBarAd> boost(*entry);
    AdViewComponentSystem::ShowRewarded(*ads, entry->adRewardEvent, [widget, boost] {
        if (!boost || boost->IsDisposed()) return;
        SideBarAdSystem::ClaimAdReward(*boost);
        // The redraw is optional and comes after the claim, so it shows the new state.
        if (widget && !widget->IsDisposed()) Refresh(*widget);
        const DocSideBarAd& row = boost->DocData();
        ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.SidebarAd,
                                       {std::to_string(row.Id), std::to_string(static_cast<int32_t>(row.Type))});
    }, nullptr, true);
}

void ESSideBarAdSystem::Refresh(ESSideBarAd& self) {
    SideBarAd* entry = Data(self);
    // Worked out first because it overrides used-up: with no uses left but a take still running
    // the widget stays, and goes at the first refresh after the take ends.
    const bool running = entry != nullptr && SideBarAdSystem::HasAction(*entry);
    // The day's last take shows its count-down to the end.
    if (entry == nullptr || !SideBarAdSystem::IsActive(*entry) || (!SideBarAdSystem::HasUsesLeft(*entry) && !running)) {
        SetActive(self, false);
        return;
    }
    SetActive(self, true);
    ESSideBarAdViewComponent* view = View(self);
    if (view == nullptr) return;
    Platform::Image* button = view->E_SideBarAdButtonImage();
    Platform::RectTransform* countDown = view->EG_SideBarCountDown();
    // Three states: ready shows the button alone, running the count-down alone, and cooling
    // neither, though the widget's root stays active.
    if (button != nullptr) button->GetNode().SetActive(!SideBarAdSystem::HasReappear(*entry) && !running);
    if (countDown != nullptr) countDown->GetNode().SetActive(running);
    // No mark appears for a free use or with adverts off. A paid take shows exactly one: the
    // ticket icon if a ticket is held, else the advert icon.
    const bool paid = !SideBarAdSystem::HasFreeTime(*entry) && AdComponentSystem::IsAdEnable();
    const bool ticket = AdTicketComponentSystem::HasAdTicket();
    Show(view->E_AdIconImage(), paid && !ticket);
    Show(view->E_AdTicketIconImage(), paid && ticket);
    // Sets the bar now, so the count-down does not appear with an old fill until the next update.
    if (running) RefreshTimeText(self);
}

void ESSideBarAdSystem::RefreshTimeText(ESSideBarAd& self) {
    SideBarAd* entry = Data(self);
    if (entry == nullptr || !SideBarAdSystem::HasAction(*entry)) return;
    ESSideBarAdViewComponent* view = View(self);
    ESProgressBar* bar = view == nullptr ? nullptr : view->ESProgress();
    if (bar != nullptr) ESProgressBarSystem::SetFillAmount(*bar, SideBarAdSystem::GetProgress(*entry));
}

void ESSideBarAdSystem::SetActive(ESSideBarAd& self, bool active) {
    if (self.uiTransform && self.uiTransform->ActiveSelf() != active) self.uiTransform->SetActive(active);
}

KivTask<> SideBarAdActionStartEventUIMainRefresh::Run(EntityScene& scene, SideBarAdActionStartEvent) {
    RefreshMain(scene);
    co_return;
}

KivTask<> SideBarAdActionStopEventUIMainRefresh::Run(EntityScene& scene, SideBarAdActionStopEvent) {
    RefreshMain(scene);
    co_return;
}

KivTask<> SideBarAdReappearFinishEventUIMainRefresh::Run(EntityScene& scene, SideBarAdReappearFinishEvent) {
    RefreshMain(scene);
    co_return;
}

} // namespace Quarvel
