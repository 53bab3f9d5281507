/*
 * Exposes the localization models, text components and enums to Lua through one entry point,
 * BindLocalization. Methods whose signature suits a script are bound directly; the others go
 * through small free functions that convert arguments or start a routine. Text arguments travel
 * from the Lua stack into TextArg, then through FormatArgsOf into the engine's format arguments.
 * Model routines pass through Start, which gives the script an operation to wait on.
 */
#include "shell/localization/LuaBindings.h"

#include <variant>

#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/routine/StartRoutine.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichText3D.h"
#include "engine/ui/RichTextFontAsset.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LanguageNames.h"
#include "shell/localization/LocalizationComponent.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/PreInitLocalization.h"
#include "shell/localization/TextFit.h"

namespace {

using Scripting::ClassBinder;
using Scripting::Params;
using Operation = Engine::RoutineResultPtr<bool>;

// A format argument from Lua: nil, a boolean, an integer, a number or a string.
struct TextArg {
    // The empty alternative stands first, so a default-constructed TextArg means nil.
    std::variant<std::monostate, bool, std::int64_t, double, std::string> value;

    Engine::FormatArg ToFormatArg() const {
        return std::visit(
            [](const auto& v) -> Engine::FormatArg {
                using V = std::decay_t<decltype(v)>;
                // The empty alternative needs its own branch because it becomes a default
                // FormatArg; the other four are passed on with their type kept.
                if constexpr (std::is_same_v<V, std::monostate>)
                    return Engine::FormatArg();
                else
                    return Engine::FormatArg(v);
            },
            value);
    }
};

// Keeps the arguments in order and keeps nil ones as empty entries, so later arguments do not move
// to another position.
std::vector<Engine::FormatArg> FormatArgsOf(const Params<TextArg>& args) {
    std::vector<Engine::FormatArg> out;
    out.reserve(args.values.size());
    for (const auto& arg : args.values) out.push_back(arg.ToFormatArg());
    return out;
}

}  // namespace

namespace Scripting {

// Teaches the binder to read a TextArg. The specialisation has to be visible before the bindings
// below make the compiler instantiate Stack<TextArg>, which is why it sits between the two unnamed
// namespaces.
template <>
struct Stack<TextArg> {
    // Compares the exact type instead of using lua_isnumber or lua_isstring, which also accept
    // convertible values. Tables, functions and userdata are refused, as is an index with no
    // argument at all, which Lua reports as LUA_TNONE rather than nil.
    static bool Is(lua_State* L, int i) {
        const int type = lua_type(L, i);
        return type == LUA_TNIL || type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING;
    }
    static TextArg Get(lua_State* L, int i) {
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN:
                return {lua_toboolean(L, i) != 0};
            case LUA_TNUMBER:
                // Lua 5.3 and later keep integers apart from floats: 3 arrives as an int64 and 3.0
                // as a double. The casts name the exact type, which selects the matching
                // alternative of the variant.
                if (lua_isinteger(L, i)) return {static_cast<std::int64_t>(lua_tointeger(L, i))};
                return {static_cast<double>(lua_tonumber(L, i))};
            case LUA_TSTRING: {
                std::size_t length = 0;
                // The length is taken along so that a string with embedded zero bytes is kept
                // whole. The text is copied because Lua's pointer is good only while the string is
                // on the stack.
                const char* text = lua_tolstring(L, i, &length);
                return {std::string(text, length)};
            }
            default:
                return {};
        }
    }
};

}  // namespace Scripting

