/*
 * Registers the asset classes with Lua in two groups, pictures first, then sounds, fonts and
 * materials. Members that fit the binder are bound straight from the engine class; the small free
 * functions adapt the rest by choosing an overload, converting an enum or taking a string by
 * value. Each class names Object as its base, which BindEngine registers through BindObjects
 * before it calls BindAssets.
 */
#include "scripting/engine/AssetBindings.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/Utf8.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/ValueTypes.h"

namespace Scripting {
namespace {

using namespace Engine;

std::shared_ptr<Texture2D> NewTexture(int width, int height) {
    return std::make_shared<Texture2D>(width, height);
}

// The bytes of a PNG or JPEG picture (a Lua string); false when they cannot be read.
bool LoadImageBytes(Texture2D* texture, std::string bytes) {
    // The length comes from the string object, not from a terminator, since picture data can hold
    // zero bytes. The span only borrows `bytes`, which lives until this call returns.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return texture->LoadImage(std::span<const std::uint8_t>(data, bytes.size()));
}

void SetPixelsFrom(Texture2D* texture, std::vector<Color> colors) {
    texture->SetPixels(colors);
}

// Scripts get the rect's two extents as plain numbers; the rect itself is not a property of the
// bound class.
float SpriteWidth(Sprite* s) {
    return s->rect().width;
}
float SpriteHeight(Sprite* s) {
    return s->rect().height;
}
std::shared_ptr<Texture2D> SpriteTexture(Sprite* s) {
    return s->texture();
}

std::shared_ptr<Sprite> AtlasSprite(SpriteAtlas* atlas, std::string name) {
    return atlas->GetSprite(name);
}

// The encoding reaches scripts as a bare number, with no named enum registered for it here, so
// renumbering the engine's enum would change what scripts compare against.
int ClipEncoding(AudioClip* clip) {
    return static_cast<int>(clip->encoding());
}

std::shared_ptr<Font> OsFont(std::string fileName) {
    return Font::CreateDynamicFontFromOSFont(fileName);
}
// Whether the font draws the first character of the string.
bool FontHasCharacter(Font* font, std::string text) {
    // Decoding comes first because one character may take several bytes: "é" is two bytes in UTF-8
    // but one element here. Only the first character counts, so "AB" asks about 'A', and an empty
    // string gives false without asking the font.
    const std::u32string decoded = DecodeUtf8(text);
    return !decoded.empty() && font->HasCharacter(decoded.front());
}

// Serves as the factory of Engine.Material, so constructing one from a script means copying an
// existing one. The source is dereferenced at once and must not be null.
std::shared_ptr<Material> CopyMaterial(Material* source) {
    return std::make_shared<Material>(*source);
}
Color MaterialGetColor(Material* m, std::string name) {
    return m->GetColor(name);
}
void MaterialSetColor(Material* m, std::string name, Color c) {
    m->SetColor(name, c);
}
float MaterialGetFloat(Material* m, std::string name) {
    return m->GetFloat(name);
}
void MaterialSetFloat(Material* m, std::string name, float v) {
    m->SetFloat(name, v);
}
bool MaterialHasProperty(Material* m, std::string name) {
    return m->HasProperty(name);
}
// This getter and the setter below take no property name and back the `color` property. SetColor
// also has a form with a name, and the wrappers settle which of the two is bound.
Color MaterialColor(Material* m) {
    return m->color();
}
void SetMaterialColor(Material* m, Color c) {
    m->SetColor(c);
}

void BindPictures(LuaEnv& env) {
    // The values are literals, so a change to the engine's enum has to be repeated here for
    // `wrapMode` to compare correctly.
    EnumBinder(env, "Engine.TextureWrapMode").Value("Repeat", 0).Value("Clamp", 1);
    ClassBinder<Texture2D>(env, "Engine.Texture2D")
        .Base<Object>()
        .Factory<&NewTexture>()
        .Property<&Texture2D::width>("width")
        .Property<&Texture2D::height>("height")
        .Property<&Texture2D::wrapMode, &Texture2D::SetWrapMode>("wrapMode")
        .Method<&Texture2D::GetPixel>("GetPixel")
        .Method<&Texture2D::SetPixel>("SetPixel")
        .Method<&Texture2D::GetPixels>("GetPixels")
        .Method<&SetPixelsFrom>("SetPixels")
        .Method<&LoadImageBytes>("LoadImage")
        .Method<&Texture2D::Apply>("Apply");
    // There is no factory and no setter: through this class scripts only read a sprite, which they
    // can get from an atlas's GetSprite.
    ClassBinder<Sprite>(env, "Engine.Sprite")
        .Base<Object>()
        .Property<&SpriteTexture>("texture")
        .Property<&Sprite::pivot>("pivot")
        .Property<&Sprite::normalizedPivot>("normalizedPivot")
        .Property<&Sprite::pixelsPerUnit>("pixelsPerUnit")
        .Property<&Sprite::size>("size")
        .Property<&SpriteWidth>("width")
        .Property<&SpriteHeight>("height");
    ClassBinder<SpriteAtlas>(env, "Engine.SpriteAtlas")
        .Base<Object>()
        .Property<&SpriteAtlas::tag>("tag")
        .Property<&SpriteAtlas::spriteCount>("spriteCount")
        .Method<&AtlasSprite>("GetSprite")
        .Method<&SpriteAtlas::GetSprites>("GetSprites");
}

void BindSoundsFontsMaterials(LuaEnv& env) {
    ClassBinder<AudioClip>(env, "Engine.AudioClip")
        .Base<Object>()
        .Property<&AudioClip::length>("length")
        .Property<&AudioClip::channels>("channels")
        .Property<&AudioClip::frequency>("frequency")
        .Property<&ClipEncoding>("encoding");
    ClassBinder<Font>(env, "Engine.Font")
        .Base<Object>()
        .Property<&Font::familyName>("familyName")
        .Method<&FontHasCharacter>("HasCharacter")
        .StaticMethod<&OsFont>("CreateDynamicFontFromOSFont");
    ClassBinder<Material>(env, "Engine.Material")
        .Base<Object>()
        .Factory<&CopyMaterial>()
        .Property<&MaterialColor, &SetMaterialColor>("color")
        .Method<&MaterialGetColor>("GetColor")
        .Method<&MaterialSetColor>("SetColor")
        .Method<&MaterialGetFloat>("GetFloat")
        .Method<&MaterialSetFloat>("SetFloat")
        .Method<&MaterialHasProperty>("HasProperty");
}

}  // namespace

void BindAssets(LuaEnv& env) {
    BindPictures(env);
    BindSoundsFontsMaterials(env);
}

}  // namespace Scripting
