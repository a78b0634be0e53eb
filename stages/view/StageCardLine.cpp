/*
 * Keeps one text component per node, adding it when absent, so a later call replaces the earlier
 * line.
 */
#include "stages/view/StageCardLine.h"

#include "platform/Node.h"

#include <utility>

namespace Quarvel {

void StageCardLine::Set(Platform::Node* node, std::string text) {
    if (node == nullptr) return;
    StageCardLine* facts = node->GetComponent<StageCardLine>();
    if (facts == nullptr) facts = node->AddComponent<StageCardLine>();
    facts->line = std::move(text);
}

} // namespace Quarvel
