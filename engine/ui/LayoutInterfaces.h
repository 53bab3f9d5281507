#pragma once

namespace Engine {

// What a UI element wants of its size. The rebuild first asks every element of a layout tree
// to calculate its horizontal input (children before parents), then lets the controllers set
// widths (parents before children); then the same for heights, so a height may depend on the
// width just set (wrapped text). Negative values mean "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

// Sets the size of its own rect or of its children's.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rect only (a content size fitter).
class ILayoutSelfController : public ILayoutController {};

// A controller of its children's rects (a layout group): a layout root while its parent has none.
class ILayoutGroup : public ILayoutController {};

}  // namespace Engine
