#pragma once

#include "engine/ui/ScrollRect.h"

// The standard scroll view that can also snap to pages: the content is page equal pages along
// the scrolling axis (horizontal when horizontal is set, else vertical). When a drag ends the
// view picks a page (the next one once the drag carried the content more than a fifth of a
// page past a page position) and glides there through the elastic spring; writing targetPage
// glides to that page (counted from 1; 0 = none). With page = 1 it is a plain scroll view.
// Snapping moves through the elastic spring, so it works with the Elastic movement type only.
class PageScrollRect final : public Engine::ScrollRect {
    VANTLE_TYPE(PageScrollRect, "PageScrollRect")

public:
    static void Register();

    int page() const { return m_page; }
    void SetPage(int page) { m_page = page; }
    // What LateUpdate glides to; 0 when there is no glide (also once it arrived).
    int targetPage() const { return m_targetPage; }
    void SetTargetPage(int page) { m_targetPage = page; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    Engine::Vector2 MovementOffset() override;

private:
    int PagingAxis() const { return horizontal() ? 0 : 1; }
    // The page a drag ending now turns to (from 1), or 0 when it was pulled past an end.
    int PageAfterDrag(const Engine::RectTransform& moved) const;

    int m_page = 1;
    int m_targetPage = 0;
};
