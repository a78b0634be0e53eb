#pragma once
// The mark on every instance the asset facade makes: which back-end gives it back.
#include "platform/Component.h"

namespace Quarvel {

class ManagedAsset final : public Platform::Behaviour {
public:
    bool IsFromAssetCatalog = false;
};

} // namespace Quarvel
