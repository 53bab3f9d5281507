#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaApiWriter.h"
#include "scripting/lua/LuaCallback.h"
#include "scripting/lua/LuaEnv.h"
#include "tests/support/TempDir.h"

using namespace Scripting;

namespace {

struct Unbound {};

struct Shape {
    std::string label;
};

// Every kind of parameter and result the binding layer knows, on a class derived from a bound one.
struct Tally : Shape {
    Tally() = default;
    explicit Tally(std::int64_t start) : value(start) {}
    std::int64_t value = 0;
    std::int64_t Add(std::int64_t n) { return value += n; }
    std::int64_t AddTwo(std::int64_t a, double b) { return value += a + static_cast<std::int64_t>(b); }
    bool TryHalve(Out<std::int64_t>& half) const { return (half.value = value / 2), true; }
    void Swap(std::string& text) { std::swap(text, label); }
    std::string Greet(std::optional<std::string> who) const { return who.value_or(""); }
    std::int64_t Sum(Params<std::int64_t> rest) const { return static_cast<std::int64_t>(rest.values.size()); }
    Tally* Self() { return this; }
    Unbound* Other() { return nullptr; }
    std::vector<Shape*> Shapes() { return {}; }
    std::map<std::string, bool> Flags() const { return {}; }
    void OnDone(LuaFunction) {}
    std::int64_t GetValue() const { return value; }
    static std::int64_t Twice(std::int64_t n) { return 2 * n; }
};

std::string Doubled(Tally*, std::int64_t times) { return std::string(static_cast<std::size_t>(times), 'x'); }
bool g_verbose = false;

constexpr const char* kExpected = R"(---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.Test.Shape
---@field label string
CS.Test.Shape = {}

---@class CS.Test.Tally: CS.Test.Shape
---@field value integer
---@field Value integer read-only
---@field Verbose boolean (static)
---@field Max integer constant
---@overload fun(): CS.Test.Tally
---@overload fun(a1: integer): CS.Test.Tally
CS.Test.Tally = {}

---@param a1 integer
---@return integer
---@overload fun(self: CS.Test.Tally, a1: integer, a2: number): integer
function CS.Test.Tally:Add(a1) end

---@return boolean
---@return integer
function CS.Test.Tally:TryHalve() end

---@param a1 string
---@return string
function CS.Test.Tally:Swap(a1) end

---@param a1 string?
---@return string
function CS.Test.Tally:Greet(a1) end

---@param ... integer
---@return integer
function CS.Test.Tally:Sum(...) end

---@return CS.Test.Tally
function CS.Test.Tally:Self() end

---@return any
function CS.Test.Tally:Other() end

---@return CS.Test.Shape[]
function CS.Test.Tally:Shapes() end

---@return table<string, boolean>
function CS.Test.Tally:Flags() end

---@param a1 function
function CS.Test.Tally:OnDone(a1) end

---@param a1 integer
---@return string
function CS.Test.Tally:Doubled(a1) end

---@param a1 integer
---@return integer
function CS.Test.Tally.Twice(a1) end

---@return CS.Test.Tally
---@overload fun(a1: integer): CS.Test.Tally
function CS.Test.Tally.New() end
)";

class LuaApiWriterTest : public ::testing::Test {
protected:
    LuaApiWriterTest() {
        ClassBinder<Shape>(env_, "Test.Shape").Field<&Shape::label>("label");
        ClassBinder<Tally>(env_, "Test.Tally")
            .Base<Shape>()
            .Field<&Tally::value>("value")
            .Property<&Tally::GetValue>("Value")
            .StaticField<&g_verbose>("Verbose")
            .Constant("Max", 9)
            .Method<&Tally::Add, &Tally::AddTwo>("Add")
            .Method<&Tally::TryHalve>("TryHalve")
            .Method<&Tally::Swap>("Swap")
            .Method<&Tally::Greet>("Greet")
            .Method<&Tally::Sum>("Sum")
            .Method<&Tally::Self>("Self")
            .Method<&Tally::Other>("Other")
            .Method<&Tally::Shapes>("Shapes")
            .Method<&Tally::Flags>("Flags")
            .Method<&Tally::OnDone>("OnDone")
            .Method<&Doubled>("Doubled")
            .StaticMethod<&Tally::Twice>("Twice")
            .Constructor<void(), void(std::int64_t)>();
    }

    LuaEnv env_;
};

}  // namespace

TEST_F(LuaApiWriterTest, EveryKindOfMemberIsAnnotatedWithItsLuaTypes) {
    const auto files = LuaApiWriter(env_.classes()).Files();
    ASSERT_EQ(files.count("Test.lua"), 1u);
    EXPECT_EQ(files.at("Test.lua"), kExpected);
}

// Rewriting replaces the files and removes the ones no longer generated; binding a member again
// replaces its record.
TEST_F(LuaApiWriterTest, WritingReplacesTheFolder) {
    vantle::test::TempDir dir;
    std::ofstream(dir.path() / "Gone.lua") << "old";
    std::ofstream(dir.path() / "notes.txt") << "kept";
    ClassBinder<Tally>(env_, "Test.Tally").Method<&Tally::Add>("Add");
    LuaApiWriter(env_.classes()).WriteTo(dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Gone.lua"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "notes.txt"));
    std::stringstream text;
    text << std::ifstream(dir.path() / "Test.lua").rdbuf();
    EXPECT_EQ(text.str().find("---@overload fun(self: CS.Test.Tally"), std::string::npos);
    EXPECT_NE(text.str().find("function CS.Test.Tally:Add(a1) end"), std::string::npos);
}
