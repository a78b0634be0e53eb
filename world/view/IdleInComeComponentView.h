#pragma once
// The 3D income label over the car: the money-per-second counter, and the flying text of every
// income payment.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "ui/window/WrapCanvas.h"
#include "world/view/ESIncomeSecond.h"

namespace Quarvel {

class IdleInComeComponent;
class Unit;

class IdleInComeComponentView final : public Entity, public IDestroy {
    KIV_ENTITY(IdleInComeComponentView)
    KIV_COMPONENT_OF(IdleInComeComponent)

public:
    Platform::Handle<Platform::Node> templateObjTransform;
    Platform::Handle<Platform::Node> incomeParticleTrans;
    Ref<WrapCanvas> wrapCanvas;
    Ref<ESIncomeSecond> esIncomeSecond;
    bool hasSetPosition = false;

    // The label's asset key, from the idle configuration.
    static const std::string& TemplatePath();
};

class ProducerUpgrade3DViewControlSystem {
public:
    static KivTask<> Load(Ref<IdleInComeComponentView> self);
    static void SetUnit(IdleInComeComponentView& self, Unit& unit);
    static void SetActive(IdleInComeComponentView& self, bool active);
    static void CreatMoneyText(IdleInComeComponentView& self, double income);
    static Platform::Vec3 GetRandomPointInSemicircle(Platform::Vec3 center, float radius);
    // "+" and the abbreviated amount in the money format.
    static std::string MoneyText(double income);

    // The instance goes back through the asset facade.
    class IdleInComeComponentViewDestroySystem final : public DestroySystem<IdleInComeComponentView> {
    protected:
        void Destroy(IdleInComeComponentView& self) override;
    };

private:
    static KivTask<> FlyMoneyText(Ref<IdleInComeComponentView> self, double income);
};

} // namespace Quarvel
