#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

namespace Quarvel {

// The player's money. Every write rounds to a whole number (halves to even) and floors at 0.
class CurrencyComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(CurrencyComponent)

public:
    double money = 0;

    double Money() const { return money; }
    // The money write: rounds, floors at 0 and publishes MoneyRefreshEvent, also when the amount
    // does not change. A value that is not finite is refused with an error; nothing changes.
    void Money(double value);

    KIV_SAVED(2002, &CurrencyComponent::componentsDB, &CurrencyComponent::childrenDB, &CurrencyComponent::Id,
              &CurrencyComponent::money)
};

// Published after every money write, with the rounded amount before the floor at 0.
struct MoneyRefreshEvent {
    double newData = 0;
};

class CurrencyComponentSystem {
public:
    // Round half to even; a zero result is always +0.
    static double RoundMoney(double value);

    // A new player starts with the double amount of the common configuration's OriginCurrency.
    class CurrencyComponentAwakeSystem final : public AwakeSystem<CurrencyComponent> {
    protected:
        void Awake(CurrencyComponent& self) override;
    };
};

} // namespace Quarvel
