// The shipped presentation data of the car: every part skin and every animation of the tables is
// in the car's skeleton, every exhaust part finds its anchor and controller, the garage cars and
// the equipment widget resolve, and the level label's text exists.
#include "CarViewSupport.h"

#include "blocks/items/ItemHelper.h"
#include "cars/view/UnitViewHelper.h"
#include "platform/Animator.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "tables/L10NHelper.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/window/UIFindHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using CarView::CarViewFixture;

namespace {

class CarDataTest : public CarViewFixture {
protected:
    const Tables& T() { return *TableConfigComponent::Instance->tables; }
    const Platform::SkeletonData& CarSkeleton() {
        const auto* data = Host().Assets().Load<Platform::SkeletonData>("ui/skeletons/Car");
        // This throws because gtest's fatal assertions return from the function without a value,
        // which a function returning a reference cannot do.
        if (data == nullptr) throw std::logic_error("no car skeleton");
        return *data;
    }
};

TEST_F(CarDataTest, EveryPartSkinIsInTheCarSkeleton) {
    const Platform::SkeletonData& skeleton = CarSkeleton();
    for (const DocEquipment& row : T().TbEquipment.DataList())
        if (!row.SkinPath.empty()) {
            EXPECT_TRUE(skeleton.HasSkin(row.SkinPath)) << row.Id << " " << row.SkinPath;
        }
}

TEST_F(CarDataTest, EveryAnimationOfTheTableIsInTheCarSkeletonWithItsLength) {
    const Platform::SkeletonData& skeleton = CarSkeleton();
    auto expect = [&](const DocAnim& row, const std::string& name, float seconds) {
        // Empty names are allowed in the table and skipped; a filled one must have the given
        // length, within float tolerance.
        if (name.empty()) return;
        EXPECT_FLOAT_EQ(skeleton.AnimationDuration(name), seconds) << row.Id << " " << name;
    };
    for (const DocAnim& row : T().TbAnim.DataList()) {
        // An ASSERT, because the lines below read entries 0 to 2 and a shorter list would be read
        // out of bounds. It ends the test at the first bad row.
        ASSERT_EQ(row.SpeedUpList.size(), 3u) << row.Id;
        expect(row, row.SpeedUpList[0], 0.4f);
        expect(row, row.SpeedUpList[1], 1);
        expect(row, row.SpeedUpList[2], 0.4f);
        // The list holds pointers to the row's strings, so none is copied. The lengths are fixed
        // here, 1 second for this group and 0.8 for the next, so retiming an animation means
        // changing the test too.
        for (const std::string* loop : {&row.IdleAnimation, &row.WorldDriftAnim, &row.OpenDriftAnim, &row.RaceDriftAnim, &row.Idle2Anim})
            expect(row, *loop, 1);
        for (const std::string* modify : {&row.WorldModifyAnim, &row.GarageModifyAnim, &row.RearWingModifyAnim, &row.RoofWingModifyAnim,
                                          &row.ExhaustWingModifyAnim, &row.CarSeatWingModifyAnim})
            expect(row, *modify, 0.8f);
        expect(row, row.OpenAnim, 0.5f);
        // No exact length is required of this group, just one above 0.
        for (const std::string* other : {&row.BaseAnimation, &row.RaceIdleAnim, &row.RaceStartAnim, &row.EscapeLeftDriftAnim,
                                         &row.EscapeLeftDriftRunAnim, &row.EscapeLeftDriftReturnAnim, &row.EscapeRightDriftAnim,
                                         &row.EscapeRightDriftRunAnim, &row.EscapeRightDriftReturnAnim, &row.EscapeLeftAnim,
                                         &row.EscapeLeftReturnAnim, &row.EscapeRightAnim, &row.EscapeRightReturnAnim})
            if (!other->empty()) {
                EXPECT_GT(skeleton.AnimationDuration(*other), 0) << row.Id << " " << *other;
            }
    }
}

TEST_F(CarDataTest, EveryExhaustPartFindsItsAnchorAndController) {
    // Counted so that the test cannot pass by finding no exhaust part at all; the check after the
    // loop needs at least one.
    int exhausts = 0;
    for (const DocEquipment& part : T().TbEquipment.DataList()) {
        if (part.Type != EquipmentType::Exhaust) continue;
        ++exhausts;
        // The part and its item share an Id; the anchor and effect come from the item row, not the
        // equipment row.
        const DocItem* item = ItemHelper::GetItemDoc(part.Id);
        ASSERT_NE(item, nullptr) << part.Id;
        // An empty Position or Effect falls back to the shared default, so a row that leaves them
        // out is still checked.
        const std::string anchor = item->Position.empty() ? UnitViewHelper::FirePath : item->Position;
        const std::string key = item->Effect.empty() ? UnitViewHelper::DefaultFireKey : item->Effect;
        Platform::Node* node = UIFindHelper::FindDeepChild(*Template(), anchor);
        ASSERT_NE(node, nullptr) << part.Id << " " << anchor;
        EXPECT_EQ(node->Name(), anchor);
        // The search starts at the anchor node, so the controller has to sit below this anchor,
        // not elsewhere in the template.
        EXPECT_NE(UIFindHelper::FindDeepChild<Platform::Animator>(*node, UnitViewHelper::FireControllerPath), nullptr) << part.Id;
        // Two steps: the key gives an asset path, and the path has to load as an animator
        // controller.
        const std::optional<std::string> path = keys->Get(key);
        ASSERT_TRUE(path.has_value()) << key;
        EXPECT_NE(Host().Assets().Load<Platform::AnimatorController>(*path), nullptr) << key;
    }
    EXPECT_GT(exhausts, 0);
    for (const char* key : {"FireSheet_1", "FireSheet_2", "FireSheet_3", "FireSheet_4"})
        EXPECT_TRUE(keys->Get(key).has_value()) << key;
}

TEST_F(CarDataTest, TheGarageCarsAndTheWidgetResolve) {
    for (const DocGarageSpot& spot : T().TbGarageSpot.DataList()) {
        const std::string& path = T().TbUnit.Get(spot.UnitId).TemplatePath;
        // TemplatePath is itself a key; for the garage units it has to lead to the one car
        // template.
        EXPECT_EQ(keys->Get(path), std::optional<std::string>("ui/objects/Units/Car")) << spot.Id << " " << path;
    }
    for (const char* node : {"3DCanvas", "漂移烟雾1", "漂移烟雾2"}) EXPECT_NE(Find(node), nullptr) << node;
    EXPECT_NE(View().GetComponent<AnimationComponent>()->smokeAnimator1.Get(), nullptr);
    EXPECT_NE(View().GetComponent<AnimationComponent>()->smokeAnimator2.Get(), nullptr);
    EXPECT_NE(View().GetComponent<AnimationComponent>()->tweenAnimation.Get(), nullptr);
    EXPECT_EQ(keys->Get("ES_Equipment"), std::optional<std::string>("ui/widgets/ESEquipment"));
    ESEquipmentViewComponent& widget = *ESEquipmentSystem::View(Widget());
    // Paths are looked up below the widget's own root, so each table entry has to exist inside the
    // widget.
    for (const UIElementDesc& element : widget.ElementTable())
        EXPECT_NE(UIFindHelper::FindDeepChild(*widget.uiTransform, element.path), nullptr) << element.path;
    // The parameter 4 is put into the text, so this checks the substitution as well as the key.
    EXPECT_EQ(L10NHelper::GetValueParam("Equipment/Level", {4}), "Lv.4");
}

} // namespace
