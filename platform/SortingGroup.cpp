/*
 * Resolves a node's drawing order by climbing the parent chain; a disabled group is passed over,
 * so an outer one can still decide.
 */
#include "platform/SortingGroup.h"

#include "platform/Node.h"

namespace Platform {

int SortingGroup::OrderOf(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->Parent())
        if (const SortingGroup* group = n->GetComponent<SortingGroup>(); group != nullptr && group->Enabled()) return group->sortingOrder;
    return 0;
}

} // namespace Platform
