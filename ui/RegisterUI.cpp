/*
 * Fills two registries for the presentation layer. RegisterUI gives the TypeRegistry the entity
 * classes and their systems; RegisterUIComponents gives the platform's ComponentRegistry the
 * behaviours, each under a string name, with named fields where it has some to set. The work is
 * split among the register functions of the included headers and two local ones,
 * RegisterDeviceViews and RegisterRootComponents. Both entry functions are plain call sequences
 * that hand the same registry on.
 */
#include "ui/RegisterUI.h"

#include "core/TypeRegistry.h"
#include "guides/view/SlotMachine.h"
#include "guides/view/SlotReel.h"
#include "guides/view/TurntableStyleConfig.h"
#include "platform/ComponentRegistry.h"
#include "ui/DeviceControl.h"
#include "ui/DeviceViewComponent.h"
#include "ui/InputControl.h"
#include "ui/InputViewComponent.h"
#include "ui/PhysicsViewComponent.h"
#include "ui/UIScaleToFitParent.h"
#include "ui/VibrationViewComponent.h"
#include "ui/assets/RegisterAssets.h"
#include "ui/media/RegisterMedia.h"
#include "ui/scroll/RegisterScroll.h"
#include "ui/widget/RegisterWidgets.h"
#include "ui/window/RegisterWindows.h"
#include "world/view/PointerSwing.h"

namespace Quarvel {

namespace {

// The device, input, vibration and physics views.
void RegisterDeviceViews(TypeRegistry& r) {
    // Entities and their systems are separate entries, so a new system for one of these classes
    // needs its own line here.
    r.Entity<DeviceViewComponent>();
    r.System<DeviceViewComponentSystem::DeviceViewComponentAwakeSystem>();
    r.System<DeviceViewComponentSystem::DeviceViewComponentDestroySystem>();
    r.Entity<InputViewComponent>();
    r.System<InputViewComponentSystem::InputViewComponentAwakeSystem>();
    r.Entity<VibrationViewComponent>();
    r.Entity<PhysicsViewComponent>();
    r.System<PhysicsViewComponentSystem::PhysicsViewComponentAwakeSystem>();
}

void RegisterRootComponents(Platform::ComponentRegistry& registry) {
    // The compiler checks the member pointer but not the string beside it: renaming a member
    // leaves the old string in place, and templates go by the registered names.
    registry.Register<PointerSwing>("PointerSwing")
        .Field("speed", &PointerSwing::speed)
        .Field("angleItemList", &PointerSwing::angleItemList)
        .Field("lineLength", &PointerSwing::lineLength);
    // Pairs the enum's values with names; SlotReel, registered next, has a scrollDirection field.
    registry.RegisterEnum<ScrollDirection>({{"Down", ScrollDirection::Down}, {"Up", ScrollDirection::Up}});
    registry.Register<SlotReel>("SlotReel")
        .Field("reelContent", &SlotReel::reelContent)
        .Field("itemHeight", &SlotReel::itemHeight)
        .Field("itemCount", &SlotReel::itemCount)
        .Field("scrollDirection", &SlotReel::scrollDirection)
        .Field("box", &SlotReel::box);
    // The box here and the box of SlotReel are separate members, each registered with its own
    // class.
    registry.Register<SlotMachine>("SlotMachine")
        .Field("reels", &SlotMachine::reels)
        .Field("firstStopTime", &SlotMachine::firstStopTime)
        .Field("secondStopTime", &SlotMachine::secondStopTime)
        .Field("thirdStopTime", &SlotMachine::thirdStopTime)
        .Field("yOffset", &SlotMachine::yOffset)
        .Field("offsetReturnDuration", &SlotMachine::offsetReturnDuration)
        .Field("spinSpeed", &SlotMachine::spinSpeed)
        .Field("box", &SlotMachine::box);
    registry.Register<TurntableStyleConfig>("TurntableStyleConfig")
        .Field("flickerIntervalTime", &TurntableStyleConfig::flickerIntervalTime)
        .Field("flickerCount", &TurntableStyleConfig::flickerCount)
        .Field("extraTurnCount", &TurntableStyleConfig::extraTurnCount)
        .Field("rotationMinTime", &TurntableStyleConfig::rotationMinTime)
        .Field("rotationMaxTime", &TurntableStyleConfig::rotationMaxTime)
        .Field("openingTime", &TurntableStyleConfig::openingTime);
    registry.Register<UIScaleToFitParent>("UIScaleToFitParent")
        .Field("fitScale", &UIScaleToFitParent::fitScale)
        .Field("width", &UIScaleToFitParent::width)
        .Field("height", &UIScaleToFitParent::height)
        .Field("fitPosY", &UIScaleToFitParent::fitPosY)
        .Field("posY", &UIScaleToFitParent::posY)
        .Field("fitBottom", &UIScaleToFitParent::fitBottom)
        .Field("bottom", &UIScaleToFitParent::bottom)
        .Field("referenceScale", &UIScaleToFitParent::referenceScale);
    // These two are registered by name alone, with no field to set; InputViewComponent relies on
    // the InputControl that Global holds.
    registry.Register<DeviceControl>("DeviceControl");
    registry.Register<InputControl>("InputControl");
}

} // namespace

// The rooms' lines interleave in the game's code order, which the class list shows; each room
// registers its runs in that order.
void RegisterUI(TypeRegistry& r) {
    RegisterAssets(r);
    RegisterWindowFramework(r);
    RegisterShow3DWidget(r);
    RegisterDragDrop(r);
    RegisterAudio(r);
    // The one run defined in this file; it stands between audio and skeleton to keep the order
    // described above.
    RegisterDeviceViews(r);
    RegisterSkeleton(r);
    RegisterLevelUpWidget(r);
    RegisterParticles(r);
    RegisterWidgets(r);
    RegisterGenericWindows(r);
}

void RegisterUIComponents(Platform::ComponentRegistry& registry) {
    RegisterAssetComponents(registry);
    RegisterWindowComponents(registry);
    RegisterWidgetComponents(registry);
    // Also covers PointerSwing, the slot classes and TurntableStyleConfig, whose headers lie under
    // world and guides rather than ui.
    RegisterRootComponents(registry);
    RegisterMediaComponents(registry);
    RegisterScrollComponents(registry);
}

} // namespace Quarvel
