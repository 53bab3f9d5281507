-- Plays the board the way a finger does: presses, moves and releases fed to the device input,
-- which the event system turns into the drag events the board screen handles.
local DeviceInput, Vector2 = CS.Engine.DeviceInput, CS.Engine.Vector2
local Board = require("Game.Board")

local Drive = {}

function Drive.CellCentre(screen, row, col)
    local p = screen.cells[Board.Index(row, col)].go.transform.position
    return Vector2(p.x, p.y)
end

-- Drags the item of one cell onto another in `steps` frames.
function Drive.Drag(screen, from, to, steps)
    local a, b = Drive.CellCentre(screen, from[1], from[2]), Drive.CellCentre(screen, to[1], to[2])
    steps = steps or 8
    DeviceInput.MoveMouse(a)
    WaitFor()
    DeviceInput.PressMouseButton(0)
    WaitFor()
    for i = 1, steps do
        DeviceInput.MoveMouse(Vector2(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps))
        WaitFor()
    end
    DeviceInput.ReleaseMouseButton(0)
    WaitFor()
    WaitFor()
end

-- Taps the object at a path below the board's canvas (a press and a release in place).
function Drive.Tap(path)
    local p = CS.Engine.GameObject.Find(path).transform.position
    DeviceInput.MoveMouse(Vector2(p.x, p.y))
    WaitFor()
    DeviceInput.PressMouseButton(0)
    WaitFor()
    DeviceInput.ReleaseMouseButton(0)
    WaitFor()
end

-- Waits for `ready()` at most `seconds` of game time.
function Drive.WaitUntil(ready, seconds, what)
    local deadline = CS.Engine.Time.time + seconds
    WaitFor(function() return ready() or CS.Engine.Time.time > deadline end)
    assert(ready(), "timed out waiting for " .. what)
end

return Drive
