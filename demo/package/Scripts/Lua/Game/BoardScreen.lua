-- The board screen's Lua side: the LuaComponent of the scene object "input". It shows the board,
-- turns pointer drags on the cells into drops on the board and keeps the save up to date. Every
-- move comes from the pointer events of the event system, so a player, a replay and a test
-- driver all play it the same way.
local Board, Store, Report = require("Game.Board"), require("Game.Store"), require("Game.Report")
local Account = require("Game.Account")
local Debug, GameObject = CS.Engine.Debug, CS.Engine.GameObject
local Color, Vector3 = CS.Engine.Color, CS.Engine.Vector3

local BoardScreen = {}

-- One colour a tier: from seedling green to golden fruit.
local TIER_COLORS = {
    {0.62, 0.86, 0.42}, {0.36, 0.74, 0.36}, {0.96, 0.78, 0.3}, {0.95, 0.55, 0.25},
    {0.86, 0.3, 0.3}, {0.7, 0.36, 0.78}, {0.36, 0.6, 0.92}, {1, 0.86, 0.2},
}

local LANGUAGES = {"EN_US", "ZH_TW", "FR", "DE", "JA", "KO"}

local function Text(key, ...)
    local texts = CS.GameTextModel.Instance
    return texts and texts:GetText(key, ...) or key
end

-- Objects below the board's canvas by path, inactive ones too (the banner, the drag ghost).
local function Find(path)
    local canvas = GameObject.Find("BoardCanvas")
    local t = canvas and canvas.transform:Find(path:gsub("^BoardCanvas/", ""))
    assert(t, "the board scene has no " .. path)
    return t.gameObject
end

local function Component(path, class) return Find(path):GetComponent(typeof(class)) end

function BoardScreen:Start()
    Account.SignIn()
    self.db = Store.Open()
    local saved = self.db and Store.Load(self.db)
    local board, why = Board.Decode(saved)
    if saved and not board then Debug.LogWarning("[Game] the saved board is unusable (" .. why .. "): a new board") end
    self.board = board or Board.New()
    self.resumed = board ~= nil
    self:BindCells()
    self:BindLanguageButton()
    self:Show()
    self:Save()
    Report.Event(self.resumed and "resume" or "start", {score = self.board.score})
    Debug.Log(("[Game] board %s: score %d"):format(self.resumed and "resumed" or "started", self.board.score))
    BoardScreen.current = self
end

function BoardScreen:OnDestroy()
    if BoardScreen.current == self then BoardScreen.current = nil end
    if self.db then self.db:Close() end
end

function BoardScreen:CellPath(row, col) return ("BoardCanvas/Board/Cell_%d_%d"):format(row, col) end

function BoardScreen:BindCells()
    self.cells, self.byObject = {}, {}
    for row = 0, Board.ROWS - 1 do
        for col = 0, Board.COLS - 1 do
            local i, go = Board.Index(row, col), Find(self:CellPath(row, col))
            local item = go.transform:Find("Item").gameObject
            self.cells[i] = {go = go, item = item, image = item:GetComponent(typeof(CS.Engine.Image)),
                             label = item.transform:Find("Label").gameObject:GetComponent(typeof(CS.Engine.Text))}
            self.byObject[go:GetInstanceID()] = i
            local trigger = go:GetComponent(typeof(CS.LuaEventTrigger))
            trigger.OnLuaBeginDrag = function(data) self:BeginDrag(i, data) end
            trigger.OnLuaDrag = function(data) self:Drag(data) end
            trigger.OnLuaEndDrag = function(data) self:EndDrag(i, data) end
        end
    end
    local ghost = Find("BoardCanvas/DragGhost")
    self.ghost = {go = ghost, image = ghost:GetComponent(typeof(CS.Engine.Image)),
                  label = ghost.transform:Find("Label").gameObject:GetComponent(typeof(CS.Engine.Text))}
end

-- A tap on the language button (pressed and released on it) moves to the next language and opens
-- the screen again in it.
function BoardScreen:BindLanguageButton()
    local trigger = Component("BoardCanvas/Language", CS.LuaEventTrigger)
    trigger.OnLuaPointerClick = function() self:NextLanguage() end
