#pragma once
// A recycling grid: rows of cells from a pool of copies of the cell template, taken and given
// back a whole row at a time as the grid moves.
#include "platform/Math.h"
#include "ui/scroll/ScrollViewBase.h"

namespace Quarvel {

class GirdScrollView : public ScrollViewBase {
    PLATFORM_COMPONENT(GirdScrollView, ScrollViewBase)
public:
    enum class MovementType { Elastic = 0, Clamped = 1 };

    MovementType movementType = MovementType::Elastic;
    bool canDrag = true;
    float elasticrange = 30;
    Platform::Vec2 _cellSize{};
    Platform::Vec2 _spacing{};

    Platform::Vec2 _cellSizeWithSpacing() const { return _cellSize + _spacing; }

    void RefillCells() override;
    void RefreshCellSize();

    // R: the rows the viewport shows, also counted as the cells of one row; at least 1.
    int RowCount() const;
    int GetStartCellRow() const;
    int GetEndCellRow() const;
    int GetMaxRow() const;

    void Update() override;
    void LateUpdate() override;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    bool CanDrag() const override { return canDrag; }

private:
    void StopMovement() { _dragDelta = 0; }
    void StepClamped();
    void StepElastic(int rows);
    void FollowUp(int rows, float rowStep);
    void FollowDown(int rows, float rowStep);
};

} // namespace Quarvel
