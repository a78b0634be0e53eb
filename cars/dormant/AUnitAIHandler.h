#pragma once
// An AI behaviour of units, chosen by the `Name` of a unit AI configuration. The game registers
// none yet; a handler class is registered under its short class name:
//
//     r.Attribute<UnitAIHandlerAttribute, UnitAI_Chase>();
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"
#include "tables/Tables.h"

#include <memory>

namespace Quarvel {

class UnitAIComponent;

class UnitAIHandlerAttribute : public BaseAttribute {};

class AUnitAIHandler : public Object {
public:
    // 0 when the configuration applies now; anything else when it does not.
    virtual int Check(UnitAIComponent& component, const DocUnitAIConfig& config) = 0;
    // The behaviour, started without being awaited; ends when the token is cancelled.
    virtual KivTask<> Execute(Ref<UnitAIComponent> component, DocUnitAIConfig config,
                              std::shared_ptr<KivCancellationToken> cancellationToken) = 0;
    // Before the instance is let go.
    virtual void Dispose() {}
};

} // namespace Quarvel
