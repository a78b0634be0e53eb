/*
 * Loads car skeletons into view entities, and builds small skeletons by hand for UI graphics, then
 * checks animation, skins, slot fades and attachments through the state the platform skeleton ends
 * up in. The view tests go through NewView, which loads the car template, and read the result back
 * with small helpers that look into the live skeleton. Graphics need no view entity: they point at
 * skeleton data that the test fills in before it plays or dresses anything. The fades run over
 * frames, so their checks depend on how many frames have passed since each view's own change.
 */
#include "../PresentationFixture.h"

#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentHelper.h"
#include "blocks/RegisterBlocks.h"
#include "cars/RegisterCars.h"
#include "cars/Unit.h"
#include "cars/UnitComponent.h"
#include "ui/PhysicsViewComponent.h"
#include "escape/RegisterEscape.h"
#include "escape/view/UnitEscapeView.h"
#include "platform/SkeletalView.h"
#include "race/RegisterRace.h"
#include "race/view/UnitRaceView.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/media/SkeletonViewHelper.h"

#include <stdexcept>

using namespace Quarvel;
using namespace uitest;
using Platform::Node;
using Platform::SkeletonAnimation;

namespace {

// The static helpers read the skeleton afresh at each call, so they show its state at that moment
// and cache nothing.
class SkeletonTest : public PresentationTest {
protected:
    // The unit test below creates Unit, UnitRaceView and UnitEscapeView entities, which come from
    // these modules.
    void RegisterMore(TypeRegistry& r) override {
        RegisterBlocks(r);
        RegisterCars(r);
        RegisterRace(r);
        RegisterEscape(r);
    }
    void SetUp() override {
        PresentationTest::SetUp();
        // The recorder is one shared instance, so what an earlier test recorded would otherwise
        // still be in it.
        Platform::SkeletonRecorder::Instance().Clear();
    }
    // A loaded view of a car template under the entity, or under a bare entity of the client scene.
    SkeletonViewComponent* NewView(Entity* parent = nullptr) {
        if (parent == nullptr) parent = client->AddChild<PhysicsViewComponent>(); // no unit view
        auto* view = parent->AddChild<SkeletonViewComponent>();
        Node* car = host.Assets().Instantiate(*host.Assets().Load<Platform::Template>("ui/objects/Car"));
        KivTask<> load = SkeletonViewComponentSystem::Load(Ref<SkeletonViewComponent>(*view), car);
        // An EXPECT, because gtest's ASSERT can't be used in a function that returns a value.
        // GetResult is asked just for a finished task and rethrows a fault of the load, which
        // fails the test at the right place.
        EXPECT_TRUE(load.IsCompleted()); // the resource back-end
        if (load.IsCompleted()) load.GetResult();
        return view;
    }
    static Platform::Skeleton& SkeletonOf(SkeletonViewComponent& view) { return *SkeletonViewComponentSystem::Animation(view).GetSkeleton(); }
    // Hands out a reference into the skeleton, so a test can hold it and see later changes to the
    // slot.
    static const Platform::Slot& SlotOf(SkeletonViewComponent& view, const char* name) { return *SkeletonOf(view).FindSlot(name); }
    // Looks at track 0. An empty track and the empty animation both give "", so callers can't tell
    // them apart here.
    static std::string Current(SkeletonViewComponent& view) {
        auto* entry = SkeletonViewComponentSystem::Animation(view).GetAnimationState()->GetCurrent(0);
        return entry != nullptr ? entry->animation : "";
    }
    // The skin's own name comes first, then its entries in their stored order. A skeleton with no
    // skin gives the single text "no skin", which can't pass for an empty base skin.
    static std::vector<std::string> BaseEntries(SkeletonViewComponent& view) {
        std::vector<std::string> names;
        const Platform::Skin* base = SkeletonOf(view).GetSkin();
        if (base == nullptr) return {"no skin"};
        names.push_back(base->Name());
        for (const auto& e : base->Entries()) names.push_back(e.name);
        return names;
    }
};

TEST_F(SkeletonTest, PlayAnimReturnsTheLengthAtItsTimeScaleAndIgnoresUnknownNames) {
    SkeletonViewComponent* view = NewView();
    ASSERT_TRUE(view->skeletonAnimation);
    EXPECT_TRUE(view->meshRenderer);
    // The result is the playing time: idle lasts 2 seconds, and 2 / 2 is 1. The drive animation
    // lasts 1.5 seconds, and 1.5 / 0.5 is 3.
    EXPECT_FLOAT_EQ(SkeletonViewComponentSystem::PlayAnim(*view, "idle", 2, true), 1.0f);
    EXPECT_EQ(Current(*view), "idle");
    EXPECT_FLOAT_EQ(SkeletonViewComponentSystem::PlayAnim(*view, "drive", 0.5f, false), 3.0f);
    for (const char* name : {"", "fly"}) {
        SCOPED_TRACE(name);
        // The refused calls ask for a scale of 4. It must not reach the skeleton, or drive would
        // go on playing at the wrong speed.
        EXPECT_FLOAT_EQ(SkeletonViewComponentSystem::PlayAnim(*view, name, 4, true), 0.0f);
        EXPECT_EQ(Current(*view), "drive");
        EXPECT_FLOAT_EQ(view->skeletonAnimation->TimeScale(), 0.5f);
    }
    // The mix runs from what plays now; the empty animation clears the track.
    SkeletonViewComponentSystem::SetMix(*view, "idle", 0.2f);
    EXPECT_FLOAT_EQ(view->skeletonAnimation->GetAnimationState()->GetMix("drive", "idle"), 0.2f);
    SkeletonViewComponentSystem::SetEmptyAnim(*view);
    EXPECT_EQ(Current(*view), "");
}

TEST_F(SkeletonTest, SkinsMergeInListOrderSkippingUnknownOnes) {
    SkeletonViewComponent* view = NewView();
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> entries;
        const char* wheel; // what the wheel slot shows ("" none)
    };
    // The rows run on one view, so each change must also clear what the row before it showed. In
    // the second row both wheel skins are kept as entries, but the slot shows wheel_b, the first
    // in the list. An empty list still leaves a base skin, with no entries.
    const Case cases[] = {
        {{"wheel_a", "", "nope", "body_red"}, {"base", "wheel_a", "body_red"}, "wheel_a"},
        {{"wheel_b", "wheel_a"}, {"base", "wheel_b", "wheel_a"}, "wheel_b"},
        {{"bare"}, {"base"}, ""},
        {{}, {"base"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.size());
        SkeletonViewHelper::ChangeSkin(*view, c.names);
        EXPECT_EQ(BaseEntries(*view), c.entries);
        const Platform::Slot& wheel = SlotOf(*view, "wheel");
        EXPECT_EQ(wheel.attachment ? wheel.attachment->name : "", c.wheel);
    }
}

TEST_F(SkeletonTest, TheDimmedChangeFadesOnceAfterAPlainChangeAndEachViewKeepsItsOwnFade) {
    const float alpha = TableConfigComponent::Instance->tables->TbWorkShopConfig.UnitSkinAlpha;
    // The numbers further down, such as the halfway alpha, are worked out from 0.3, so a changed
    // table value stops the test here.
    ASSERT_FLOAT_EQ(alpha, 0.3f);
    SkeletonViewComponent* a = NewView();
    SkeletonViewComponent* b = NewView();
    const std::vector<std::string> names = {"wheel_a", "body_red"};
    SkeletonViewHelper::ChangeSkin(*a, names);
    // The last list names the parts that stay opaque, and the other slots are dimmed. The plain
    // change just before makes this one a fade, so the wheel still starts at 1.
    SkeletonViewHelper::ChangeSkinWithAlphaControl(*a, names, {"body_red"});
    EXPECT_FLOAT_EQ(SlotOf(*a, "wheel").color.a, 1);
    RunFrames(30); // half a second
    // Another view's changes leave this fade alone.
    SkeletonViewHelper::ChangeSkin(*b, names);
    SkeletonViewHelper::ChangeSkinWithAlphaControl(*b, names, {"wheel_a"});
    // Halfway through the one-second fade from 1 to 0.3 the alpha is 1 - 0.5 * 0.7 = 0.65. One
    // frame moves it by about 0.012, so the tolerance covers roughly two frames.
    EXPECT_NEAR(SlotOf(*a, "wheel").color.a, 0.65f, 0.03f);
    EXPECT_FLOAT_EQ(SlotOf(*a, "body").color.a, 1); // the opaque part
    RunFrames(40);
    EXPECT_FLOAT_EQ(SlotOf(*a, "wheel").color.a, alpha);
    // This slot belongs to none of the skins in the list and is dimmed all the same.
    EXPECT_FLOAT_EQ(SlotOf(*a, "高光/尾灯").color.a, alpha);
    EXPECT_FLOAT_EQ(SlotOf(*a, "body").color.a, 1);
    // The second view began 30 frames later and has had 40 frames. Its body is at about 1 - 0.667
    // * 0.7 = 0.53, still above the 0.3 where the first view has arrived.
    EXPECT_GT(SlotOf(*b, "body").color.a, alpha); // two thirds of its own second
    RunFrames(30);
    EXPECT_FLOAT_EQ(SlotOf(*b, "body").color.a, alpha);
    EXPECT_FLOAT_EQ(SlotOf(*b, "wheel").color.a, 1);

    // Once faded, the next dimmed change applies at once.
    SkeletonViewHelper::ChangeSkinWithAlphaControl(*a, names, {"wheel_a"});
    EXPECT_FLOAT_EQ(SlotOf(*a, "body").color.a, alpha);
    EXPECT_FLOAT_EQ(SlotOf(*a, "wheel").color.a, 1);
    // A plain change restores every slot and fades the next dimmed change again.
    SkeletonViewHelper::ChangeSkin(*a, names);
    EXPECT_FLOAT_EQ(SlotOf(*a, "body").color.a, 1);
    SkeletonViewHelper::ChangeSkinWithAlphaControl(*a, names, {"wheel_a"});
    EXPECT_FLOAT_EQ(SlotOf(*a, "body").color.a, 1);
    // 70 frames, 1167 ms, cover the whole second of the fade.
    RunFrames(70);
    EXPECT_FLOAT_EQ(SlotOf(*a, "body").color.a, alpha);
}

TEST_F(SkeletonTest, ASlotTakesAnAttachmentFromTheAtlas) {
    SkeletonViewComponent* view = NewView();
    ASSERT_TRUE(view->skeletonAtlasAsset);
    // The first name is the slot and the second the atlas region. They are equal here because the
    // region carries the slot's name.
    SkeletonViewComponentSystem::SetSlotAttachment(*view, "高光/尾灯", "高光/尾灯");
    // The reference is held through the calls below, which change the attachment inside the slot
    // and leave the slot itself in place.
    const Platform::Slot& light = SlotOf(*view, "高光/尾灯");
    ASSERT_TRUE(light.attachment.has_value());
    EXPECT_EQ(light.attachment->name, "高光/尾灯");
    EXPECT_EQ(light.attachment->region, "高光/尾灯");
    EXPECT_FLOAT_EQ(light.attachment->scale, 0.01f);
    EXPECT_FLOAT_EQ(light.attachment->rotation, 0);
    SkeletonViewComponentSystem::RemoveSlotAttachment(*view, "高光/尾灯");
    EXPECT_FALSE(light.attachment.has_value());
    // A region the atlas lacks throws std::out_of_range.
    EXPECT_THROW(SkeletonViewComponentSystem::SetSlotAttachment(*view, "高光/尾灯", "missing"), std::out_of_range);
    // The slot's name as the region, and the alpha clamped.
    SkeletonViewComponentSystem::SetSlotAlpha(*view, "高光/尾灯", 7);
    EXPECT_EQ(light.attachment->name, "高光/尾灯");
    EXPECT_FLOAT_EQ(light.color.a, 1);
    SkeletonViewComponentSystem::SetSlotAlpha(*view, "高光/尾灯", -1);
    EXPECT_FLOAT_EQ(light.color.a, 0);
    // The wheel slot exists, but the lookup by its name fails with the same exception as a missing
    // region.
    EXPECT_THROW(SkeletonViewComponentSystem::SetSlotAlpha(*view, "wheel", 0.5f), std::out_of_range);
}

TEST_F(SkeletonTest, LoadTakesTheTimeScaleOfTheViewsUnit) {
    const Tables& tables = *TableConfigComponent::Instance->tables;
    // Any row would do. The first is taken so that the test doesn't depend on a fixed unit id.
    const DocUnit& row = tables.TbUnit.DataList().front();
    auto* units = client->AddComponent<UnitComponent>();
    auto* unit = units->AddChild<Unit>(row.Id);
    // The view is a child of the unit's race or escape view, and Load finds the unit through that
    // parent. Both kinds of parent must lead to the same table speed.
    SkeletonViewComponent* race = NewView(unit->AddComponent<UnitRaceView>());
    EXPECT_FLOAT_EQ(race->skeletonAnimation->TimeScale(), row.BaseAnimationSpeed);
    auto* other = units->AddChild<Unit>(row.Id);
    SkeletonViewComponent* chase = NewView(other->AddComponent<UnitEscapeView>());
    EXPECT_FLOAT_EQ(chase->skeletonAnimation->TimeScale(), row.BaseAnimationSpeed);
    // Under anything else: a warning, and the template's own time scale.
    log.Clear();
    SkeletonViewComponent* stray = NewView();
    EXPECT_FLOAT_EQ(stray->skeletonAnimation->TimeScale(), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "unexpected parent"), 1);
}

