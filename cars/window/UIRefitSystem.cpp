/*
 * Runs the parts window from a tab press to the drawn cards. OnToggle is the one way onto a page:
 * it records the page, aims the camera, drops the old cards, raises generation and starts
 * SetGlobal for the worn parts or SetPage for a store page, which calls NewItem for each store
 * item. storeItemDict and shownPayable share the store item's configId as key and are emptied
 * together in ClearItem. Loading runs in coroutines that may outlast a page, so NewItem compares
 * generations after its wait.
 */
#include "cars/window/UIRefit.h"

#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/view/CarFeedback.h"
#include "cars/EquipStoreComponent.h"
#include "cars/EquipStorePage.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentEvents.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitViewHelper.h"
#include "cars/WorkShop.h"
#include "cars/WorkShopComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/KivTaskHelper.h"
#include "core/TimeInfo.h"
#include "stages/MapHelper.h"
#include "tables/Tables.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIListenerHelper.h"

#include <stdexcept>
#include <vector>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// The equipped card of a slot type, for the four add-on slots.
ESEquipItem* CardOf(UIRefitViewComponent& view, EquipmentType type) {
    switch (type) {
    case EquipmentType::RearWing: return view.ES_EquipItemRearWing();
    case EquipmentType::Roof: return view.ES_EquipItemRoof();
    case EquipmentType::Exhaust: return view.ES_EquipItemExhaust();
    case EquipmentType::CarSeat: return view.ES_EquipItemCarSeat();
    default: return nullptr;
    }
}

// Gives the address of the position inside the loaded config row, not a copy. Null means the page
// has no camera position of its own, as with Global, and ClickPageSetCamera then falls back to the
// map's.
const Vector3* PagePos(EquipStorePageType page) {
    const DocWorkShopConfig& c = T().TbWorkShopConfig;
    switch (page) {
    case EquipStorePageType::PaintedPage: return &c.PaintedPagePos;
    case EquipStorePageType::HeadLightPage: return &c.HeadLightPagePos;
    case EquipStorePageType::BumperPage: return &c.BumperPagePos;
    case EquipStorePageType::ShockAbsorberPage: return &c.ShockAbsorberPagePos;
    case EquipStorePageType::RearWingPage: return &c.RearWingPagePos;
    case EquipStorePageType::ExhaustPage: return &c.ExhaustPagePos;
    case EquipStorePageType::RoofPage: return &c.RoofPagePos;
    case EquipStorePageType::SeatPage: return &c.SeatPagePos;
    default: return nullptr;
    }
}

// Two overloads, for tabs and for worn-part cards, let both kinds of control lead to the same page
// handlers. A control absent from the view is passed over. The listener holds a Ref and tests it
// on each press, as it may outlive the window.
template <class Action>
void Bind(ESTabsToggle* tab, UIRefit& self, Action action) {
    if (tab == nullptr) return;
    Ref<UIRefit> ref(self);
    ESTabsToggleSystem::AddListener(*tab, [ref, action] {
        if (ref && !ref->IsDisposed()) action(*ref);
    });
}
template <class Action>
void Bind(ESEquipItem* card, UIRefit& self, Action action) {
    if (card == nullptr) return;
    Ref<UIRefit> ref(self);
    ESEquipItemSystem::AddListener(*card, [ref, action] {
        if (ref && !ref->IsDisposed()) action(*ref);
    });
}

} // namespace

UIRefit* UIRefitSystem::Find(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    auto* ui = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    return ui == nullptr ? nullptr : UIComponentSystem::GetWindow<UIRefit>(*ui);
}

void UIRefitSystem::UIRefitAwakeSystem::Awake(UIRefit& self) {
    self.storeItemDict.clear();
    self.isLoad = self.isShow = false;
    self.equipmentType = EquipStorePageType::Global;
}

void UIRefitSystem::UIRefitDestroySystem::Destroy(UIRefit& self) {
    self.storeItemDict.clear();
    self.shownPayable.clear();
    self.beginnerGuideFingerView = nullptr;
    self.panelAnimation.Reset();
}

void UIRefitSystem::UIRefitUpdateSystem::Update(UIRefit& self) {
    // Money changes wait here until the pause is over. After a look at 1000 ms, changes at 1100
    // and 1300 only keep the flag set, and the first Update at 1500 or later handles both in one
    // look.
    if (!self.moneyChanged || TimeHelper::ClientNow() < self.nextMoneyLook) return;
    LookAtMoney(self);
}

