#pragma once
// Template references by key, kept the way the inspector stores dictionaries.
#include "core/EngineSerializedDictionary.h"
#include "ui/assets/AssetRefSceneObject.h"

#include <memory>
#include <string>

namespace Quarvel {

// Values are shared: after a load each key names the reference the stored list held, so its
// loaded template and live instances stay with it.
class AssetRefSceneObjectEngineDict : public EngineSerializedDictionary<std::string, std::shared_ptr<AssetRefSceneObject>> {};

} // namespace Quarvel
