// The bought-part window: it opens once per claim with the part's name and icon, only after the
// advert of an advert item was watched, and its button closes it even for a row it cannot show.
#include "../RefitTestSupport.h"

#include "cars/window/UIGetStoreItem.h"
#include "tables/Tables.h"
#include "ui/window/UIWindow.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using RefitTest::RefitFixture;

namespace {

class GetStoreItemTest : public RefitFixture {
protected:
    UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }
    bool Open() { return UIComponentSystem::IsWindowInVisible(Windows(), &UIGetStoreItem::StaticType()); }
    UIGetStoreItemViewComponent* View() {
        UIWindow* window = UIComponentSystem::GetWindow(Windows(), &UIGetStoreItem::StaticType());
        auto* self = window == nullptr ? nullptr : window->GetComponent<UIGetStoreItem>();
        return self == nullptr ? nullptr : UIGetStoreItemSystem::View(*self);
    }
    void Close() {
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(Press(game, ESGetBtnSystem::View(*View()->ESGetBtn())->E_GetButtonButton()));
        game.RunFrames(3);
    }
};

TEST_F(GetStoreItemTest, EachClaimOpensTheWindowOnceWithThePartAndItsButtonClosesIt) {
    SetPurse(1e9, 1000000);
    SetAdverts(true);
    for (int32_t id : {501, 502, 503}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Open());
        EquipStoreItemSystem::ClaimReward(Item(id));
        game.RunFrames(5);
        ASSERT_TRUE(Open());
        const DocItem* part = ItemHelper::GetItemDoc(EquipStoreItemSystem::GetRewardData(Item(id)).Param);
        ASSERT_NE(View()->E_ImageImage()->sprite.Get(), nullptr);
        EXPECT_EQ(View()->E_ImageImage()->sprite->Name(), part->Icon.substr(part->Icon.rfind('/') + 1));
        Close();
        EXPECT_FALSE(Open());
    }
    EXPECT_NE(View()->E_TextText()->Text().find("is yours!"), std::string::npos) << View()->E_TextText()->Text();
    // An advert item opens it only once the advert was watched.
    Platform::Adverts::Instance().SetDefault(Platform::AdOutcome::Watched, 30);
    EquipStoreItemSystem::ClaimReward(Item(504));
    game.RunFrames(2);
    EXPECT_FALSE(Open());
    DeliverAdverts();
    EXPECT_TRUE(Open());
    Close();
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(GetStoreItemTest, TheStreetWingIsNamedInTheText) {
    EquipStoreItemSystem::ClaimReward(Item(501));
    game.RunFrames(5);
    ASSERT_TRUE(Open());
    EXPECT_EQ(View()->E_TextText()->Text(), "Street Wing is yours!");
}

} // namespace