TEST_F(SkeletonTest, AGraphicIsDressedInTheBaseCarsPartsAndIdles) {
    const Tables& tables = *TableConfigComponent::Instance->tables;
    const DocUnit& row = tables.TbUnit.DataList().front();
    const DocAnim* anim = ItemHelper::GetAnimDoc(row.BaseFrame);
    ASSERT_NE(anim, nullptr);
    // One slot a kind, each base part's skin holding one attachment on its kind's slot.
    Platform::SkeletonData data;
    std::vector<std::string> expected;
    for (int kind = 0; kind <= static_cast<int>(EquipmentType::Global); ++kind) {
        const int32_t itemId = EquipmentHelper::GetUnitBaseEquipItemId(row, static_cast<EquipmentType>(kind));
        const DocEquipment* part = itemId != 0 ? ItemHelper::GetItemEquipmentDoc(itemId) : nullptr;
        // A kind with no item, no equipment row or no skin path adds nothing to the data or to the
        // expected list.
        if (part == nullptr || part->SkinPath.empty()) continue;
        const std::string slot = "slot" + std::to_string(kind);
        data.slots.push_back(slot);
        data.skins.push_back(part->SkinPath);
        data.attachments.push_back({part->SkinPath, slot, part->SkinPath});
        expected.push_back(part->SkinPath);
    }
    // With an empty list the comparison further down would pass without having dressed anything.
    ASSERT_FALSE(expected.empty()) << "the first car row names no base part with a skin";
    // A skin and slot that no base part names. If the loader merged every skin in the data, this
    // one would show up in the result.
    data.skins.push_back("unused");
    data.slots.push_back("unusedSlot");
    data.attachments.push_back({"unused", "unusedSlot", "unused"});
    data.animations = {{anim->IdleAnimation, 2}};
    Node* node = host.CreateNode("Card");
    auto* graphic = node->AddComponent<Platform::SkeletonGraphic>();
    // The graphic just points at the local data, which is therefore filled in completely before
    // the load reads it.
    graphic->skeletonData = &data;
    SkeletonViewHelper::LoadSkinByUnitId(*graphic, row.Id);
    ASSERT_NE(graphic->GetSkeleton()->GetSkin(), nullptr);
    EXPECT_EQ(graphic->GetSkeleton()->GetSkin()->Name(), "base");
    std::vector<std::string> dressed;
    for (const auto& entry : graphic->GetSkeleton()->GetSkin()->Entries()) dressed.push_back(entry.name);
    EXPECT_EQ(dressed, expected) << "the base parts' skins, in kind order, and nothing else";
    const auto* current = graphic->GetAnimationState()->GetCurrent(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->animation, anim->IdleAnimation);
    // Loading also starts the idle animation of the car's frame, as a loop.
    EXPECT_TRUE(current->loop);
    // Playing on a graphic: an empty name changes nothing.
    SkeletonViewHelper::UISkeletonPlayAnim(*graphic, "", 3, false);
    EXPECT_FLOAT_EQ(graphic->TimeScale(), 1);
    // A known name sets both values: the scale goes from 1 to 3, and the loop begun by the load
    // becomes a single run.
    SkeletonViewHelper::UISkeletonPlayAnim(*graphic, anim->IdleAnimation, 3, false);
    EXPECT_FLOAT_EQ(graphic->TimeScale(), 3);
    EXPECT_FALSE(graphic->GetAnimationState()->GetCurrent(0)->loop);
}

