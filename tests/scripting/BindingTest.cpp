/*
 * Binds small C++ classes into a Lua environment and checks what scripts see of them. Chunks run
 * through Eval, ErrorOf or env_, and results come back through Stack<T>, so each test covers the
 * conversion in both directions. The classes differ in who owns their objects: Lua owns the
 * counters it makes, the engine owns Marker, a pool marks PooledThing as released, and Holder is
 * copied by value. The later tests deal with handles that outlive their object or the environment
 * itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/ValueTypes.h"
#include "tests/support/EngineFixture.h"

using namespace Scripting;
using testing::HasSubstr;

namespace {

// Raised by both constructors below and lowered by the destructor, so a test can see when Lua has
// really destroyed an object it made.
int g_liveCounters = 0;
// Lives as long as the process, so a value assigned by one test is still there for later tests in
// the same run.
std::string g_staticLabel = "start";

// A plain class as scripts see shell services: overloads, out/ref/optional/params, properties.
class Counter {
public:
    Counter() { ++g_liveCounters; }
    explicit Counter(std::int64_t start) : value(start) { ++g_liveCounters; }
    ~Counter() { --g_liveCounters; }

    std::int64_t value = 0;
    std::string name;

    // Bound together with AddTwo under the one script name "Add", where the arguments decide which
    // of them runs.
    std::int64_t Add(std::int64_t n) { return value += n; }
    std::int64_t AddTwo(std::int64_t a, std::int64_t b) { return value += a + b; }
    std::string Describe(const std::string& prefix) const { return prefix + std::to_string(value); }
    // Scripts get the bool first and then the out value. For 9 the half is 4, since integer
    // division drops the remainder, and the result is false.
    bool TryHalve(Out<std::int64_t>& half) const {
        half.value = value / 2;
        return value % 2 == 0;
    }
    // The argument is both input and output: afterwards text holds the former name, which is
    // handed back to the script as a return value.
    void Swap(std::string& text) { std::swap(text, name); }
    std::string Greet(std::optional<std::string> who) const { return "hi " + who.value_or("nobody"); }
    std::int64_t Sum(Params<std::int64_t> rest) const {
        std::int64_t total = 0;
        for (auto v : rest.values) total += v;
        return total;
    }
    // Gives no value at all for an unset name, which scripts must see as nil and not as a string.
    std::optional<std::string> MaybeName() const { return name.empty() ? std::nullopt : std::optional(name); }
    // The length is given explicitly because building the string from the literal alone would stop
    // at the zero byte.
    std::string Bytes() const { return std::string("a\0b", 3); }
    // Returns a bare pointer to an object that Lua may already own, so pushing it must find the
    // existing handle and not create a second owner.
    Counter* Self() { return this; }

    static std::int64_t Twice(std::int64_t n) { return 2 * n; }
    std::int64_t GetValue() const { return value; }
    void SetValue(std::int64_t v) { value = v; }
};

std::string DoubledName(Counter* c) { return c->name + c->name; }  // an extension method

// The object can be alive in C++ and still be off limits to scripts, once MarkReleased has been
// called on it.
class PooledThing : public Pooled {
public:
    int data = 7;
};

// A component whose lifetime the engine controls, so a script can still hold a handle after the
// object is gone.
class Marker : public Engine::Behaviour {
    VANTLE_TYPE(Marker, "Tests.Marker")
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// A value type that holds a resource: a share of a counter.
struct Holder {
    // Its use count tells from outside whether the copy held by Lua still exists.
    std::shared_ptr<int> share;
};

// This overload ignores its argument, while WhichMarker tells null from non-null. The returned
// word therefore shows both which overload ran and what it received.
std::string Which(Engine::GameObject*) { return "object"; }
std::string WhichMarker(Marker* m) { return m ? "marker" : "none"; }

}  // namespace

// Has to stand outside the unnamed namespace, because a specialization must be declared in a scope
// that encloses its template. It also has to come before the first use of the trait with Holder.
template <>
struct Scripting::IsLuaValue<Holder> : std::true_type {};

namespace {

class BindingTest : public vantle::test::EngineFixture {
protected:
    BindingTest() {
        StartEngine();
        BindValueTypes(env_);
        // DoubledName is a free function whose first parameter is the Counter, so scripts can call
        // it with a colon like a member.
        ClassBinder<Counter>(env_, "Tests.Counter")
            .Constructor<void(), void(std::int64_t)>()
            .Field<&Counter::name>("name")
            .Property<&Counter::GetValue, &Counter::SetValue>("value")
            .Method<&Counter::Add, &Counter::AddTwo>("Add")
            .Method<&Counter::Describe>("Describe")
            .Method<&Counter::TryHalve>("TryHalve")
            .Method<&Counter::Swap>("Swap")
            .Method<&Counter::Greet>("Greet")
            .Method<&Counter::Sum>("Sum")
            .Method<&Counter::MaybeName>("MaybeName")
            .Method<&Counter::Bytes>("Bytes")
            .Method<&Counter::Self>("Self")
            .Method<&DoubledName>("DoubledName")
            .StaticMethod<&Counter::Twice>("Twice")
            .StaticField<&g_staticLabel>("label");
        ClassBinder<PooledThing>(env_, "Tests.PooledThing").Field<&PooledThing::data>("data");
        ClassBinder<Engine::Object>(env_, "Engine.Object").Property<&Engine::Object::name>("name");
        ClassBinder<Engine::GameObject>(env_, "Engine.GameObject").Base<Engine::Object>();
        // The name property is not bound on Marker itself. Scripts reach it through the
        // Engine.Object base.
        ClassBinder<Marker>(env_, "Tests.Marker").Base<Engine::Object>().Method<&Marker::Hit>("Hit");
        ClassBinder<Holder>(env_, "Tests.Holder");
        // Binding the same name again adds to the existing class: the constructors and methods
        // bound above go on working beside Which.
        ClassBinder<Counter>(env_, "Tests.Counter").StaticMethod<&Which, &WhichMarker>("Which");
    }

    // Runs a chunk that returns one value and reads it as T.
    template <typename T>
    T Eval(const std::string& code) {
        // A chunk that does not compile ends in a runtime_error, before anything is run.
        lua_State* L = env_.state();
        if (luaL_loadstring(L, code.c_str()) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
        ProtectedCall(L, 0, 1);
        // Read before the pop, because once the value has left the stack Lua is free to collect
        // it.
        T value = Stack<T>::Get(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // Only a LuaException is turned into text. An exception of another type passes through and
    // fails the test.
    std::string ErrorOf(const std::string& code) {
        try {
            env_.DoString(code, "test");
        } catch (const LuaException& e) {
            return e.message();
        }
        return "";
    }

    // The parameter is taken by value, so V is the plain type, such as Marker* or Holder, and
    // selects the matching Stack. lua_setglobal pops the pushed value, which leaves the stack
    // level.
    void SetGlobal(const char* name, auto value) {
        using V = decltype(value);
        Stack<V>::Push(env_.state(), value);
        lua_setglobal(env_.state(), name);
    }

    // Built before the constructor body binds into it, and destroyed before the engine fixture it
    // sits on.
    LuaEnv env_;
};

TEST_F(BindingTest, MethodsOverloadsAndPropertiesOfAScriptMadeObject) {
    // 10 plus 5 through the one-argument overload is 15, then 1 + 2 through the other makes 18.
    EXPECT_EQ(Eval<std::int64_t>("local c = CS.Tests.Counter(10); c:Add(5); return c:Add(1, 2)"), 18);
    EXPECT_EQ(Eval<std::string>("local c = CS.Tests.Counter.New(3); c.name = 'x'; return c:Describe('v=') .. c.name"),
              "v=3x");
    EXPECT_EQ(Eval<std::int64_t>("local c = CS.Tests.Counter(); c.value = 41; return c.value + 1"), 42);
    EXPECT_EQ(Eval<std::int64_t>("return CS.Tests.Counter.Twice(21)"), 42);
    EXPECT_EQ(Eval<std::string>("local c = CS.Tests.Counter(); c.name = 'ab'; return c:DoubledName()"), "abab");
    // Three arguments fit neither Add(n) nor AddTwo(a, b), so the call must fail and not drop the
    // extra one.
    EXPECT_THAT(ErrorOf("CS.Tests.Counter():Add('x', {}, 3)"), HasSubstr("Add: no overload takes these"));
    EXPECT_THAT(ErrorOf("CS.Tests.Counter().nothing = 1"), HasSubstr("Tests.Counter has no writable member 'nothing'"));
}

TEST_F(BindingTest, OutRefOptionalAndParamsParameters) {
    EXPECT_EQ(Eval<std::string>("local ok, half = CS.Tests.Counter(9):TryHalve(); return tostring(ok) .. half"),
              "false4");
    // 'new' goes in and the previous name comes out as r, while c.name now holds 'new', hence
    // "oldnew".
    EXPECT_EQ(Eval<std::string>("local c = CS.Tests.Counter(); c.name = 'old'; local r = c:Swap('new'); "
                                "return r .. c.name"),
              "oldnew");
    EXPECT_EQ(Eval<std::string>("return CS.Tests.Counter():Greet() .. '/' .. CS.Tests.Counter():Greet('ann')"),
              "hi nobody/hi ann");
    EXPECT_EQ(Eval<std::int64_t>("return CS.Tests.Counter():Sum(1, 2, 3, 4)"), 10);
}

TEST_F(BindingTest, StringsAreBytesAndNilIsNotEmpty) {
    EXPECT_EQ(Eval<std::int64_t>("return #CS.Tests.Counter():Bytes()"), 3);
    EXPECT_TRUE(Eval<bool>("return CS.Tests.Counter():MaybeName() == nil"));
    EXPECT_TRUE(Eval<bool>("local c = CS.Tests.Counter(); c.name = 'n'; return c:MaybeName() == 'n'"));
    // The number is 2^53 + 1, the first positive integer a double cannot hold. It would come back
    // as 9007199254740992 if the binding passed it through a floating-point value.
    EXPECT_EQ(Eval<std::int64_t>("return CS.Tests.Counter(9007199254740993).value"), 9007199254740993LL);
    EXPECT_EQ(Eval<std::string>("CS.Tests.Counter.label = 'changed'; return CS.Tests.Counter.label"), "changed");
    EXPECT_EQ(g_staticLabel, "changed");
}

TEST_F(BindingTest, ScriptMadeObjectsBelongToLuaAndKeepTheirIdentity) {
    const int before = g_liveCounters;
    EXPECT_TRUE(Eval<bool>("local c = CS.Tests.Counter(); return c:Self() == c"));
    // The counter was local to a chunk that has ended, so a full collection must run its
    // destructor and bring the count back to where it started.
    env_.FullGc();
    EXPECT_EQ(g_liveCounters, before);
}

TEST_F(BindingTest, DestroyedEngineObjectsAreNullAndCallingThemNamesTypeAndMember) {
    auto* marker = Engine::GameObject::Create("M")->AddComponent<Marker>();
    SetGlobal("marker", marker);
    env_.DoString("marker:Hit()", "test");
    EXPECT_EQ(marker->hits, 1);
    // The C++ pointer dangles from here on, so the checks below go only through the Lua handle.
    Engine::Object::DestroyImmediate(marker->gameObject());
    EXPECT_THAT(ErrorOf("marker:Hit()"), HasSubstr("Tests.Marker.Hit: the Marker has been destroyed"));
    EXPECT_THAT(ErrorOf("local n = marker.name"), HasSubstr("Tests.Marker.name: the Marker has been destroyed"));
}

TEST_F(BindingTest, ADestroyedObjectPassedToOverloadsMatchesByItsBoundClass) {
    auto* marker = Engine::GameObject::Create("M")->AddComponent<Marker>();
    SetGlobal("marker", marker);
    // Marker is also a kind of engine object, but the overload for the exact class wins although
    // it was bound second.
    EXPECT_EQ(Eval<std::string>("return CS.Tests.Counter.Which(marker)"), "marker");
    Engine::Object::DestroyImmediate(marker->gameObject());
    // Its memory is gone: the overload is chosen by the class it was bound as, and reads nil.
    EXPECT_EQ(Eval<std::string>("return CS.Tests.Counter.Which(marker)"), "none");
}

TEST_F(BindingTest, AValueHoldingAResourceReleasesItWhenLuaCollectsIt) {
    auto share = std::make_shared<int>(1);
    SetGlobal("held", Holder{share});
    // One share belongs to this test and one to the copy inside Lua. The temporary Holder is
    // already gone.
    EXPECT_EQ(share.use_count(), 2);
    env_.DoString("held = nil; collectgarbage(); collectgarbage()", "test");
    EXPECT_EQ(share.use_count(), 1);
}

TEST_F(BindingTest, ReleasedPooledObjectsAreRefused) {
    PooledThing thing;
    SetGlobal("thing", &thing);
    EXPECT_EQ(Eval<std::int64_t>("return thing.data"), 7);
    // The object itself stays alive on the stack, so the refusal must come from the mark and not
    // from freed memory.
    thing.MarkReleased();
    EXPECT_THAT(ErrorOf("local d = thing.data"), HasSubstr("was released to its pool"));
    SetGlobal("thing", &thing);  // handed out again: a fresh, valid handle
    EXPECT_EQ(Eval<std::int64_t>("return thing.data"), 7);
}

TEST_F(BindingTest, ValueTypesAreCopied) {
    // Adding yields a new value, (2, 3, 4), and leaves a unchanged.
    EXPECT_TRUE(Eval<bool>("local a = CS.Engine.Vector3(1, 2, 3); local b = a + CS.Engine.Vector3.one; "
                           "return b == CS.Engine.Vector3(2, 3, 4) and a.x == 1"));
    const Engine::Vector3 v = Eval<Engine::Vector3>("local v = CS.Engine.Vector3(1, 0, 0) * 3; v.y = 5; return v");
    EXPECT_EQ(v, Engine::Vector3(3, 5, 0));
    SetGlobal("shared", Engine::Vector2(1, 1));
    // Copies are made where a value crosses between C++ and Lua. An assignment inside Lua only
    // gives the same value a second name, so writing through copy changes shared.
    EXPECT_TRUE(Eval<bool>("local copy = shared; copy.x = 9; return shared.x == 9"));  // same Lua value
    EXPECT_EQ(Eval<Engine::Vector2>("return shared"), Engine::Vector2(9, 1));
}

TEST_F(BindingTest, ABindingErrorInsideCppBecomesALuaError) {
    env_.DoString("function boom() error('kaput') end", "test");
    LuaFunction boom = env_.GetGlobalFunction("boom");
    try {
        boom.Call();
        // Reached only if the call returns normally, which would mean that the Lua error was lost.
        FAIL();
    } catch (const LuaException& e) {
        EXPECT_THAT(e.message(), HasSubstr("kaput"));
        EXPECT_THAT(e.traceback(), HasSubstr("stack traceback"));
    }
    // Looking up a missing function does not throw. It gives a reference that tests as false.
    EXPECT_FALSE(env_.GetGlobalFunction("absent"));
}

TEST_F(BindingTest, CallablesFromTheSameFunctionAreEqual) {
    env_.DoString("function f() end function g() end", "test");
    // Each lookup makes its own LuaFunction, so equality has to compare the Lua functions behind
    // them. f and g have identical empty bodies and must still differ.
    EXPECT_EQ(env_.GetGlobalFunction("f"), env_.GetGlobalFunction("f"));
    EXPECT_FALSE(env_.GetGlobalFunction("f") == env_.GetGlobalFunction("g"));
}

TEST_F(BindingTest, ReferencesOutlivingTheEnvironmentAreInert) {
    // A separate environment is used so that it can be closed in the middle of the test while f
    // lives on.
    auto env = std::make_unique<LuaEnv>();
    env->DoString("function f() return 1 end", "test");
    LuaFunction f = env->GetGlobalFunction("f");
    env.reset();
    EXPECT_FALSE(f);
    // Calling through a dead reference is a logic_error and not a LuaException, since no Lua state
    // is left to raise one.
    EXPECT_THROW(f.Call(), std::logic_error);
}

}  // namespace
