-- The test driver's side in the game: the automated testing server hands every request here.
-- POST /tap       body "PATH\nCAMERA": a press and a release on PATH, seen through CAMERA (none: overlay)
-- POST /record    starts recording; GET /stop ends it and answers the recorded lines
-- POST /replay    body: event lines; answered when the replay ends: "true\n" or "false\n" + message
-- POST /download  body "URL\nNAME": fetched into the test folder as NAME
-- GET  /log       the lines the replayer sent through UpdateLog
local M = {recorded = {}, log = {}}

local function lines(text)
    local out = {}
    for line in (text or ""):gmatch("[^\n]+") do out[#out + 1] = line end
    return out
end

local function answer(ctx, status, text)
    ctx.status = status
    CS.AutoTestingServer.FillResponseWithStr(ctx, text)
    ctx:Close()
    return true
end

local function tapLines(path, camera)
    local press = {id = 1, time = 0, state = "pressed", path = path, camera = camera, handlerPath = "",
                   position = {x = 0, y = 0, z = 0}}
    local release = {id = 2, time = 0.05, state = "released", path = path, camera = camera, handlerPath = "",
                     position = {x = 0, y = 0, z = 0}}
    return {json.encode(press), json.encode(release)}
end

local function replay(server, ctx, events)
    local ok = server:StartReplay(events, function(result, message)
        answer(ctx, 200, tostring(result) .. "\n" .. message)
    end, nil)
    if not ok then return answer(ctx, 409, "cannot replay now") end
    return true  -- answered when the replay finishes
end

local routes = {
    ["POST /tap"] = function(server, ctx)
        local path, camera = (ctx.body or ""):match("^([^\n]+)\n?([^\n]*)")  -- no camera: an overlay
        if path == nil then return answer(ctx, 400, "body: PATH\\nCAMERA") end
        return replay(server, ctx, tapLines(path, camera))
    end,
    ["POST /record"] = function(server, ctx)
        M.recorded = {}
        local ok = server:StartRecord(function(text) M.recorded[#M.recorded + 1] = text end)
        return answer(ctx, ok and 200 or 409, tostring(ok))
    end,
    ["GET /stop"] = function(server, ctx)
        server:StopRecord()
        return answer(ctx, 200, table.concat(M.recorded))
    end,
    ["POST /replay"] = function(server, ctx)
        local events = lines(ctx.body)
        if #events == 0 then return answer(ctx, 400, "no event lines") end
        local ok, err = pcall(replay, server, ctx, events)
        if not ok then return answer(ctx, 400, "bad event line: " .. tostring(err)) end
        return true
    end,
    ["POST /download"] = function(server, ctx)
        local args = lines(ctx.body)
        if #args < 2 then return answer(ctx, 400, "body: URL\\nNAME") end
        local ok = server:DownloadFile(args[1], args[2])
        return answer(ctx, ok and 200 or 400, tostring(ok))
    end,
    ["GET /log"] = function(_, ctx) return answer(ctx, 200, table.concat(M.log, "\n")) end,
}

function M.UpdateLog(text)
    M.log[#M.log + 1] = text
    CS.Engine.Debug.Log("[AutoTesting] " .. text)
end

function M.Install(server)
    server:SetRequestHandleFunc(function(ctx)
        local route = routes[ctx.method .. " " .. ctx.path]
        if route == nil then return false end  -- the server's own answer: 200 on "/", else 404
        return route(server, ctx)
    end)
end

return M
