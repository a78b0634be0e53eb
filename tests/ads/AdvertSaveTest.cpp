// The advert state's save records: the advert component with its interstitial and ticket
// components inside, byte for byte, and through a restart.
#include "AdsFixture.h"

#include "ads/AdInterstitialComponent.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/PackHelper.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Quarvel;
using TestSupport::ByteBuilder;

namespace {

class AdvertSaveTest : public AdsTest::AdsFixture {};

// The flags are set to true, true and false and the tickets to 7, so that the values can be told
// apart in the record.
TEST_F(AdvertSaveTest, TheAdvertComponentCarriesItsInterstitialAndTicketsByteForByte) {
    auto* gate = AdInterstitialComponentSystem::GetFeature(*ad->GetComponent<AdInterstitialComponent>());
    ASSERT_NE(gate, nullptr);
    gate->active = true;
    ad->isRemoveAll = true;
    ad->isRemoveInterstitialPermanently = true;
    ad->isRemoveInterstitial = false;
    AdTicketComponentSystem::SetAdTicket(*tickets, 7);
    const int64_t id = ad->Id;
    // Each record starts with its member count. The six here are the list of two child components,
    // isRemoveAll, a null, the id, isRemoveInterstitialPermanently and isRemoveInterstitial. The
    // children come with their type tags, 3002 for the interstitial, which holds the feature gate
    // under 1005, and 3003 for the tickets. Both children carry the advert component's own id,
    // while the gate has one of its own.
    const std::vector<uint8_t> expected = ByteBuilder()
                                              .Raw({6})
                                              .I32(2)
                                              .WideTag(3002).Raw({3}).I32(1)
                                              .WideTag(1005).Append(ByteBuilder().Raw({5}).Null().I32(1).Null().I64(gate->Id).Bool(true).bytes)
                                              .Null().I64(id)
                                              .WideTag(3003).Raw({4}).Null().I32(7).Null().I64(id)
                                              .Bool(true)
                                              .Null()
                                              .I64(id)
                                              .Bool(true)
                                              .Bool(false)
                                              .bytes;
    const std::vector<uint8_t> bytes = PackHelper::Serialize(*ad);
    EXPECT_EQ(bytes, expected);
    Ref<AdComponent> back = PackHelper::Deserialize<AdComponent>(bytes);
    ASSERT_TRUE(back);
    // Packing the copy again compares all saved members at once, nested components included.
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);

    // An older record of three members leaves the last three at their defaults.
    std::vector<uint8_t> older(expected.begin(), expected.end() - 10);
    // The ten bytes cut off are the 8-byte id and the two 1-byte flags. The count in the first
    // byte has to drop from 6 to 3 with them, or the reader would expect members that are no
    // longer there.
    older[0] = 3;
    Ref<AdComponent> old = PackHelper::Deserialize<AdComponent>(older);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->isRemoveAll);
    EXPECT_FALSE(old->isRemoveInterstitialPermanently);
    EXPECT_EQ(old->Id, 0);
}

TEST_F(AdvertSaveTest, FlagsAndTicketsComeBackAfterARestart) {
    // This one call sets both interstitial flags and leaves isRemoveAll alone, as the checks after
    // the restart show.
    AdComponentSystem::RemoveInterstitialAdPermanently(*ad);
    AdTicketComponentSystem::SetAdTicket(*tickets, 7);
    ASSERT_TRUE(game.Restart());
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    // The pointers from before the restart belong to a game that is gone, so they are fetched
    // again before anything is compared.
    Bind();
    EXPECT_EQ(tickets->count, 7);
    EXPECT_TRUE(ad->isRemoveInterstitialPermanently);
    EXPECT_TRUE(ad->isRemoveInterstitial);
    EXPECT_FALSE(ad->isRemoveAll);
    EXPECT_NE(ad->GetComponent<AdInterstitialComponent>(), nullptr);
    // Eight is what one live view subscribes. A view restored from the save next to the new one
    // would raise the number.
    EXPECT_EQ(Adverts().Subscribers(), 8u) << "a new view, not a saved one";
}

} // namespace
