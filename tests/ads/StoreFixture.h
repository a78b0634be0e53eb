#pragma once
// The booted game with its in-game store at hand: the two offers, the removal, the events they
// publish (in order, by name) and the tables swapped for edited ones.
#include "AdsFixture.h"

#include "ads/GemTradeComponent.h"
#include "ads/InGameStoreComponent.h"
#include "ads/PetrolTradeComponent.h"
#include "ads/RemoveAdComponent.h"
#include "tables/Tables.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace AdsTest {

// What the store published since the last clear.
std::vector<std::string>& StoreTrace();
int StoreCount(const std::string& name);

class StoreFixture : public AdsFixture {
public:
    StoreFixture();

    static Quarvel::InGameStoreComponent& Store();
    static Quarvel::GemTradeAdItem& Gem();
    static Quarvel::PetrolTradeAdItem& Petrol();
    static Quarvel::RemoveAllAdsForDaysComponent& Days();
    static Quarvel::RemoveAllAdsPermanentlyComponent& Permanently();
    static const Quarvel::Tables& T();
    static int32_t Gems();
    static int32_t PetrolCount();
    void Seconds(int n) { game.RunFrames(n * 60); }
    // Quits (the save is written), moves the device clock by `closedMs` and starts again.
    void Reopen(int64_t closedMs = 0);
    // Replaces the named table assets for the rest of the test (the row lists as written).
    static void UseTables(const std::map<std::string, std::vector<uint8_t>>& edits);
};

} // namespace AdsTest
