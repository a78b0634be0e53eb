/*
 * Fills the main window and keeps it in step with the game. The first show awaits the child
 * widgets, while later shows and the event handlers at the end only run Refresh. Each update while
 * the world is shown eases the speed gauge towards the unit's real speed and may launch a flying
 * text. The system methods are static, so what must last between calls, such as isLoad, preSpeed,
 * curSpeed and the part-button list, lives on UIMain. The window show and the part-button load
 * check after waiting that the window is still alive before they go on.
 */
#include "world/window/UIMain.h"

#include "ads/SideBarAdComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/KivTaskHelper.h"
#include "guides/GuideComponent.h"
#include "stages/MapHelper.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIShown.h"
#include "world/view/FlyingText.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"
#include "world/WorldEnvironmentComponent.h"

#include <cmath>
#include <exception>

namespace Quarvel {

namespace {

// Share of the remaining gap that the gauge closes per update, not per second: from 100 towards
// 200 it goes 110, 119, 127.1.
constexpr float EaseStep = 0.1f;
// Closing a share of the gap never quite ends it, so below this difference the gauge counts as
// arrived and its texts are no longer rewritten.
constexpr float SpeedEpsilon = 0.01f;
constexpr Platform::Vec3 TextEnd{0, 100, 0};
constexpr const char* SpeedTextKey = "SpeedText";
constexpr const char* StageKey = "地图/阶段";

// The button is a child of the window from the start but enters esNewPartBtnList only once loaded,
// so buttons still loading neither count towards the limit nor get trimmed by it.
KivTask<> AddNewPartBtn(Ref<UIMain> self, int32_t itemId) {
    UIMainViewComponent* view = self->View();
    Platform::RectTransform* bar = view == nullptr ? nullptr : view->EG_NewPartBar();
    if (bar == nullptr) co_return;
    Ref<ESNewPartBtn> button(*self->AddChild<ESNewPartBtn>());
    std::exception_ptr failure;
    try {
        KivTask<> loaded = ESNewPartBtnSystem::Load(button, itemId, &bar->GetNode());
        co_await std::move(loaded);
    } catch (...) {
        // Kept and rethrown below, so the clean-up runs outside the handler and the caller still
        // receives the load's error.
        failure = std::current_exception();
    }
    if (failure) {
        // No half-built button stays behind; the saved id brings it back at the next start.
        button->Dispose();
        std::rethrow_exception(failure);
    }
    // Either one may have been disposed during the load; a dead button in the list would take up a
    // place under the limit.
    if (self->IsDisposed() || button->IsDisposed()) co_return;
    self->esNewPartBtnList.push_back(button);
    UIMainSystem::CheckNewPartCount(*self);
}

// Makes the widget for a node on first use and keeps it in the slot, so repeated calls return the
// same one. Once that widget is disposed the next call builds a new one; a null node gives null
// and leaves the slot as it was.
template <class W>
W* Foreign(UIMainViewComponent& view, Ref<W>& slot, Platform::Node* node) {
    if (slot && !slot->IsDisposed()) return slot.get();
    if (node == nullptr) return nullptr;
    slot = Ref<W>(*view.AddChild<W>(node));
    return slot.get();
}

// The current scene of the window's client scene.
EntityScene* CurrentScene(const Entity& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
}

// The result's unitId names the unit whose speed the gauge shows. Null while there is no player
// unit or it has no such component.
const GarageSpotComponent* Garage(const Entity& self) {
    Unit* player = UnitHelper::GetMyUnit(self);
    return player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
}

// The gauge's number and fill at `speed`; a gauge without its view shows nothing.
void ShowGaugeSpeed(ESProgressSpeed& gauge, float speed) {
    ESProgressSpeedViewComponent* gaugeView = ESProgressSpeedSystem::View(gauge);
    if (ESTextWithShadow* number = gaugeView == nullptr ? nullptr : gaugeView->ESTextWithShadow())
        ESTextWithShadowSystem::SetText(*number, std::to_string(UIMainSystem::ShownSpeed(speed)));
    // The fill is a share of the configured top speed: with a MaxSpeed of 300, a speed of 150
    // gives 0.5.
    ESProgressSpeedSystem::SetFillAmount(gauge, speed / ItemHelper::LoadedTables().TbCommonConfig.MaxSpeed);
}

// A missing scene or world counts as not shown, which keeps the per-update speed work off until
// both exist.
bool WorldShown(const Entity& self) {
    EntityScene* scene = CurrentScene(self);
    World* world = scene == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*scene);
    return world != nullptr && world->isShow;
}

// The map now shown: the current map, or the current world's environment map while no map is current.
int32_t ShownMapId(const EntityScene& scene) {
    if (const Map* map = MapHelper::GetCurrent(scene)) return map->configId;
    World* world = WorldComponentSystem::GetCurrent(scene);
    WorldEnvironmentComponent* env = world == nullptr ? nullptr : WorldSystem::GetEnvironment(*world);
    // 0 stands for no map. RefreshMap looks it up like any other id and leaves its texts alone
    // when the table has no such row.
    return env == nullptr ? 0 : WorldEnvironmentComponentSystem::GetCurrentMapId(*env);
}

} // namespace

