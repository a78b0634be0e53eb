#pragma once
// The game's beginner guide and its nine steps: draw a part (1), fit it to the car (2), tap to
// speed up (3), raise the income (4), draw into given cells (5, 6), merge (7), take the new-part
// reward (8), fit a given part (9). P0, P1, P2 below are the step row's Params.
#include "guides/BeginnerGuideHandler.h"

namespace Quarvel {

// Starts on the first trigger that reaches it; listens for triggers from its load on.
class BG1001 final : public ABeginnerGuideHandler, public IBeginnerGuideLoad {
public:
    int Check(BeginnerGuide& guide, const DocBeginnerGuide& row) override;
    void Load(BeginnerGuide& guide, const DocBeginnerGuide& row) override;
};

// The body all nine steps share: apply the step's board changes, show, wait for the condition,
// undo, hide. A step listens on the dynamic bus from its start until it completes.
class BG1001StepHandler : public ABeginnerGuideStepHandler, public IBeginnerGuideStepLoad {
public:
    int Check(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) final;
    KivTask<> Execute(Ref<BeginnerGuideStep> step, DocBeginnerGuideStep row, std::shared_ptr<KivCancellationToken> token) final;
    void Load(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) final;

protected:
    // The step's condition; anything it needs that is not there makes it not met.
    virtual bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) = 0;
    // The board's draw overrides while the step runs.
    virtual void Apply(BeginnerGuideStep&, const DocBeginnerGuideStep&) {}
    virtual void Undo(BeginnerGuideStep&) {}
    // Step 3 lets its animation play out before it hides.
    virtual bool WaitsAnimTime() const { return false; }
};

// Some cell of the board holds part P0. Draws give P0 and no experience meanwhile.
class BG1001_Step1 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
    void Apply(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
    void Undo(BeginnerGuideStep& step) override;
};

// A part went into a car slot.
class BG1001_Step2 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
};

// The tap speed-up was finished.
class BG1001_Step3 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
    bool WaitsAnimTime() const override { return true; }
};

// The idle income level is at least P0.
class BG1001_Step4 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
};

// Cell P0 holds part P1. Draws give P1 and no experience meanwhile.
class BG1001_Step5 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
    void Apply(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
    void Undo(BeginnerGuideStep& step) override;
};

// Cell P0 holds part P1. Draws give P1 with the usual experience meanwhile.
class BG1001_Step6 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
    void Apply(BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
    void Undo(BeginnerGuideStep& step) override;
};

// Part P0 was ever got.
class BG1001_Step7 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
};

// Met by the first event that reaches it.
class BG1001_Step8 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep&, const DocBeginnerGuideStep&) override { return true; }
};

// The car's slot of P0's kind holds P0.
class BG1001_Step9 final : public BG1001StepHandler {
protected:
    bool IsMet(const BeginnerGuideStep& step, const DocBeginnerGuideStep& row) override;
};

} // namespace Quarvel
