/*
 * Keeps the balance a finite whole number of at least 0 on every write through Money, which also
 * announces the result in the owner's domain. The start amount takes that path; a loaded balance
 * is checked and repaired directly in the field, without an event.
 */
#include "blocks/BlockEvents.h"
#include "blocks/values/CurrencyComponent.h"
#include "core/LogPrinter.h"
#include "core/NumberFormat.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Quarvel {

double CurrencyComponentSystem::RoundMoney(double value) {
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return NumberFormat::RoundHalfEven(value) + 0.0; // + 0.0 turns a -0 into 0
}

void CurrencyComponent::Money(double value) {
    if (!std::isfinite(value)) {
        LogPrinter::Error("CurrencyComponent: refused to set money to " + std::to_string(value) +
                          "; the balance stays " + std::to_string(money));
        return;
    }
    double rounded = CurrencyComponentSystem::RoundMoney(value);
    // The event below keeps the unfloored amount: writing -3 stores 0 but publishes -3.
    money = rounded > 0 ? rounded : 0.0; // never -0, whose bytes would differ in the save
    PublishInDomain(*this, MoneyRefreshEvent{rounded});
}

void CurrencyComponentSystem::CurrencyComponentAwakeSystem::Awake(CurrencyComponent& self) {
    const Tables& tables =
        *TableConfigHelper::RequireLoaded("CurrencyComponent: the tables are not loaded; the start money stays 0").tables;
    // A money row carries its amount in the double field; the integer field is 0 there.
    self.Money(tables.TbCommonConfig.OriginCurrency.Info.doubleValue);
}

void CurrencyComponentSystem::CurrencyComponentDeserializeSystem::Deserialize(CurrencyComponent& self) {
    const double saved = self.money;
    // NaN fails isfinite, so it reaches the repair. A valid balance is kept as saved, without
    // rounding.
    if (std::isfinite(saved) && saved >= 0) return;
    double repaired = 0;
    // Negative infinity fails the sign test and is repaired to 0.
    if (std::isinf(saved) && saved > 0) repaired = CurrencyComponent::MoneyMax;
    self.money = repaired;
    LogPrinter::Error("CurrencyComponent: the saved balance " + NumberFormat::ToShortestText(saved) + " of unit " +
                      std::to_string(self.Id) + " is not a valid amount; it is repaired to " +
                      NumberFormat::ToShortestText(repaired));
}

} // namespace Quarvel
