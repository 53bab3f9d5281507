/*
 * Adds page snapping to the scroll view by steering its spring. OnBeginDrag cancels a glide,
 * OnEndDrag stores the page to turn to, and MovementOffset then reports the distance to that page
 * as if the content were out of bounds, so the base class pulls it there. m_targetPage is the
 * shared state and goes back to 0 on arrival.
 */
#include "shell/ui/PageScrollRect.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/input/PointerEventData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace {

// Below this remaining distance (content units) a glide has arrived.
constexpr float kArrived = 0.01f;
// A drag must carry the content this far (in pages) past a page position to turn the page.
constexpr float kTurnThreshold = 0.2f;

// The documents' spelling of the standard fields: "content" -> "m_Content".
std::string MemberName(const char* plain) {
    std::string name = std::string("m_") + plain;
    // The cast is needed because std::toupper is undefined for negative char values.
    name[2] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[2])));
    return name;
}

float At(Engine::Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float MinOf(const Engine::Rect& r, int axis) {
    return axis == 0 ? r.xMin() : r.yMin();
}

float SizeOf(const Engine::Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

}  // namespace

void PageScrollRect::Register() {
    auto builder = Engine::ComponentRegistry::Register<PageScrollRect>();
    AddScrollRectFields(builder, &MemberName)
        .Field("m_page", &PageScrollRect::m_page)
        .Field("m_targetPage", &PageScrollRect::m_targetPage);
}

void PageScrollRect::OnBeginDrag(Engine::PointerEventData& eventData) {
    ScrollRect::OnBeginDrag(eventData);
    if (IsPrimaryDrag(eventData)) m_targetPage = 0;
}

void PageScrollRect::OnEndDrag(Engine::PointerEventData& eventData) {
    if (eventData.button != Engine::InputButton::Left) return;
    ScrollRect::OnEndDrag(eventData);
    const Engine::RectTransform* moved = content();
    if (m_page == 1 || !moved) return;
    if (const int page = PageAfterDrag(*moved)) m_targetPage = page;
}

// With 5 pages and v = 0.35, x is 1.4: content moved towards negative gives ceil(1.2) = 2, so page
// 3, and the other way floor(1.6) = 1, so page 2. As v lies within 0 to 1, the result stays within
// 1 to m_page.
int PageScrollRect::PageAfterDrag(const Engine::RectTransform& moved) const {
    const int axis = PagingAxis();
    const float v = axis == 0 ? horizontalNormalizedPosition() : verticalNormalizedPosition();
    if (v < 0 || v > 1) return 0;  // pulled past an end: the edge spring takes it back
    const float x = v * static_cast<float>(m_page - 1);
    const bool towardsNegative = At(moved.anchoredPosition(), axis) < At(contentStartPosition(), axis);
    const float index = towardsNegative ? std::ceil(x - kTurnThreshold) : std::floor(x + kTurnThreshold);
    return static_cast<int>(index) + 1;
}

Engine::Vector2 PageScrollRect::MovementOffset() {
    // A single page must leave here, as the division below is by m_page - 1.
    if (dragging() || m_page == 1 || m_targetPage == 0) return ScrollRect::MovementOffset();
    const int axis = PagingAxis();
    const Engine::Rect& view = viewBounds();
    const Engine::Rect& bounds = contentBounds();
    const float f = static_cast<float>(m_targetPage - 1) / static_cast<float>(m_page - 1);
    // Example: a view from 0 of size 100, content of size 300 and page 2 of 3 give f = 0.5 and a
    // wanted content start of -100; content now at -60 yields -40.
    const float along =
        (MinOf(view, axis) - f * (SizeOf(bounds, axis) - SizeOf(view, axis))) - MinOf(bounds, axis);
    if (std::abs(along) < kArrived) {
        m_targetPage = 0;
        return ScrollRect::MovementOffset();
    }
    return axis == 0 ? Engine::Vector2{along, 0} : Engine::Vector2{0, along};
}