// The inner call yields a node and Foreign wraps it, so these accessors can run on each refresh
// without making duplicates. The two advert widgets share a type but need a slot each, or the
// second call would return the first widget.
ESSideBarAd* UIMainViewComponent::SideBarAdDoubleMoney() { return Foreign(*this, sideBarAdDoubleMoney, ESSideBarAdDoubleMoney()); }
ESSideBarAd* UIMainViewComponent::SideBarAdAutoTap() { return Foreign(*this, sideBarAdAutoTap, ESSideBarAdAutoTap()); }
ESNoAdBtn* UIMainViewComponent::NoAdBtn() { return Foreign(*this, noAdBtn, ESNoAdBtn()); }
ESSlewingBtn* UIMainViewComponent::SlewingBtn() { return Foreign(*this, slewingBtn, ESSlewingBtn()); }
ESSelectStageBtn* UIMainViewComponent::SelectStageBtn() { return Foreign(*this, selectStageBtn, ESSelectStageBtn()); }
ESQuestBar* UIMainViewComponent::QuestBar() { return Foreign(*this, questBar, ESQuestBar()); }

// Each widget is tested on its own, so one that is absent does not keep the rest from getting
// their listeners.
void UIMainSystem::RegisterUIEvent(UIMain& self) {
    UIMainViewComponent* view = self.View();
    if (view == nullptr) return;
    if (ESGarageBtn* garage = view->ESGarageBtn()) ESGarageSpotBtnSystem::RegisterUIEvent(*garage);
    if (ESSlewingBtn* turntable = view->SlewingBtn()) ESSlewingBtnSystem::RegisterUIEvent(*turntable);
    if (ESSelectStageBtn* race = view->SelectStageBtn()) ESSelectStageBtnSystem::RegisterUIEvent(*race);
    if (ESNoAdBtn* noAd = view->NoAdBtn()) ESNoAdBtnSystem::RegisterUIEvent(*noAd);
    if (ESSideBarAd* doubleMoney = view->SideBarAdDoubleMoney()) ESSideBarAdSystem::RegisterUIEvent(*doubleMoney);
    if (ESSideBarAd* autoTap = view->SideBarAdAutoTap()) ESSideBarAdSystem::RegisterUIEvent(*autoTap);
    if (ESQuestBar* quest = view->QuestBar()) ESQuestBarSystem::RegisterUIEvent(*quest);
}

