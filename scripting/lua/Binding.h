/*
 * Turns C++ functions, fields and accessors, given as template arguments, into plain
 * lua_CFunctions. For a method, Dispatch picks an overload, Invoker reads the Lua arguments into a
 * tuple through Arg, Self resolves the object at index 1, and the result is pushed, followed by
 * the values of reference and out parameters. Properties take a shorter path: Guarded runs a
 * getter or setter body on the stack layout of __index or __newindex. The Describe functions
 * derive signatures from the same traits, so the reference lists parameters and results as the
 * call handles them.
 */
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "scripting/lua/ClassRegistry.h"
#include "scripting/lua/LuaTypeName.h"
#include "scripting/lua/ObjectStack.h"
#include "scripting/lua/Stack.h"
#include "scripting/lua/ValueStack.h"

namespace Scripting {

// An out-parameter: takes no Lua argument; its value is returned after the result.
template <typename T>
struct Out {
    // Value-initialised, so a callee that never writes it still returns a defined value, such as 0
    // for an int.
    T value{};
};

// The remaining Lua arguments, as a list (a variadic "params" parameter).
template <typename T>
struct Params {
    std::vector<T> values;
};

namespace binding {

template <typename T>
struct IsOut : std::false_type {};
template <typename T>
struct IsOut<Out<T>> : std::true_type {};
template <typename T>
struct IsParams : std::false_type {};
template <typename T>
struct IsParams<Params<T>> : std::true_type {};

// ---- argument kinds ----------------------------------------------------------------------

template <typename P, typename Enable = void>
struct Arg {
    using Store = std::decay_t<P>;
    // Tells CallWith whether PushBack adds a Lua result after the call. Each specialisation of Arg
    // must keep this flag in step with its PushBack.
    static constexpr bool kReturns = false;
    // The index i is shared by the whole parameter list, and a kind advances it by the slots it
    // takes. A missing argument fails here without advancing it.
    static bool Match(lua_State* L, int& i, int top) { return i <= top && Stack<Store>::Is(L, i++); }
    static Store Read(lua_State* L, int& i) { return Stack<Store>::Get(L, i++); }
    static Store&& Pass(Store& s) { return std::move(s); }
    static void PushBack(lua_State*, Store&) {}
};

template <typename T>
struct Arg<std::optional<T>> {
    using Store = std::optional<T>;
    static constexpr bool kReturns = false;
    // An absent argument matches and leaves i past top, which is what MatchAll's final test wants.
    // With first = 2, top = 2 and parameters (int, optional<int>), the int moves i to 3, the
    // optional leaves it there, and 3 > 2 accepts the call.
    static bool Match(lua_State* L, int& i, int top) { return i > top || Stack<Store>::Is(L, i++); }
    static Store Read(lua_State* L, int& i) { return i > lua_gettop(L) ? (i++, std::nullopt) : Stack<Store>::Get(L, i++); }
    static Store&& Pass(Store& s) { return std::move(s); }
    static void PushBack(lua_State*, Store&) {}
};

// A non-const reference to a value: read like an argument, and its value after the call is
// returned after the result (a ref-parameter).
template <typename P>
struct Arg<P, std::enable_if_t<std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> &&
                               !std::is_same_v<std::decay_t<P>, lua_State*> && !IsOut<std::decay_t<P>>::value>> {
    using Store = std::decay_t<P>;
    static constexpr bool kReturns = true;
    static bool Match(lua_State* L, int& i, int top) { return i <= top && Stack<Store>::Is(L, i++); }
    static Store Read(lua_State* L, int& i) { return Stack<Store>::Get(L, i++); }
    // Hands out the stored object itself and not a moved copy, because PushBack reads the callee's
    // changes from that same object.
    static Store& Pass(Store& s) { return s; }
    static void PushBack(lua_State* L, Store& s) { Stack<Store>::Push(L, s); }
};

template <typename T>
struct Arg<Out<T>&> {
    using Store = Out<T>;
    static constexpr bool kReturns = true;
    // Takes no stack slot, so i stays put and the next parameter reads the argument that would
    // otherwise seem to belong here.
    static bool Match(lua_State*, int&, int) { return true; }
    static Store Read(lua_State*, int&) { return {}; }
    static Store& Pass(Store& s) { return s; }
    static void PushBack(lua_State* L, Store& s) { Stack<T>::Push(L, s.value); }
};

template <typename T>
struct Arg<Params<T>> {
    using Store = Params<T>;
    static constexpr bool kReturns = false;
    // Takes every slot up to top, so an empty list matches too. It leaves nothing for a later
    // parameter that needs an argument, so it belongs at the end of the parameter list.
    static bool Match(lua_State* L, int& i, int top) {
        for (; i <= top; ++i) {
            if (!Stack<T>::Is(L, i)) return false;
        }
        return true;
    }
    static Store Read(lua_State* L, int& i) {
        Store s;
        for (const int top = lua_gettop(L); i <= top; ++i) s.values.push_back(Stack<T>::Get(L, i));
        return s;
    }
    static Store&& Pass(Store& s) { return std::move(s); }
    static void PushBack(lua_State*, Store&) {}
};

template <>
struct Arg<lua_State*> {
    using Store = lua_State*;
    static constexpr bool kReturns = false;
    static bool Match(lua_State*, int&, int) { return true; }
    static Store Read(lua_State* L, int&) { return L; }
    static Store Pass(Store s) { return s; }
    static void PushBack(lua_State*, Store&) {}
};

// ---- callables ---------------------------------------------------------------------------

template <typename F>
struct FnTraits;
template <typename R, typename C, typename... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Self = C;
    using Args = std::tuple<A...>;
    static constexpr bool kMember = true;
};
// Qualifiers are part of a member function pointer's type, so each combination needs its own
// specialisation. These inherit the unqualified traits, since const and noexcept change nothing
// about how arguments are read.
template <typename R, typename C, typename... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
template <typename R, typename... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Self = void;
    using Args = std::tuple<A...>;
    static constexpr bool kMember = false;
};
template <typename R, typename... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

