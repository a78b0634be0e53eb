#pragma once
// A recycling vertical list: only the cells that cover the viewport exist, taken from a pool of
// copies of the cell template and redrawn with their item index as the list moves.
#include "ui/scroll/ScrollViewBase.h"

namespace Quarvel {

class LoopVerticalScrollView : public ScrollViewBase {
    PLATFORM_COMPONENT(LoopVerticalScrollView, ScrollViewBase)
public:
    enum class MovementType { Elastic = 0, Clamped = 1 };

    // How far past an end a drag may pull the content.
    static constexpr float ElasticDragRange = 30;

    MovementType movementType = MovementType::Elastic;
    float _cellSizeWithSpacing = 0;
    bool _canDrag = false;

    void RefillCells() override;
    void RefreshCellSize();

    void Update() override;
    void LateUpdate() override;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    bool CanDrag() const override { return _canDrag; }

private:
    void PullAtTop();
    void PullAtBottom();
    void FollowUp(float step);
    void FollowDown(float step);
};

} // namespace Quarvel
