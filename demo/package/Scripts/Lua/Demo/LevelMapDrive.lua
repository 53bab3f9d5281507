-- Drives the level map (Scenes/LevelMap) the way a player would: a finger drag through the
-- device input, which the event system turns into drag events for the paged scroll view.
local DeviceInput, Debug, GameObject = CS.Engine.DeviceInput, CS.Engine.Debug, CS.Engine.GameObject

local Drive = {}

function Drive.Map()
    local map = GameObject.Find("Canvas/Map")
    assert(map, "the level map scene is not loaded")
    return map:GetComponent(typeof(CS.PageScrollRect))
end

-- Press at `from`, move to `to` in `steps` frames, release there.
function Drive.Swipe(from, to, steps)
    DeviceInput.MoveMouse(from)
    WaitFor()
    DeviceInput.PressMouseButton(0)
    WaitFor()
    for i = 1, steps do
        DeviceInput.MoveMouse(CS.Engine.Vector2(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps))
        WaitFor()
    end
    DeviceInput.ReleaseMouseButton(0)
    WaitFor()
end

-- A swipe to the left over about half a page of the map: turns to the next page.
function Drive.SwipeToNextPage()
    local w, h = CS.Engine.Screen.width, CS.Engine.Screen.height
    Drive.Swipe(CS.Engine.Vector2(w * 0.78, h * 0.5), CS.Engine.Vector2(w * 0.36, h * 0.5), 6)
end

function Drive.Report(map, what)
    Debug.Log(("[LevelMap] %s: position %.3f, target page %d"):format(what, map.horizontalNormalizedPosition, map.targetPage))
end

return Drive
