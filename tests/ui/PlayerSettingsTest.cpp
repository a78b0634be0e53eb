// The player's switches: their saved record, and the sounds shipped for every key of the audio table.
#include "PresentationFixture.h"

#include "core/PackHelper.h"
#include "platform/AssetStore.h"
#include "support/ByteBuilder.h"
#include "ui/media/AudioFader.h"

#include <set>

using namespace Quarvel;
using namespace uitest;

namespace {

using PlayerSettingsTest = PresentationTest;

TEST_F(PlayerSettingsTest, EverySwitchOffRoundTripsByteForByte) {
    settings->musicOn = settings->soundOn = settings->vibrationOn = false;
    // Language 5 and the switched-off flags all differ from what a fresh component holds, so a
    // member lost on the way back would show as its default.
    settings->LanguageType(5);
    // The record is spelled out by hand to fix the saved layout. The leading 7 is the number of
    // members that follow, and their order matters: musicOn stands between the two null
    // collections, and the other switches come after the Id. Reordering or adding a member breaks
    // this comparison.
    const std::vector<uint8_t> expected = TestSupport::ByteBuilder()
                                              .Raw({7})
                                              .Null()    // componentsDB
                                              .Bool(false) // musicOn
                                              .Null()    // childrenDB
                                              .I64(settings->Id)
                                              .Bool(false) // soundOn
                                              .Bool(false) // vibrationOn
                                              .I32(5)
                                              .bytes;
    const std::vector<uint8_t> bytes = PackHelper::Serialize(*settings);
    EXPECT_EQ(bytes, expected);
    Ref<SettingComponent> back = PackHelper::Deserialize<SettingComponent>(bytes);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->musicOn);
    EXPECT_FALSE(back->soundOn);
    EXPECT_FALSE(back->vibrationOn);
    EXPECT_EQ(back->LanguageType(), 5);
    // Writing the restored component again must give the same bytes, which also covers the members
    // not compared one by one, such as the Id.
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);
}

TEST_F(PlayerSettingsTest, AFreshComponentAllowsEverything) {
    // What a first launch creates: music, sound and vibration on, language 2.
    auto* fresh = client->AddComponent<SettingComponent>();
    EXPECT_TRUE(fresh->musicOn);
    EXPECT_TRUE(fresh->soundOn);
    EXPECT_TRUE(fresh->vibrationOn);
    EXPECT_EQ(fresh->LanguageType(), 2);
}

TEST(ShippedSounds, EveryAudioTableKeyIsATemplateWithAClip) {
    // A bare host is enough here: the test reads shipped data and does not boot the game.
    Platform::Host host;
    host.Assets().SetRoot(TestSupport::DataDir());
    Quarvel::RegisterUIComponents(Platform::ComponentRegistry::Instance());
    // The detached node exists only to carry the container that maps keys to asset paths.
    auto keys = Platform::Node::CreateDetached("Keys");
    auto* table = keys->AddComponent<ResourcesReferenceContainer>();
    table->Load(TestSupport::DataDir());
    ASSERT_TRUE(table->LoadErrors().empty());
    auto tables = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    const AudioConfig& audio = tables->TbAudioConfig;
    // These two sounds are the ones expected to carry an AudioFader.
    const std::set<std::string> loops = {audio.DriftSound, audio.TigerMachineSound};
    // The keys are listed by hand, so a sound added to the audio table is checked only once it is
    // added here too.
    for (const std::string& key : {audio.IdleBGM, audio.WorkShopBGM, audio.RaceBGM, audio.GetMoneySound, audio.GetGemSound,
                                   audio.MergingSound, audio.ButtonSound, audio.DriftSound, audio.EngineSound, audio.BoostSound,
                                   audio.ShiftingSound, audio.ModifySound, audio.EquipSound, audio.BuyItemSound,
                                   audio.TigerMachineSound}) {
        SCOPED_TRACE(key);
        // Each step depends on the one before, from key to path, template, audio source and clip,
        // so the ASSERTs stop the test before a missing link is dereferenced.
        std::optional<std::string> path = table->Get(key);
        ASSERT_TRUE(path.has_value());
        auto* sound = host.Assets().Load<Platform::Template>(*path);
        ASSERT_NE(sound, nullptr);
        auto* source = sound->Root().GetComponent<Platform::AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->clip.Get(), nullptr);
        EXPECT_GT(source->clip.Get()->length, 0);
        // Comparing the two conditions checks both directions: a sound in the loops set must have
        // the fader, and any other listed sound must not.
        EXPECT_EQ(sound->Root().GetComponent<AudioFader>() != nullptr, loops.count(key) == 1);
    }
}

} // namespace
