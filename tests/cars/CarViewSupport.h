#pragma once
// The car on screen: the whole game registered on the shipped tables and the shipped data
// folder, a platform host whose frames step the game, the presentation services of the client
// and current scenes, the idle world, and two maps with a car anchor each. The player's car view
// is created through the garage car view on the first map.
#include "cars/view/ESEquipment.h"
#include "cars/EquipmentComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/view/GarageSpotComponentView.h"
#include "cars/view/UnitView.h"
#include "core/EntityScene.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ResourceFolder.h"
#include "platform/SkeletalView.h"
#include "support/TempFolder.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/media/SkeletonViewComponent.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CarView {

class CarViewFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The tables the game boots with.
    virtual std::vector<Platform::ResourceFile> Assets() const;

public:
    Quarvel::EntityScene& Client() { return *client; }
    Quarvel::EntityScene& Current() { return *current; }
    Quarvel::Unit& Player() { return *player; }
    Quarvel::GarageSpotComponent& Spots() { return *player->GetComponent<Quarvel::GarageSpotComponent>(); }
    Quarvel::Unit& Car() { return *Quarvel::GarageSpotComponentSystem::GetUnit(Spots()); }
    Quarvel::EquipmentComponent& Equipment() { return *Car().GetComponent<Quarvel::EquipmentComponent>(); }
    Quarvel::EquipSlot& Slot(Quarvel::EquipmentType type) { return *Quarvel::EquipmentSlotComponentSystem::Get(Equipment(), type); }
    Quarvel::UnitView& View() { return *Car().GetComponent<Quarvel::UnitView>(); }
    Quarvel::Ref<Quarvel::UnitView> ViewRef() { return Quarvel::Ref<Quarvel::UnitView>(View()); }
    Quarvel::SkeletonViewComponent& Skeleton() { return *View().GetComponent<Quarvel::SkeletonViewComponent>(); }
    Quarvel::ESEquipment& Widget();
    Quarvel::GarageSpotComponentView& GarageView();
    Quarvel::World& CurrentWorld();
    Platform::Host& Host() { return *host; }

    // A map template with its car anchor at `anchorAt`.
    Platform::Node* NewMap(const std::string& name, Platform::Vec3 anchorAt);
    // Awaits the garage car view's Load of the map (the world view's call).
    void ShowOn(Platform::Node* map);
    void ShowWorld();
    void HideWorld();
    // Host frames of 1/60 s; each steps the game.
    void Frames(int n);
    // Enough frames for `ms` of clock time, plus one.
    void Wait(int ms);

    // The animation on track 0 ("" for none), with " loop" when looped.
    std::string CurrentAnim();
    // The animations set on the car's skeleton since the last ClearCalls, in order.
    std::vector<std::string> AnimCalls();
    // The skeleton calls other than animations (skins).
    int SkinCalls();
    void ClearCalls();
    size_t Vibrations() const;
    size_t Sounds(const std::string& clip) const;
    // A part of the id, made loose in the current scene.
    Quarvel::Item& Make(int32_t id);
    // Fits a part without any event.
    void Fit(int32_t id);
    Platform::Node* Template() { return View().templateTransform.Get(); }
    Platform::Node* Find(const std::string& path);

protected:
    Platform::LogCapture log;
    int expectedErrors = 0;
    std::unique_ptr<Platform::Host> host;
    Quarvel::ResourcesReferenceContainer* keys = nullptr;
    Quarvel::EntityScene* client = nullptr;
    Quarvel::EntityScene* current = nullptr;
    Quarvel::Unit* player = nullptr;
    Platform::Node* worldMap = nullptr;

private:
    std::optional<TestSupport::TempFolder> dir;
};

} // namespace CarView
