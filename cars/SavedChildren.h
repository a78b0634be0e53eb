#pragma once
// The saved children of one class of a loaded owner, by their row id, for the mends at load: a
// second child of one id is dropped, and so is every child whose row has gone from the tables.
// The warnings read "<owner>: ... <what> <id> ...", e.g. "garage: a second saved spot 3 is dropped".
#include "blocks/OrderedDict.h"
#include "core/Entity.h"
#include "core/LogPrinter.h"
#include "core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarvel {

class SavedChildren {
public:
    template <class T>
    static OrderedDict<int32_t, Ref<T>> ByConfigId(Entity& parent, const std::string& owner, const std::string& what) {
        OrderedDict<int32_t, Ref<T>> saved;
        std::vector<T*> spare;
        if (const ChildMap* children = parent.ChildrenOrNull())
            for (Entity* child : *children)
                if (auto* typed = dynamic_cast<T*>(child))
                    if (!saved.TryAdd(typed->configId, Ref<T>(*typed))) spare.push_back(typed);
        for (T* typed : spare) {
            LogPrinter::Warning(owner + ": a second saved " + what + " " + std::to_string(typed->configId) + " is dropped");
            typed->Dispose();
        }
        return saved;
    }

    // Disposes the saved children that the rebuilt index left out.
    template <class T>
    static void DropUnindexed(const OrderedDict<int32_t, Ref<T>>& saved, const OrderedDict<int32_t, Ref<T>>& index,
                              const std::string& owner, const std::string& what) {
        for (const auto& [id, typed] : saved)
            if (!index.contains(id)) {
                LogPrinter::Warning(owner + ": the saved " + what + " " + std::to_string(id) + " has no row any more; it is dropped");
                typed->Dispose();
            }
    }
};

} // namespace Quarvel