void UIRefitSystem::LookAtMoney(UIRefit& self) {
    // Cleared before the cards are compared, so a change reported during the loop sets it again
    // and gets its own look.
    self.moneyChanged = false;
    self.nextMoneyLook = TimeHelper::ClientNow() + MoneyLookMs;
    // A hidden window lets the change go: showing it again goes through OnToggle, which drops
    // these cards anyway.
    if (!self.isShow) return;
    for (auto& [id, card] : self.storeItemDict) {
        const bool payable = ESStoreItemSystem::ShowsPayable(*card);
        bool* shown = self.shownPayable.Find(id);
        // A card is redrawn only when its answer flips. Drawn as payable, it is refreshed once
        // when money falls below its price; further losses find false equal to false and skip it.
        if (shown != nullptr && *shown == payable) continue;
        self.shownPayable[id] = payable;
        ESStoreItemSystem::Refresh(card).Coroutine();
    }
}

void UIRefitSystem::RegisterUIEvent(UIRefit& self) {
    UIRefitViewComponent* view = View(self);
    if (view == nullptr) return;
    if (ESBottomSheet* sheet = view->ESBottomSheet()) ESBottomSheetSystem::RegisterUIEvent(*sheet);
    Bind(view->ES_TabsToggleGlobal(), self, &OnGlobalToggle);
    Bind(view->ES_TabsToggleTail(), self, &OnRearWingPageToggle);
    Bind(view->ES_TabsToggleExhaust(), self, &OnExhaustPageToggle);
    Bind(view->ES_TabsToggleRoof(), self, &OnRoofPageToggle);
    Bind(view->ES_TabsToggleSeat(), self, &OnSeatPageToggle);
    Bind(view->ES_EquipItemRearWing(), self, &OnRearWingPageToggle);
    Bind(view->ES_EquipItemExhaust(), self, &OnExhaustPageToggle);
    Bind(view->ES_EquipItemRoof(), self, &OnRoofPageToggle);
    Bind(view->ES_EquipItemCarSeat(), self, &OnSeatPageToggle);
}

KivTask<> UIRefitSystem::ShowWindowAsync(Ref<UIRefit> self) {
    // A window already on show keeps its page; without this a repeated request would throw the
    // player back to Global.
    if (self->isShow) co_return;
    UIRefitViewComponent* view = View(*self);
    Platform::Node* root = view == nullptr || !view->uiTransform ? nullptr : view->uiTransform.Get();
    Platform::Node* panel = root == nullptr ? nullptr : root->Find("Panel");
    self->panelAnimation = panel == nullptr ? nullptr : panel->GetComponent<Platform::UIAnimator>();
    // Before the sheet's tab: its handler may ask for this window again, which must do nothing.
    self->isShow = true;
    if (ESBottomSheet* sheet = view == nullptr ? nullptr : view->ESBottomSheet()) {
        ESBottomSheetSystem::ShowWindowUpgrade(*sheet, nullptr);
        ESBottomSheetSystem::RefreshTabs(*sheet);
    }
    // The first show has no earlier state to bring up to date. Later shows refresh the tabs and
    // any cards left from before the window was hidden.
    if (!self->isLoad) {
        self->isLoad = true;
    } else {
        RefreshTabs(*self);
        RefreshStoreItem(*self);
    }
    // Each show starts on the Global page, whichever page was open when the window was hidden.
    OnToggle(*self, EquipStorePageType::Global);
}

void UIRefitSystem::OnRearWingPageToggle(UIRefit& self) {
    // The flag has to be set before RefreshGuild runs, because RefreshGuild reads it to decide
    // whether the guide finger goes away or is put up.
    if (GameStatsComponent* stats = UnitHelper::GetMyGameStats(self)) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasClickRearWingPage);
    RefreshGuild(Ref<UIRefit>(self)).Coroutine();
    OnToggle(self, EquipStorePageType::RearWingPage);
}

void UIRefitSystem::OnToggle(UIRefit& self, EquipStorePageType page) {
    // Set first: RefreshTabs below reads it to mark the tab and drive the panel animation, and a
    // listener of the alpha event that asks IsGlobal gets the new page.
    self.equipmentType = page;
    ClickPageSetCamera(self, page);
    ClearItem(self);
    // Raised before the new page starts, so that its cards carry the new number. Going from roof
    // to seat may turn 4 into 5: a roof card still loading returns with 4, no longer matches and
    // is given back to the pool.
    ++self.generation;
    if (page == EquipStorePageType::Global)
        SetGlobal(Ref<UIRefit>(self)).Coroutine();
    else
        SetPage(Ref<UIRefit>(self), page).Coroutine();
    if (EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self))
        if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Publish(*client, EquipmentSlotAlphaEvent{});
    CarFeedback::PlaySound(T().TbAudioConfig.ButtonSound);
    CarFeedback::Vibrate();
    RefreshTabs(self);
}

