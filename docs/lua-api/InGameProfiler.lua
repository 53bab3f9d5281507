---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.InGameProfiler: CS.Engine.Behaviour
---@field gameTime integer read-only (static)
---@field monoMemory integer read-only (static)
---@field monoMemoryInMB number read-only (static)
---@field fps number read-only (static)
---@field roundFps integer read-only (static)
---@field processorType string read-only (static)
---@field processorCount integer read-only (static)
---@field processorFrequency integer read-only (static)
---@field systemMem integer read-only (static)
---@field batteryLevel integer read-only (static)
---@field resolution integer[] read-only (static)
---@field gpu string read-only (static)
---@field gpuType string read-only (static)
---@field maxTextureSize integer read-only (static)
---@field astcSupport integer read-only (static)
---@field m_fpsCheckInterval number
CS.InGameProfiler = {}

function CS.InGameProfiler.Crash() end
