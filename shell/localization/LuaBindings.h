#pragma once

namespace Scripting {
class LuaEnv;
}

// LocalizationModel, GameTextModel, PreInitLocalization, the localized components, the languages,
// and the rich-text components they drive (Engine.RichText, Engine.RichText3D, their font asset);
// Engine.Text, fonts and materials are the engine bindings'.
void BindLocalization(Scripting::LuaEnv& env);
