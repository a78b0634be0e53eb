/*
 * Accepts every check by answering 0, and gives the guide an event component at load unless it has
 * one.
 */
#include "guides/BG1001.h"

#include "core/DynamicEventComponent.h"
#include "guides/BeginnerGuide.h"

namespace Quarvel {

int BG1001::Check(BeginnerGuide&, const DocBeginnerGuide&) { return 0; }

void BG1001::Load(BeginnerGuide& guide, const DocBeginnerGuide&) {
    if (guide.GetComponent<DynamicEventComponent>() == nullptr) guide.AddComponent<DynamicEventComponent>();
}

} // namespace Quarvel
