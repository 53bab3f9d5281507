/*
 * Computes a canvas's scale factor and reference pixels per unit from the chosen scale mode.
 * Nothing is cached, so changed settings count from the next call. In ConstantPhysicalSize mode
 * both results use UnitsPerInch.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void CanvasScaler::Register() {
    ComponentRegistry::Register<CanvasScaler>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode_)
        .Field("scaleFactor", &CanvasScaler::scaleFactor_)
        .Field("referenceResolution", &CanvasScaler::referenceResolution_)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode_)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit_)
        .Field("physicalUnit", &CanvasScaler::physicalUnit_)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI_)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI_);
}

float CanvasScaler::UnitsPerInch() const {
    switch (physicalUnit_) {
        case Unit::Centimeters:
            return 2.54f;
        case Unit::Millimeters:
            return 25.4f;
        case Unit::Inches:
            return 1;
        case Unit::Points:
            return 72;
        case Unit::Picas:
            return 6;
    }
    // Reached only when the field holds a number outside the enum; it then counts as points.
    return 72;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    switch (uiScaleMode_) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor_;
        case ScaleMode::ConstantPhysicalSize: {
            // The fallback stands in when the screen reports no DPI. At 96 DPI with points, the
            // factor is 96 / 72, about 1.33.
            const float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI_;
            return dpi / UnitsPerInch();
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // A reference side of zero or less gives no usable ratio, so the scale stays 1.
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
    // A 1920 by 1080 screen and an 800 by 600 reference give 2.4 and 1.8. Expand takes 1.8, so the
    // whole reference area fits; Shrink takes 2.4.
    const float byWidth = screenSize.x / referenceResolution_.x;
    const float byHeight = screenSize.y / referenceResolution_.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5 give
    // exp2(0) = 1, where a plain average would give 1.25.
    const float logScale = std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match;
    return std::exp2(logScale);
}

float CanvasScaler::ComputeReferencePixelsPerUnit() const {
    if (uiScaleMode_ != ScaleMode::ConstantPhysicalSize) return referencePixelsPerUnit_;
    // With points, 100 pixels per unit and a sprite DPI of 96, this gives 100 * 72 / 96 = 75.
    return referencePixelsPerUnit_ * UnitsPerInch() / defaultSpriteDPI_;
}

}  // namespace Engine
