/*
 * Keeps one process-wide list of start-up lines and passes each new one to the sink, if set.
 */
#include "core/StartupMilestones.h"

#include <utility>

namespace Quarvel {

namespace {
struct State {
    StartupMilestones::Sink sink;
    std::vector<std::string> reached;
    bool finished = false;
};
State& S() {
    static State state;
    return state;
}
} // namespace

void StartupMilestones::SetSink(Sink sink) { S().sink = std::move(sink); }

void StartupMilestones::Reached(std::string text) {
    State& s = S();
    s.reached.push_back(std::move(text));
    if (s.sink) s.sink(s.reached.back());
}

void StartupMilestones::Finish() {
    // Set first, so a sink receiving the final line already sees Finished() return true.
    S().finished = true;
    Reached(std::string(FinishedText));
}

const std::vector<std::string>& StartupMilestones::All() { return S().reached; }

bool StartupMilestones::Finished() { return S().finished; }

void StartupMilestones::Clear() {
    // The sink stays set for the next start.
    S().reached.clear();
    S().finished = false;
}

} // namespace Quarvel
