-- vantle-player --boot-scene GameBoot --test-mode --set net.*.testHost=<dev server> --data-dir EMPTY --exec <package>/Scripts/Exec/merge_play.lua
-- Plays a new board to its goal through pointer drags: the two tier-3 items, then the new tier 4
-- onto the other one. Checks the board, the score and its label after each merge, and waits for
-- the API server's answer to the goal (MERGE_GOAL_STATUS: the status expected, default 200).
local Board, Drive, Main = require("Game.Board"), require("Game.Drive"), require("Game.Main")
local Debug = CS.Engine.Debug

Drive.WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
local screen = Main.Screen()
local board = screen.board
assert(not screen.resumed, "an empty data folder starts a new board")
local function Tier(row, col) return board:Tier(Board.Index(row, col)) end
-- The cells and items show the content's pictures (the cell's 210, an item's 190 pixels square).
local function SpriteWidth(go) return go:GetComponent(typeof(CS.Engine.Image)).sprite.texture.width end
assert(SpriteWidth(screen.cells[Board.Index(1, 1)].go) == 210 and SpriteWidth(screen.cells[Board.Index(1, 1)].item) == 190,
    "the board's pictures come from the content")
local function ScoreLabel() return CS.Engine.GameObject.Find("BoardCanvas/Score"):GetComponent(typeof(CS.Engine.Text)).text end

-- A drag onto an item of another tier changes nothing.
Drive.Drag(screen, {1, 1}, {0, 2})
assert(Tier(1, 1) == 3 and Tier(0, 2) == 2 and board.score == 0, "a drop on another tier is refused")

local dragged = screen.cells[Board.Index(1, 1)].item
Drive.Drag(screen, {1, 1}, {3, 3})
assert(Tier(3, 3) == 4 and Tier(1, 1) ~= 3, "the tier-3 twins merged into a tier 4: " .. board:Encode())
assert(board.score == 80, "score " .. board.score)
assert(#board:EmptyCells() == 11, "one new item arrived")
-- The emptied cell's item went back to the pool, and the new item is that copy again.
assert(screen.cells[Board.Index(1, 1)].item == nil, "the emptied cell holds no item")
local arrived
for i, view in ipairs(screen.cells) do
    if view.item == dragged then arrived = i end
end
assert(arrived and Tier(math.floor((arrived - 1) / Board.COLS), (arrived - 1) % Board.COLS) == 1,
    "the new item is the returned copy")
assert(ScoreLabel() == CS.GameTextModel.Instance:GetText("merge_score", 80), "label " .. ScoreLabel())

-- The goal request goes out as the signed-in player.
local Account = require("Game.Account")
Drive.WaitUntil(function() return Account.answered end, 10, "the sign-in")
Drive.Drag(screen, {3, 3}, {2, 2})
assert(Tier(2, 2) == 5 and Tier(3, 3) ~= 4, "the tier-4 twins merged into the goal tier")
assert(board.finished and board.score == 240, "finished with " .. board.score)
assert(CS.Engine.GameObject.Find("BoardCanvas/Finished") ~= nil, "the finished banner shows")

Drive.WaitUntil(function() return screen.goalStatus ~= nil end, 10, "the goal request's answer")
local expected = tonumber(os.getenv("MERGE_GOAL_STATUS") or "200")
assert(screen.goalStatus == expected, ("the API server answered %d, not %d"):format(screen.goalStatus, expected))
-- Time for the paced analytics uploads; quitting sends the rest.
WaitFor(2)
Debug.Log(("[exec] goal reached: board %s, goal answered %d"):format(board:Encode(), screen.goalStatus))
