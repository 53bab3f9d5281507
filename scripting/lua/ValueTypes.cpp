/*
 * Binds the vector, colour and quaternion types to Lua: members through ClassBinder, operators
 * through metamethods written straight into the metatable it made. The metamethods read operands
 * with Stack or ToValue and push results with PushValue, so a result is a new Lua value and the
 * operands stay unchanged. Small free functions wrap C++ members and operators that need a plain
 * function address.
 */
#include "scripting/lua/ValueTypes.h"

#include "scripting/lua/ClassBinder.h"

namespace Scripting {
namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

// Writes into the metatable that PushValue attaches, so the event works for values pushed before
// or after this call. The metatable is popped again, which leaves the stack level.
template <typename T>
void SetMeta(lua_State* L, const ClassInfo& cls, const char* event, lua_CFunction fn) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metatable);
    lua_pushcfunction(L, fn);
    lua_setfield(L, -2, event);
    lua_pop(L, 1);
}

// Each push makes a separate userdata, so without this event two equal vectors would compare as
// different objects. An operand of another type gives false here, not an error.
template <typename T>
int Equal(lua_State* L) {
    const T* a = ToValue<T>(L, 1);
    const T* b = ToValue<T>(L, 2);
    lua_pushboolean(L, a && b && *a == *b);
    return 1;
}

// Op is a template argument, so each instance is a plain lua_CFunction that needs no upvalue. Both
// operands must be of type T: a vector plus a number raises an argument error.
template <typename T, T (*Op)(const T&, const T&)>
int Binary(lua_State* L) {
    PushValue(L, Op(Stack<T>::Get(L, 1), Stack<T>::Get(L, 2)));
    return 1;
}

// v * s and s * v.
template <typename T>
int Scale(lua_State* L) {
    // Lua passes operands in written order, so the number may come first: for v = (1, 2), 2 * v
    // finds 2 in slot 1 and v in slot 2 and gives (2, 4). A vector times a vector takes the other
    // branch and fails in luaL_checknumber.
    if (lua_isnumber(L, 1)) PushValue(L, Stack<T>::Get(L, 2) * static_cast<float>(lua_tonumber(L, 1)));
    else PushValue(L, Stack<T>::Get(L, 1) * static_cast<float>(luaL_checknumber(L, 2)));
    return 1;
}

// Gives the operator an address that can serve as Binary's template argument.
template <typename T>
T Add(const T& a, const T& b) {
    return a + b;
}
template <typename T>
T Sub(const T& a, const T& b) {
    return a - b;
}

