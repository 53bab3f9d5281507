/*
 * Gives Lua its view of the widgets through small free functions and ClassBinder tables. The free
 * functions adapt what a table entry cannot take directly: a field whose change must reach the
 * graphic, an enum passed as a number, a reference argument, a list to append to. AddUiWidgets
 * runs four binding functions, one per group of widgets, on the same Lua environment. The
 * accessors keep no state of their own; each works on the object it is given or on the static
 * functions of its class.
 */
#include "shell/ui/WidgetLuaBindings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "scripting/lua/ValueTypes.h"
#include "shell/ui/BezierMove2D.h"
#include "shell/ui/ButtonSizeFitter.h"
#include "shell/ui/CullGroupController.h"
#include "shell/ui/DestroySceneObject.h"
#include "shell/ui/ElementEffectPlayer.h"
#include "shell/ui/GraphicHelper.h"
#include "shell/ui/HyperLinkRichText.h"
#include "shell/ui/MultipleCullGroupController.h"
#include "shell/ui/NewDayEffect.h"
#include "shell/ui/Rotate.h"
#include "shell/ui/TextureBlender.h"
#include "shell/ui/UIGradient.h"
#include "shell/ui/UIOutline.h"

namespace {

using Engine::Color;
using Scripting::BindOrExtend;
using Scripting::ClassBinder;
using Texture = TextureBlender::Texture;
using Target = TextureBlender::Target;

float OutlineWidthOf(UIOutline* o) {
    return o->OutlineWidth;
}
// The width goes to the material at once, as the colour does.
void SetOutlineWidth(UIOutline* o, float width) {
    // The width is stored before SetColor runs, because that call sets the graphic up again with a
    // new material. Passing the current colour back leaves the colour as it was and serves only to
    // trigger that set-up.
    o->OutlineWidth = width;
    o->SetColor(o->OutlineColor);
}
Color OutlineColorOf(UIOutline* o) {
    return o->color();
}

Color TopOf(UIGradient* g) {
    return g->topColor.ToColor();
}
// The colour is stored as a Color32 and TopOf converts it back, so a script reads the converted
// value rather than exactly the one it wrote. Like the other gradient setters, this one marks the
// graphic's vertices dirty, since writing the field alone does not ask for a rebuild.
void SetTop(UIGradient* g, Color c) {
    g->topColor = Engine::Color32::FromColor(c);
    g->SetVerticesDirtyOfGraphic();
}
Color BottomOf(UIGradient* g) {
    return g->bottomColor.ToColor();
}
void SetBottom(UIGradient* g, Color c) {
    g->bottomColor = Engine::Color32::FromColor(c);
    g->SetVerticesDirtyOfGraphic();
}
float RatioOf(UIGradient* g) {
    return g->topRatio;
}
void SetRatio(UIGradient* g, float r) {
    g->topRatio = r;
    g->SetVerticesDirtyOfGraphic();
}
bool MixOf(UIGradient* g) {
    return g->mixColor;
}
void SetMix(UIGradient* g, bool mix) {
    g->mixColor = mix;
    g->SetVerticesDirtyOfGraphic();
}

// BlendPair, BlendNew, BlendOnto and BlendList each pin down one overload of
// TextureBlender::BlendTexture by their parameter types, so that the overload can be named as a
// template argument in BindMeshEffects.
Target BlendPair(Target texture, Texture src, Texture dest) {
    return TextureBlender::BlendTexture(texture, src, dest);
}
Target BlendNew(Texture src, Texture dest) {
    return TextureBlender::BlendTexture(src, dest);
}
Target BlendOnto(Target texture, Texture main, std::vector<Texture> textures) {
    return TextureBlender::BlendTexture(std::move(texture), main, textures);
}
Target BlendList(Target texture, std::vector<Texture> textures) {
    return TextureBlender::BlendTexture(texture, textures);
}

GraphicHelper* HelperInstance() {
    return GraphicHelper::Instance();
}

float RadiusOf(CullGroupController* c) {
    return c->Radius;
}
void SetRadius(CullGroupController* c, float r) {
    c->Radius = r;
}
Engine::Vector3 OffsetOf(CullGroupController* c) {
    return c->Offset;
}
void SetOffset(CullGroupController* c, Engine::Vector3 v) {
    c->Offset = v;
}
float MultiRadiusOf(MultipleCullGroupController* c) {
    return c->Radius;
}
void SetMultiRadius(MultipleCullGroupController* c, float r) {
    c->Radius = r;
}
Engine::Vector3 MultiOffsetOf(MultipleCullGroupController* c) {
    return c->Offset;
}
void SetMultiOffset(MultipleCullGroupController* c, Engine::Vector3 v) {
    c->Offset = v;
}

// The enum's own number goes to the script, so the order in EBezierPosType has to agree with the
// values that BindMovers publishes. The same holds for EaseTypeOf and EBezierEaseType.
int PosTypeOf(BezierConfig* c) {
    return static_cast<int>(c->posType);
}
// Only 0 selects Local; every other number becomes World. A script that writes 2 therefore reads
// back the number of World.
void SetPosType(BezierConfig* c, int v) {
    c->posType = v == 0 ? EBezierPosType::Local : EBezierPosType::World;
}
int EaseTypeOf(BezierConfig* c) {
    return static_cast<int>(c->easeType);
}
// The fallback is the first value here, unlike in SetPosType: only 1 selects Sin, and 2 or -1
// gives Linear.
void SetEaseType(BezierConfig* c, int v) {
    c->easeType = v == 1 ? EBezierEaseType::Sin : EBezierEaseType::Linear;
}
void MoveTo(BezierMove2D* m, BezierConfig* config, float time, std::function<void()> arrive) {
    // BezierMove2D::MoveTo is given the configuration itself, not a pointer, so a null one is
    // refused before it is dereferenced and no move is started.
    if (!config) throw std::invalid_argument("BezierMove2D.MoveTo: the configuration is missing");
    m->MoveTo(*config, time, std::move(arrive));
}

// Appends to Effects only. EffectParents is filled separately by AddEffectParent, so the two lists
// grow independently and a script decides the order in each.
void AddEffect(ElementEffectPlayer* p, Engine::GameObject* effect) {
    p->Effects.emplace_back(effect);
}
void AddEffectParent(ElementEffectPlayer* p, Engine::Transform* parent) {
    p->EffectParents.emplace_back(parent);
}
void PlayEffect(ElementEffectPlayer* p, int index) {
    p->PlayEffect(index);
}

void SetTextSource(std::function<std::string(std::string)> source) {
    // An empty function is passed on as nullptr. Wrapped in the lambda below it would look like a
    // valid source and throw std::bad_function_call at the first key.
    if (!source) {
        NewDayEffect::SetTextSource(nullptr);
        return;
    }
    // The lambda adapts the by-value signature used for Lua to the const reference used here. It
    // captures the source by value because the parameter is gone once this function returns.
    NewDayEffect::SetTextSource([source](const std::string& key) { return source(key); });
}

void BindMeshEffects(Scripting::LuaEnv& env) {
    // The color property and the SetColor method end in the same function, so both forms renew the
    // outline material.
    ClassBinder<UIOutline>(env, "UIOutline")
        .Base<Engine::Behaviour>()
        .Property<&OutlineWidthOf, &SetOutlineWidth>("OutlineWidth")
        .Property<&OutlineColorOf, &UIOutline::SetColor>("color")
        .Method<&UIOutline::SetColor>("SetColor");
    // These are properties rather than plain fields because a write has to go through the setters,
    // which also mark the vertices dirty.
    ClassBinder<UIGradient>(env, "UIGradient")
        .Base<Engine::Behaviour>()
        .Property<&TopOf, &SetTop>("topColor")
        .Property<&BottomOf, &SetBottom>("bottomColor")
        .Property<&RatioOf, &SetRatio>("topRatio")
        .Property<&MixOf, &SetMix>("mixColor");
    // One script name covers four signatures. The last argument tells calls of equal length apart:
    // with three arguments it is a texture for BlendPair and a list for BlendOnto, with two a
    // texture for BlendNew and a list for BlendList.
    ClassBinder<TextureBlender>(env, "TextureBlender")
        .StaticMethod<&BlendPair, &BlendNew, &BlendOnto, &BlendList>("BlendTexture");
    // Whoever binds the raw image first, GraphicHelper needs it as an argument.
    BindOrExtend<Engine::RawImage, Engine::Behaviour>(env, "Engine.RawImage");
    ClassBinder<GraphicHelper>(env, "GraphicHelper")
        .Base<Engine::Behaviour>()
        .StaticProperty<&HelperInstance>("Instance")
        .Method<&GraphicHelper::CreateRenderTexture>("CreateRenderTexture")
        .Method<&GraphicHelper::UnloadRenderTexture>("UnloadRenderTexture");
}

// The Radius and Offset setters of both controllers only store the value; unlike the gradient
// setters they trigger no update themselves. Each controller has its own accessors because the
// functions take a pointer to the concrete class.
void BindCulling(Scripting::LuaEnv& env) {
    ClassBinder<CullGroupController>(env, "CullGroupController")
        .Base<Engine::Behaviour>()
        .Property<&RadiusOf, &SetRadius>("Radius")
        .Property<&OffsetOf, &SetOffset>("Offset")
        .Method<&CullGroupController::Init>("Init")
        .Method<&CullGroupController::UpdateState>("UpdateState")
        .Method<&CullGroupController::UpdatePos>("UpdatePos")
        .Method<&CullGroupController::PublicOnDestroy>("PublicOnDestroy");
    ClassBinder<MultipleCullGroupController>(env, "MultipleCullGroupController")
        .Base<Engine::Behaviour>()
        .Property<&MultiRadiusOf, &SetMultiRadius>("Radius")
        .Property<&MultiOffsetOf, &SetMultiOffset>("Offset")
        .Method<&MultipleCullGroupController::AddBoundingSphere>("AddBoundingSphere")
        .Method<&MultipleCullGroupController::Apply>("Apply")
        .Method<&MultipleCullGroupController::Clear>("Clear")
        .Method<&MultipleCullGroupController::PublicOnDestroy>("PublicOnDestroy");
}

// The numbers published for the enums must match the ones SetPosType and SetEaseType test for.
// BezierConfig can be constructed from a script, which fills it and hands it to MoveTo; its points
// are plain fields because writing them has no side effect.
void BindMovers(Scripting::LuaEnv& env) {
    Scripting::EnumBinder(env, "EBezierPosType").Value("Local", 0).Value("World", 1);
    Scripting::EnumBinder(env, "EBezierEaseType").Value("Linear", 0).Value("Sin", 1);
    ClassBinder<BezierConfig>(env, "BezierConfig")
        .Constructor<void()>()
        .Field<&BezierConfig::from>("from")
        .Field<&BezierConfig::control1>("control1")
        .Field<&BezierConfig::control2>("control2")
        .Field<&BezierConfig::to>("to")
        .Property<&PosTypeOf, &SetPosType>("posType")
        .Property<&EaseTypeOf, &SetEaseType>("easeType");
    ClassBinder<BezierMove2D>(env, "BezierMove2D").Base<Engine::Behaviour>().Method<&MoveTo>("MoveTo");
    ClassBinder<Rotate>(env, "Rotate").Base<Engine::Behaviour>();
}

// HyperLinkRichText and ButtonSizeFitter, like Rotate above, add no members of their own, so
// scripts get only what the Behaviour base offers.
void BindSmallWidgets(Scripting::LuaEnv& env) {
    ClassBinder<ElementEffectPlayer>(env, "ElementEffectPlayer")
        .Base<Engine::Behaviour>()
        .Method<&PlayEffect>("PlayEffect")
        .Method<&AddEffect>("AddEffect")
        .Method<&AddEffectParent>("AddEffectParent");
    ClassBinder<NewDayEffect>(env, "NewDayEffect")
        .Base<Engine::Behaviour>()
        .StaticMethod<&SetTextSource>("SetTextSource");
    ClassBinder<DestroySceneObject>(env, "DestroySceneObject")
        .Base<Engine::Behaviour>()
        .Method<&DestroySceneObject::DestroyObject>("DestroyObject");
    ClassBinder<HyperLinkRichText>(env, "HyperLinkRichText").Base<Engine::Behaviour>();
    ClassBinder<ButtonSizeFitter>(env, "ButtonSizeFitter").Base<Engine::Behaviour>();
}

}  // namespace

void AddUiWidgets(Scripting::LuaEnv& env) {
    BindMeshEffects(env);
    BindCulling(env);
    BindMovers(env);
    BindSmallWidgets(env);
}
