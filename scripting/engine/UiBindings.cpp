/*
 * Exposes the UI components to Lua as classes with properties, methods and enums. BindUi runs four
 * binding steps whose order follows inheritance: a class is bound before those that name it as
 * their base, so Graphic precedes Image, RawImage and Text, and Selectable precedes Button.
 * Transform and Behaviour are bases too but are not bound here, so they have to be bound
 * beforehand. The small functions at the top adapt engine accessors where a property needs another
 * parameter or result type.
 */
#include "scripting/engine/UiBindings.h"

#include <memory>
#include <string>

#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/EventBinding.h"
#include "scripting/lua/ValueTypes.h"

namespace Scripting {
namespace {

using namespace Engine;

// Takes the shared pointer by value and moves it on, so the share made for the call is handed over
// without another reference count change. SetTexture, SetFont and SetMaterial work the same way.
void SetSprite(Image* image, std::shared_ptr<Sprite> sprite) {
    image->SetSprite(std::move(sprite));
}
void SetTexture(RawImage* image, std::shared_ptr<Texture2D> texture) {
    image->SetTexture(std::move(texture));
}
void SetFont(Text* text, std::shared_ptr<Font> font) {
    text->SetFont(std::move(font));
}
void SetMaterial(Graphic* graphic, std::shared_ptr<Material> material) {
    graphic->SetMaterial(std::move(material));
}
// Returns the address of the button's own event, not a copy, so listeners added from a script land
// on this button. The property has no setter: the event can be used but not replaced.
Event<>* Clicked(Button* button) {
    return &button->onClick();
}
// Returns a string of its own, so the result does not depend on the component's storage when the
// text changes later.
std::string TextOf(Text* text) {
    return text->text();
}
void SetTextOf(Text* text, std::string value) {
    text->SetText(std::move(value));
}
// Width and height are bound read-only, each taken from a fresh rect() call. A script changes the
// size through sizeDelta, the offsets, the anchors or the two sizing methods.
float RectWidth(RectTransform* t) {
    return t->rect().width;
}
float RectHeight(RectTransform* t) {
    return t->rect().height;
}
void SizeWithCurrentAnchors(RectTransform* t, RectTransform::Axis axis, float size) {
    t->SetSizeWithCurrentAnchors(axis, size);
}

void BindRectTransform(LuaEnv& env) {
    ClassBinder<RectTransform>(env, "Engine.RectTransform")
        .Base<Transform>()
        .Property<&RectTransform::anchorMin, &RectTransform::SetAnchorMin>("anchorMin")
        .Property<&RectTransform::anchorMax, &RectTransform::SetAnchorMax>("anchorMax")
        .Property<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>("anchoredPosition")
        .Property<&RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D>(
            "anchoredPosition3D")
        .Property<&RectTransform::sizeDelta, &RectTransform::SetSizeDelta>("sizeDelta")
        .Property<&RectTransform::pivot, &RectTransform::SetPivot>("pivot")
        .Property<&RectTransform::offsetMin, &RectTransform::SetOffsetMin>("offsetMin")
        .Property<&RectTransform::offsetMax, &RectTransform::SetOffsetMax>("offsetMax")
        .Property<&RectWidth>("width")
        .Property<&RectHeight>("height")
        .Method<&SizeWithCurrentAnchors>("SetSizeWithCurrentAnchors")
        .Method<&RectTransform::SetInsetAndSizeFromParentEdge>("SetInsetAndSizeFromParentEdge");
    // Nested enums go after their class, into its table.
    EnumBinder(env, "Engine.RectTransform.Axis").Value("Horizontal", 0).Value("Vertical", 1);
    // The numbers are written by hand and must equal those of the C++ enum, since
    // SetInsetAndSizeFromParentEdge is bound directly and takes the edge from the script. The same
    // holds for the other enums here.
    EnumBinder(env, "Engine.RectTransform.Edge")
        .Value("Left", 0)
        .Value("Right", 1)
        .Value("Top", 2)
        .Value("Bottom", 3);
}

// Graphic comes first because Image and RawImage inherit its color, material and other members
// through Base.
void BindGraphics(LuaEnv& env) {
    ClassBinder<Graphic>(env, "Engine.Graphic")
        .Base<Behaviour>()
        .Property<&Graphic::color, &Graphic::SetColor>("color")
        .Property<&Graphic::raycastTarget, &Graphic::SetRaycastTarget>("raycastTarget")
        .Property<&Graphic::material, &SetMaterial>("material")
        .Property<&Graphic::rectTransform>("rectTransform")
        .Method<&Graphic::SetAllDirty>("SetAllDirty");
    ClassBinder<Image>(env, "Engine.Image")
        .Base<Graphic>()
        .Property<&Image::sprite, &SetSprite>("sprite")
        .Property<&Image::type, &Image::SetType>("type")
        .Property<&Image::preserveAspect, &Image::SetPreserveAspect>("preserveAspect")
        .Property<&Image::fillCenter, &Image::SetFillCenter>("fillCenter")
        .Property<&Image::fillMethod, &Image::SetFillMethod>("fillMethod")
        .Property<&Image::fillOrigin, &Image::SetFillOrigin>("fillOrigin")
        .Property<&Image::fillAmount, &Image::SetFillAmount>("fillAmount")
        .Method<&Image::SetNativeSize>("SetNativeSize");
    EnumBinder(env, "Engine.Image.Type")
        .Value("Simple", 0)
        .Value("Sliced", 1)
        .Value("Tiled", 2)
        .Value("Filled", 3);
    // These are the values for the fillMethod property above; the enum is bound after Image
    // because it lives in that class's table.
    EnumBinder(env, "Engine.Image.FillMethod").Value("Horizontal", 0).Value("Vertical", 1);
    ClassBinder<RawImage>(env, "Engine.RawImage")
        .Base<Graphic>()
        .Property<&RawImage::texture, &SetTexture>("texture")
        .Method<&RawImage::SetNativeSize>("SetNativeSize");
}

// These enums sit directly under Engine rather than inside Text, so they can be bound ahead of the
// class.
void BindText(LuaEnv& env) {
    EnumBinder(env, "Engine.FontStyle")
        .Value("Normal", 0)
        .Value("Bold", 1)
        .Value("Italic", 2)
        .Value("BoldAndItalic", 3);
    // Numbered row by row, three to a row: row * 3 + column, with both counted from 0. MiddleRight
    // is row 1, column 2, so 1 * 3 + 2 = 5.
    EnumBinder(env, "Engine.TextAnchor")
        .Value("UpperLeft", 0)
        .Value("UpperCenter", 1)
        .Value("UpperRight", 2)
        .Value("MiddleLeft", 3)
        .Value("MiddleCenter", 4)
        .Value("MiddleRight", 5)
        .Value("LowerLeft", 6)
        .Value("LowerCenter", 7)
        .Value("LowerRight", 8);
    EnumBinder(env, "Engine.HorizontalWrapMode").Value("Wrap", 0).Value("Overflow", 1);
    EnumBinder(env, "Engine.VerticalWrapMode").Value("Truncate", 0).Value("Overflow", 1);
    ClassBinder<Text>(env, "Engine.Text")
        .Base<Graphic>()
        .Property<&TextOf, &SetTextOf>("text")
        .Property<&Text::font, &SetFont>("font")
        .Property<&Text::fontSize, &Text::SetFontSize>("fontSize")
        .Property<&Text::fontStyle, &Text::SetFontStyle>("fontStyle")
        .Property<&Text::lineSpacing, &Text::SetLineSpacing>("lineSpacing")
        .Property<&Text::alignment, &Text::SetAlignment>("alignment")
        .Property<&Text::horizontalOverflow, &Text::SetHorizontalOverflow>("horizontalOverflow")
        .Property<&Text::verticalOverflow, &Text::SetVerticalOverflow>("verticalOverflow")
        .Property<&Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit>("resizeTextForBestFit");
}

void BindControls(LuaEnv& env) {
    ClassBinder<Selectable>(env, "Engine.Selectable")
        .Base<Behaviour>()
        .Property<&Selectable::interactable, &Selectable::SetInteractable>("interactable")
        .Method<&Selectable::IsInteractable>("IsInteractable");
    ClassBinder<Button>(env, "Engine.Button").Base<Selectable>().Property<&Clicked>("onClick");
    // After the class: its table is the namespace the event lives in.
    BindEvent<>(env, "Engine.Button.ButtonClickedEvent");
}

}  // namespace

// BindGraphics must stay ahead of BindText, as Text names Graphic as its base.
void BindUi(LuaEnv& env) {
    BindRectTransform(env);
    BindGraphics(env);
    BindText(env);
    BindControls(env);
}

}  // namespace Scripting
