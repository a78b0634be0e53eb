/*
 * Records the flying gifts' four events as short text entries in one shared trace and boots a game
 * in which tests can read them. RegisterRecords is handed to the game before it starts, and each
 * recorder then appends the Describe text of its event to Trace. Start empties that trace before
 * the boot, while Fresh swaps the gift table, rebuilds the component in the running scene and
 * begins a new trace. The remaining helpers find live objects or put the game into a wanted state,
 * and the finders throw when their object is missing.
 */
#include "FlyingFixture.h"

#include "core/AEvent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/TypeRegistry.h"
#include "merge/MergeGridComponent.h"
#include "platform/Host.h"
#include "stages/window/UIStageSelect.h"
#include "support/FeatureGame.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIWindow.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Quarvel;

namespace FlyingTest {

namespace {

// An event that carries no gift still gives a readable entry, such as "stop none", instead of
// reading through an empty reference.
std::string Id(const Ref<FlyingObject>& gift) { return gift ? std::to_string(gift->configId) : "none"; }
std::string Describe(const FlyingObjectActionRepeatEvent& e) { return "appear " + Id(e.data); }
std::string Describe(const FlyingObjectBoxEvent& e) { return "box " + Id(e.data); }
std::string Describe(const FlyingObjectActionStartEvent& e) { return "start " + Id(e.data); }
std::string Describe(const FlyingObjectActionStopEvent& e) { return "stop " + Id(e.data); }

// Add picks the Describe overload by the event's static type, so recording a further event needs
// its own overload or the build fails.
struct Traced {
    static void Add(const auto& e) { Trace().push_back(Describe(e)); }
};

template <class E>
using Record = TestSupport::TraceEvent<Traced, E>;

void RegisterRecords(TypeRegistry& r) {
    r.Event<Record<FlyingObjectActionRepeatEvent>>();
    r.Event<Record<FlyingObjectBoxEvent>>();
    r.Event<Record<FlyingObjectActionStartEvent>>();
    r.Event<Record<FlyingObjectActionStopEvent>>();
}

} // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

int Count(const std::string& entry) { return TestSupport::CountIn(Trace(), entry); }

// Id is the kind's number, so a NormalChest row traces as "appear 1".
DocFlyingObject Row(EFlyingObjectType type, float value, float rewardValue, bool hasValue, bool hasRewardValue) {
    DocFlyingObject row;
    row.Id = static_cast<int32_t>(type);
    row.Type = type;
    row.Name = "Gift/Name/1";
    row.Describe = "Gift/Desc/1";
    row.HasValue = hasValue;
    row.Value = value;
    row.HasRewardValue = hasRewardValue;
    row.RewardValue = rewardValue;
    row.TemplatePath = "Gifts/Gift_1";
    row.UIIndex = 0;
    row.IconPath = "Icon/Gift/1";
    row.IconPathLight = "Icon/Gift/1_Light";
    return row;
}

void FlyingFixture::SetUp() {
    game.extraRegistrations = {&RegisterRecords};
    ASSERT_TRUE(Start());
}

bool FlyingFixture::Start() {
    // Emptied before the boot rather than after it, so events published while a saved game loads
    // stay in the trace.
    Trace().clear();
    return FeatureFixture::Start();
}

FlyingObjectComponent& FlyingFixture::Fresh(const std::vector<DocFlyingObject>& rows) {
    // The order matters: the new component makes its gifts from the table, so the rows are swapped
    // first. The old component goes before the trace is emptied, which keeps anything its removal
    // publishes out of the counts. References to the earlier gifts must not be used after this
    // call.
    TestSupport::SwapTables(TestSupport::ShippedAssetsWith("tbflyingobject", TestSupport::AssetOf(rows)));
    Current().RemoveComponent<FlyingObjectComponent>();
    Trace().clear();
    return *Current().AddComponent<FlyingObjectComponent>();
}

FlyingObjectComponent& FlyingFixture::Gifts() {
    auto* gifts = Current().GetComponent<FlyingObjectComponent>();
    if (gifts == nullptr) throw std::logic_error("the current scene has no FlyingObjectComponent");
    return *gifts;
}

FlyingObject& FlyingFixture::Gift(EFlyingObjectType type) {
    FlyingObject* gift = FlyingObjectComponentSystem::GetChild(Gifts(), type);
    if (gift == nullptr) throw std::logic_error("no gift of kind " + std::to_string(static_cast<int>(type)));
    return *gift;
}

void FlyingFixture::StageSelect(bool shown) {
    Ref<UIComponent> ui(*Client().GetComponent<UIComponent>());
    // The window's coroutine is started but not awaited; the frame run below lets it move on
    // before the caller continues.
    if (shown) UIComponentSystem::ShowWindow<UIStageSelect>(ui).Coroutine();
    else UIComponentSystem::HideWindow(*ui, &UIStageSelect::StaticType());
    game.RunFrames(1);
}

void FlyingFixture::FillBoard() {
    MergeGridComponent& board = *MergeGridComponentSystem::GetMy(Current());
    // These boxes carry gift id 1, the same id as a NormalChest's box, so a test that counts such
    // boxes takes its starting count after this call.
    for (MergeGrid* grid : MergeGridComponentSystem::GetEmptyGridList(board)) GridSystem::PutBox(*grid, 1);
}

} // namespace FlyingTest
