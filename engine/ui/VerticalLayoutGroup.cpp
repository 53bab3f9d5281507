/*
 * Forwards the layout passes to the shared row and column code, with axis 0 for horizontal and 1
 * for vertical. The flag stays true on both axes, because the group is a column whichever axis is
 * handled.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void VerticalLayoutGroup::Register() {
    auto builder = ComponentRegistry::Register<VerticalLayoutGroup>();
    AddRowFields(builder);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}

void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}

void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

}  // namespace Engine
