/*
 * Makes scroll views, their scrollbars and RectTransform usable from Lua. Most members pair an
 * engine getter with its setter, so a script assignment goes through the engine's own setter. The
 * wrappers cover the rest: events are handed out by pointer, a rectangle is reduced to its size,
 * and pointer handlers check their argument before they forward it. BindScrollViews registers
 * RectTransform and Scrollbar first, then ScrollRect, whose properties refer to both, and last the
 * event type and enums named beneath ScrollRect.
 */
#include "scripting/engine/ScrollViewBindings.h"

#include <stdexcept>

#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "scripting/lua/EventBinding.h"
#include "scripting/lua/ValueTypes.h"

namespace Scripting {
namespace {

using namespace Engine;

// Returns the address of the event inside the component, not a copy, so listeners added by a
// script land on the event the component owns. The pointer is therefore tied to the component's
// lifetime. The property has no setter, so a script can't replace the event object.
Event<Vector2>* ValueChanged(ScrollRect* s) {
    return &s->onValueChanged();
}
Event<float>* BarValueChanged(Scrollbar* s) {
    return &s->onValueChanged();
}
// Derived from the current rect at each read and bound without a setter; scripts change the size
// through sizeDelta or the anchors.
Vector2 RectSize(RectTransform* r) {
    return r->rect().size();
}

// The pointer handlers, for scripts that forward events themselves.
template <void (ScrollRect::*Handler)(PointerEventData&)>
void Handle(ScrollRect* s, PointerEventData* eventData) {
    // The engine handlers take a reference, so a null pointer has to be stopped before the
    // dereference below. The handler is a template argument, so each one gets its own plain
    // function to bind: Handle<&ScrollRect::OnDrag> checks eventData and then calls
    // s->OnDrag(*eventData).
    if (!eventData) throw std::invalid_argument("the event data is nil");
    (s->*Handler)(*eventData);
}

// Names Transform as its base, so scripts reach the members bound on Transform through a
// RectTransform as well.
void BindRectTransform(LuaEnv& env) {
    BindOrExtend<RectTransform, Transform>(env, "Engine.RectTransform")
        .Property<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>("anchoredPosition")
        .Property<&RectTransform::sizeDelta, &RectTransform::SetSizeDelta>("sizeDelta")
        .Property<&RectTransform::anchorMin, &RectTransform::SetAnchorMin>("anchorMin")
        .Property<&RectTransform::anchorMax, &RectTransform::SetAnchorMax>("anchorMax")
        .Property<&RectTransform::pivot, &RectTransform::SetPivot>("pivot")
        .Property<&RectSize>("rectSize");
}

// A script can set the value in two ways, through the value property or through
// SetValueWithoutNotify, each bound to its own engine method.
void BindScrollbar(LuaEnv& env) {
    ClassBinder<Scrollbar>(env, "Engine.Scrollbar")
        .Base<Behaviour>()
        .Property<&Scrollbar::value, &Scrollbar::SetValue>("value")
        .Property<&Scrollbar::size, &Scrollbar::SetSize>("size")
        .Property<&Scrollbar::direction, &Scrollbar::SetDirection>("direction")
        .Property<&Scrollbar::handleRect, &Scrollbar::SetHandleRect>("handleRect")
        .Property<&BarValueChanged>("onValueChanged")
        .Method<&Scrollbar::SetValueWithoutNotify>("SetValueWithoutNotify");
    // After the class: its table is the namespace these live in.
    BindEvent<float>(env, "Engine.Scrollbar.ScrollEvent");
}

}  // namespace

// A new pointer handler should be bound through Handle like the five below, so that it gets the
// same null check; a new setting needs just a getter and setter pair.
void BindScrollViews(LuaEnv& env) {
    BindRectTransform(env);
    BindScrollbar(env);
    ClassBinder<ScrollRect>(env, "Engine.ScrollRect")
        .Base<Behaviour>()
        .Property<&ScrollRect::content, &ScrollRect::SetContent>("content")
        .Property<&ScrollRect::horizontal, &ScrollRect::SetHorizontal>("horizontal")
        .Property<&ScrollRect::vertical, &ScrollRect::SetVertical>("vertical")
        .Property<&ScrollRect::movementType, &ScrollRect::SetMovementType>("movementType")
        .Property<&ScrollRect::elasticity, &ScrollRect::SetElasticity>("elasticity")
        .Property<&ScrollRect::inertia, &ScrollRect::SetInertia>("inertia")
        .Property<&ScrollRect::decelerationRate, &ScrollRect::SetDecelerationRate>("decelerationRate")
        .Property<&ScrollRect::scrollSensitivity, &ScrollRect::SetScrollSensitivity>("scrollSensitivity")
        .Property<&ScrollRect::viewport, &ScrollRect::SetViewport>("viewport")
        .Property<&ScrollRect::horizontalScrollbar, &ScrollRect::SetHorizontalScrollbar>(
            "horizontalScrollbar")
        .Property<&ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar>("verticalScrollbar")
        .Property<&ScrollRect::horizontalScrollbarVisibility, &ScrollRect::SetHorizontalScrollbarVisibility>(
            "horizontalScrollbarVisibility")
        .Property<&ScrollRect::verticalScrollbarVisibility, &ScrollRect::SetVerticalScrollbarVisibility>(
            "verticalScrollbarVisibility")
        .Property<&ScrollRect::horizontalScrollbarSpacing, &ScrollRect::SetHorizontalScrollbarSpacing>(
            "horizontalScrollbarSpacing")
        .Property<&ScrollRect::verticalScrollbarSpacing, &ScrollRect::SetVerticalScrollbarSpacing>(
            "verticalScrollbarSpacing")
        .Property<&ValueChanged>("onValueChanged")
        .Property<&ScrollRect::velocity, &ScrollRect::SetVelocity>("velocity")
        .Property<&ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition>("normalizedPosition")
        .Property<&ScrollRect::horizontalNormalizedPosition, &ScrollRect::SetHorizontalNormalizedPosition>(
            "horizontalNormalizedPosition")
        .Property<&ScrollRect::verticalNormalizedPosition, &ScrollRect::SetVerticalNormalizedPosition>(
            "verticalNormalizedPosition")
        .Method<&ScrollRect::StopMovement>("StopMovement")
        .Method<&Handle<&ScrollRect::OnInitializePotentialDrag>>("OnInitializePotentialDrag")
        .Method<&Handle<&ScrollRect::OnBeginDrag>>("OnBeginDrag")
        .Method<&Handle<&ScrollRect::OnDrag>>("OnDrag")
        .Method<&Handle<&ScrollRect::OnEndDrag>>("OnEndDrag")
        .Method<&Handle<&ScrollRect::OnScroll>>("OnScroll");
    // The event and the two enums have names nested under Engine.ScrollRect, so they follow the
    // class binding, as ScrollEvent follows Scrollbar.
    BindEvent<Vector2>(env, "Engine.ScrollRect.ScrollRectEvent");
    // The numbers here and in ScrollbarVisibility are literals, not taken from the C++ enums, so a
    // change to the order of those enums has to be repeated here.
    EnumBinder(env, "Engine.ScrollRect.MovementType")
        .Value("Unrestricted", 0)
        .Value("Elastic", 1)
        .Value("Clamped", 2);
    EnumBinder(env, "Engine.ScrollRect.ScrollbarVisibility")
        .Value("Permanent", 0)
        .Value("AutoHide", 1)
        .Value("AutoHideAndExpandViewport", 2);
}

}  // namespace Scripting
