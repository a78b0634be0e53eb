#pragma once
// The scroll views and layout controls on an overlay canvas, with the core's clocks running: every
// host frame runs one game frame first, so the scaled timer advances with the frames.
#include "core/Entity.h"
#include "core/RegisterTime.h"
#include "core/Root.h"
#include "core/TimeScaleComponent.h"
#include "platform/Asset.h"
#include "platform/AssetStore.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "platform/RectTransform.h"
#include "support/CoreBoot.h"
#include "support/TableAssets.h"
#include "ui/RegisterUI.h"
#include "ui/scroll/ScrollViewBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quarvel {

// A list item's entity, as a screen's sub-widgets are.
class ScrollTestItem final : public Entity {
    KIV_ENTITY(ScrollTestItem)
};

} // namespace Quarvel

namespace scrolltest {

inline std::string DataDir() { return TestSupport::SourceDir() + "/tests/ui/data"; }

// Reads its target after every frame's late update (it runs after the views).
template <class F>
struct AfterFrame : Platform::Behaviour {
    F read;
    explicit AfterFrame(F f) : read(std::move(f)) { executionOrder = 100; }
    void LateUpdate() override { read(); }
};

class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Clock::SetFake(1'700'000'000'000);
        host.Assets().SetRoot(DataDir());
        host.SetFrameDelta(1.0 / 60);
        Quarvel::RegisterUIComponents(Platform::ComponentRegistry::Instance());
        TestSupport::BootCore([](Quarvel::TypeRegistry& r) {
            Quarvel::RegisterTime(r);
            Quarvel::RegisterUI(r);
            r.Entity<Quarvel::ScrollTestItem>();
        });
        host.AddFrameHook(Platform::FramePhase::Input, [] { TestSupport::RunFrame(); });
        timeScale = Quarvel::Root::Instance()->EntityScene()->AddComponent<Quarvel::TimeScaleComponent>();
        canvas = host.CreateNode("Canvas");
        canvas->AddComponent<Platform::Canvas>();
    }
    void TearDown() override {
        TestSupport::ShutdownCore();
        Platform::Clock::UseReal();
    }

    // A copy of the test template ui/scroll/<name> on the canvas, woken.
    Platform::Node* Make(const std::string& name) {
        auto* tpl = host.Assets().Load<Platform::Template>("ui/scroll/" + name);
        EXPECT_NE(tpl, nullptr) << ::testing::PrintToString(host.Assets().LastErrors());
        return tpl ? host.Assets().Instantiate(*tpl, canvas) : nullptr;
    }
    template <class F>
    void WatchFrames(F read) {
        host.CreateNode("Watch")->AddComponent<AfterFrame<F>>(std::move(read));
    }
    // A drag from the centre of `node` by `offset` screen units in `steps` moves.
    Platform::DragResult DragBy(Platform::Node* node, Platform::Vec2 offset, int steps) {
        Platform::PointerRouter& pointers = host.Pointers();
        Platform::Vec2 from = pointers.ScreenPointOf(*node);
        return pointers.Drag(from, from + offset, steps);
    }
    // The view draws each item's index into its cell's label and notes it in `drawn`.
    static void DrawIndices(Quarvel::ScrollViewBase& view, std::vector<int>& drawn) {
        view._renderCell = [&drawn](int index, Platform::Node* cell) {
            drawn.push_back(index);
            cell->Find("E_Label")->GetComponent<Platform::TextLabel>()->SetText(std::to_string(index));
        };
    }
    static std::string Label(const Platform::Node* cell) {
        return cell->Find("E_Label")->GetComponent<Platform::TextLabel>()->Text();
    }
    // The labels of the content's cells, in child order.
    static std::vector<std::string> Labels(const Platform::Node& content) {
        std::vector<std::string> out;
        for (size_t i = 0; i < content.ChildCount(); ++i) out.push_back(Label(content.Child(i)));
        return out;
    }
    static std::vector<std::string> Range(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i) out.push_back(std::to_string(i));
        return out;
    }

    Platform::LogCapture log;
    Platform::Host host;
    Quarvel::TimeScaleComponent* timeScale = nullptr;
    Platform::Node* canvas = nullptr;
};

} // namespace scrolltest
