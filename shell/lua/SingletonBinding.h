#pragma once

#include "scripting/lua/ClassBinder.h"

// The Lua side of the foundation's singleton bases (shell/foundation): a manager bound with
// BindSingleton offers Class.Instance, and Class.exists when its base has it (SingletonMono).
// Component singletons cross as engine objects (weak); the plain Singleton as a borrowed object,
// which lives for the process.
template <typename T>
Scripting::ClassBinder<T>& BindSingleton(Scripting::ClassBinder<T>& binder) {
    binder.template StaticProperty<&T::Instance>("Instance");
    if constexpr (requires { T::exists(); }) binder.template StaticProperty<&T::exists>("exists");
    return binder;
}