TEST_F(SkeletonTest, AGraphicAskedForAnAnimationItLacksLogsAndKeepsItsState) {
    Platform::SkeletonData data;
    data.animations = {{"idle", 1}};
    Node* node = host.CreateNode("Card");
    auto* graphic = node->AddComponent<Platform::SkeletonGraphic>();
    graphic->skeletonData = &data;
    // Gives the graphic a state that differs from the refused call in name, scale and loop flag,
    // so a partial change would be noticed.
    SkeletonViewHelper::UISkeletonPlayAnim(*graphic, "idle", 2, true);
    // The name is checked before anything is set: the call logs an error, does not throw and
    // leaves the 2 and the loop as they were.
    ASSERT_NO_THROW(SkeletonViewHelper::UISkeletonPlayAnim(*graphic, "nosuch", 5, false));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "no animation nosuch"), 1);
    EXPECT_FLOAT_EQ(graphic->TimeScale(), 2) << "the time scale is not touched either";
    ASSERT_NE(graphic->GetAnimationState()->GetCurrent(0), nullptr);
    EXPECT_EQ(graphic->GetAnimationState()->GetCurrent(0)->animation, "idle");
    EXPECT_TRUE(graphic->GetAnimationState()->GetCurrent(0)->loop);
    // A graphic without skeleton data plays nothing either.
    auto* bare = host.CreateNode("Bare")->AddComponent<Platform::SkeletonGraphic>();
    ASSERT_NO_THROW(SkeletonViewHelper::UISkeletonPlayAnim(*bare, "idle", 1, true));
    // The first graphic played idle without an error, so this single entry comes from the bare
    // one.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "no animation idle"), 1);
}

} // namespace
