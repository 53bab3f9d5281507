-- The merge board's rules and its saved form, alone: moves, refusals, the goal, and saves that
-- are broken or hostile (refused whole, so the game starts a new board).
local Board = require("Game.Board")

local b = Board.New(7)
local I = Board.Index
assert(b:Drop(I(0, 0), I(0, 1)).moved and b:Tier(I(0, 1)) == 1 and b:Tier(I(0, 0)) == 0, "a move onto an empty cell")
assert(b:Drop(I(0, 1), I(0, 2)) == nil, "tier 1 onto tier 2 is refused")
assert(b:Drop(I(0, 0), I(0, 1)) == nil, "an empty cell has nothing to drag")
assert(b:Drop(I(0, 1), I(0, 1)) == nil, "a drop on itself is refused")
assert(b:Drop(I(0, 1), 99) == nil, "a cell off the board is refused")
local merged = b:Drop(I(1, 1), I(3, 3))
assert(merged.tier == 4 and merged.points == 80 and merged.spawned and b:Tier(merged.spawned) == 1, "a merge")
local goal = b:Drop(I(3, 3), I(2, 2))
assert(goal.goal and b.finished and b.score == 240, "the goal")
assert(b:Drop(I(0, 1), I(1, 0)) == nil, "a finished board takes no moves")

local back = assert(Board.Decode(b:Encode()))
assert(back:Encode() == b:Encode() and back.finished, "the saved form reads back")

local cells = table.concat(b.cells, ",")
for _, bad in ipairs({
    "", "garbage", "1;2;3;" .. cells, "-1;1;0;" .. cells, "1;1;0;1,2", "1;1;0;" .. cells .. ",1",
    "1;1;0;" .. cells:gsub("^%d", "9"), "1;1;0;" .. cells .. "\n", string.rep("9", 5000),
}) do
    assert(Board.Decode(bad) == nil, "refused: " .. bad)
end
assert(Board.Decode(nil) == nil and Board.Decode(42) == nil, "not text")
CS.Engine.Debug.Log("[exec] merge rules ok")