int Vector2ToString(lua_State* L) {
    const Vector2 v = Stack<Vector2>::Get(L, 1);
    // This %f is Lua's own number format, not that of printf: (1, 2.5) prints as "(1.0, 2.5)",
    // without padding to six decimals.
    lua_pushfstring(L, "(%f, %f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return 1;
}

int Vector3ToString(lua_State* L) {
    const Vector3 v = Stack<Vector3>::Get(L, 1);
    lua_pushfstring(L, "(%f, %f, %f)", static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
    return 1;
}

int ColorToString(lua_State* L) {
    const Color c = Stack<Color>::Get(L, 1);
    lua_pushfstring(L, "RGBA(%f, %f, %f, %f)", static_cast<double>(c.r), static_cast<double>(c.g),
                    static_cast<double>(c.b), static_cast<double>(c.a));
    return 1;
}

Quaternion Multiply(const Quaternion& a, const Quaternion& b) { return a * b; }
float Magnitude2(Vector2* v) { return v->magnitude(); }
float Magnitude3(Vector3* v) { return v->magnitude(); }
Vector3 EulerAngles(Quaternion* q) { return q->eulerAngles(); }
// Rotating a vector needs this method, because the quaternion's __mul accepts two quaternions
// only.
Vector3 Rotate(Quaternion* q, Vector3 v) { return *q * v; }
float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
// t is not clamped: from (0, 0, 0) to (1, 0, 0), t = 0.5 gives (0.5, 0, 0) and t = 2 runs past the
// end to (2, 0, 0).
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector3 Zero3() { return Vector3::zero(); }
Vector3 One3() { return Vector3::one(); }
Vector2 Zero2() { return Vector2::zero(); }
Vector2 One2() { return Vector2::one(); }
Color White() { return Color::white(); }
Color Black() { return Color::black(); }
Color Clear() { return Color::clear(); }
Quaternion Identity() { return Quaternion::identity(); }

}  // namespace

// Must run before a script or binding pushes one of these types, since PushValue raises a Lua
// error when it finds no class entry.
void BindValueTypes(LuaEnv& env) {
    lua_State* L = env.state();
    auto v2 = ClassBinder<Vector2>(env, "Engine.Vector2");
    v2.Constructor<void(), void(float, float)>()
        .Field<&Vector2::x>("x")
        .Field<&Vector2::y>("y")
        .Property<&Magnitude2>("magnitude")
        .StaticProperty<&Zero2>("zero")
        .StaticProperty<&One2>("one");
    SetMeta<Vector2>(L, v2.info(), "__eq", &Equal<Vector2>);
    SetMeta<Vector2>(L, v2.info(), "__add", &Binary<Vector2, &Add<Vector2>>);
    SetMeta<Vector2>(L, v2.info(), "__sub", &Binary<Vector2, &Sub<Vector2>>);
    SetMeta<Vector2>(L, v2.info(), "__mul", &Scale<Vector2>);
    SetMeta<Vector2>(L, v2.info(), "__tostring", &Vector2ToString);

    auto v3 = ClassBinder<Vector3>(env, "Engine.Vector3");
    v3.Constructor<void(), void(float, float, float)>()
        .Field<&Vector3::x>("x")
        .Field<&Vector3::y>("y")
        .Field<&Vector3::z>("z")
        .Property<&Magnitude3>("magnitude")
        .StaticProperty<&Zero3>("zero")
        .StaticProperty<&One3>("one")
        .StaticMethod<&Distance>("Distance")
        .StaticMethod<&Lerp>("Lerp");
    SetMeta<Vector3>(L, v3.info(), "__eq", &Equal<Vector3>);
    SetMeta<Vector3>(L, v3.info(), "__add", &Binary<Vector3, &Add<Vector3>>);
    SetMeta<Vector3>(L, v3.info(), "__sub", &Binary<Vector3, &Sub<Vector3>>);
    SetMeta<Vector3>(L, v3.info(), "__mul", &Scale<Vector3>);
    SetMeta<Vector3>(L, v3.info(), "__tostring", &Vector3ToString);

    auto color = ClassBinder<Color>(env, "Engine.Color");
    color.Constructor<void(), void(float, float, float), void(float, float, float, float)>()
        .Field<&Color::r>("r")
        .Field<&Color::g>("g")
        .Field<&Color::b>("b")
        .Field<&Color::a>("a")
        .StaticProperty<&White>("white")
        .StaticProperty<&Black>("black")
        .StaticProperty<&Clear>("clear");
    SetMeta<Color>(L, color.info(), "__eq", &Equal<Color>);
    SetMeta<Color>(L, color.info(), "__tostring", &ColorToString);

    auto quaternion = ClassBinder<Quaternion>(env, "Engine.Quaternion");
    quaternion.Constructor<void(), void(float, float, float, float)>()
        .Field<&Quaternion::x>("x")
        .Field<&Quaternion::y>("y")
        .Field<&Quaternion::z>("z")
        .Field<&Quaternion::w>("w")
        .Property<&EulerAngles>("eulerAngles")
        .Method<&Rotate>("Rotate")
        .StaticProperty<&Identity>("identity")
        .StaticMethod<&Quaternion::Euler>("Euler");
    SetMeta<Quaternion>(L, quaternion.info(), "__eq", &Equal<Quaternion>);
    SetMeta<Quaternion>(L, quaternion.info(), "__mul", &Binary<Quaternion, &Multiply>);
}

}  // namespace Scripting
