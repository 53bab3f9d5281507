#pragma once

// Declares the Lua host's components and their serialised fields in the engine's component
// registry, so that scenes and prefabs carry them. The host calls it once at start-up.
void RegisterLuaHostComponents();