KivTask<> UIMainSystem::ShowWindowAsync(Ref<UIMain> self, Entity*) {
    if (self->isLoad) {
        Refresh(*self);
        co_return;
    }
    UIMainViewComponent* view = self->View();
    if (view == nullptr) co_return;
    // Compared after each wait: a different id means self is no longer the window this show began
    // for. The raw view pointer is used again only after that test.
    const int64_t windowId = self->InstanceId();
    // The stage button and the adverts are awaited as a group, and nothing below runs until both
    // are done.
    std::vector<KivTask<>> shows;
    if (ESSelectStageBtn* race = view->SelectStageBtn()) shows.push_back(ESSelectStageBtnSystem::ShowWindowAsync(*race, nullptr));
    shows.push_back(SideBarAdShowWindowAsync(self));
    co_await KivTaskHelper::WaitAll(std::move(shows));
    if (self->InstanceId() != windowId) co_return;
    if (ESQuestBar* quest = view->QuestBar()) ESQuestBarSystem::ShowWindow(*quest, nullptr);
    // Set only after the wait, so a show that failed or was cut short there is not taken as loaded
    // and the next one starts over.
    self->isLoad = true;
    Refresh(*self);
    ESProgressSpeed* gauge = view->ESProgressSpeed();
    if (gauge != nullptr) co_await ESProgressSpeedSystem::ShowWindowAsync(*gauge, nullptr);
    if (self->InstanceId() != windowId) co_return;
    // Looked up after the waits, not before, because the player or the scene may have changed
    // meanwhile.
    const GarageSpotComponent* garage = Garage(*self);
    EntityScene* scene = CurrentScene(*self);
    if (garage == nullptr || scene == nullptr) co_return;
    // Taking the real speed directly opens the gauge at its value instead of letting it climb
    // there. The untapped speed stored below becomes the baseline against which RefreshSpeed
    // measures later changes.
    self->preSpeed = UnitHelper::GetUnitSpeed(*scene, garage->unitId);
    if (gauge != nullptr) ShowGaugeSpeed(*gauge, self->preSpeed);
    self->curSpeed = UnitHelper::GetUnitSpeedWithoutTap(*scene, garage->unitId);
}

KivTask<> UIMainSystem::SideBarAdShowWindowAsync(Ref<UIMain> self) {
    EntityScene* scene = CurrentScene(*self);
    auto* boosts = scene == nullptr ? nullptr : scene->GetComponent<SideBarAdComponent>();
    UIMainViewComponent* view = self->View();
    if (boosts == nullptr || view == nullptr) co_return;
    // Copied into Refs first, since childDict may change while a widget is awaited and that could
    // invalidate a loop running over it.
    std::vector<Ref<SideBarAd>> children;
    for (const auto& [type, boost] : boosts->childDict)
        if (boost) children.push_back(boost);
    for (const Ref<SideBarAd>& boost : children) {
        const ESideBarAdType type = SideBarAdSystem::Type(*boost);
        // Types other than these two have no widget in this window and are skipped.
        ESSideBarAd* widget = type == ESideBarAdType::DoubleIncome ? view->SideBarAdDoubleMoney()
                              : type == ESideBarAdType::AutoTap    ? view->SideBarAdAutoTap()
                                                                   : nullptr;
        if (widget != nullptr) co_await ESSideBarAdSystem::ShowWindowAsync(*widget, boost.get());
    }
}

// Leaves out quest, map and speed, which have their own refresh methods; a caller that needs those
// must call them as well. The parts check their own nulls, so it can run before the scene or
// player exists.
void UIMainSystem::Refresh(UIMain& self) {
    RefreshTapTip(self);
    RefreshSideBarAd(self);
    RefreshTurntableBtn(self);
    RefreshNoAd(self);
    RefreshGarageBtn(self);
    if (UIMainViewComponent* view = self.View())
        if (ESSelectStageBtn* race = view->SelectStageBtn()) ESSelectStageBtnSystem::Refresh(*race);
}

void UIMainSystem::RefreshTapTip(UIMain& self) {
    UIMainViewComponent* view = self.View();
    EntityScene* scene = CurrentScene(self);
    if (view == nullptr || scene == nullptr) return;
    WorldComponent* worlds = WorldComponentSystem::Of(*scene);
    IdleTapComponent* tap = worlds == nullptr ? nullptr : WorldComponentSystem::GetTap(*worlds);
    Unit* player = UnitHelper::GetMyUnit(self);
    auto* stats = player == nullptr ? nullptr : player->GetComponent<GameStatsComponent>();
    const bool finished = stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasFinishSpeedUp);
    // The tip texts need both a running timer and the finished flag, while the image depends on
    // the flag alone. Finished without a timer therefore shows none of the three, and a player
    // without stats sees only the image.
    const bool tipOn = tap != nullptr && IdleTapComponentSystem::HasTipTimer(*tap) && finished;
    SetShown(view->E_TapTipText(), tipOn);
    SetShown(view->E_TapTipShadowText(), tipOn);
    SetShown(view->E_TapImageTextImage(), !finished);
}