end

-- The new language's texts and fonts load first; then the screen opens again (see Update).
function BoardScreen:NextLanguage()
    if self.languageLoad then return end
    local model = CS.LocalizationModel.Instance
    local current, nextOne = model:GetCurLanguageInString(), LANGUAGES[1]
    for i, name in ipairs(LANGUAGES) do
        if name == current then nextOne = LANGUAGES[i % #LANGUAGES + 1] end
    end
    Report.Event("language", {from = current, to = nextOne})
    model:ChangeLanguageWithString(nextOne)
    self.languageLoad = model:TryUpdateLanguage()
end

function BoardScreen:Update()
    if self.languageLoad and self.languageLoad.isDone then
        self.languageLoad = nil
        self.restart = CS.Player.LocalizationBootStage.Restart()
    end
end

function BoardScreen:Paint(view, tier)
    local c = TIER_COLORS[tier]
    view.image.color = Color(c[1], c[2], c[3], 1)
    view.label.text = tostring(tier)
end

function BoardScreen:Show()
    local board = self.board
    for i, view in ipairs(self.cells) do
        local tier = board:Tier(i)
        view.item:SetActive(tier > 0)
        if tier > 0 then self:Paint(view, tier) end
    end
    Component("BoardCanvas/Title", CS.Engine.Text).text = Text("merge_title")
    Component("BoardCanvas/Score", CS.Engine.Text).text = Text("merge_score", board.score)
    Component("BoardCanvas/Inventory/Goal", CS.Engine.Text).text =
        board.finished and Text("merge_hint") or Text("merge_goal", Board.GOAL_TIER)
    Component("BoardCanvas/Language/Text", CS.Engine.Text).text = Text("screen_language")
    local finished = Find("BoardCanvas/Finished")
    finished:SetActive(board.finished)
    if board.finished then
        finished.transform:Find("Text").gameObject:GetComponent(typeof(CS.Engine.Text)).text =
            Text("merge_finished", board.score)
    end
end

function BoardScreen:Save()
    if self.db then Store.Save(self.db, self.board:Encode()) end
end

function BoardScreen:BeginDrag(i, data)
    local tier = self.board:Tier(i)
    if tier == 0 or self.board.finished then return end
    self.dragFrom = i
    self.cells[i].item:SetActive(false)
    self:Paint(self.ghost, tier)
    self.ghost.go:SetActive(true)
    self:Drag(data)
end

function BoardScreen:Drag(data)
    if not self.dragFrom then return end
    local p = data.position
    self.ghost.go.transform.position = Vector3(p.x, p.y, 0)
end

-- The cell under the pointer when the drag ends takes the drop.
function BoardScreen:EndDrag(from, data)
    if self.dragFrom ~= from then return end
    self.dragFrom = nil
    self.ghost.go:SetActive(false)
    local under = data.pointerEnter
    local to = under and self:CellOf(under)
    local result = to and self.board:Drop(from, to)
    self:Show()
    if not result then return end
    self:Save()
    if result.moved then return end
    Report.Event("merge", {tier = result.tier, score = self.board.score})
    Debug.Log(("[Game] merged into tier %d: score %d"):format(result.tier, self.board.score))
    if result.goal then
        Report.Event("goal", {score = self.board.score})
        Report.Goal(self.board, function(status) self.goalStatus = status end)
    end
end

-- The board cell an object under the pointer belongs to (the cell or something inside it).
function BoardScreen:CellOf(go)
    local t = go.transform
    while t do
        local i = self.byObject[t.gameObject:GetInstanceID()]
        if i then return i end
        t = t.parent
    end
    return nil
end

-- What a replay calls on "!IslandCamera": the board does not pan, so the camera stays; the
-- position is kept for whoever asks.
function BoardScreen:_SetCameraTo(position, animate)
    self.cameraTarget = position
    self.cameraAnimated = animate
end

return BoardScreen