void UIRefitSystem::ClickPageSetCamera(UIRefit& self, EquipStorePageType page) {
    // Pages with their own position end here. Global goes on to the camera position of the current
    // map's row, and without a map or a row the camera stays where it is.
    if (const Vector3* pos = PagePos(page)) return CameraHelper::SetCameraViewPosSmooth(pos->x, pos->y, pos->z);
    EntityScene* current = UnitHelper::GetCurrentScene(self);
    Map* map = current == nullptr ? nullptr : MapHelper::GetCurrent(*current);
    const DocMap* row = map == nullptr ? nullptr : T().TbMap.GetOrDefault(map->configId);
    if (row != nullptr) CameraHelper::SetCameraViewPosSmooth(row->CameraPos.x, row->CameraPos.y, row->CameraPos.z);
}

KivTask<> UIRefitSystem::SetGlobal(Ref<UIRefit> self) {
    // The four add-on slots by kind: no list of the car's slots is built on every show.
    static constexpr EquipmentType AddOnKinds[] = {EquipmentType::RearWing, EquipmentType::Roof, EquipmentType::Exhaust,
                                                   EquipmentType::CarSeat};
    Unit* car = UnitHelper::GetMyCar(*self);
    Ref<EquipmentComponent> equipment(car == nullptr ? nullptr : car->GetComponent<EquipmentComponent>());
    for (const EquipmentType kind : AddOnKinds) {
        // Tested on each pass, since the wait for the previous card gives the car's equipment or
        // the window time to be disposed.
        if (!equipment || equipment->IsDisposed() || self->IsDisposed()) break;
        EquipSlot* slot = EquipmentSlotComponentSystem::Get(*equipment, kind);
        // Taken anew for each slot instead of being kept across the wait. A slot the car lacks or
        // a card missing from the view is skipped, and the remaining kinds are still shown.
        UIRefitViewComponent* view = View(*self);
        ESEquipItem* card = view == nullptr || slot == nullptr ? nullptr : CardOf(*view, kind);
        if (card != nullptr) co_await ESEquipItemSystem::ShowWindowAsync(Ref<ESEquipItem>(*card), slot);
    }
    // The guide finger is anchored to the rear wing card, so it follows once the worn parts have
    // been filled.
    if (!self->IsDisposed()) RefreshGuild(self).Coroutine();
}

// Looks the page up from the current scene through its workshop and that shop's store. A missing
// link anywhere on the way ends in the same exception as a missing page, so Global must not be
// sent here; OnToggle routes it to SetGlobal.
KivTask<> UIRefitSystem::SetPage(Ref<UIRefit> self, EquipStorePageType page) {
    EntityScene* current = UnitHelper::GetCurrentScene(*self);
    WorkShopComponent* shops = current == nullptr ? nullptr : WorkShopComponentSystem::Of(*current);
    WorkShop* shop = shops == nullptr ? nullptr : WorkShopComponentSystem::GetCurrent(*shops);
    auto* store = shop == nullptr ? nullptr : shop->GetComponent<EquipStoreComponent>();
    EquipStorePage* storePage = store == nullptr ? nullptr : EquipStoreComponentSystem::GetPage(*store, page);
    if (storePage == nullptr) throw std::runtime_error("refit: the store has no page " + std::string(TableEnumText(page)));
    // Read once and handed to each NewItem, which ties all these cards to this visit of the page,
    // even if the same page is opened again later.
    const int64_t generation = self->generation;
    std::vector<KivTask<>> tasks;
    for (const auto& [id, item] : storePage->childDict) tasks.push_back(NewItem(self, item, generation));
    RefreshStoreItem(*self);
    // The cards are awaited as a group, so the page is done when the last one is, in whatever
    // order their nodes arrive.
    co_await KivTaskHelper::WaitAll(std::move(tasks));
}

