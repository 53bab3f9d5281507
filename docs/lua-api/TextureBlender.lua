---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.TextureBlender
CS.TextureBlender = {}

---@param a1 CS.Engine.RenderTexture
---@param a2 CS.Engine.Texture2D
---@param a3 CS.Engine.Texture2D
---@return CS.Engine.RenderTexture
---@overload fun(a1: CS.Engine.Texture2D, a2: CS.Engine.Texture2D): CS.Engine.RenderTexture
---@overload fun(a1: CS.Engine.RenderTexture, a2: CS.Engine.Texture2D, a3: CS.Engine.Texture2D[]): CS.Engine.RenderTexture
---@overload fun(a1: CS.Engine.RenderTexture, a2: CS.Engine.Texture2D[]): CS.Engine.RenderTexture
function CS.TextureBlender.BlendTexture(a1, a2, a3) end
