/*
 * Keeps one shared list of opening frames, noting frame 0 when no host exists.
 */
#include "platform/RatingPrompt.h"

#include "platform/Host.h"

namespace Platform {

RatingPrompt& RatingPrompt::Instance() {
    static RatingPrompt prompt;
    return prompt;
}

void RatingPrompt::Open() {
    Host* host = Host::Instance();
    openings_.push_back(host ? host->FrameCount() : 0);
}

} // namespace Platform
