// The merge window's first build on a board whose every cell holds a part: a widget per group and
// cell, a part widget from the pool on each cell, the draw button and the income control, the
// first show's hint pass and then the hint pass every part widget's show asks for (falling due
// in one frame, they run once). At 20 and 256 cells, beside a real virtual call.
#include "harness/BenchCore.h"
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"

#include "blocks/items/ItemFactory.h"
#include "merge/MergeHelper.h"
#include "merge/window/UIMerge.h"
#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"
#include "tables/RichTextL10NBehaviour.h"
#include "tables/Tables.h"
#include "ui/RegisterUI.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIFindHelper.h"
#include "ui/window/UIWindow.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace Quarvel;

namespace {

struct WindowGame {
    explicit WindowGame(int cellCount) : cells(cellCount) {
        host.Assets().SetRoot(TestSupport::DataDir());
        RegisterL10NComponents(Platform::ComponentRegistry::Instance());
        RegisterUIComponents(Platform::ComponentRegistry::Instance());
        keys = host.CreateNode("Global")->AddComponent<ResourcesReferenceContainer>();
        keys->Load(host.Assets().Root());
        const auto folder = std::filesystem::temp_directory_path() / "vorlane-merge-window-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Platform::FileStore::SetSaveFolder(folder.string());
        BenchCore::Boot(&TestSupport::RegisterMergeGame);
        scenes = TestSupport::StartMergeGame(TestSupport::BoardOfCells(cells));
        ResourcesComponentSystem::Init(*scenes.client->AddComponent<ResourcesComponent>(), keys);
        scenes.client->AddComponent<SceneObjectPoolContainer>();
        ui = Ref<UIComponent>(*scenes.client->AddComponent<UIComponent>());
        ui->NormalRoot = host.CreateNode("Normal");
        // Pairs of equal parts, so every part has a partner to hint at.
        auto& board = *scenes.player->GetComponent<MergeGridComponent>();
        int n = 0;
        for (const auto& [id, grid] : board.childDict)
            GridSystem::AddItem(*grid, ItemFactory::CreateItem(*scenes.current, (n++ / 2) % 2 == 0 ? 1001 : 2001));
    }
    ~WindowGame() {
        ui = nullptr;
        BenchCore::Shutdown();
    }

    // A loaded window with a slot for every cell, registered with the window manager, not built.
    UIMerge& NewWindow() {
        Platform::Node* root = host.Assets().Instantiate(*host.Assets().Load<Platform::Template>("ui/windows/UI_Merge"), ui->NormalRoot.Get());
        Platform::Node* slots = UIFindHelper::FindDeepChild(*root, "Panel/EG_MergeGridGroup");
        const Platform::Template* cell = host.Assets().Load<Platform::Template>("ui/widgets/ESMergeGrid");
        while (slots->ChildCount() < static_cast<size_t>(cells)) host.Assets().Instantiate(*cell, slots);
        auto* window = ui->AddChild<UIWindow>();
        window->WindowId = &UIMerge::StaticType();
        window->UISceneObject = root;
        ui->allWindows.Set(window->WindowId, Ref<UIWindow>(*window));
        auto* merge = window->AddComponent<UIMerge>();
        merge->AddComponent<UIMergeViewComponent>();
        UIMergeSystem::RegisterUIEvent(*merge);
        return *merge;
    }
    void DropWindow() {
        Ref<UIWindow>* window = ui->allWindows.Find(&UIMerge::StaticType());
        if (window == nullptr) return;
        Ref<UIWindow> held = *window;
        ui->allWindows.Remove(&UIMerge::StaticType());
        Platform::Node* root = held->UITransform();
        held->Dispose();
        host.Destroy(root);
        Entity::CollectGarbage();
    }

    Platform::Host host;
    int cells;
    ResourcesReferenceContainer* keys = nullptr;
    TestSupport::MergeGameScenes scenes;
    Ref<UIComponent> ui;
};

void BM_MergeWindowFirstBuild(benchmark::State& state) {
    WindowGame game(static_cast<int>(state.range(0)));
    size_t built = 0;
    size_t hinted = 0;
    BenchSupport::Side build{[&](BenchSupport::Stopwatch& watch) {
                                 UIMerge& window = game.NewWindow();
                                 watch.Start();
                                 KivTask<> shown = UIMergeSystem::ShowWindowAsync(Ref<UIMerge>(window), nullptr);
                                 // Every part widget's show asks for a pass half a second later.
                                 for (int i = 0; i < game.cells; ++i) MergeHelper::CheckCanMergeDue(0);
                                 watch.Stop();
                                 if (shown.IsCompleted() && window.isLoad && window.gridDict.size() == static_cast<size_t>(game.cells)) ++built;
                                 if (MergeHelper::canMergeSet.size() == static_cast<size_t>(game.cells)) ++hinted;
                                 game.DropWindow();
                             },
                             1};
    const size_t rounds = BenchSupport::CompareWithVirtualCall(state, build);
    if (built != rounds) state.SkipWithError("a build left cells without widgets");
    if (hinted != rounds) state.SkipWithError("a hint pass missed a pair");
    state.SetLabel("per first build of the window with its hint passes; anchor: a virtual call");
}
BENCHMARK(BM_MergeWindowFirstBuild)->Arg(20)->Arg(256)->UseManualTime();

} // namespace
