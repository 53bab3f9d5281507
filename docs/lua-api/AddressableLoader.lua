---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.AddressableLoader
---@field assetLoadingCount integer read-only (static)
---@field isLoadingScene boolean read-only (static)
---@field isUnloadingScene boolean read-only (static)
---@field isUnloading boolean read-only (static)
CS.AddressableLoader = {}

---@param a1 string
---@param a2 string?
---@param a3 CS.Engine.Transform?
---@param a4 CS.Engine.Vector3
---@param a5 CS.Engine.Quaternion
---@return CS.Engine.RoutineResultGameObject
---@overload fun(a1: string, a2: string?, a3: CS.Engine.Transform?, a4: CS.Engine.Vector3, a5: CS.Engine.Quaternion, a6: function, a7: boolean?)
function CS.AddressableLoader.LoadPrefab(a1, a2, a3, a4, a5) end

---@param a1 string?
---@param a2 integer
---@param a3 function
function CS.AddressableLoader.LoadScene(a1, a2, a3) end

---@param a1 string
---@param a2 function
function CS.AddressableLoader.UnloadScene(a1, a2) end

---@param a1 string
---@param a2 string?
---@param a3 function
function CS.AddressableLoader.LoadText(a1, a2, a3) end

---@param a1 string
---@param a2 string?
---@param a3 function
function CS.AddressableLoader.LoadSprite(a1, a2, a3) end

---@param a1 string
---@param a2 string?
---@param a3 function
function CS.AddressableLoader.LoadAudioClip(a1, a2, a3) end

---@param a1 string
---@param a2 string?
---@param a3 function
function CS.AddressableLoader.LoadTexture(a1, a2, a3) end

---@param a1 string
---@return CS.Engine.Sprite
function CS.AddressableLoader.LoadSpriteByBase64(a1) end

---@param a1 CS.Engine.Image
function CS.AddressableLoader.TrackSprite(a1) end

---@param a1 CS.Engine.Object
function CS.AddressableLoader.Release(a1) end

---@param a1 CS.Engine.GameObject
function CS.AddressableLoader.Destroy(a1) end

function CS.AddressableLoader.ClearSprites() end

function CS.AddressableLoader.ClearReleasableGameObjects() end

function CS.AddressableLoader.ClearUnusedAssets() end

function CS.AddressableLoader.EnableLogging() end

function CS.AddressableLoader.DisableLogging() end
