/*
 * Builds the income label over the car and sends a text flying from it for each payment. Load
 * creates the template instance and hangs the canvas wrapper and the per-second counter on its
 * child nodes. Until it has finished, the node handles are empty, and SetUnit, SetActive and the
 * flying text do nothing. Destroy gives the instance back and clears the handles.
 */
#include "world/view/IdleInComeComponentView.h"

#include "blocks/items/ItemHelper.h"
#include "cars/view/UnitView.h"
#include "core/EntitySceneHelper.h"
#include "core/RandomGenerator.h"
#include "platform/Canvas.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIFindHelper.h"
#include "ui/window/WrapCanvas.h"
#include "world/view/ESIncomeSecond.h"
#include "world/view/FlyingText.h"
#include "world/IdleInComeComponent.h"
#include "world/view/WorldViewNames.h"

#include <cmath>
#include <numbers>

namespace Quarvel {

namespace {

// Added to a random height of 0 to Spread, so a text ends 1.5 to 2.5 units above its anchor and at
// most 1 unit to either side.
constexpr float Rise = 1.5f;
constexpr float Spread = 1.0f;

// A null root gives a null child, so lookups can be chained without a check after each.
Platform::Node* Child(Platform::Node* root, const char* path) {
    return root == nullptr ? nullptr : UIFindHelper::FindDeepChild(*root, path);
}

} // namespace

const std::string& IdleInComeComponentView::TemplatePath() { return ItemHelper::LoadedTables().TbIdleConfig.IdleInComeGlobal3DUIPath; }

KivTask<> ProducerUpgrade3DViewControlSystem::Load(Ref<IdleInComeComponentView> self) {
    // Fetched before the await, because the release below needs the scene even when the view has
    // been disposed in the meantime.
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "IdleInComeComponentView");
    // Remembered to tell after the await whether this is still the same live view.
    const int64_t viewId = self->InstanceId();
    Platform::Node* root = co_await AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(scene), IdleInComeComponentView::TemplatePath(), nullptr, false);
    // The view went away while the template was loading. The new instance has no owner then and is
    // released here, or it would stay in the scene.
    if (self->InstanceId() != viewId) {
        AssetManagementHelper::ReleaseInstance(scene, root);
        co_return;
    }
    self->templateObjTransform = root;
    self->incomeParticleTrans = Child(root, WorldViewNames::FlyIncomeTrans);
    Platform::Node* canvasNode = Child(root, WorldViewNames::Canvas3D);
    Platform::Canvas* canvas = canvasNode == nullptr ? nullptr : canvasNode->GetComponent<Platform::Canvas>();
    self->wrapCanvas = Ref<WrapCanvas>(*self->AddChild<WrapCanvas>(canvas));
    auto* counter = self->AddComponent<ESIncomeSecond>();
    self->esIncomeSecond = Ref<ESIncomeSecond>(*counter);
    // Gives the counter its label. Without this component ShowValue returns without writing.
    counter->AddComponent<ESIncomeSecondViewComponent>(Child(canvasNode, "ES_IncomeSecond"));
    co_await ESIncomeSecondSystem::ShowWindowAsync(*counter, nullptr);
}

void ProducerUpgrade3DViewControlSystem::SetUnit(IdleInComeComponentView& self, Unit& unit) {
    // The label is attached once. The flag is set only when both the car's node and the label
    // exist, so a call that comes too early can simply be repeated.
    if (self.hasSetPosition) return;
    auto* view = unit.GetComponent<UnitView>();
    Platform::Node* carRoot = view == nullptr ? nullptr : view->templateTransform.Get();
    if (carRoot == nullptr || !self.templateObjTransform) return;
    self.hasSetPosition = true;
    // Placed at the car first and then parented to it, so it travels with the car and needs no
    // update of its own.
    self.templateObjTransform->SetPosition(carRoot->Position());
    self.templateObjTransform->SetParent(carRoot, true);
}

void ProducerUpgrade3DViewControlSystem::SetActive(IdleInComeComponentView& self, bool active) {
    if (self.templateObjTransform && self.templateObjTransform->ActiveSelf() != active) self.templateObjTransform->SetActive(active);
}

Platform::Vec3 ProducerUpgrade3DViewControlSystem::GetRandomPointInSemicircle(Platform::Vec3 center, float radius) {
    // Half a turn, from 0 to pi, keeps the sine from going negative, so the point is never below
    // the centre.
    const float angle = RandomGenerator::RandFloat01() * std::numbers::pi_v<float>;
    // The square root spreads the points evenly over the area. A random 0.25 gives half the
    // radius, and the inner half-radius part is a quarter of the area; without the root the points
    // would crowd at the centre.
    const float r = radius * std::sqrt(RandomGenerator::RandFloat01());
    return {center.x + r * std::cos(angle), center.y + r * std::sin(angle), center.z};
}

std::string ProducerUpgrade3DViewControlSystem::MoneyText(double income) {
    std::string text = "+";
    text += RichTextHelper::GetMoneyFormat(NumberUnitConversion::ToUnit(income, 1000, 3));
    return text;
}

void ProducerUpgrade3DViewControlSystem::CreatMoneyText(IdleInComeComponentView& self, double income) {
    // Started without waiting, so the payment code does not pause for the flight.
    FlyMoneyText(Ref<IdleInComeComponentView>(self), income).Coroutine();
}

KivTask<> ProducerUpgrade3DViewControlSystem::FlyMoneyText(Ref<IdleInComeComponentView> self, double income) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "IdleInComeComponentView");
    auto* pool = scene.GetComponent<SceneObjectPoolContainer>();
    Platform::Node* anchor = self->incomeParticleTrans.Get();
    // Before the template is loaded there is no anchor, and the payment then shows no text.
    if (pool == nullptr || anchor == nullptr) co_return;
    Platform::Vec3 target = GetRandomPointInSemicircle(anchor->Position(), Spread);
    target.y += Rise;
    co_await FlyingText::Fly(Ref<SceneObjectPoolContainer>(*pool), WorldViewNames::IncomeText, anchor, MoneyText(income), target,
                             FlyingText::Motion::World);
}

void ProducerUpgrade3DViewControlSystem::IdleInComeComponentViewDestroySystem::Destroy(IdleInComeComponentView& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    // Uses the lookup that may return null: with no scene left, the handles are only cleared.
    if (self.templateObjTransform && scene != nullptr) AssetManagementHelper::ReleaseInstance(*scene, self.templateObjTransform.Get());
    self.templateObjTransform.Reset();
    self.incomeParticleTrans.Reset();
    self.wrapCanvas = nullptr;
    self.esIncomeSecond = nullptr;
    // Lets a label loaded later into this view be placed on a car again.
    self.hasSetPosition = false;
}

} // namespace Quarvel
