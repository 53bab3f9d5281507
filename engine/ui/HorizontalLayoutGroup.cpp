/*
 * Runs the shared row and column code with isVertical false, which makes axis 0 run along the row
 * and axis 1 across it.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void HorizontalLayoutGroup::Register() {
    auto builder = ComponentRegistry::Register<HorizontalLayoutGroup>();
    AddRowFields(builder);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first: it refreshes the child list that all four passes read.
    HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}

void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}

void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

}  // namespace Engine
