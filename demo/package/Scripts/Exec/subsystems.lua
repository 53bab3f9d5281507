-- scripts/run-demo --exec build/release/bin/package/Scripts/Exec/subsystems.lua
-- Runs in the booted game, after its "Awake": one real operation per subsystem through the names
-- the player binds, each checked where the game can see its effect; tests/player/subsystems.sh
-- runs it and checks what only the outside sees (the analytics sink, the API stand-in's log, the
-- files on disk).
local Debug, GameObject, Time = CS.Engine.Debug, CS.Engine.GameObject, CS.Engine.Time
local Vector2 = CS.Engine.Vector2
local SDK = CS.NimboSDK

-- A token of this run, so the test finds this run's record at the sink and nothing older.
local RUN = os.getenv("SUBSYSTEMS_RUN") or tostring(os.time())

local function Report(subsystem, fmt, ...)
    Debug.Log(("[exec] %s: " .. fmt):format(subsystem, ...))
end

-- Waits for `ready()` at most `seconds` of game time.
local function WaitUntil(ready, seconds, what)
    local deadline = Time.time + seconds
    WaitFor(function() return ready() or Time.time > deadline end)
    assert(ready(), "timed out waiting for " .. what)
end

-- Encrypted database: a row written with a bound parameter, read back by a new query.
local function Database()
    local H = CS.SQLiteHelper
    local db = H.SQLiteDatabase.Create("subsystems.db")
    assert(db:Open(), "the database did not open")
    assert(db:SyncTable("probe", {H.ColumnInfo("id", "INTEGER", true), H.ColumnInfo("note", "TEXT", false)}),
        "the table was not made")
    local cmd = db:CreateCommand("INSERT OR REPLACE INTO probe (id, note) VALUES (1, :note)")
    cmd:BindTextParameter(":note", "row " .. RUN)
    assert(cmd:ExecuteNonQuery() == 1, "the row was not written")
    local data = db:Query("SELECT note FROM probe WHERE id = 1")
    local note = data.Error == 0 and data.Rows == 1 and data:GetData(0, 0) or nil
    data:Release()
    db:Close()
    assert(note == "row " .. RUN, "read back " .. tostring(note))
    Report("database", "wrote and read back %q in %s", note, db.DatabasePath)
end

-- Encrypted key-value file: saved by one store, read by another made from the same file.
local function KeyValueFile()
    local name = "subsystems.dict"
    local store = CS.EncryptedStringDict.Create(name)
    store:Set("probe", "value " .. RUN)
    store:Serialize()
    local again = CS.EncryptedStringDict.Create(name)
    assert(again:Get("probe") == "value " .. RUN, "read back " .. again:Get("probe"))
    Report("key-value", "%s holds %q", name, again:Get("probe"))
end

-- SDK stand-in: a sign-in through the platform's client, its report handed to Lua.
local function SignIn()
    local report
    local function OnLogin(_, args) report = args end
    SDK.SDKManager.Instance.LuaOnLogin:Add(OnLogin)
    SDK.LoginClient.Instance:Login("")
    WaitUntil(function() return report ~= nil end, 10, "the sign-in report")
    SDK.SDKManager.Instance.LuaOnLogin:Remove(OnLogin)
    assert(report.Result and report.UserId, "the sign-in failed: " .. tostring(report.Log))
    Report("sdk", "signed in as %s (%s)", report.UserId, tostring(report.Name))
    return report
end

-- Business channel: a request signed for the signed-in user, answered by the API server.
local function SignedRequest(userId)
    local net = CS.NetLibManager.Instance
    local url = CS.NetLibManager.GetCheckHotfixUrl():gsub("/api/checkupdate$", "") .. "/api/subsystems/probe"
    local request = net:CreateApiServerHttpRequest(userId, os.time(), url, 5000, 0)
    request:SetHeader("Content-Type", "application/json")
    request:SetHeader("User-Id", tostring(userId))
    request:SetRequestString(json.encode({run = RUN}))
    -- The request goes back to its pool after the callback: read the answer in it.
    local answer
    request:SetCallback(function()
        answer = {status = request.Status, body = request:GetResponseString(), url = request.RealUrl}
    end)
    request:Send()
    WaitUntil(function() return answer ~= nil end, 10, "the signed request's answer")
    local ok, reply = pcall(json.decode, answer.body)
    assert(answer.status == 200 and ok and reply.ok == true,
        ("the API server answered %d %s"):format(answer.status, answer.body))
    Report("network", "signed POST %s for user %d answered %d %s", answer.url, userId, answer.status, answer.body)
end

-- Asset loader: a sprite of the content, with the size of its picture.
local function Sprite()
    local sprite
    CS.AddressableLoader.LoadSprite("Assets/Art/gem.png", nil, function(s) sprite = s end)
    WaitUntil(function() return sprite ~= nil end, 10, "the sprite")
    assert(sprite.texture.width > 0 and sprite.width == sprite.texture.width, "sprite size")
    Report("assets", "sprite Assets/Art/gem.png is %dx%d", sprite.texture.width, sprite.texture.height)
    CS.AddressableLoader.Release(sprite)
end