// Makes one card in two halves around the pool's fetch. Before it the pool and the list must
// exist, or it throws; after it the window, the page and the item are all checked again, because
// any of them may have changed.
KivTask<> UIRefitSystem::NewItem(Ref<UIRefit> self, Ref<EquipStoreItem> item, int64_t generation) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    auto* pool = client == nullptr ? nullptr : client->GetComponent<SceneObjectPoolContainer>();
    UIRefitViewComponent* view = View(*self);
    Platform::RectTransform* content = view == nullptr ? nullptr : view->EG_StoreItemContent();
    if (pool == nullptr || content == nullptr) throw std::runtime_error("refit: no pool or no store list for the cards");
    // The pool is held by Ref over the wait, so that a node arriving too late is returned only if
    // the pool is still there.
    Ref<SceneObjectPoolContainer> poolRef(*pool);
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(poolRef, StoreItemKey, &content->GetNode(), false);
    // A card of a page left in the meantime, or of an item already shown, goes back at once.
    if (self->IsDisposed() || self->generation != generation || !item || item->IsDisposed() ||
        self->storeItemDict.Find(item->configId) != nullptr) {
        if (object != nullptr && !poolRef->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*poolRef, object);
        co_return;
    }
    object->SetActive(true);
    view = View(*self);
    auto* card = view->AddChild<ESStoreItem>();
    // The view component is put on the pooled node before the card registers its button or shows
    // its item. ClearItem later finds the node through this same view to give it back.
    card->AddComponent<ESStoreItemViewComponent>(object);
    // Entered before the wait below, so a page switch during that wait finds the card and clears
    // it, and a second fetch for the same configId sees it is taken.
    self->storeItemDict[item->configId] = Ref<ESStoreItem>(*card);
    self->shownPayable[item->configId] = EquipStoreItemSystem::CanBuy(*item);
    ESStoreItemSystem::RegisterUIEvent(*card);
    co_await ESStoreItemSystem::ShowWindowAsync(Ref<ESStoreItem>(*card), item.get());
}

// Gives the nodes back to the pool and disposes the cards. It does not stop cards still loading;
// that is the work of generation, which OnToggle raises right after this call.
void UIRefitSystem::ClearItem(UIRefit& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    auto* pool = client == nullptr ? nullptr : client->GetComponent<SceneObjectPoolContainer>();
    for (auto& [id, card] : self.storeItemDict) {
        if (!card || card->IsDisposed()) continue;
        auto* cardView = ESStoreItemSystem::View(*card);
        // The node is reached through the card's view, so it has to be taken and recycled before
        // the card is disposed. With no pool the card is disposed all the same.
        Platform::Node* object = cardView == nullptr || !cardView->uiTransform ? nullptr : cardView->uiTransform.Get();
        if (pool != nullptr && object != nullptr) SceneObjectPoolContainerSystem::Recycle(*pool, object);
        card->Dispose();
    }
    self.storeItemDict.clear();
    self.shownPayable.clear();
}

void UIRefitSystem::RefreshContent(UIRefit& self) {
    // True on every page but Global, so the animator's state follows the page. A window without
    // the panel animator skips this.
    if (Platform::UIAnimator* animation = self.panelAnimation.Get())
        animation->SetBool("Show", self.equipmentType != EquipStorePageType::Global);
}

// Sets all five tabs from equipmentType, the old one off and the new one on, so it can be called
// at any time without knowing the previous page.
void UIRefitSystem::RefreshTabs(UIRefit& self) {
    RefreshContent(self);
    UIRefitViewComponent* view = View(self);
    if (view == nullptr) return;
    const EquipStorePageType page = self.equipmentType;
    if (auto* tab = view->ES_TabsToggleRoof()) ESTabsToggleSystem::SetActive(*tab, page == EquipStorePageType::RoofPage);
    if (auto* tab = view->ES_TabsToggleSeat()) ESTabsToggleSystem::SetActive(*tab, page == EquipStorePageType::SeatPage);
    if (auto* tab = view->ES_TabsToggleTail()) ESTabsToggleSystem::SetActive(*tab, page == EquipStorePageType::RearWingPage);
    if (auto* tab = view->ES_TabsToggleExhaust()) ESTabsToggleSystem::SetActive(*tab, page == EquipStorePageType::ExhaustPage);
    if (auto* tab = view->ES_TabsToggleGlobal()) ESTabsToggleSystem::SetActive(*tab, page == EquipStorePageType::Global);
}

void UIRefitSystem::RefreshStoreItem(UIRefit& self) {
    if (!self.isShow) return;
    for (auto& [id, card] : self.storeItemDict) {
        if (!card || card->IsDisposed()) continue;
        // Notes the affordability this redraw goes by. Otherwise the next money look would compare
        // with an outdated value and redraw the card again.
        self.shownPayable[id] = ESStoreItemSystem::ShowsPayable(*card);
        ESStoreItemSystem::Refresh(card).Coroutine();
    }
}

