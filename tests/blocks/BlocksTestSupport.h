#pragma once
// The fixture of the building-block tests: the core with the game's folders registered, the
// shipped tables and the numeric watchers on the root scene, a client scene (zone 1) with its
// player record and a current scene with its units, where NewPlayer puts the player unit, and a
// record of the money and numeric events.
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericComponent.h"
#include "cars/Unit.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/PackHelper.h"
#include "platform/ResourceFolder.h"
#include "support/CoreFixture.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Quarvel {

// A plain saved holder for the blocks that tests attach to an owner.
class TestPlayerUnit final : public Entity {
    KIV_ENTITY(TestPlayerUnit)

public:
    KIV_SAVED(60001, &TestPlayerUnit::componentsDB, &TestPlayerUnit::childrenDB, &TestPlayerUnit::Id)
};

} // namespace Quarvel

namespace BlocksTest {

struct Events {
    std::vector<Quarvel::MoneyRefreshEvent> money;
    std::vector<Quarvel::NumericChange> numeric;
    void Clear() {
        money.clear();
        numeric.clear();
    }
};
Events& Recorded();

class MoneyRefreshEventRecord final : public Quarvel::AEvent<Quarvel::MoneyRefreshEvent> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene&, Quarvel::MoneyRefreshEvent a) override;
};
class NumericChangeRecord final : public Quarvel::AEvent<Quarvel::NumericChange> {
protected:
    Quarvel::KivTask<> Run(Quarvel::EntityScene&, Quarvel::NumericChange a) override;
};

// The table assets the build wrote, read once, and the asset bytes of a table made of rows.
using TestSupport::AssetOf;
using TestSupport::ShippedAssets;

class BlocksFixture : public TestSupport::CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void RegisterTypes(Quarvel::TypeRegistry& r) override;
    // Registered ahead of the game's own classes, so that where the game looks up the first class of
    // an attribute (a sweep value source), the test's class is found.
    virtual void RegisterBeforeGame(Quarvel::TypeRegistry&) {}

    // The current scene, which holds the player unit.
    Quarvel::EntityScene& Scene();
    Quarvel::EntityScene& RootScene();
    Quarvel::EntityScene& Client() { return *client; }
    // The player unit (a bare unit of the player row) with numerics and, when asked, money
    // (whose awake system takes the start balance from the tables).
    Quarvel::Unit& NewPlayer(bool withCurrency = true);
    // Disposes the player unit: the scene has none afterwards.
    void DropPlayer();
    Quarvel::NumericComponent& Numeric();
    Quarvel::CurrencyComponent& Currency();

    // Checks the record of `obj` against `expected`, and that reading it back writes the same
    // bytes again. The object read back, or null.
    template <class T>
    static Quarvel::Ref<T> ExpectRoundTrip(const T& obj, const std::vector<uint8_t>& expected) {
        std::vector<uint8_t> bytes = Quarvel::PackHelper::Serialize(obj);
        EXPECT_EQ(bytes, expected) << T::StaticType().Name;
        Quarvel::Ref<T> back = Quarvel::PackHelper::Deserialize<T>(bytes);
        EXPECT_TRUE(back) << T::StaticType().Name;
        if (back) {
            EXPECT_EQ(Quarvel::PackHelper::Serialize(*back), bytes) << T::StaticType().Name;
        }
        return back;
    }

    Quarvel::Unit* player = nullptr;

private:
    Quarvel::EntityScene* client = nullptr;
    Quarvel::EntityScene* current = nullptr;
};

} // namespace BlocksTest
