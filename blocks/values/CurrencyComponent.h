#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <limits>

namespace Quarvel {

// The player's money. Every write rounds to a whole number (halves to even) and floors at 0.
class CurrencyComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(CurrencyComponent)

public:
    // The largest balance there is; a saved infinity is brought back to it.
    static constexpr double MoneyMax = std::numeric_limits<double>::max();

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
    // A balance read from a save that is no number, infinite or negative is logged and repaired
    // (no number: 0, infinite: MoneyMax, negative: 0), so it cannot make every price payable.
    class CurrencyComponentDeserializeSystem final : public DeserializeSystem<CurrencyComponent> {
    protected:
        void Deserialize(CurrencyComponent& self) override;
    };
};

} // namespace Quarvel
