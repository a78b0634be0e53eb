#pragma once
// What the two recycling scroll views share: the editor fields, the cell pool and its cell steps,
// the drag callbacks and the bounds of viewport and content in the viewport's local space.
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/PointerEvents.h"
#include "platform/RectTransform.h"
#include "ui/scroll/IScrollView.h"
#include "ui/assets/SceneObjectPool.h"

#include <functional>

namespace Quarvel {

class ScrollViewBase : public Platform::Behaviour,
                       public IScrollView,
                       public Platform::BeginDragHandler,
                       public Platform::DragHandler,
                       public Platform::EndDragHandler {
    PLATFORM_COMPONENT(ScrollViewBase, Platform::Behaviour)
public:
    static constexpr const char* NoTemplateError = "没有设置单元的预制体";

    Platform::Handle<Platform::RectTransform> templateRect;
    Platform::Handle<Platform::RectTransform> viewRect;
    Platform::Handle<Platform::RectTransform> contentRect;
    int itemCount = 20;
    float deceleration = 6.5f;
    float elasticity = 5;
    float maxDragValue = 50;
    // Draws item `index` into a cell; set by the screen that shows the list.
    std::function<void(int index, Platform::Node* cell)> _renderCell;

    int _cellStartIndex = 0;
    int _cellEndIndex = 0;
    float _dragDelta = 0;
    Platform::Rect _viewBounds;
    Platform::Rect _contentBounds;
    float _deltaTime = 0;
    Platform::Vec2 _contentAnchorTopTarget{};
    Platform::Vec2 _contentAnchorBottomTarget{};
    bool _isDraging = false;
    Platform::Node* _trans = nullptr;
    SceneObjectPool _gameObjectPool;

    int Count() const override { return itemCount; }
    void SetCount(int value) override { itemCount = value; }
    void SetActive(bool active) override;

    // Content back at (0, 0); every cell, last first, back to the pool.
    void ClearCells();
    void ReturnCellToPool(Platform::Node* cell);
    void InvokeRenderCall(int index, Platform::Node* cell);

    void Awake() override;
    void OnBeginDrag(Platform::PointerEventData& data) override;
    void OnDrag(Platform::PointerEventData& data) override;
    void OnEndDrag(Platform::PointerEventData& data) override;
    // The wheel does not move these lists.
    void OnScroll(Platform::PointerEventData&) {}

    // The fields every scroll view shows in templates.
    template <class T>
    static Platform::TypeBuilder<T>& Fields(Platform::TypeBuilder<T>& builder) {
        builder.Field("templateRect", &ScrollViewBase::templateRect)
            .Field("viewRect", &ScrollViewBase::viewRect)
            .Field("contentRect", &ScrollViewBase::contentRect)
            .Field("itemCount", &ScrollViewBase::itemCount)
            .Field("deceleration", &ScrollViewBase::deceleration)
            .Field("elasticity", &ScrollViewBase::elasticity)
            .Field("maxDragValue", &ScrollViewBase::maxDragValue);
        return builder;
    }

protected:
    virtual bool CanDrag() const = 0;

    // The cell steps: a cell from the pool drawn with its item index, or one given back.
    void AddCellAtEnd();
    void AddCellAtStart();
    void RemoveCellAtStart();
    void RemoveCellAtEnd();

    Platform::RectTransform& View() const;
    Platform::RectTransform& Content() const;
    // The box of the rectangle's world corners in the viewport's local space.
    Platform::Rect BoundsInView(const Platform::RectTransform& rect) const;
    void RecomputeContentBounds() { _contentBounds = BoundsInView(Content()); }
    float ContentY() const { return Content().anchoredPosition.y; }
    void MoveContent(float dy) { Content().anchoredPosition.y += dy; }
    // Moves the content toward `target` by clamp01(frame time x elasticity) of the way.
    void PullContent(Platform::Vec2 target);
    float ViewHeight() const { return View().GetRect().height; }
    float ContentHeight() const { return Content().GetRect().height; }
};

} // namespace Quarvel
