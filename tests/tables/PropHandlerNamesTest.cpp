// The validator's list of prop handler names is the game's own.
#include "blocks/items/BagPropHandlerAttribute.h"
#include "blocks/RegisterBlocks.h"
#include "core/TypeRegistry.h"
#include "tools/tablegen/PropHandlerNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Quarvel;

// Comparing whole sets catches both directions: a registered handler missing from the list, and a
// listed name that no class carries. Abstract classes are left out even when they have the
// attribute, because the list names concrete handlers.
TEST(PropHandlerNames, AreTheRegisteredHandlers) {
    TypeRegistry registry;
    RegisterBlocks(registry);
    std::set<std::string> registered;
    for (const auto& info : registry.Classes())
        if (const auto* attribute = info->GetAttribute<BagPropHandlerAttribute>(); attribute && !info->IsAbstract)
            registered.insert(attribute->Name);
    const std::set<std::string> known(Tablegen::PropHandlerNames.begin(), Tablegen::PropHandlerNames.end());
    EXPECT_EQ(known, registered);
}
