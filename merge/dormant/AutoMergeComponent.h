#pragma once
// The board's auto-merge: once started it merges every pair, refills the empty cells and goes on
// until it is stopped. Nothing starts it in play.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "ui/window/DragDropComponent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Quarvel {

class MergeGrid;

class AutoMergeComponent final : public Entity, public IDestroy {
    KIV_ENTITY(AutoMergeComponent)

public:
    bool inAutoMergeProgress = false;
    bool hasMerge = false;
    std::map<int32_t, std::vector<int32_t>> autoMergeMap; // the pairs of the current pass
    std::vector<int32_t> unlockItemList;                  // two ids for the new-part notice
    std::shared_ptr<KivCancellationToken> autoMergeToken; // none while auto-merge is off

    bool IsAutoMerging() const { return isAutoMerging_; }
    // Dragging is refused while auto-merge works.
    void IsAutoMerging(bool value) {
        isAutoMerging_ = value;
        if (DragDropComponent* dragDrop = DragDropComponent::Instance) dragDrop->CanDrag = !value;
    }

private:
    bool isAutoMerging_ = false;
};

// Awaited before a pass merges anything, so no part is left half-dragged.
struct BeforeAutoMerge {};

class AutoMergeComponentSystem {
public:
    static void StartAction(AutoMergeComponent& self);
    // Passes and fills until cancelled or a fill finds no empty cell; returns at once while off
    // or already working.
    static KivTask<> AutoMerge(Ref<AutoMergeComponent> self);
    static KivTask<> AutoMerging(Ref<AutoMergeComponent> self, Ref<MergeGrid> grid1, Ref<MergeGrid> grid2);
    static KivTask<bool> AutoCreateItem(Ref<AutoMergeComponent> self);
    static void Finish(AutoMergeComponent& self);

    class AutoMergeComponentDestroySystem final : public DestroySystem<AutoMergeComponent> {
    protected:
        void Destroy(AutoMergeComponent& self) override;
    };

private:
    static KivTask<> Pass(Ref<AutoMergeComponent> self, std::shared_ptr<KivCancellationToken> token);
    static KivTask<bool> Fill(Ref<AutoMergeComponent> self, std::shared_ptr<KivCancellationToken> token);
};

} // namespace Quarvel
