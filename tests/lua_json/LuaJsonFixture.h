#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "scripting/lua/LuaHeaders.h"

namespace LuaJsonTests {

// A fresh Lua state with the module as the global `json` (through require) and a Lua helper
// same(a, b [, nullOfB]): deep equality that tells integers from floats and 0.0 from -0.0, with
// nullOfB standing for json.null on the b side. The state's allocator can be capped.
class LuaJsonFixture : public ::testing::Test {
  protected:
    LuaJsonFixture();
    ~LuaJsonFixture() override;

    // Runs a chunk; its error message, or nullopt when it succeeded.
    std::optional<std::string> Try(const std::string& code);
    // Runs a chunk that must succeed and returns its first result as text (strings as their bytes).
    std::string Run(const std::string& code);
    // Runs a one-line chunk that must fail with an error led by its position ("test:1: ") and
    // returns the message after it.
    std::string Fail(const std::string& code);
    void SetGlobalString(const char* name, std::string_view bytes);

    // Further allocations beyond this many bytes in use fail.
    void SetMemoryLimit(std::size_t bytes) { limit_ = bytes; }
    std::size_t memoryInUse() const { return used_; }

    lua_State* L = nullptr;

  private:
    static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);

    std::size_t used_ = 0;
    std::size_t limit_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace LuaJsonTests
