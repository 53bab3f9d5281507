-- The boot view's Lua side. The scene document gives its LuaComponent a list of references
-- (status text, progress bar, camera) and a list of strings; they arrive as fields of self.
local Debug = CS.Engine.Debug

local BootView = {}

function BootView:Start()
    local names = {}
    for _, key in ipairs({"status", "progress", "camera"}) do
        local value = self[key]
        names[#names + 1] = ("%s=%s"):format(key, IsNull(value) and "none" or (value.gameObject or value).name)
    end
    Debug.Log(("%s boot view wired: %s; status says '%s'"):format(self.logTag, table.concat(names, ", "),
        self.status.text))
    self.status.text = self.readyText
end

return BootView
