#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Sets the scale factor of the root canvas on its object: constant, from the screen's size
// against a reference resolution, or from the screen's DPI.
class CanvasScaler final : public Behaviour {
    VANTLE_TYPE(CanvasScaler, "Engine.CanvasScaler")

public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    static void Register();

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
    // 0: match the width, 1: the height; in between on a logarithmic scale.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }
    Unit physicalUnit() const { return physicalUnit_; }
    void SetPhysicalUnit(Unit unit) { physicalUnit_ = unit; }
    float fallbackScreenDPI() const { return fallbackScreenDPI_; }
    void SetFallbackScreenDPI(float dpi) { fallbackScreenDPI_ = dpi; }
    float defaultSpriteDPI() const { return defaultSpriteDPI_; }
    void SetDefaultSpriteDPI(float dpi) { defaultSpriteDPI_ = dpi; }

    // For a screen of that size in pixels (and the screen's DPI).
    float ComputeScaleFactor(Vector2 screenSize) const;
    float ComputeReferencePixelsPerUnit() const;

private:
    float UnitsPerInch() const;

    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0;
    float referencePixelsPerUnit_ = 100;
    Unit physicalUnit_ = Unit::Points;
    float fallbackScreenDPI_ = 96;
    float defaultSpriteDPI_ = 96;
};

}  // namespace Engine