// The member being run: a method's closure carries its name; __index/__newindex have the key at 2.
inline const char* MemberName(lua_State* L) {
    // Getters and setters are called directly from the index closures, whose first upvalue is a
    // table and not a string, so for them the name comes from the key at 2. Testing the type first
    // also keeps lua_tostring from converting a number in place.
    if (lua_type(L, lua_upvalueindex(1)) == LUA_TSTRING) return lua_tostring(L, lua_upvalueindex(1));
    if (lua_type(L, 2) == LUA_TSTRING) return lua_tostring(L, 2);
    return "?";
}

inline const Box* SelfBox(lua_State* L) { return ClassRegistry::ToBox(L, 1); }

// T's bound class, looked for first on the box's own class chain: a member call finds it there
// by comparing types, without a registry look-up (which hashes the type's name).
template <typename T>
const ClassInfo* ClassInChain(lua_State* L, const Box* box) {
    // For a box of class Derived with base Base and T = Base, the second step finds it. A null box
    // or a class outside the chain falls through to ClassOf, which lets the caller name the
    // expected class in its error.
    for (const ClassInfo* c = box ? box->cls : nullptr; c; c = c->base) {
        if (c->type == typeid(T)) return c;
    }
    return ClassOf<T>(L);
}

// The object an instance member runs on: index 1, alive, of class T.
template <typename T>
T* Self(lua_State* L) {
    if constexpr (IsLuaValue<T>::value) {
        // Value types are looked up directly in the userdata at index 1. They have no box, and so
        // no liveness test either.
        if (T* v = ToValue<T>(L, 1)) return v;
        luaL_error(L, "%s: expected a value of its type as self (use ':' to call)", MemberName(L));
        __builtin_unreachable();
    } else {
        const Box* box = SelfBox(L);
        const ClassInfo* cls = ClassInChain<T>(L, box);
        // Stays null when there is no box, when T has no class or when the cast yields nothing.
        // One error below covers these cases, with "?" in place of a class name that is not known.
        void* raw = box && cls ? ClassRegistry::Cast(*box, cls) : nullptr;
        if (!raw) {
            luaL_error(L, "%s.%s: expected a %s as self (use ':' to call)", cls ? cls->fullName.c_str() : "?",
                       MemberName(L), cls ? cls->shortName.c_str() : "?");
        }
        // The type is checked before liveness, so a wrong self is reported as such even if its
        // object is gone. The inline test spares live objects the call.
        if (!box->isAlive()) ClassRegistry::CheckAlive(L, *box, MemberName(L));
        // For these classes raw is an Engine::Object pointer. Going through that type lets the
        // compiler apply the offset between base and T, which a direct cast from void* would skip.
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            return static_cast<T*>(static_cast<Engine::Object*>(raw));
        } else {
            return static_cast<T*>(raw);
        }
    }
}