// Finds cards of the open page only, since ClearItem empties the dictionary at each switch. Null
// also stands for a card that has been disposed.
ESStoreItem* UIRefitSystem::GetStoreItem(const UIRefit& self, int32_t configId) {
    const Ref<ESStoreItem>* card = self.storeItemDict.Find(configId);
    return card == nullptr || !*card || (*card)->IsDisposed() ? nullptr : card->get();
}

void UIRefitSystem::RefreshAll(UIRefit& self) {
    RefreshTabs(self);
    RefreshStoreItem(self);
}

// Shows the guide finger on the rear wing card until that page has been opened once. It is called
// after the Global page is filled and on the rear wing press; the press removes the finger, and
// later calls find the flag set and create none. Missing stats count as not yet clicked.
KivTask<> UIRefitSystem::RefreshGuild(Ref<UIRefit> self) {
    GameStatsComponent* stats = UnitHelper::GetMyGameStats(*self);
    const bool clicked = stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasClickRearWingPage);
    if (clicked) {
        if (self->beginnerGuideFingerView && !self->beginnerGuideFingerView->IsDisposed()) self->beginnerGuideFingerView->Dispose();
        self->beginnerGuideFingerView = nullptr;
        co_return;
    }
    // One finger at a time: returning to Global before the rear wing page was ever opened keeps
    // the finger already there.
    if (self->beginnerGuideFingerView) co_return;
    UIRefitViewComponent* view = View(*self);
    ESEquipItem* card = view == nullptr ? nullptr : view->ES_EquipItemRearWing();
    ESEquipItemViewComponent* cardView = card == nullptr ? nullptr : ESEquipItemSystem::View(*card);
    Platform::RectTransform* anchor = cardView == nullptr ? nullptr : cardView->EG_Guild();
    auto* finger = self->AddChild<BeginnerGuideFingerView>();
    // Stored before the load, so a second call during the wait stops at the check above, and a
    // rear wing press can already dispose this finger.
    self->beginnerGuideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    Ref<BeginnerGuideFingerView> ref(*finger);
    co_await BeginnerGuideFingerViewSystem::Load(ref, anchor == nullptr ? nullptr : &anchor->GetNode(), nullptr);
    // The finger may have been disposed by such a press while it was loading, in which case it
    // must not be animated.
    if (!ref->IsDisposed()) BeginnerGuideFingerViewSystem::PlayAnim(*ref);
}

// Turns the open page back into the slot it sells for, RearWingPage giving RearWing. Pages without
// an add-on slot here, PaintedPage among them, come out as Global.
EquipmentType UIRefitSystem::GetEquipmentType(const UIRefit& self) {
    switch (self.equipmentType) {
    case EquipStorePageType::RearWingPage: return EquipmentType::RearWing;
    case EquipStorePageType::ExhaustPage: return EquipmentType::Exhaust;
    case EquipStorePageType::RoofPage: return EquipmentType::Roof;
    case EquipStorePageType::SeatPage: return EquipmentType::CarSeat;
    default: return EquipmentType::Global;
    }
}

// The three steps do not depend on each other: a scene without a current workshop still gets the
// window hidden and the car's view switched on.
void UIRefitSystem::LeaveWorkShop(const Entity& anyEntity) {
    Hide(anyEntity);
    if (Unit* car = UnitHelper::GetMyCar(anyEntity)) UnitViewHelper::SetUnitViewActive(*car, true);
    EntityScene* current = UnitHelper::GetCurrentScene(anyEntity);
    WorkShopComponent* shops = current == nullptr ? nullptr : WorkShopComponentSystem::Of(*current);
    if (WorkShop* shop = shops == nullptr ? nullptr : WorkShopComponentSystem::GetCurrent(*shops)) WorkShopSystem::Hide(*shop);
}

// Returns without waiting for the window to be shown, and does nothing when the client scene has
// no UIComponent. The window takes no context, hence the null.
void UIRefitSystem::Open(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    if (auto* ui = client == nullptr ? nullptr : client->GetComponent<UIComponent>())
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(*ui), &UIRefit::StaticType(), nullptr).Coroutine();
}

void UIRefitSystem::Hide(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    if (auto* ui = client == nullptr ? nullptr : client->GetComponent<UIComponent>()) UIComponentSystem::HideWindow(*ui, &UIRefit::StaticType());
}

} // namespace Quarvel
