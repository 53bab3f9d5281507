/*
 * Keeps one process-wide list of shaders and finds them by exact name. The list is built from the
 * built-in set the first time it is needed, and Find and Register both reach it through the same
 * accessor, so a lookup made before any registration still sees the built-ins. A shader here is a
 * name plus a property list given at construction. No lock guards the list, so calls to Find and
 * Register must not overlap on different threads.
 */
#include "engine/assets/Shader.h"

#include <algorithm>

namespace Engine {
namespace {

// The stencil and colour-mask defaults the engine's UI masking relies on.
std::vector<ShaderProperty> UiProperties() {
    return {ShaderProperty::MakeColor("_Color", Color::white()),
            ShaderProperty::MakeFloat("_StencilComp", 8),
            ShaderProperty::MakeFloat("_Stencil", 0),
            ShaderProperty::MakeFloat("_StencilOp", 0),
            ShaderProperty::MakeFloat("_StencilWriteMask", 255),
            ShaderProperty::MakeFloat("_StencilReadMask", 255),
            ShaderProperty::MakeFloat("_ColorMask", 15),
            ShaderProperty::MakeFloat("_UseUIAlphaClip", 0)};
}

// Drawn by the software renderer: glyphs over an outline sampled around them.
std::shared_ptr<Shader> OutlineShader() {
    // UiProperties returns a fresh vector, so the two outline properties added here do not show up
    // in "UI/Default".
    auto properties = UiProperties();
    properties.push_back(ShaderProperty::MakeColor("_OutlineColor", Color::white()));
    properties.push_back(ShaderProperty::MakeFloat("_OutlineWidth", 0));
    return std::make_shared<Shader>("UI/Outline", std::move(properties));
}

std::vector<std::shared_ptr<Shader>> BuiltInShaders() {
    return {std::make_shared<Shader>("UI/Default", UiProperties()),
            std::make_shared<Shader>(
                "Sprites/Default", std::vector{ShaderProperty::MakeColor("_Color", Color::white()),
                                               ShaderProperty::MakeColor("_RendererColor", Color::white())}),
            std::make_shared<Shader>("Unlit/Color",
                                     std::vector{ShaderProperty::MakeColor("_Color", Color::white())}),
            std::make_shared<Shader>("Unlit/Texture", std::vector<ShaderProperty>{}),
            // Rich text: the face colour tints the glyphs; the outline is for the game's own use.
            std::make_shared<Shader>("RichText/Default",
                                     std::vector{ShaderProperty::MakeColor("_FaceColor", Color::white()),
                                                 ShaderProperty::MakeColor("_OutlineColor", Color::black()),
                                                 ShaderProperty::MakeFloat("_OutlineWidth", 0)}),
            OutlineShader()};
}

// The function-local static is built on the first call, so static initialisers elsewhere can
// already look up a shader. It is returned by reference because Register edits the list in place.
std::vector<std::shared_ptr<Shader>>& Registry() {
    static std::vector<std::shared_ptr<Shader>> shaders = BuiltInShaders();
    return shaders;
}

}  // namespace

// Both defaults are stored in every property; type tells which one counts, and the other is left
// neutral (0 here).
ShaderProperty ShaderProperty::MakeColor(std::string name, Color value) {
    return {std::move(name), ShaderPropertyType::Color, value, 0};
}

ShaderProperty ShaderProperty::MakeFloat(std::string name, float value) {
    return {std::move(name), ShaderPropertyType::Float, Color(), value};
}

Shader::Shader(std::string name, std::vector<ShaderProperty> properties)
    : Object(std::move(name)), properties_(std::move(properties)) {}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    for (const auto& shader : Registry()) {
        if (shader->name() == name) return shader;
    }
    return nullptr;
}

// The shader must not be null, as its name is read for the search. Replacing reuses the old slot,
// so registering another "UI/Default" leaves the six built-ins at six entries, while a new name
// makes seven. Pointers returned earlier by Find stay valid because they share ownership.
void Shader::Register(std::shared_ptr<Shader> shader) {
    auto& shaders = Registry();
    auto it = std::find_if(shaders.begin(), shaders.end(),
                           [&](const auto& s) { return s->name() == shader->name(); });
    if (it != shaders.end())
        *it = std::move(shader);
    else
        shaders.push_back(std::move(shader));
}

// The result points into this shader's own list, so it must not outlive the shader. If a name is
// listed twice, the first entry wins; an unknown name gives null.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& property : properties_) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

}  // namespace Engine
