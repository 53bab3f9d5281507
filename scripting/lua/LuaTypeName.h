#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "scripting/lua/LuaFunction.h"

namespace Scripting {

template <typename T>
class Lent;

// The Lua type a C++ type crosses the binding as, in the language server's notation. A class
// type is written as a mark ("{" mangled name "}") that the API writer resolves to the class's
// bound name, or to "any" when the class is not bound: classes may be bound in any order.
template <typename T, typename Enable = void>
struct LuaTypeName {
    static std::string Get() { return "{" + std::string(typeid(T).name()) + "}"; }
};

template <typename T>
std::string LuaTypeNameOf() {
    return LuaTypeName<std::remove_cv_t<std::remove_reference_t<T>>>::Get();
}

template <>
struct LuaTypeName<void> {
    static std::string Get() { return "nil"; }
};
template <>
struct LuaTypeName<bool> {
    static std::string Get() { return "boolean"; }
};
template <typename T>
struct LuaTypeName<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    static std::string Get() { return "integer"; }
};
template <typename T>
struct LuaTypeName<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Get() { return "number"; }
};
template <>
struct LuaTypeName<std::string> {
    static std::string Get() { return "string"; }
};
template <>
struct LuaTypeName<std::string_view> {
    static std::string Get() { return "string"; }
};
template <>
struct LuaTypeName<const char*> {
    static std::string Get() { return "string"; }
};
template <std::size_t N>
struct LuaTypeName<char[N]> {
    static std::string Get() { return "string"; }
};
template <>
struct LuaTypeName<LuaFunction> {
    static std::string Get() { return "function"; }
};
template <typename R, typename... A>
struct LuaTypeName<std::function<R(A...)>> {
    static std::string Get() { return "function"; }
};
template <typename T>
struct LuaTypeName<std::optional<T>> {
    static std::string Get() { return LuaTypeNameOf<T>() + "?"; }
};
template <typename T, typename A>
struct LuaTypeName<std::vector<T, A>> {
    static std::string Get() { return LuaTypeNameOf<T>() + "[]"; }
};
template <typename K, typename V, typename C, typename A>
struct LuaTypeName<std::map<K, V, C, A>> {
    static std::string Get() { return "table<" + LuaTypeNameOf<K>() + ", " + LuaTypeNameOf<V>() + ">"; }
};
// Handles of every kind reach Lua as the object itself.
template <typename T>
struct LuaTypeName<T*, std::enable_if_t<std::is_class_v<T>>> {
    static std::string Get() { return LuaTypeNameOf<T>(); }
};
template <typename T>
struct LuaTypeName<Engine::Ref<T>> {
    static std::string Get() { return LuaTypeNameOf<T>(); }
};
template <typename T>
struct LuaTypeName<std::shared_ptr<T>> {
    static std::string Get() { return LuaTypeNameOf<T>(); }
};
template <typename T, typename D>
struct LuaTypeName<std::unique_ptr<T, D>> {
    static std::string Get() { return LuaTypeNameOf<T>(); }
};
template <typename T>
struct LuaTypeName<Lent<T>> {
    static std::string Get() { return LuaTypeNameOf<T>(); }
};

}  // namespace Scripting
