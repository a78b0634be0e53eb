// One frame of the tween runner with 1000 running tweens: node moves, scales and fades that loop
// back and forth, so none of them ends during the run. A warm runner allocates nothing in a frame;
// a run that sees an allocation reports an error. Beside a real virtual call measured in the same
// run.
#include "harness/Comparison.h"
#include "harness/IndirectCalls.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Tweens.h"

#include <benchmark/benchmark.h>


namespace {

constexpr int TweenCount = 1000;
constexpr double FrameSeconds = 1.0 / 60;

void StartTweens(Platform::Host& host) {
    for (int i = 0; i < TweenCount; ++i) {
        Platform::Node* node = host.CreateNode("Tweened");
        switch (i % 3) {
        case 0: Platform::Tweens::DoMove(node, {10, 5, 0}, 1).SetLoops(-1, Platform::LoopType::Yoyo); break;
        case 1: Platform::Tweens::DoScale(node, 2.f, 0.7f).SetLoops(-1, Platform::LoopType::Yoyo).SetUpdate(true); break;
        default:
            Platform::Tweens::DoFade(node->AddComponent<Platform::Image>(), 0, 0.5f)
                .SetEase(Platform::Ease::OutCubic)
                .SetLoops(-1, Platform::LoopType::Yoyo);
        }
    }
}

void BM_TweenFrame(benchmark::State& state) {
    Platform::Host host;
    Platform::TweenRunner& runner = host.Tweens();
    StartTweens(host);
    for (int i = 0; i < 3; ++i) runner.Step(FrameSeconds); // warm: every tween started
    BenchSupport::Side frame{[&runner](BenchSupport::Stopwatch& watch) {
                                 watch.Start();
                                 runner.Step(FrameSeconds);
                                 watch.Stop();
                             },
                             TweenCount};
    BenchSupport::CompareWithVirtualCall(state, frame);
    if (state.counters["allocs"] != 0) state.SkipWithError("the runner allocated while stepping");
    if (runner.ActiveCount() != static_cast<size_t>(TweenCount)) state.SkipWithError("a tween ended");
    state.SetLabel("per running tween in a frame; anchor: a virtual call");
}
BENCHMARK(BM_TweenFrame)->UseManualTime();

} // namespace
