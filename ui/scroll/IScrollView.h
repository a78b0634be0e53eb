#pragma once
// What a screen needs of a recycling scroll view: the item count, its visibility and a refill.

namespace Quarvel {

class IScrollView {
public:
    virtual ~IScrollView() = default;
    virtual int Count() const = 0;
    virtual void SetCount(int value) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void RefillCells() = 0;
};

} // namespace Quarvel
