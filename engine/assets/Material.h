#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Shader.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace Engine {

// A shader with property values. Values start at the shader's defaults; a value set for a
// property the shader does not have is kept (and read back) all the same, as the engine does,
// while HasProperty answers for the shader.
class Material final : public Object {
    VANTLE_TYPE(Material, "Engine.Material")

  public:
    // Throws std::invalid_argument for a null shader.
    explicit Material(std::shared_ptr<Shader> shader);
    // A new material (own identity) with the same name, shader and values.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // {"shader": "UI/Default", "properties": {"_Color": {"r": 1, "g": 0, "b": 0}, "_Stencil": 1}};
    // a property is a colour when its value is an object, a float when it is a number. Throws
    // AssetFormatError, also for a shader that is not registered.
    static std::shared_ptr<Material> FromJson(std::string_view json, std::string name);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    // Values set so far stay; properties new to this shader start at its defaults.
    void SetShader(std::shared_ptr<Shader> shader);

    bool HasProperty(std::string_view name) const;
    // Unset colours read as (0, 0, 0, 0), unset floats as 0.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);

    // The "_Color" property.
    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& color) { SetColor(kColor, color); }

  private:
    static constexpr std::string_view kColor = "_Color";

    void AddDefaults(const Shader& shader);

    std::shared_ptr<Shader> shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace Engine
