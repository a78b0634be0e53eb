// The console's money and gem commands on a running game, through to the save file. The player
// unit belongs to a later subsystem; here the current scene stands in for it, holding the
// currency and numeric components in the save database as the unit will.
#include "blocks/BlockServices.h"
#include "blocks/CurrencyComponent.h"
#include "blocks/NumericComponent.h"
#include "blocks/NumericHelper.h"
#include "blocks/NumericType.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/DBHelper.h"
#include "core/PackHelper.h"
#include "core/Save.h"
#include "platform/FileStore.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;

namespace {

EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }

class ConsoleCommandsTest : public ::testing::Test {
protected:
    void TearDown() override { ResetBlockServices(); }

    // True when the holder's components came from the save.
    bool TakePlayerStandIn() {
        bool saved = DBHelper::QueryOrCreate<CurrencyComponent>(Current());
        saved = DBHelper::QueryOrCreate<NumericComponent>(Current()) && saved;
        UnitServices::Instance().GetMyUnit = [](EntityScene&) -> Entity* { return &Current(); };
        return saved;
    }
    bool Printed(std::string_view fragment) const {
        for (const std::string& line : game.ConsoleOutput())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    TestSupport::HeadlessGame game;
};

} // namespace

TEST_F(ConsoleCommandsTest, ScriptSetsMoneyAndGemsThatTheSaveKeeps) {
    ASSERT_TRUE(game.Boot());
    ASSERT_FALSE(TakePlayerStandIn());
    const double startMoney = NumericHelper::GetMoney(Client());

    for (const char* line : {"SetMoney 1234.5", "SetGem 56", "SetMoney abc", "SetMoney 1e999", "SetGem 2147483648",
                             "SetGem -1", "SetGem 7x", "SetMoney"})
        game.Console().Enqueue(line, true);
    game.RunFrames(1);
    EXPECT_NE(startMoney, 1234);
    EXPECT_EQ(NumericHelper::GetMoney(Client()), 1234); // rounded half to even
    EXPECT_EQ(NumericHelper::GetGem(Client()), 56);
    EXPECT_TRUE(Printed("money: 1234"));
    EXPECT_TRUE(Printed("gems: 56"));
    EXPECT_TRUE(Printed("SetMoney: \"abc\" is not a number; nothing changed"));
    EXPECT_TRUE(Printed("SetMoney: \"1e999\" is not a number; nothing changed"));
    EXPECT_TRUE(Printed("SetGem: \"2147483648\" is not a whole number; nothing changed"));
    EXPECT_TRUE(Printed("SetGem: gems cannot be fewer than 0; nothing changed"));
    EXPECT_TRUE(Printed("SetGem: \"7x\" is not a whole number; nothing changed"));
    EXPECT_TRUE(Printed("SetMoney: \"\" is not a number; nothing changed"));

    // The quit writes the file; the line after it does not run (the restart below reads 56).
    game.Console().Enqueue("quit", true);
    game.Console().Enqueue("SetGem 1", true);
    game.RunFrames(10);
    EXPECT_TRUE(game.Host().HasQuit());

    // The quit wrote the file: its text shows the values, and a restart reads them back.
    auto bytes = Platform::FileStore::Read(game.SaveFilePath());
    ASSERT_TRUE(bytes.has_value());
    const std::string dump = PackHelper::Dump<Save>(*bytes).text;
    EXPECT_NE(dump.find("money: 1234"), std::string::npos) << dump;
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(TakePlayerStandIn());
    EXPECT_EQ(NumericHelper::GetMoney(Client()), 1234);
    EXPECT_EQ(NumericHelper::GetGem(Client()), 56);
}

TEST_F(ConsoleCommandsTest, WithoutAPlayerUnitNothingChanges) {
    ASSERT_TRUE(game.Boot());
    game.Console().Enqueue("SetMoney 5");
    game.Console().Enqueue("SetGem 5");
    game.RunFrames(1);
    EXPECT_TRUE(Printed("SetMoney failed:"));
    EXPECT_TRUE(Printed("SetGem failed:"));
    EXPECT_FALSE(TakePlayerStandIn());
    EXPECT_NE(NumericHelper::GetGem(Client()), 5);
}
