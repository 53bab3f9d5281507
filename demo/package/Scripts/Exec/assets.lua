-- vantle-player --exec <package>/Scripts/Exec/assets.lua
-- The asset loader, the object pool, numbered copies and a late-bound atlas, as the game's scripts
-- use them, in the booted player (the boot scene carries the pool and the atlas loader).
local Debug = CS.Engine.Debug
local Loader = CS.AddressableLoader
local V, Q = CS.Engine.Vector3, CS.Engine.Quaternion.identity
local GEM_ID = "4e1984caa0ef22252b8506ade3729395"  -- the content id of Assets/Art/Gem.prefab

Await(CS.Engine.ContentSystem.Initialize())
local canvas = CS.Engine.GameObject.Find("BootCanvas").transform

local gem
Loader.LoadPrefab("Art/Gem.prefab", nil, canvas, V(0, -300, 0), Q, function(go) gem = go end)
WaitFor(function() return gem ~= nil end)
Loader.LoadSprite("Assets/Art/gem.png", nil, function(sprite)
    local image = gem:GetComponent(typeof(CS.Engine.Image))
    image.sprite = sprite
    Loader.TrackSprite(image)
    Debug.Log(("[assets] %s under %s shows a %dx%d sprite; %d loads in flight"):format(
        gem.name, gem.transform.parent.gameObject.name, sprite.texture.width, sprite.texture.height, Loader.assetLoadingCount))
end)

local pool = CS.GameObjectPool.Instance
pool:Init()
local first = Await(pool:LoadPrefab("Assets/Art/Gem.prefab", GEM_ID, canvas, V(0, 0, 0)))
pool:Recycle(first)
local again = Await(pool:LoadPrefab("Assets/Art/Gem.prefab", GEM_ID, canvas, V(0, 0, 0)))
Debug.Log(("[assets] the pool handed the same gem back: %s (idle release after %g s)"):format(
    tostring(first == again), pool.m_cleanupTimeStep))

local names = {}
for i = 1, 3 do names[i] = CS.ObjectI.Instantiate(gem).name end
Debug.Log("[assets] copies: " .. table.concat(names, ", "))

local answered = false
CS.Engine.SpriteAtlasManager.GetSprite("ui", "star", function(sprite) answered = true end)
WaitFor(function() return answered end)
Debug.Log("[assets] the atlas \"ui\" came through the atlas loader on request")

Loader.Destroy(gem)
pool:Recycle(again)
WaitFor()
Loader.ClearUnusedAssets()
Debug.Log("[assets] cleared; " .. Loader.assetLoadingCount .. " loads in flight")
