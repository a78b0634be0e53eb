#pragma once
// Guide and step handlers: one class per script, named by the `Script` of the rows that use it
// and registered under that name:
//
//     r.Attribute<BeginnerGuideHandlerAttribute, BG1001>("BG1001");
//     r.Attribute<BeginnerGuideStepHandlerAttribute, BG1001_Step3>("BG1001_Step3");
//
// Handlers hold no state: every call gets the guide or step and its row.
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"
#include "tables/rows/GuideRows.h"

#include <memory>
#include <string>
#include <utility>

namespace Quarvel {

class BeginnerGuide;
class BeginnerGuideStep;

class BeginnerGuideHandlerAttribute : public BaseAttribute {
public:
    explicit BeginnerGuideHandlerAttribute(std::string name) : Name(std::move(name)) {}
    std::string Name; // what guide rows give in `Script`
};

class BeginnerGuideStepHandlerAttribute : public BaseAttribute {
public:
    explicit BeginnerGuideStepHandlerAttribute(std::string name) : Name(std::move(name)) {}
    std::string Name; // what step rows give in `Script`
};

class ABeginnerGuideHandler : public Object {
public:
    // 0: the guide may start now; anything else: not yet.
    virtual int Check(BeginnerGuide& guide, const DocBeginnerGuide& row) = 0;
    virtual void Dispose() {}
};

class ABeginnerGuideStepHandler : public Object {
public:
    // 0 when the condition holds (and the step's wait was notified); anything else: not met.
    virtual int Check(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) = 0;
    // The step's body: shows it, waits for its condition, hides it.
    virtual KivTask<> Execute(Ref<BeginnerGuideStep> step, DocBeginnerGuideStep row,
                              std::shared_ptr<KivCancellationToken> token) = 0;
    virtual void Dispose(BeginnerGuideStep&) {}
};

// Run every time an unfinished guide loads (at creation and after reading the save).
class IBeginnerGuideLoad {
public:
    virtual ~IBeginnerGuideLoad() = default;
    virtual void Load(BeginnerGuide& guide, const DocBeginnerGuide& row) = 0;
};

// Run every time a step starts, before its body.
class IBeginnerGuideStepLoad {
public:
    virtual ~IBeginnerGuideStepLoad() = default;
    virtual void Load(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) = 0;
};

// Run once when the guide completes.
class IBeginnerGuideComplete {
public:
    virtual ~IBeginnerGuideComplete() = default;
    virtual void Complete(BeginnerGuide& guide, const DocBeginnerGuide& row) = 0;
};

} // namespace Quarvel
