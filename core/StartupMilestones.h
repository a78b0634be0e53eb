#pragma once
// The milestones of the start-up chain, so that the start can be followed from outside
// (`vorlane --trace`, tests). Every start records its dozen lines; a sink, when set, also gets
// each one as it happens.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarvel {

class StartupMilestones {
public:
    using Sink = std::function<void(std::string_view)>;

    // Receives every milestone from now on; an empty sink prints nothing.
    static void SetSink(Sink sink);
    static void Reached(std::string text);
    // The end of the chain: the first playable screen.
    static void Finish();

    // What this start has reached so far, in order.
    static const std::vector<std::string>& All();
    static bool Finished();
    // Forgets the milestones of an earlier start (the code loader calls it first).
    static void Clear();

    static constexpr std::string_view FinishedText = "start-up finished";
};

} // namespace Quarvel
