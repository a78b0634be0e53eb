/*
 * Flies pooled objects across the screen: each is fetched, shown at the start point, optionally
 * moved a little way off, then sent to the end point and recycled. The currency burst, the image
 * and the text differ in how they prepare their objects, and all of them hand over to MoveToEnd
 * for the last leg. Tweens are started and not awaited; unscaled timer waits of matching length
 * pace the steps. Objects and pool can go away during any wait, so StillOut is asked before an
 * object is moved on or recycled.
 */
#include "ui/UIUtil.h"

#include "core/KivTaskHelper.h"
#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "tables/NumberUnitConversion.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIComponent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

namespace Quarvel {

namespace {

// Seconds drive the tweens and milliseconds the waits, so each pair must change together: 0.7 s
// goes with 700 ms. A shorter wait would recycle an object before it arrives.
constexpr float BurstSeconds = 0.5f;
constexpr float FlightSeconds = 0.7f;
constexpr int64_t BurstMilliseconds = 500;
constexpr int64_t FlightMilliseconds = 700;
// One world unit up and to the left.
constexpr Platform::Vec3 HopOffset{-0.7071068f, 0.7071068f, 0};
constexpr const char* FlyTextKey = "UIFlyText";

// Callers keep the Ref across their waits. The pool may be disposed in the meantime, which
// StillOut checks.
Ref<SceneObjectPoolContainer> PoolOf(EntityScene& scene) {
    auto* pool = scene.GetComponent<SceneObjectPoolContainer>();
    if (pool == nullptr) throw std::logic_error("UIUtil: the scene has no SceneObjectPoolContainer");
    return Ref<SceneObjectPoolContainer>(pool);
}

Platform::Node* OtherRoot(EntityScene& scene) {
    auto* ui = scene.GetComponent<UIComponent>();
    if (ui == nullptr) throw std::logic_error("UIUtil: the scene has no UIComponent");
    return ui->OtherRoot.Get();
}

// A point inside the unit circle, evenly spread over its area.
Platform::Vec3 InsideUnitCircle() {
    // The root evens out the spread: a quarter of the samples lie below 0.25 and give radii below
    // 0.5, the part of the circle that holds a quarter of its area.
    float radius = std::sqrt(RandomGenerator::RandFloat01());
    float angle = RandomGenerator::RandFloat01() * 2 * std::numbers::pi_v<float>;
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

} // namespace

// Types without a case of their own fly the money template.
std::string UIUtil::GetFlyCurrencyKey(CurrencyType type) {
    const auto& config = TableConfigHelper::RequireLoaded<std::logic_error>("UIUtil: no tables").tables->TbCommonConfig;
    switch (type) {
    case CurrencyType::Gem: return config.FlyGemTemplate;
    case CurrencyType::Petrol: return config.FlyGasTemplate;
    case CurrencyType::AdTicket: return config.FlyAdTicketTemplate;
    default: return config.FlyMoneyTemplate;
    }
}

KivTask<> UIUtil::WaitUnscaled(int64_t milliseconds) {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale == nullptr || !timeScale->UnscaleTimerComponent) throw std::logic_error("UIUtil: no unscaled timer");
    co_await ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent, milliseconds);
}

// False once the node is destroyed, the pool is disposed or the node is already back in the pool.
// A node without the marker also counts as not out.
bool UIUtil::StillOut(const Platform::Handle<Platform::Node>& object, const SceneObjectPoolContainer& pool) {
    if (!object || pool.IsDisposed()) return false;
    auto* marker = object->GetComponent<BehaviourPoolObject>();
    return marker != nullptr && !marker->IsPooled;
}

KivTask<> UIUtil::MoveToEnd(Ref<EntityScene> scene, Platform::Node* object, Platform::Vec3 end) {
    Ref<SceneObjectPoolContainer> pool = PoolOf(*scene);
    Platform::Handle<Platform::Node> held(object);
    // Callers pass what their handle gives after a wait, which may be null by now; such a flight
    // ends here.
    if (!StillOut(held, *pool)) co_return;
    Platform::Tweens::DoMove(object, end, FlightSeconds).SetEase(Platform::Ease::InQuad).SetUpdate(true);
    co_await WaitUnscaled(FlightMilliseconds);
    // Asked again because 700 ms have passed: an object returned by someone else in that time must
    // not be recycled twice.
    if (!StillOut(held, *pool)) co_return;
    SceneObjectPoolContainerSystem::Recycle(*pool, held.Get());
}

