/*
 * Keeps a shader together with two maps of values by name, one for colours and one for floats.
 * Attaching a shader fills in its defaults only where a name has no value yet, while the setters
 * overwrite. Reads consult the maps and not the shader, so a value set under an earlier shader
 * still answers.
 */
#include "engine/assets/Material.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/AssetJson.h"

namespace Engine {
namespace {

// The maps compare with std::less<>, so find takes the string_view as it is and a std::string is
// built only for a new name.
template <typename Map, typename V>
void Store(Map& map, std::string_view name, V value) {
    if (auto it = map.find(name); it != map.end())
        it->second = value;
    else
        map.emplace(std::string(name), value);
}

template <typename Map, typename V>
V Read(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) {
    SetShader(std::move(shader));
}

// The shader is shared but the maps are copied, so setting a value on one material does not show
// in the other.
Material::Material(const Material& other)
    : Object(other.name()), shader_(other.shader_), colors_(other.colors_), floats_(other.floats_) {}

std::shared_ptr<Material> Material::FromJson(std::string_view json, std::string name) {
    const rapidjson::Document doc = AssetJson::Parse(json);
    const std::string shaderName = AssetJson::String(doc, "shader", "");
    std::shared_ptr<Shader> shader = Shader::Find(shaderName);
    if (!shader) throw AssetFormatError(fmt::format("shader \"{}\" is not registered", shaderName));
    // The constructor has already stored the shader's defaults, so properties the JSON leaves out
    // keep them.
    auto material = std::make_shared<Material>(std::move(shader));
    material->SetName(std::move(name));
    const AssetJson::Value* properties = AssetJson::Find(doc, "properties");
    if (!properties) return material;
    for (const auto& member : AssetJson::Object(*properties, "\"properties\"").GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        // The JSON type picks the map, not the type the shader declares: a number given for a
        // colour property goes to floats_, and GetColor still returns the default.
        if (member.value.IsNumber())
            material->SetFloat(key, member.value.GetFloat());
        else
            material->SetColor(key, AssetJson::ToColor(member.value, fmt::format("property \"{}\"", key)));
    }
    return material;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // Checked before the assignment, so a failed call keeps the old shader and HasProperty can
    // dereference shader_ without a test.
    if (!shader) throw std::invalid_argument("Material: shader is null");
    shader_ = std::move(shader);
    AddDefaults(*shader_);
}

void Material::AddDefaults(const Shader& shader) {
    for (const ShaderProperty& property : shader.properties()) {
        // emplace does nothing when the name exists, which is how values set earlier survive a
        // change of shader.
        if (property.type == ShaderPropertyType::Color)
            colors_.emplace(property.name, property.defaultColor);
        else
            floats_.emplace(property.name, property.defaultFloat);
    }
}

bool Material::HasProperty(std::string_view name) const {
    return shader_->FindProperty(name) != nullptr;
}

Color Material::GetColor(std::string_view name) const {
    return Read(colors_, name, Color::clear());
}

void Material::SetColor(std::string_view name, const Color& color) {
    Store(colors_, name, color);
}

float Material::GetFloat(std::string_view name) const {
    return Read(floats_, name, 0.0f);
}

void Material::SetFloat(std::string_view name, float value) {
    Store(floats_, name, value);
}

}  // namespace Engine
