#pragma once
// The templates of some registered views checked against their element tables, for the tests of
// the folder that owns them.
#include "core/Global.h"
#include "platform/AssetStore.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/window/UITemplateValidator.h"

#include <set>
#include <string>
#include <vector>

namespace TestSupport {

// One line per fault, and one per name that no registered view bears.
inline std::vector<std::string> ViewTemplateFaults(Platform::AssetStore& store, const std::set<std::string>& viewNames) {
    std::vector<std::string> faults;
    auto* keys = dynamic_cast<Quarvel::ResourcesReferenceContainer*>(Quarvel::Global::Instance()->resourcesReferenceContainer);
    if (keys == nullptr) return {"no key table"};
    std::set<std::string> missing = viewNames;
    for (const Quarvel::UIViewAttribute* view : Quarvel::UITemplateValidator::Views()) {
        if (missing.erase(view->ViewName) == 0) continue;
        for (std::string& fault : Quarvel::UITemplateValidator::Validate(*view, store, *keys)) faults.push_back(view->ViewName + ": " + fault);
    }
    for (const std::string& name : missing) faults.push_back(name + ": not registered");
    return faults;
}

} // namespace TestSupport
