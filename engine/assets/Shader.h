#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace Engine {

enum class ShaderPropertyType { Color = 0, Float = 1 };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Color defaultColor;
    float defaultFloat = 0;

    static ShaderProperty MakeColor(std::string name, Color value);
    static ShaderProperty MakeFloat(std::string name, float value);
};

// A named set of material properties with their defaults. The headless renderer draws every
// shader the same way; what matters here is that materials find, keep and copy the properties
// the game sets. Shaders live for the whole process in one registry, which starts with the
// built-in ones ("UI/Default", "Sprites/Default", "Unlit/Color", "Unlit/Texture").
class Shader final : public Object {
    VANTLE_TYPE(Shader, "Engine.Shader")

  public:
    Shader(std::string name, std::vector<ShaderProperty> properties);

    // Null when no shader has that name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Adds a shader, or replaces the one of the same name (materials made earlier keep theirs).
    static void Register(std::shared_ptr<Shader> shader);

    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view name) const;

  private:
    std::vector<ShaderProperty> properties_;
};

}  // namespace Engine