-- The current language's table as the content holds it.
local function TextTable()
    local key = "Assets/Text/GameText/" .. CS.LocalizationModel.Instance:GetTextShortName() .. ".json"
    local text
    CS.AddressableLoader.LoadText(key, nil, function(t) text = t end)
    WaitUntil(function() return text ~= nil end, 10, key)
    assert(text ~= "", key .. " did not load")
    return json.decode(text)
end

-- Game texts: a text in the current language matches its table; in another language it is that
-- language's, and the player's choice is restored.
local function Texts()
    local model, texts = CS.LocalizationModel.Instance, CS.GameTextModel.Instance
    local language = model:GetCurLanguageInString()
    local shown = texts:GetText("screen_button")
    assert(shown == TextTable()["screen_button"], ("%s text %q is not its table's"):format(language, shown))
    Report("texts", "%s: screen_button is %q", language, shown)

    local other = language == "FR" and "DE" or "FR"
    model:ChangeLanguageWithString(other)
    Await(model:TryUpdateLanguage())
    local translated = texts:GetText("screen_button")
    assert(model:GetCurLanguageInString() == other and translated == TextTable()["screen_button"]
        and translated ~= shown, ("%s text %q"):format(other, translated))
    model:ChangeLanguageWithString(language)
    Await(model:TryUpdateLanguage())
    assert(texts:GetText("screen_button") == shown, "back in " .. language)
    Report("localization", "%s: screen_button is %q, back to %s", other, translated, language)
end

-- Analytics: a record sent at once; its batch leaves the saved store only on the server's reply.
local function Analytics()
    local monitor = CS.CSErrorMonitor.Instance
    monitor:SendBIInfo("subsystems", "probe", "exec", RUN)
    monitor:TrySendBI(true)
    local function Saved() return CS.Engine.PlayerPrefs.GetString("SavedErrorLogs"):find(RUN, 1, true) ~= nil end
    assert(Saved(), "the forced batch was not saved until its reply")
    WaitUntil(function() return not Saved() end, 10, "the analytics server's reply")
    Report("analytics", "record subsystems/probe %s sent and confirmed", RUN)
end

-- Platform interface: facts of the device, agreeing with what the engine was told.
local function Platform()
    local platform = SDK.PlatformInterface.Instance
    local model = platform:GetDeviceModel()
    assert(model ~= "" and model == CS.Engine.SystemInfo.deviceModel, "model " .. model)
    assert(platform:IsAppInstalled("com.android.vending") and not platform:IsAppInstalled("no.such.app"),
        "installed packages")
    Report("platform", "model %s, network %s-%s, store app installed", model, platform:GetMCC(), platform:GetMNC())
end

-- Feeds a drag from one object's screen position to another's to the device input, the way a
-- finger moves: press, a few moves, release.
local function Drag(from, to)
    local DeviceInput = CS.Engine.DeviceInput
    local a, b = from.transform.position, to.transform.position
    DeviceInput.MoveMouse(Vector2(a.x, a.y))
    WaitFor()
    DeviceInput.PressMouseButton(0)
    WaitFor()
    for i = 1, 8 do
        DeviceInput.MoveMouse(Vector2(a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8))
        WaitFor()
    end
    DeviceInput.ReleaseMouseButton(0)
    WaitFor()
    WaitFor()
end

-- UI: two cells of the merge board holding twins, found by path, and a drag of one onto the
-- other through the event system; the board has the next tier there, and the score shows it.
local function PlayOnTheGameScreen()
    local Board, Main = require("Game.Board"), require("Game.Main")
    WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
    local screen = Main.Screen()
    local board = screen.board
    local function Cell(i)
        local path = ("BoardCanvas/Board/Cell_%d_%d"):format((i - 1) // Board.COLS, (i - 1) % Board.COLS)
        local go = GameObject.Find(path)
        assert(go ~= nil, "the board screen has no " .. path)
        return go, path
    end
    -- Twins below the goal tier, so the merge does not finish the board.
    local from, to
    for i = 1, Board.COLS * Board.ROWS do
        for j = i + 1, Board.COLS * Board.ROWS do
            local tier = board:Tier(i)
            if not from and tier > 0 and tier + 1 < Board.GOAL_TIER and board:Tier(j) == tier then from, to = i, j end
        end
    end
    assert(from, "no twins on the board " .. board:Encode())
    local tier, score = board:Tier(from), board.score
    local fromCell, fromPath = Cell(from)
    local toCell, toPath = Cell(to)
    Drag(fromCell, toCell)
    assert(board:Tier(to) == tier + 1 and board.score > score,
        ("the drag did not merge: %s, score %d"):format(board:Encode(), board.score))
    local label = screen:Label("Score").text
    assert(label == CS.GameTextModel.Instance:GetText("merge_score", board.score), "score label " .. label)
    Report("ui", "dragged %s onto %s: tier %d there, %q", fromPath, toPath, tier + 1, label)
end

Database()
KeyValueFile()
-- The API server's user id is the number of the SDK's account id, as the game takes it.
local userId = tonumber(tostring(SignIn().UserId):match("(%d+)$") or "")
assert(userId, "the signed-in account has no number")
SignedRequest(userId)
Sprite()
Texts()
Analytics()
Platform()
PlayOnTheGameScreen()
Debug.Log("[exec] subsystems ok")
