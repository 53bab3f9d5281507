#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine {

class RectTransform;

// Sizes its own rect to the minimum or preferred size of its layout elements, per axis.
class ContentSizeFitter final : public Behaviour, public ILayoutSelfController {
    VANTLE_TYPE(ContentSizeFitter, "Engine.ContentSizeFitter")

public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    static void Register();

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override;

private:
    void Fit(int axis, FitMode mode);
    void MarkDirty();

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace Engine
