-- Drives the effects screen (Scenes/Effects): gradient colours, the second camera shown in the
-- UI, a merge of two tiles with an effect, and the new-day letters.
local GameObject, Color, Vector2 = CS.Engine.GameObject, CS.Engine.Color, CS.Engine.Vector2
local Debug = CS.Engine.Debug

local Drive = {}

local function Canvas() return assert(GameObject.Find("Canvas"), "the effects scene is not loaded") end
local function Child(parent, path) return assert(parent.transform:Find(path), path .. " is missing").gameObject end

-- Gradient colours (8-bit colours: not in the scene document) and the camera view.
function Drive.Setup()
    local gradient = Child(Canvas(), "Gradient"):GetComponent(typeof(CS.UIGradient))
    gradient.topColor = Color(1, 0.9, 0.3, 1)
    gradient.bottomColor = Color(0.92, 0.28, 0.12, 1)
    local camera = Child(GameObject.Find("Preview"), "PreviewCamera")
    camera:SetActive(true)
    local view = Child(Canvas(), "CameraView"):GetComponent(typeof(CS.Engine.RawImage))
    local ok = CS.GraphicHelper.Instance:CreateRenderTexture(camera:GetComponent(typeof(CS.Engine.Camera)), view)
    Debug.Log("[EffectsDrive] camera view " .. tostring(ok))
end

-- TileA flies onto TileB along a curve; on arrival the sparkle plays there and TileA goes.
function Drive.Merge()
    local board = Child(Canvas(), "Board")
    local player = board:GetComponent(typeof(CS.ElementEffectPlayer))
    player:AddEffect(Child(board, "Sparkle"))
    player:AddEffectParent(Child(board, "TileB").transform)
    local tile = Child(board, "TileA")
    local config = CS.BezierConfig()
    config.from = Vector2(-250, 0)
    config.control1 = Vector2(-150, 320)
    config.control2 = Vector2(150, 320)
    config.to = Vector2(250, 0)
    config.posType = CS.EBezierPosType.Local
    config.easeType = CS.EBezierEaseType.Sin
    local merged = false
    tile:GetComponent(typeof(CS.BezierMove2D)):MoveTo(config, 0.5, function()
        player:PlayEffect(0)
        tile:RemoveSelf()
        merged = true
        Debug.Log("[EffectsDrive] merged")
    end)
    return function() return merged end
end

-- The banner's text comes from the game text table once localization is wired; the demo gives it.
function Drive.NewDay(text)
    CS.NewDayEffect.SetTextSource(function(key) return key == "new_day_text" and text or key end)
    Child(Canvas(), "NewDay"):SetActive(true)
end

-- A tap on "terms of service" in the rich-text line: its link opens as a URL.
function Drive.TapLink()
    local w, h = CS.Engine.Screen.width, CS.Engine.Screen.height
    local DeviceInput = CS.Engine.DeviceInput
    DeviceInput.MoveMouse(Vector2(w * 0.68, h * (1 - 184 / 640)))
    WaitFor()
    DeviceInput.PressMouseButton(0)
    WaitFor()
    DeviceInput.ReleaseMouseButton(0)
    WaitFor()
end

-- Frames of game time (the player steps 1/60 s a frame).
function Drive.Wait(seconds)
    for _ = 1, math.floor(seconds * 60 + 0.5) do WaitFor() end
end

return Drive
