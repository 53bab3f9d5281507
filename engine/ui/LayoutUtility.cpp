/*
 * Answers how large a rect wants to be by asking the layout elements among its object's
 * components. The width and height getters pass a small accessor to one shared template, which
 * scans the components and settles on one number by priority. Nothing is cached, so a call scans
 * afresh, and the preferred getters scan twice because they also ask for the minimum.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// A negative value means the element has no wish here, so it is dropped before its priority
// counts. Values 50 at priority 0, 30 at priority 1 and -1 at priority 2 give 30; a second element
// at priority 1 giving 40 would raise that to 40.
template <typename Get>
float LayoutProperty(const RectTransform& rect, Get get, float defaultValue) {
    float best = defaultValue;
    int bestPriority = INT_MIN;
    for (const auto& c : rect.gameObject()->components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (!element) continue;
        // Elements that are not Behaviours have no enabled state to test, so they take part
        // regardless.
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        const float value = get(*element);
        if (value < 0) continue;
        const int priority = element->layoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinWidth(const RectTransform& rect) {
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0);
}

// The minimum is a floor: a minimum of 80 with a preferred width of 50 gives 80.
float LayoutUtility::GetPreferredWidth(const RectTransform& rect) {
    return std::max(GetMinWidth(rect),
                    LayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
}

float LayoutUtility::GetFlexibleWidth(const RectTransform& rect) {
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0);
}

float LayoutUtility::GetMinHeight(const RectTransform& rect) {
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredHeight(const RectTransform& rect) {
    return std::max(GetMinHeight(rect),
                    LayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleHeight(const RectTransform& rect) {
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

}  // namespace Engine
