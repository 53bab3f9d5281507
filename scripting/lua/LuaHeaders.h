#pragma once

// Debian's C++ build of Lua 5.4 exports C names; a Lua error unwinds as a C++ exception, so
// destructors of the frames it crosses run.
#include <lua.hpp>
