/*
 * Checks how a material takes its values from a shader, from setters, from another material and
 * from a JSON document. A shader supplies the declared properties and their defaults, and the
 * material holds values on top of them. The tests therefore keep apart having a value and having a
 * property that the shader declares. Shaders are found by name in a registry, which one test
 * extends.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"

namespace vantle::test {
namespace {

using Engine::Color;
using Engine::Material;
using Engine::Shader;
using Engine::ShaderProperty;

TEST(MaterialTest, ShaderFindKnowsTheBuiltInsOnly) {
    for (const char* name : {"UI/Default", "Sprites/Default", "Unlit/Color", "Unlit/Texture"}) {
        const auto shader = Shader::Find(name);
        ASSERT_TRUE(shader) << name;
        EXPECT_EQ(shader->name(), name);
    }
    EXPECT_EQ(Shader::Find("UI/Nope"), nullptr);
    EXPECT_EQ(Shader::Find(""), nullptr);
}

TEST(MaterialTest, ValuesStartAtTheShaderDefaultsAndStayWhenSet) {
    Material material(Shader::Find("UI/Default"));
    EXPECT_EQ(material.color(), Color::white());
    // Nothing has been set yet, so this 8 can come only from the shader's own defaults.
    EXPECT_EQ(material.GetFloat("_StencilComp"), 8);
    EXPECT_TRUE(material.HasProperty("_Stencil"));

    material.SetFloat("_Stencil", 3);
    material.SetColor(Color(1, 0, 0));
    EXPECT_EQ(material.GetFloat("_Stencil"), 3);
    EXPECT_EQ(material.GetColor("_Color"), Color(1, 0, 0));

    // A property the shader lacks is kept but not claimed.
    material.SetFloat("_Glow", 0.5f);
    EXPECT_EQ(material.GetFloat("_Glow"), 0.5f);
    EXPECT_FALSE(material.HasProperty("_Glow"));
    // Reading a property that is neither declared nor set gives a neutral value, clear for a
    // colour and 0 for a float, instead of an error.
    EXPECT_EQ(material.GetColor("_Tint"), Color::clear());
    EXPECT_EQ(material.GetFloat("_Missing"), 0);
}

TEST(MaterialTest, CopyIsANewMaterialWithTheSameValues) {
    Material original(Shader::Find("UI/Default"));
    original.SetName("Gray");
    original.SetFloat("_Stencil", 2);
    Material copy(original);
    EXPECT_NE(copy.GetInstanceID(), original.GetInstanceID());
    EXPECT_EQ(copy.name(), "Gray");
    EXPECT_EQ(copy.shader(), original.shader());
    EXPECT_EQ(copy.GetFloat("_Stencil"), 2);
    // Changing the copy after the comparison shows that the two do not share their values: the
    // copy goes to 5 and the original stays at 2.
    copy.SetFloat("_Stencil", 5);
    EXPECT_EQ(original.GetFloat("_Stencil"), 2);
}

TEST(MaterialTest, ChangingTheShaderKeepsValuesAndAddsNewDefaults) {
    // The new shader shares _Color with Unlit/Color but has black as its default, and it adds
    // _OutlineWidth. The blue set before the switch must win over that black, while the width,
    // which had no value, starts at 1.5.
    Shader::Register(std::make_shared<Shader>("Game/Outline",
                                              std::vector{ShaderProperty::MakeColor("_Color", Color::black()),
                                                          ShaderProperty::MakeFloat("_OutlineWidth", 1.5f)}));
    Material material(Shader::Find("Unlit/Color"));
    material.SetColor(Color(0, 0, 1));
    material.SetShader(Shader::Find("Game/Outline"));
    EXPECT_EQ(material.color(), Color(0, 0, 1));
    EXPECT_EQ(material.GetFloat("_OutlineWidth"), 1.5f);
    EXPECT_TRUE(material.HasProperty("_OutlineWidth"));
}

TEST(MaterialTest, MaterialDocumentsSetShaderAndProperties) {
    const auto material = Material::FromJson(
        R"({"shader": "UI/Default", "properties": {"_Color": {"r": 0.5, "g": 0.25, "b": 0}, "_Stencil": 1}})",
        "Dimmed");
    EXPECT_EQ(material->name(), "Dimmed");
    EXPECT_EQ(material->shader(), Shader::Find("UI/Default"));
    // The document gives no alpha, and it reads as 1.
    EXPECT_EQ(material->color(), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(material->GetFloat("_Stencil"), 1);
    // The document does not mention this property, so the shader's default stays.
    EXPECT_EQ(material->GetFloat("_StencilComp"), 8);
}

TEST(MaterialTest, BadMaterialDocumentsAreRefused) {
    // The second text is a part of the expected error message. A document without a shader is
    // reported like one with an empty shader name, and the last two inputs fail before any shader
    // is looked up.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"shader": "Nope/Shader"})", "shader \"Nope/Shader\" is not registered"},
        {R"({"properties": {}})", "shader \"\" is not registered"},
        {R"({"shader": "UI/Default", "properties": {"_Color": "red"}})", "property \"_Color\""},
        {R"({"shader": "UI/Default", "properties": []})", "\"properties\" as an object"},
        {R"({"shader": )", "JSON error"},
        {R"([1, 2])", "expected a JSON object"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(json);
        try {
            Material::FromJson(json, "bad");
            ADD_FAILURE() << "accepted";
        } catch (const Engine::AssetFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vantle::test