void UIMainSystem::RefreshSideBarAd(UIMain& self) {
    UIMainViewComponent* view = self.View();
    if (view == nullptr) return;
    if (ESSideBarAd* doubleMoney = view->SideBarAdDoubleMoney()) ESSideBarAdSystem::Refresh(*doubleMoney);
    if (ESSideBarAd* autoTap = view->SideBarAdAutoTap()) ESSideBarAdSystem::Refresh(*autoTap);
}

void UIMainSystem::RefreshTurntableBtn(UIMain& self) {
    UIMainViewComponent* view = self.View();
    ESSlewingBtn* button = view == nullptr ? nullptr : view->SlewingBtn();
    if (button == nullptr) return;
    EntityScene* scene = CurrentScene(self);
    const auto* turntable = scene == nullptr ? nullptr : scene->GetComponent<TurntableComponent>();
    const int32_t dailyMax = ItemHelper::LoadedTables().TbTurntableConfig.DailyMaxTimes;
    // Shown only when unlocked and with turns left today: with a daily maximum of 5, four used
    // turns show it and five hide it. A missing turntable component hides it too.
    ESSlewingBtnSystem::SetActive(*button, turntable != nullptr && turntable->hasUnlock && turntable->dailyTimes < dailyMax);
    ESSlewingBtnSystem::Refresh(*button);
}

void UIMainSystem::RefreshNoAd(UIMain& self) {
    UIMainViewComponent* view = self.View();
    if (ESNoAdBtn* noAd = view == nullptr ? nullptr : view->NoAdBtn()) ESNoAdBtnSystem::Refresh(*noAd);
}

void UIMainSystem::RefreshGarageBtn(UIMain& self) {
    UIMainViewComponent* view = self.View();
    if (ESGarageBtn* garage = view == nullptr ? nullptr : view->ESGarageBtn()) ESGarageSpotBtnSystem::Refresh(*garage);
}

void UIMainSystem::RefreshQuest(UIMain& self) {
    UIMainViewComponent* view = self.View();
    // Started without waiting, so this may return before the quest bar has finished updating.
    if (ESQuestBar* quest = view == nullptr ? nullptr : view->QuestBar()) ESQuestBarSystem::Refresh(*quest).Coroutine();
}

void UIMainSystem::RefreshMap(UIMain& self) {
    UIMainViewComponent* view = self.View();
    EntityScene* scene = CurrentScene(self);
    const int32_t mapId = scene == nullptr ? 0 : ShownMapId(*scene);
    const DocMap* row = ItemHelper::LoadedTables().TbMap.GetOrDefault(mapId);
    if (view == nullptr || row == nullptr) return;
    RichTextHelper::SetTextL10N(view->E_StageTextText(), StageKey, {row->Stage});
    RichTextHelper::SetTextL10N(view->E_StageNameText(), row->Name);
}

// Rounds to the nearest whole number; in the default rounding mode halves go to the even side, so
// 2.5 gives 2 and 3.5 gives 4.
int64_t UIMainSystem::ShownSpeed(float speed) { return static_cast<int64_t>(std::nearbyint(speed)); }

// Only a gain needs its sign added, as to_string already writes the minus: 12 gives "+12 km/h" and
// -3 gives "-3 km/h".
std::string UIMainSystem::SpeedText(int32_t value) {
    return (value > 0 ? "+" : "") + std::to_string(value) + " km/h";
}

