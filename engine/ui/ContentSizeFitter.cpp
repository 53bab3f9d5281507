/*
 * Turns a fit mode per axis into a size for the object's own rect, measured by LayoutUtility. The
 * setters and OnEnable only ask LayoutRebuilder for a rebuild; the rect itself changes later, when
 * SetLayoutHorizontal and SetLayoutVertical pass their axis and mode to Fit.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::Register() {
    ComponentRegistry::Register<ContentSizeFitter>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
        .Field("verticalFit", &ContentSizeFitter::verticalFit_);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    horizontalFit_ = mode;
    MarkDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    verticalFit_ = mode;
    MarkDirty();
}

void ContentSizeFitter::OnEnable() {
    MarkDirty();
}

void ContentSizeFitter::MarkDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

// Axis 0 is the horizontal one. An unconstrained mode, or a transform that is not a RectTransform,
// leaves the rect's size as it was.
void ContentSizeFitter::Fit(int axis, FitMode mode) {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0, horizontalFit_);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(1, verticalFit_);
}

}  // namespace Engine