template <typename R>
int PushResult(lua_State* L, R&& value) {
    using Plain = std::decay_t<R>;
    // R is the declared return type and not a deduced one, so a returned reference is pushed as an
    // lvalue and its target is not moved from. A result returned by value is forwarded and may be
    // moved.
    if constexpr (std::is_pointer_v<Plain> || std::is_reference_v<R>) {
        Stack<Plain>::Push(L, value);
    } else {
        Stack<Plain>::Push(L, std::forward<R>(value));
    }
    return 1;
}

// Calls Fn with arguments read from the stack starting at `first` (after self for members).
template <auto Fn>
struct Invoker {
    using Traits = FnTraits<decltype(Fn)>;
    using Args = typename Traits::Args;
    static constexpr std::size_t kArity = std::tuple_size_v<Args>;

    template <std::size_t... I>
    static bool MatchAll(lua_State* L, int first, std::index_sequence<I...>) {
        int i = first;
        const int top = lua_gettop(L);
        // The fold runs left to right on one i and stops at the first mismatch. Afterwards i must
        // have passed top, or there are surplus arguments: with first = 2, top = 4 and two int
        // parameters, i ends at 4, and 4 > 4 rejects the overload.
        const bool ok = (Arg<std::tuple_element_t<I, Args>>::Match(L, i, top) && ...);
        return ok && i > top;
    }

    static bool Matches(lua_State* L, bool instance) {
        // A member function has self at 1 and its arguments from 2. A free function bound as a
        // method takes self as its own first parameter, so reading starts at 1.
        const int first = instance && Traits::kMember ? 2 : 1;
        // Checks merely that a box is there. Whether it has the right class is left to Self during
        // the call, so a wrong class raises an error and does not move on to the next overload.
        if (instance && Traits::kMember && !ClassRegistry::ToBox(L, 1) &&
            !IsLuaValue<typename Traits::Self>::value)
            return false;
        return MatchAll(L, first, std::make_index_sequence<kArity>{});
    }

    template <std::size_t... I>
    static int CallWith(lua_State* L, int first, std::index_sequence<I...>) {
        // Unused when the parameter list is empty, hence the attribute.
        [[maybe_unused]] int i = first;
        // Braced initialisation reads the arguments left to right.
        std::tuple<typename Arg<std::tuple_element_t<I, Args>>::Store...> store{
            Arg<std::tuple_element_t<I, Args>>::Read(L, i)...};
        int results = 0;
        // decltype(auto) keeps a returned reference a reference, so PushResult sees the declared
        // type and no copy is made on the way. Self is resolved inside, after the arguments have
        // been read.
        auto call = [&]() -> decltype(auto) {
            if constexpr (Traits::kMember) {
                auto* self = Self<typename Traits::Self>(L);
                return (self->*Fn)(Arg<std::tuple_element_t<I, Args>>::Pass(std::get<I>(store))...);
            } else {
                return Fn(Arg<std::tuple_element_t<I, Args>>::Pass(std::get<I>(store))...);
            }
        };
        if constexpr (std::is_void_v<typename Traits::Ret>) {
            call();
        } else {
            // The result goes first and the returning parameters follow in declaration order. For
            // bool Find(int key, Out<int>& value), Lua gets the bool and then value, and results
            // is 2.
            results += PushResult<typename Traits::Ret>(L, call());
        }
        ((Arg<std::tuple_element_t<I, Args>>::kReturns
              ? (Arg<std::tuple_element_t<I, Args>>::PushBack(L, std::get<I>(store)), ++results)
              : 0),
         ...);
        return results;
    }

    static int Call(lua_State* L, bool instance) {
        return CallWith(L, instance && Traits::kMember ? 2 : 1, std::make_index_sequence<kArity>{});
    }
};