// Works with two speeds: the full one moves the gauge, the one without taps decides on the flying
// text, so tapping alone announces nothing.
void UIMainSystem::RefreshSpeed(UIMain& self) {
    const GarageSpotComponent* garage = Garage(self);
    EntityScene* scene = CurrentScene(self);
    if (garage == nullptr || scene == nullptr) return;
    const float speed = UnitHelper::GetUnitSpeed(*scene, garage->unitId);
    // This return also skips the untapped comparison. curSpeed then keeps its old value, and a
    // change is measured from there once the gauge moves again.
    if (std::fabs(self.preSpeed - speed) < SpeedEpsilon) return;
    const float untapped = UnitHelper::GetUnitSpeedWithoutTap(*scene, garage->unitId);
    // Zero means there is no baseline yet; the first reading is then stored silently instead of
    // being announced as a jump from nothing.
    if (self.curSpeed != 0) {
        // The cast drops the fraction: 120 to 125.7 announces 5, while 120 to 120.9 gives 0 and no
        // text.
        const auto change = static_cast<int32_t>(untapped - self.curSpeed);
        if (change != 0) CreatSpeedText(Ref<UIMain>(self), change).Coroutine();
    }
    self.curSpeed = untapped;
    // preSpeed is the speed on display, not the last real one, so each update continues from what
    // the player sees.
    self.preSpeed += (speed - self.preSpeed) * EaseStep;
    UIMainViewComponent* view = self.View();
    ESProgressSpeed* gauge = view == nullptr ? nullptr : view->ESProgressSpeed();
    if (gauge == nullptr) return;
    ShowGaugeSpeed(*gauge, self.preSpeed);
    ESProgressSpeedSystem::RefreshScale(*gauge);
}

// The text starts at the gauge's anchor and comes from the client scene's pool; without either,
// nothing flies. The window is not touched after the wait, so no check is needed there.
KivTask<> UIMainSystem::CreatSpeedText(Ref<UIMain> self, int32_t value) {
    UIMainViewComponent* view = self->View();
    ESProgressSpeed* gauge = view == nullptr ? nullptr : view->ESProgressSpeed();
    ESProgressSpeedViewComponent* gaugeView = gauge == nullptr ? nullptr : ESProgressSpeedSystem::View(*gauge);
    Platform::RectTransform* anchor = gaugeView == nullptr ? nullptr : gaugeView->EG_FlyTextPos();
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    auto* pool = client == nullptr ? nullptr : client->GetComponent<SceneObjectPoolContainer>();
    if (anchor == nullptr || pool == nullptr) co_return;
    co_await FlyingText::Fly(Ref<SceneObjectPoolContainer>(*pool), SpeedTextKey, &anchor->GetNode(), SpeedText(value), TextEnd,
                             FlyingText::Motion::Anchored);
}

void UIMainSystem::CreateNewPartBtn(UIMain& self, int32_t itemId) { AddNewPartBtn(Ref<UIMain>(self), itemId).Coroutine(); }

void UIMainSystem::CheckNewPartCount(UIMain& self) {
    // New buttons join at the back, so the front is the oldest: with a limit of 3 and four
    // entries, the first goes. The Ref copy keeps hold of it after the erase, and it leaves the
    // list before being disposed.
    while (self.esNewPartBtnList.size() > UIMain::MaxNewPartBtns) {
        Ref<ESNewPartBtn> oldest = self.esNewPartBtnList.front();
        self.esNewPartBtnList.erase(self.esNewPartBtnList.begin());
        oldest->Dispose();
    }
}

// Takes any entity from which the client scene can be reached. Null tells the event handlers that
// there is nothing to refresh.
UIMain* UIMainSystem::Find(const Entity& entity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(entity);
    auto* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    return windows == nullptr ? nullptr : UIComponentSystem::GetWindow<UIMain>(*windows);
}

void UIMainSystem::UIRestUpdateSystem::Update(UIMain& self) {
    if (WorldShown(self)) RefreshSpeed(self);
}

// This handler and the two below pass nothing on from their events: Refresh reads the current
// state again, including the tip timer that RefreshTapTip asks for.
KivTask<> IdlTapTipTimerStartEventUIMainRefresh::Run(EntityScene& scene, IdleTapTipTimerStartEvent) {
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::Refresh(*main);
    co_return;
}

KivTask<> CityEscapeComponentShowEventUIMainRefresh::Run(EntityScene& scene, CityEscapeComponentShowEvent) {
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::Refresh(*main);
    co_return;
}

KivTask<> IdleTapTipTimerFinishEventUIMainRefresh::Run(EntityScene& scene, IdleTapTipTimerFinishEvent) {
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::Refresh(*main);
    co_return;
}

} // namespace Quarvel