namespace {

// The models' routines run on the model as value routines: the scripts wait for them with
// WaitFor(result) (true once the routine ended; failed or cancelled as the engine's rules say).
Engine::ValueRoutine<bool> Finished(Engine::Routine routine) {
    // The routine is a by-value parameter and so lives in this coroutine's frame for the whole
    // wait. If it ends with an exception, the line returning true is not reached.
    co_await std::move(routine);
    co_return true;
}
// Shared by the wrappers below that return an Operation. The model is passed as the owner that the
// routine runs on.
Operation Start(Engine::Behaviour& model, Engine::Routine routine) {
    return Engine::StartRoutine(Finished(std::move(routine)), &model);
}
Operation Init(LocalizationModel* model) {
    return Start(*model, model->Init());
}
Operation InitLanguage(LocalizationModel* model) {
    return Start(*model, model->InitLanguage());
}
Operation UpdateConfig(LocalizationModel* model) {
    return Start(*model, model->UpdateConfig());
}
Operation TryUpdateLanguage(LocalizationModel* model) {
    return Start(*model, model->TryUpdateLanguage());
}
Operation InitTexts(GameTextModel* model) {
    return Start(*model, model->Init());
}
// The callback is optional for scripts; without one the model receives a null callback. The script
// can also wait on the returned operation.
Operation LoadLocalTextAsync(GameTextModel* model, std::optional<GameTextModel::Callback> callback) {
    return Start(*model, model->LoadLocalTextAsync(callback.value_or(nullptr)));
}
// Unlike LoadLocalTextAsync, this returns no operation to wait on; a script that needs to know
// about the end passes a callback.
void ReloadLocalText(GameTextModel* model, std::optional<GameTextModel::Callback> callback) {
    model->ReloadLocalText(callback.value_or(nullptr));
}
void LoadCdnText(GameTextModel* model, std::optional<GameTextModel::Callback> callback) {
    model->LoadCdnText(callback.value_or(nullptr));
}
// A missing text is handed on as an empty optional, not as an empty string, so the model can tell
// the two apart.
void LoadText(GameTextModel* model, std::optional<std::string> text) {
    model->LoadText(text);
}
// Collects the script's trailing arguments into the vector GetText takes. PreInitText does the
// same for the texts of the loading view.
std::string GameText(GameTextModel* model, const std::string& key, Params<TextArg> args) {
    return model->GetText(key, FormatArgsOf(args));
}
std::string PreInitText(const std::string& key, Params<TextArg> args) {
    return PreInitLocalization::GetText(key, FormatArgsOf(args));
}
Language FromString(std::optional<std::string> str) {
    return LocalizationModel::FromString(str);
}
// Wraps the constant in a function, the form in which StaticProperty takes its getter here.
std::string LanguageKey() {
    return LocalizationModel::LANGUAGE_KEY;
}
LocalizationModel* ModelInstance() {
    return LocalizationModel::Instance();
}
GameTextModel* TextsInstance() {
    return GameTextModel::Instance();
}

// Scripts pass a point as two numbers; the second argument of the engine call is fixed to null.
std::optional<std::string> LinkAt(Engine::RichText* text, float x, float y) {
    return text->FindIntersectingLink({x, y}, nullptr);
}
std::string FontNameOf(Engine::RichTextFontAsset* asset) {
    return asset->sourceFontName();
}

void BindEnums(Scripting::LuaEnv& env) {
    Scripting::EnumBinder language(env, "Language");
    // Names and numbers come from LanguageNames, so a language added to kAll reaches Lua without a
    // change here. The material types below are listed by hand, and a new one needs its own line.
    for (const Language value : LanguageNames::kAll)
        language.Value(LanguageNames::Of(value).c_str(), static_cast<std::int64_t>(value));
    Scripting::EnumBinder(env, "RichTextMaterialType")
        .Value("Default", static_cast<std::int64_t>(RichTextMaterialType::Default))
        .Value("BuildingBrown", static_cast<std::int64_t>(RichTextMaterialType::BuildingBrown));
}

// The base given to each binder should match the C++ inheritance, as that is how scripts reach
// inherited members. RichText is bound before RichText3D, which names it as its base.
// characterSpacing is given a getter and a setter, the other properties a getter alone.
void BindTextComponents(Scripting::LuaEnv& env) {
    ClassBinder<Engine::RichTextFontAsset>(env, "Engine.RichTextFontAsset")
        .Base<Engine::Object>()
        .Property<&FontNameOf>("sourceFontName");
    ClassBinder<Engine::RichText>(env, "Engine.RichText")
        .Base<Engine::Text>()
        .Property<&Engine::RichText::fontAsset>("fontAsset")
        .Property<&Engine::RichText::material>("material")
        .Property<&Engine::RichText::characterSpacing, &Engine::RichText::SetCharacterSpacing>(
            "characterSpacing")
        .Method<&LinkAt>("FindIntersectingLink");
    ClassBinder<Engine::RichText3D>(env, "Engine.RichText3D").Base<Engine::RichText>();
    ClassBinder<TextFit>(env, "TextFit").Base<Engine::Text>();
    ClassBinder<LocalizationComponent>(env, "LocalizationComponent")
        .Base<Engine::Behaviour>()
        .Field<&LocalizationComponent::m_key>("m_key")
        .Field<&LocalizationComponent::m_params>("m_params")
        .Property<&LocalizationComponent::ownFitting>("ownFitting");
}

// Routine methods must be bound through their wrappers: binding LocalizationModel::Init directly
// would hand the script a bare routine that nothing has started. InitTexts is registered as "Init"
// because the C++ name Init is taken by the other model's wrapper. Renaming a string here breaks
// the scripts that use it, while renaming a wrapper does not.
void BindModels(Scripting::LuaEnv& env) {
    ClassBinder<LocalizationModel>(env, "LocalizationModel")
        .Base<Engine::Behaviour>()
        .StaticProperty<&ModelInstance>("Instance")
        .StaticProperty<&LanguageKey>("LANGUAGE_KEY")
        .StaticProperty<&LocalizationModel::CachedLanguage>("CachedLanguage")
        .StaticMethod<&FromString>("FromString")
        .StaticMethod<&LocalizationModel::GetDefaultLanguage>("GetDefaultLanguage")
        .StaticMethod<&LocalizationModel::GetTitleLogo>("GetTitleLogo")
        .Method<&Init>("Init")
        .Method<&InitLanguage>("InitLanguage")
        .Method<&UpdateConfig>("UpdateConfig")
        .Method<&TryUpdateLanguage>("TryUpdateLanguage")
        .Method<&LocalizationModel::ChangeLanguage>("ChangeLanguage")
        .Method<&LocalizationModel::ChangeLanguageWithString>("ChangeLanguageWithString")
        .Method<&LocalizationModel::GetCurLanguage>("GetCurLanguage")
        .Method<&LocalizationModel::GetCurLanguageInString>("GetCurLanguageInString")
        .Method<&LocalizationModel::GetLanguageOptions>("GetLanguageOptions")
        .Method<&LocalizationModel::GetLanguageAbbreviation>("GetLanguageAbbreviation")
        .Method<&LocalizationModel::GetTextShortName>("GetTextShortName")
        .Method<&LocalizationModel::IsLanguageCJK>("IsLanguageCJK")
        .Method<&LocalizationModel::GetRichTextMaterial>("GetRichTextMaterial")
        .Property<&LocalizationModel::font>("font")
        .Property<&LocalizationModel::meshProFont>("meshProFont")
        .Property<&LocalizationModel::bolder>("bolder")
        .Property<&LocalizationModel::Isloaded>("Isloaded");
    ClassBinder<GameTextModel>(env, "GameTextModel")
        .Base<Engine::Behaviour>()
        .StaticProperty<&TextsInstance>("Instance")
        .Method<&InitTexts>("Init")
        .Method<&LoadLocalTextAsync>("LoadLocalTextAsync")
        .Method<&ReloadLocalText>("ReloadLocalText")
        .Method<&GameTextModel::GetCdnTextFileKey>("GetCdnTextFileKey")
        .Method<&LoadCdnText>("LoadCdnText")
        .Method<&LoadText>("LoadText")
        .Method<&GameTextModel::Clear>("Clear")
        .Method<&GameTextModel::HasText>("HasText")
        .Method<&GameText>("GetText");
    // GetText goes through a wrapper for its format arguments; the other static methods are bound
    // as they are.
    ClassBinder<PreInitLocalization>(env, "PreInitLocalization")
        .StaticMethod<&PreInitText>("GetText")
        .StaticMethod<&PreInitLocalization::LoadText>("LoadText")
        .StaticMethod<&PreInitLocalization::Clear>("Clear")
        .StaticMethod<&PreInitLocalization::GetTextName>("GetTextName");
}

}  // namespace

// Registers into the environment passed in, so another environment needs its own call.
void BindLocalization(Scripting::LuaEnv& env) {
    BindEnums(env);
    BindTextComponents(env);
    BindModels(env);
}
