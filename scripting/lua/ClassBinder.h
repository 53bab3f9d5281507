#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "scripting/lua/Binding.h"
#include "scripting/lua/ClassRegistry.h"
#include "scripting/lua/LuaEnv.h"

namespace Scripting {

namespace binding {
// Creates the class's tables and metatable and puts the class table at CS.<fullName>.
void CreateClass(LuaEnv& env, ClassInfo& cls);
// Copies the base's members that the class does not define itself.
void InheritMembers(lua_State* L, ClassInfo& cls, const ClassInfo& base);
void AddFunction(lua_State* L, int tableRef, const char* name, lua_CFunction fn, bool named);
void SetConstructor(lua_State* L, const ClassInfo& cls, lua_CFunction fn);
void AddConstant(lua_State* L, const ClassInfo& cls, const char* name, lua_Integer value);
// The value type's __gc: runs its destructor when Lua collects a copy.
void SetValueFinalizer(lua_State* L, const ClassInfo& cls, lua_CFunction destroy);
}  // namespace binding

// Binds a C++ class to Lua under CS.<fullName>. Members: `obj:Method(...)`, `Class.Static(...)`,
// properties and fields as plain reads and writes, `Class(...)` to construct. Bind a base class
// completely before the classes that name it with Base<B>().
template <typename T>
class ClassBinder {
public:
    ClassBinder(LuaEnv& env, std::string fullName) : env_(env), L_(env.state()) {
        cls_ = &env.classes().Declare(typeid(T), std::move(fullName));
        cls_->isValue = IsLuaValue<T>::value;
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            cls_->isEngineObject = true;
            cls_->isInstance = [](const Engine::Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        }
        binding::CreateClass(env, *cls_);
        if constexpr (IsLuaValue<T>::value && !std::is_trivially_destructible_v<T>) {
            // A value holding resources (a hit's collider handle) ends with its Lua copy.
            binding::SetValueFinalizer(L_, *cls_, &DestroyValue);
        }
    }

    template <typename B>
    ClassBinder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() needs a base class of T");
        const ClassInfo* base = env_.classes().Find(typeid(B));
        if (!base) throw std::logic_error("bind " + std::string(typeid(B).name()) + " before " + cls_->fullName);
        cls_->base = base;
        cls_->toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        binding::InheritMembers(L_, *cls_, *base);
        return *this;
    }

    // Member functions, or free functions whose first parameter is the object (extensions).
    // Several functions under one name are overloads, tried in order by argument count and type.
    template <auto... Fns>
    ClassBinder& Method(const char* name) {
        binding::AddFunction(L_, cls_->methods, name, &binding::Dispatch<true, Fns...>, true);
        cls_->Record({name, MemberKind::Method, false, &binding::DescribeOverloads<true, Fns...>});
        return *this;
    }

    template <auto... Fns>
    ClassBinder& StaticMethod(const char* name) {
        binding::AddFunction(L_, cls_->classTable, name, &binding::Dispatch<false, Fns...>, true);
        cls_->Record({name, MemberKind::StaticMethod, false, &binding::DescribeOverloads<false, Fns...>});
        return *this;
    }

    // Getter: member function, data member or free function of the object; Setter likewise, or
    // nullptr for read-only.
    template <auto Getter, auto Setter = nullptr>
    ClassBinder& Property(const char* name) {
        binding::AddFunction(L_, cls_->getters, name, &binding::Get<T, Getter>, false);
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
            binding::AddFunction(L_, cls_->setters, name, &binding::Set<T, Setter>, false);
        }
        cls_->Record({name, MemberKind::Property, !std::is_null_pointer_v<decltype(Setter)>,
                      &binding::DescribeProperty<T, Getter>});
        return *this;
    }

    template <auto Member>
    ClassBinder& Field(const char* name) {
        return Property<Member, Member>(name);
    }

    // Getter: a function or a pointer to a static variable; Setter likewise, or nullptr.
    template <auto Getter, auto Setter = nullptr>
    ClassBinder& StaticProperty(const char* name) {
        binding::AddFunction(L_, cls_->staticGetters, name, &binding::StaticGet<Getter>, false);
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
            binding::AddFunction(L_, cls_->staticSetters, name, &binding::StaticSet<Setter>, false);
        }
        cls_->Record({name, MemberKind::StaticProperty, !std::is_null_pointer_v<decltype(Setter)>,
                      &binding::DescribeStaticProperty<Getter>});
        return *this;
    }

    template <auto Variable>
    ClassBinder& StaticField(const char* name) {
        return StaticProperty<Variable, Variable>(name);
    }

    // Class(...) and Class.New(...): objects made by a script belong to Lua (collected).
    template <typename... Signatures>
    ClassBinder& Constructor() {
        binding::SetConstructor(L_, *cls_, &binding::Dispatch<false, Make<Signatures>...>);
        cls_->Record({"New", MemberKind::Constructor, false, &binding::DescribeOverloads<false, Make<Signatures>...>});
        return *this;
    }

    // Class(...) and Class.New(...) through factory functions (objects that someone else owns,
    // such as scene objects).
    template <auto... Factories>
    ClassBinder& Factory() {
        binding::SetConstructor(L_, *cls_, &binding::Dispatch<false, Factories...>);
        cls_->Record({"New", MemberKind::Constructor, false, &binding::DescribeOverloads<false, Factories...>});
        return *this;
    }

    ClassBinder& Constant(const char* name, lua_Integer value) {
        binding::AddConstant(L_, *cls_, name, value);
        cls_->Record({name, MemberKind::Constant, false, [] { return MemberTypes{{}, "integer"}; }});
        return *this;
    }

    // Copies members added to an already bound class down to the classes bound as derived from
    // it before (extension methods a higher layer adds after the engine's classes are bound).
    ClassBinder& PassToDerived() {
        for (ClassInfo* derived : env_.classes().DerivedFrom(*cls_))
            binding::InheritMembers(L_, *derived, *cls_);
        return *this;
    }

    const ClassInfo& info() const { return *cls_; }

private:
    template <typename Signature>
    struct MakeFn;
    template <typename... A>
    struct MakeFn<void(A...)> {
        static auto Run(A... args) {
            if constexpr (IsLuaValue<T>::value) return T(std::forward<A>(args)...);
            else return std::make_unique<T>(std::forward<A>(args)...);
        }
    };
    template <typename Signature>
    static constexpr auto Make = &MakeFn<Signature>::Run;

    static int DestroyValue(lua_State* L) {
        std::destroy_at(static_cast<T*>(lua_touserdata(L, 1)));
        return 0;
    }

    LuaEnv& env_;
    lua_State* L_;
    ClassInfo* cls_;
};

// A binder that adds to T's binding when T is bound already, else binds T under fullName as a
// class derived from B (bound before). Lets a layer add members to an engine class whoever binds
// it, and whichever binds first.
template <typename T, typename B>
ClassBinder<T> BindOrExtend(LuaEnv& env, std::string fullName) {
    const bool bound = env.classes().Find(typeid(T)) != nullptr;
    ClassBinder<T> binder(env, std::move(fullName));
    if (!bound) binder.template Base<B>();
    return binder;
}

// Enums reach Lua as a table of integers by member name under CS.<fullName>.
class EnumBinder {
public:
    EnumBinder(LuaEnv& env, const std::string& fullName);
    EnumBinder& Value(const char* name, lua_Integer value);

private:
    lua_State* L_;
    int tableRef_;
};

}  // namespace Scripting