KivTask<> UIUtil::PlayFlyCurrency(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, int number, CurrencyType type) {
    // Kept as a handle because the loop reads it again after each awaited fetch.
    Platform::Handle<Platform::Node> parent(OtherRoot(*scene));
    const std::string key = GetFlyCurrencyKey(type);
    Ref<SceneObjectPoolContainer> pool = PoolOf(*scene);
    // The icons and their flights in the routine's own frame: a burst allocates nothing.
    const size_t count = static_cast<size_t>(std::clamp(number, 0, FlyCurrencyMaxIcons));
    std::array<Platform::Handle<Platform::Node>, FlyCurrencyMaxIcons> icons;
    // The fetches run one after another, so each icon starts its burst as soon as it arrives. A
    // number of zero or less fetches none but still waits out the burst.
    for (size_t i = 0; i < count; ++i) {
        Platform::Node* icon = co_await SceneObjectPoolContainerSystem::FetchAsync(pool, key, parent.Get(), false);
        icon->SetActive(true);
        icons[i] = Platform::Handle<Platform::Node>(icon);
        icon->SetPosition(start);
        Platform::Tweens::DoMoveBy(icon, InsideUnitCircle(), BurstSeconds);
    }
    // Counted from the last icon, so the earlier ones have had at least their full half second.
    co_await WaitUnscaled(BurstMilliseconds);
    std::array<KivTask<>, FlyCurrencyMaxIcons> flights;
    // Packs the running flights at the front: if one of five icons is gone, four tasks are stored
    // and WaitAll sees just those four.
    size_t flying = 0;
    for (size_t i = 0; i < count; ++i)
        if (StillOut(icons[i], *pool)) flights[flying++] = MoveToEnd(scene, icons[i].Get(), end);
    co_await KivTaskHelper::WaitAll(std::span<KivTask<>>(flights.data(), flying));
}

// The path is taken by value because the routine can outlive the caller's string.
KivTask<> UIUtil::FlyImage(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, std::string path, bool circle) {
    Ref<SceneObjectPoolContainer> pool = PoolOf(*scene);
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(pool, path, OtherRoot(*scene), false);
    Platform::Handle<Platform::Node> held(object);
    object->SetActive(true);
    object->SetPosition(start);
    if (circle) {
        Platform::Tweens::DoMoveBy(object, HopOffset, BurstSeconds).SetEase(Platform::Ease::OutCirc);
        co_await WaitUnscaled(BurstMilliseconds);
    }
    co_await MoveToEnd(scene, held.Get(), end);
}

KivTask<> UIUtil::FlyText(Ref<EntityScene> scene, Platform::Vec3 start, Platform::Vec3 end, double value, std::string textFormat,
                          bool circle) {
    Ref<SceneObjectPoolContainer> pool = PoolOf(*scene);
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(pool, FlyTextKey, OtherRoot(*scene), false);
    Platform::Handle<Platform::Node> held(object);
    object->SetActive(true);
    // Formatted once and written to every label before the object moves, since a pooled object may
    // still carry the text of its last flight.
    const std::string amount = NumberUnitConversion::ToUnit(value, 1000, 3);
    for (Platform::TextLabel* label : object->GetComponentsInChildren<Platform::TextLabel>(true))
        RichTextHelper::SetTextL10N(label, textFormat, {amount});
    object->SetPosition(start);
    if (circle) {
        Platform::Tweens::DoMoveBy(object, HopOffset, BurstSeconds).SetEase(Platform::Ease::OutCirc);
        co_await WaitUnscaled(BurstMilliseconds);
    }
    co_await MoveToEnd(scene, held.Get(), end);
}

} // namespace Quarvel
