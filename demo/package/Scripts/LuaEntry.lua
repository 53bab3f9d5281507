-- The demo's entry script. LuaManager runs it (plain text, chunk name "LuaEntry") once the
-- environment and the global `json` exist; afterwards the host calls the globals defined here.
-- Game code lives in modules required by dotted name; "Demo.Game" is the entry module of either
-- script set: the booted game's from the content's "Lua" label, the sandbox's from Scripts/Lua.
local Game = require("Demo.Game")

function LuaUpdate(dt) Game.Update(dt) end
function LuaFixedUpdate() end
function LuaLateUpdate() end
function LuaDestroy() Game.Stop() end
function LuaOnApplicationFocus(hasFocus) Game.focused = hasFocus end
function LuaOnApplicationPause(paused) Game.paused = paused end

-- A Lua component's type names a module that returns its class table. An instance is a new
-- table that reads missing fields from the class and knows its scene object.
function CreateLuaComponentByName(gameObject, typeName)
    local class = require(typeName)
    if type(class) ~= "table" then error(("%s is not a Lua component class"):format(typeName)) end
    return setmetatable({gameObject = gameObject}, {__index = class})
end

-- Shell code calls into Lua by script and function name: the function of that module gets the
-- argument array's elements as its arguments.
function HostCallLuaMethod(scriptName, funcName, argv)
    local fn = require(scriptName)[funcName]
    if type(fn) ~= "function" then error(("%s has no function %s"):format(scriptName, funcName)) end
    return fn(table.unpack(argv, 1, #argv))
end

function Awake() Game.Start() end
