-- The developers' remote-code window of test builds. LuaRemoteHelper shows its progress here
-- (SetInputText) and reports a finished download (OnDownloadSuccessful); the window's actions
-- upload the raw scripts, fetch a developer's folder and turn the remote-code switch on.
local Debug, PlayerPrefs = CS.Engine.Debug, CS.Engine.PlayerPrefs
local Helper = CS.LuaRemoteHelper

local Window = {notices = {}, downloaded = false}

function Window.SetInputText(text)
    Window.notices[#Window.notices + 1] = text
    Debug.Log("[TestLuaRemoteWindow] " .. text)
end

function Window.OnDownloadSuccessful()
    Window.downloaded = true
end

-- Packs Scripts/LuaRaw and uploads it as the store folder `folder`; onDone(ok, error) when done.
function Window.Upload(folder, onDone)
    Helper.UploadLuaFile(function(ok, message)
        if onDone then onDone(ok, message) end
    end, folder)
end

-- Replaces the device's remote code with the store folder `folder`.
function Window.Download(folder)
    Window.downloaded = false
    Helper.Instance:DownloadLuaCode(Helper.cdnUrl .. "/Vantle/Codes/" .. folder)
end

-- The loader takes the downloaded scripts from the next start on (test builds).
function Window.UseRemoteCode(on)
    PlayerPrefs.SetInt("use_remote_code", on and 1 or 0)
    PlayerPrefs.DeleteKey("use_remote_code_ip")
    PlayerPrefs.Save()
end

return Window
