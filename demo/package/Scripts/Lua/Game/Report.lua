-- What the game tells its servers: analytics records through the error monitor, and the signed
-- goal request to the API server.
local Account = require("Game.Account")
local Debug = CS.Engine.Debug

local Report = {SCENE = "MergeBoard", GOAL_PATH = "/api/merge/goal"}

function Report.Event(action, fields)
    local monitor = CS.CSErrorMonitor.Instance
    if not monitor then return end
    monitor:SendBIInfo("merge_game", action, Report.SCENE, json.encode(fields or {}))
end

-- Posts the reached goal, signed; `done(status)` gets the HTTP status (0 when nothing came back).
function Report.Goal(board, done)
    local net = CS.NetLibManager.Instance
    if not net then
        Debug.LogWarning("[Game] no network: the goal is not reported")
        return
    end
    -- The business channel's prefix, as the package settings name it.
    local url = CS.NetLibManager.GetCheckHotfixUrl():gsub("/api/checkupdate$", "") .. Report.GOAL_PATH
    local request = net:CreateApiServerHttpRequest(Account.userId, os.time(), url, 5000, 0)
    request:SetHeader("Content-Type", "application/json")
    request:SetHeader("User-Id", tostring(Account.userId))
    request:SetRequestString(json.encode({score = board.score, tier = board.GOAL_TIER}))
    request:SetCallback(function()
        local status = request.Status
        Debug.Log(("[Game] goal reported: HTTP %d"):format(status))
        Report.Event("goal_reported", {status = status})
        if done then done(status) end
    end)
    request:Send()
end

return Report
