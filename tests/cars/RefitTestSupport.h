/*
 * Boots a headless game for each test and gives direct access to what the refit screens work on.
 * The accessors start from the client scene and go through the current scene to the player, and
 * from there to the car; the store is that of the current workshop. Nothing is held between calls,
 * so a test sees the present state. Work that takes time moves on only while frames run, so the
 * helpers for tasks, adverts and cards run them, up to a limit where they wait for an end.
 */
#pragma once
// The refit screens on the booted game: the current scene's player, car and workshop store, the
// player's purse and flags, store cards made from their shipped template, and task waiting.
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/view/ESStoreItem.h"
#include "cars/EquipStoreComponent.h"
#include "cars/EquipStorePage.h"
#include "cars/EquipmentComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "cars/WorkShop.h"
#include "cars/WorkShopComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "tables/Tables.h"
#include "support/HeadlessGame.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace RefitTest {

class RefitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The advert service is one object for the whole process, so it is reset before the boot
        // and again at tear-down; otherwise the settings of one test would reach the next.
        Platform::Adverts::Instance().Reset();
        ASSERT_TRUE(game.Boot());
        game.RunFrames(2);
        // The parts are added just where the boot didn't make them, so there is no second
        // AdComponent. The view sits on that component and therefore comes after it.
        if (Quarvel::AdComponent::Instance == nullptr) Client().AddComponent<Quarvel::AdComponent>();
        if (Quarvel::AdComponent::Instance->GetComponent<Quarvel::AdViewComponent>() == nullptr)
            Quarvel::AdComponent::Instance->AddComponent<Quarvel::AdViewComponent>();
        // Events sent during the boot are dropped, and a test sees its own.
        Platform::Analytics::Instance().Clear();
    }
    void TearDown() override { Platform::Adverts::Instance().Reset(); }

    Quarvel::EntityScene& Client() { return *Quarvel::ClientSceneManagerComponentSystem::Get(1); }
    Quarvel::EntityScene& Current() { return *Quarvel::CurrentScenesComponentSystem::CurrentScene(Client()); }
    Quarvel::Unit& Player() { return *Quarvel::UnitHelper::GetMyUnit(Current()); }
    Quarvel::Unit& Car() { return *Quarvel::GarageSpotComponentSystem::GetUnit(*Player().GetComponent<Quarvel::GarageSpotComponent>()); }
    Quarvel::EquipStoreComponent& Store() {
        Quarvel::WorkShop* shop = Quarvel::WorkShopComponentSystem::GetCurrent(*Quarvel::WorkShopComponentSystem::Of(Current()));
        return *shop->GetComponent<Quarvel::EquipStoreComponent>();
    }
    // An item is on one of several pages, so they are searched in turn. The result is a reference
    // and can't say "not found", hence the exception.
    Quarvel::EquipStoreItem& Item(int32_t id) {
        for (const auto& [type, page] : Store().childDict)
            if (Quarvel::EquipStoreItem* item = Quarvel::EquipStorePageSystem::GetChild(*page, id)) return *item;
        throw std::runtime_error("the store has no item " + std::to_string(id));
    }
    bool Flag(Quarvel::GameStatsType type) {
        return Quarvel::GameStatsComponentSystem::GetBool(*Player().GetComponent<Quarvel::GameStatsComponent>(), type);
    }
    void SetPurse(double money, int32_t gems) {
        Player().GetComponent<Quarvel::CurrencyComponent>()->money = money;
        Quarvel::NumericComponentSystem::Set(*Player().GetComponent<Quarvel::NumericComponent>(), Quarvel::NumericType::Gem, gems);
    }
    double Money() { return Player().GetComponent<Quarvel::CurrencyComponent>()->money; }
    // On: adverts ready to show. Off: all adverts removed.
    void SetAdverts(bool on) {
        Platform::Adverts& adverts = Platform::Adverts::Instance();
        // The reset comes first, as it would undo the settings that follow.
        adverts.Reset();
        adverts.SetAvailable(on);
        adverts.SetDefault(Platform::AdOutcome::Watched, 1);
        Quarvel::AdComponent::Instance->isRemoveAll = !on;
    }
    // Runs the advert service until every shown advert has ended.
    void DeliverAdverts() {
        // At most 20 steps are made, so an advert that never ends can't hang the test. Each step
        // is followed by a frame in which the game can react, and the last three frames let what
        // comes after the advert finish.
        for (int step = 0; step < 20 && Platform::Adverts::Instance().Pending() > 0; ++step) {
            Platform::Adverts::Instance().Step();
            game.RunFrames(1);
        }
        game.RunFrames(3);
    }
    // Puts a new part of that id into the car's slot of its type.
    void Fit(int32_t partId) {
        Quarvel::Item* part = Quarvel::ItemFactory::CreateItem(Current(), partId);
        Quarvel::EquipmentComponent& equipment = *Car().GetComponent<Quarvel::EquipmentComponent>();
        // The slot follows from the equipment type in the part's table row, so the caller gives
        // just the id. A failed assertion here leaves Fit but not the calling test.
        Quarvel::EquipSlot* slot = Quarvel::EquipmentSlotComponentSystem::Get(equipment, Quarvel::ItemHelper::GetItemEquipmentDoc(partId)->Type);
        ASSERT_NE(slot, nullptr) << partId;
        ASSERT_TRUE(Quarvel::EquipSlotSystem::AddItem(*slot, *part)) << partId;
    }

    template <class T>
    T Await(Quarvel::KivTask<T> task) {
        // A stuck task fails after 60 frames instead of hanging the run. The check is an EXPECT
        // because ASSERT can't be used in a function that returns a value.
        for (int i = 0; i < 60 && !task.IsCompleted(); ++i) game.RunFrames(1);
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }
    void Await(Quarvel::KivTask<> task) {
        for (int i = 0; i < 60 && !task.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }

    // A store card on a copy of its template, under the normal window layer, showing `item`.
    Quarvel::ESStoreItem& Card(Quarvel::EquipStoreItem& item) {
        auto& store = game.Host().Assets();
        auto* tmpl = store.Load<Platform::Template>("ui/objects/ES_StoreItem");
        if (tmpl == nullptr) throw std::runtime_error("no store card template");
        auto* ui = Client().GetComponent<Quarvel::UIComponent>();
        Platform::Node* node = store.Instantiate(*tmpl, Quarvel::UIComponentSystem::GetTargetRoot(*ui, Quarvel::UIWindowType::Normal));
        auto* card = Client().AddChild<Quarvel::ESStoreItem>();
        // The view needs the node made above, and the events are registered once the view is
        // there, before the card is filled. The card is awaited, so the caller gets it drawn. Each
        // call adds another card and leaves the earlier ones in place.
        card->AddComponent<Quarvel::ESStoreItemViewComponent>(node);
        Quarvel::ESStoreItemSystem::RegisterUIEvent(*card);
        Await(Quarvel::ESStoreItemSystem::ShowWindowAsync(Quarvel::Ref<Quarvel::ESStoreItem>(*card), &item));
        return *card;
    }
    void Redraw(Quarvel::ESStoreItem& card) {
        Await(Quarvel::ESStoreItemSystem::Refresh(Quarvel::Ref<Quarvel::ESStoreItem>(card)));
        game.RunFrames(2); // the hint's own task
    }
    template <class W>
    static bool Shown(W* widget) {
        // This looks at the widget's own switch and not at its parents, so a widget under a hidden
        // group still counts as shown. Press asks for more: there the parents must be active too.
        return widget != nullptr && widget->template GetComponent<typename W::ViewComponent>()->uiTransform->ActiveSelf();
    }
    static bool Shown(Platform::RectTransform* group) { return group != nullptr && group->GetNode().ActiveSelf(); }
    static bool Shown(Platform::TextLabel* label) { return label != nullptr && label->GetNode().ActiveSelf(); }
    // A tap on a button that is on screen (the cards of a test overlap, so no hit test).
    static bool Press(TestSupport::HeadlessGame&, Platform::Button* button) {
        if (button == nullptr || !button->GetNode().ActiveInHierarchy()) return false;
        // The click handlers run directly, without the pointer. False means that nothing was
        // pressed, so a test can check that a hidden button does nothing.
        button->onClick.Invoke();
        return true;
    }

    // A member of the fixture, so each test starts with a new game.
    TestSupport::HeadlessGame game;
};

} // namespace RefitTest