[[noreturn]] void NoOverload(lua_State* L, const char* member);
[[noreturn]] void RaiseCppError(lua_State* L, const char* member, const std::string& what);

// The lua_CFunction of a member with one or more overloads (tried in order). A C++ exception
// becomes a Lua error naming the member; Lua's own errors pass through untouched.
template <bool Instance, auto... Fns>
int Dispatch(lua_State* L) {
    // Lives outside the try block so that the message outlasts the exception. The Lua error is
    // raised after the handler has ended and the exception object is released.
    std::string failure;
    try {
        if constexpr (sizeof...(Fns) == 1) {
            // A lone function is called without Matches: checking is left to the reads, and
            // surplus arguments are ignored where an overload set would reject them.
            return (Invoker<Fns>::Call(L, Instance), ...);
        } else {
            // -1 means no overload has run yet. A call returns 0 or more, which stops the fold
            // from trying the rest, so the first match wins and a more specific overload must be
            // listed before a more general one.
            int results = -1;
            ((results < 0 && Invoker<Fns>::Matches(L, Instance) ? (results = Invoker<Fns>::Call(L, Instance)) : 0),
             ...);
            if (results >= 0) return results;
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) RaiseCppError(L, MemberName(L), failure);
    NoOverload(L, MemberName(L));
}

// ---- properties --------------------------------------------------------------------------

template <typename T, auto Getter>
int GetUnguarded(lua_State* L) {
    T* self = Self<T>(L);
    if constexpr (std::is_member_object_pointer_v<decltype(Getter)>) {
        // The decltype of this expression is an lvalue reference, so PushResult pushes the field
        // without moving its value out of the object.
        return PushResult<decltype(self->*Getter)>(L, self->*Getter);
    } else if constexpr (std::is_member_function_pointer_v<decltype(Getter)>) {
        return PushResult<decltype((self->*Getter)())>(L, (self->*Getter)());
    } else {
        return PushResult<decltype(Getter(self))>(L, Getter(self));
    }
}

template <typename V>
using SetterArg = std::decay_t<V>;

// Left undefined so that a setter of another shape, such as one returning a value, fails to
// compile. Type is decayed because Stack works on plain types: const std::string& becomes
// std::string.
template <typename F>
struct SetterValue;
template <typename C, typename V>
struct SetterValue<void (C::*)(V)> {
    using Type = SetterArg<V>;
};
template <typename C, typename V>
struct SetterValue<void (*)(C*, V)> {
    using Type = SetterArg<V>;
};

// Runs with self at 1 and the value at 3 (the __newindex layout).
template <typename T, auto Setter>
int SetUnguarded(lua_State* L) {
    // Self comes first, so a bad or destroyed object is reported before the value is converted.
    T* self = Self<T>(L);
    if constexpr (std::is_member_object_pointer_v<decltype(Setter)>) {
        using V = std::decay_t<decltype(self->*Setter)>;
        self->*Setter = Stack<V>::Get(L, 3);
    } else if constexpr (std::is_member_function_pointer_v<decltype(Setter)>) {
        (self->*Setter)(Stack<typename SetterValue<decltype(Setter)>::Type>::Get(L, 3));
    } else {
        Setter(self, Stack<typename SetterValue<decltype(Setter)>::Type>::Get(L, 3));
    }
    return 0;
}

template <auto Getter>
int StaticGetUnguarded(lua_State* L) {
    // A function pointer is a pointer too, so the second test is needed to tell a variable, which
    // is dereferenced, from a function, which is called.
    if constexpr (std::is_pointer_v<decltype(Getter)> && !std::is_function_v<std::remove_pointer_t<decltype(Getter)>>) {
        return PushResult<decltype(*Getter)>(L, *Getter);
    } else {
        return PushResult<decltype(Getter())>(L, Getter());
    }
}

template <auto Setter>
int StaticSetUnguarded(lua_State* L) {
    if constexpr (std::is_pointer_v<decltype(Setter)> && !std::is_function_v<std::remove_pointer_t<decltype(Setter)>>) {
        using V = std::decay_t<decltype(*Setter)>;
        *Setter = Stack<V>::Get(L, 3);
    } else {
        using F = decltype(Setter);
        using V = std::decay_t<std::tuple_element_t<0, typename FnTraits<F>::Args>>;
        // The value is at 3 here as well, since __newindex on the class table passes the table,
        // the key and the value.
        Setter(Stack<V>::Get(L, 3));
    }
    return 0;
}

// Properties turn C++ exceptions into Lua errors naming the member, as methods do.
template <lua_CFunction Body>
int Guarded(lua_State* L) {
    std::string failure;
    try {
        return Body(L);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    RaiseCppError(L, MemberName(L), failure);
}

// These wrappers carry no upvalues, because the index functions take them out with lua_tocfunction
// and call them as ordinary C++ functions within their own Lua frame.
template <typename T, auto Getter>
int Get(lua_State* L) {
    return Guarded<&GetUnguarded<T, Getter>>(L);
}
template <typename T, auto Setter>
int Set(lua_State* L) {
    return Guarded<&SetUnguarded<T, Setter>>(L);
}
template <auto Getter>
int StaticGet(lua_State* L) {
    return Guarded<&StaticGetUnguarded<Getter>>(L);
}
template <auto Setter>
int StaticSet(lua_State* L) {
    return Guarded<&StaticSetUnguarded<Setter>>(L);
}

// ---- what the API reference says --------------------------------------------------------

// A parameter as Lua passes it: the state is no argument, an out-parameter only a result, a
// ref-parameter both.
template <typename P>
void DescribeArg(Signature& s) {
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, lua_State*>) {
        return;
    } else if constexpr (IsOut<D>::value) {
        s.results.push_back(LuaTypeNameOf<decltype(D::value)>());
    } else if constexpr (IsParams<D>::value) {
        s.params.push_back("..." + LuaTypeNameOf<typename decltype(D::values)::value_type>());
    } else {
        s.params.push_back(LuaTypeNameOf<D>());
        // A plain int& is listed twice, as a parameter and as a result. Results keep parameter
        // order, matching the order in which CallWith pushes them.
        if constexpr (Arg<P>::kReturns) s.results.push_back(LuaTypeNameOf<D>());
    }
}

template <typename Args, std::size_t... I>
void DescribeArgs(Signature& s, std::size_t skip, std::index_sequence<I...>) {
    ((I >= skip ? DescribeArg<std::tuple_element_t<I, Args>>(s) : void()), ...);
}

// Fn as Dispatch<Instance, Fn> calls it: a free function bound as a method takes self first.
template <bool Instance, auto Fn>
Signature Describe() {
    using Traits = FnTraits<decltype(Fn)>;
    using Args = typename Traits::Args;
    Signature s;
    if constexpr (!std::is_void_v<typename Traits::Ret>) s.results.push_back(LuaTypeNameOf<typename Traits::Ret>());
    // Skips the explicit self of a free function bound as a method, as Lua callers pass it through
    // ':'. A member function's self is not in Args, so nothing is skipped there.
    DescribeArgs<Args>(s, Instance && !Traits::kMember ? 1 : 0, std::make_index_sequence<std::tuple_size_v<Args>>{});
    return s;
}

template <bool Instance, auto... Fns>
MemberTypes DescribeOverloads() {
    // Overloads fill the signature list and leave the property type empty; the property versions
    // below do the reverse.
    return {{Describe<Instance, Fns>()...}, {}};
}

template <typename T, auto Getter>
MemberTypes DescribeProperty() {
    if constexpr (std::is_member_object_pointer_v<decltype(Getter)>) {
        return {{}, LuaTypeNameOf<decltype(std::declval<T*>()->*Getter)>()};
    } else {
        return {{}, LuaTypeNameOf<typename FnTraits<decltype(Getter)>::Ret>()};
    }
}

template <auto Getter>
MemberTypes DescribeStaticProperty() {
    if constexpr (std::is_pointer_v<decltype(Getter)> && !std::is_function_v<std::remove_pointer_t<decltype(Getter)>>) {
        return {{}, LuaTypeNameOf<decltype(*Getter)>()};
    } else {
        return {{}, LuaTypeNameOf<typename FnTraits<decltype(Getter)>::Ret>()};
    }
}

}  // namespace binding
}  // namespace Scripting
