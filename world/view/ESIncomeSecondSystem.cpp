/*
 * Rolls the per-second income label from its previous target to the newest income. On each update,
 * while the current world is shown, DoCounter reads the income from the scene and returns at once
 * if it equals preMoney, so a tween starts only on a change. The tween stores its value in shown
 * and hands it to ShowValue, which formats it into the label.
 */
#include "world/view/ESIncomeSecond.h"

#include "blocks/values/NumericHelper.h"
#include "core/EntitySceneHelper.h"
#include "platform/Tweens.h"
#include "tables/NumberUnitConversion.h"
#include "ui/RichTextHelper.h"
#include "world/WorldComponent.h"

namespace Quarvel {

namespace {

constexpr float RollSeconds = 0.5f;
constexpr const char* PerSecondKey = "字体格式/每秒收入";

// A missing scene or world counts as not shown, and the update then leaves the counter alone.
bool WorldShown(const Entity& self) {
    const EntityScene* scene = EntitySceneHelper::DomainScene(self);
    const World* world = scene != nullptr ? WorldComponentSystem::GetCurrent(*scene) : nullptr;
    return world != nullptr && world->isShow;
}

} // namespace

KivTask<> ESIncomeSecondSystem::ShowWindowAsync(ESIncomeSecond&, Entity*) { co_return; }

void ESIncomeSecondSystem::ShowValue(ESIncomeSecond& self, double value) {
    auto* view = View(self);
    if (view == nullptr) return;
    RichTextHelper::SetTextL10N(view->E_IncomeTextText(), PerSecondKey, {NumberUnitConversion::ToUnit(value, 1000, 3)});
}

KivTask<> ESIncomeSecondSystem::DoCounter(ESIncomeSecond& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (scene == nullptr) co_return;
    const double target = NumericHelper::GetPerSecondIncome(*scene);
    // Without this exact comparison each update would kill the running roll and start it afresh,
    // and the number would hardly move.
    if (target == self.preMoney) co_return;
    // A new roll starts from the last target, not from the value on screen.
    const double start = self.preMoney;
    // The target is remembered before the roll ends, so later updates let it run. If the income
    // goes from 100 to 150 and then to 180 in mid-roll, the second roll starts at 150 even if the
    // label reads 130.
    self.preMoney = target;
    // The old roll has to stop before shown is reset, or two tweens would write to the same field.
    self.tween.Kill(false);
    self.shown = start;
    // A plain pointer keeps the roll's callbacks inside the tween record (nothing allocated per
    // roll); the destroy system kills the roll before the counter goes.
    ESIncomeSecond* counter = &self;
    self.tween = Platform::Tweens::To<double>([counter] { return counter->shown; },
                                              [counter](double v) {
                                                  if (counter->IsDisposed()) return;
                                                  counter->shown = v;
                                                  ShowValue(*counter, v);
                                              },
                                              target, RollSeconds)
                     .SetEase(Platform::Ease::OutQuad);
}

void ESIncomeSecondSystem::UIRestUpdateSystem::Update(ESIncomeSecond& self) {
    if (WorldShown(self)) DoCounter(self).Coroutine();
}

void ESIncomeSecondSystem::ESIncomeSecondDestroySystem::Destroy(ESIncomeSecond& self) {
    self.tween.Kill(false);
    self.tween = {};
    self.preMoney = 0;
}

} // namespace Quarvel
