#pragma once

#include <string_view>

namespace Engine {

// The names a type is known by: the short name (scene object names, "[NetLibManager]") and the
// namespace-qualified name with dots (log lines, scripts: "Engine.GameObject").
struct TypeInfo {
    std::string_view shortName;
    std::string_view fullName;
};

}  // namespace Engine

// Declares a type's names. FullName is a string literal such as "Engine.Transform".
#define VANTLE_TYPE(ShortName, FullName)                                                     \
public:                                                                                      \
    static const ::Engine::TypeInfo& StaticType() {                                          \
        static constexpr ::Engine::TypeInfo info{#ShortName, FullName};                      \
        return info;                                                                         \
    }                                                                                        \
    const ::Engine::TypeInfo& GetType() const override { return StaticType(); }             \
                                                                                             \
private:
