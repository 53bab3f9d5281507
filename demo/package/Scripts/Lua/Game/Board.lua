-- The merge board as data: a grid of item tiers (0 = empty). Two equal items merge into the next
-- tier, every merge brings a new first-tier item, and growing an item of the goal tier finishes
-- the board. Knows nothing of the screen, so the rules can be checked alone.
local Board = {COLS = 4, ROWS = 5, GOAL_TIER = 5, MAX_TIER = 8}
Board.__index = Board

-- Two drags from the start reach the goal: the two tier-3 items make a tier 4, which merges with
-- the one already there.
local START = {
    1, 0, 2, 0,
    0, 3, 0, 1,
    2, 0, 4, 0,
    0, 1, 0, 3,
    1, 0, 0, 0,
}

local function CellCount() return Board.COLS * Board.ROWS end

function Board.New(seed)
    local cells = {}
    for i = 1, CellCount() do cells[i] = START[i] end
    return setmetatable({cells = cells, score = 0, seed = seed or 16807, finished = false}, Board)
end

function Board.Index(row, col) return row * Board.COLS + col + 1 end

function Board:Tier(i) return self.cells[i] end

-- A park-miller step: the same seed spawns at the same places, in a game and in its replay.
function Board:NextRandom()
    self.seed = (self.seed * 48271) % 2147483647
    return self.seed
end

function Board:EmptyCells()
    local empty = {}
    for i = 1, CellCount() do
        if self.cells[i] == 0 then empty[#empty + 1] = i end
    end
    return empty
end

-- Puts a first-tier item on a free cell; nil when the board is full.
function Board:Spawn()
    local empty = self:EmptyCells()
    if #empty == 0 then return nil end
    local at = empty[self:NextRandom() % #empty + 1]
    self.cells[at] = 1
    return at
end

function Board:CanMerge(from, to)
    local tier = self.cells[from]
    return not self.finished and from ~= to and tier ~= nil and tier > 0 and tier < Board.MAX_TIER
        and self.cells[to] == tier
end

-- Moves an item onto an empty cell or merges it with its twin. Returns what happened:
-- nil (refused), {moved = true}, or {tier, points, spawned, goal}.
function Board:Drop(from, to)
    if self.finished or from == to or not self.cells[from] or self.cells[from] == 0 or not self.cells[to] then
        return nil
    end
    if self.cells[to] == 0 then
        self.cells[to], self.cells[from] = self.cells[from], 0
        return {moved = true}
    end
    if not self:CanMerge(from, to) then return nil end
    local tier = self.cells[to] + 1
    self.cells[to], self.cells[from] = tier, 0
    local points = 10 * (1 << (tier - 1))
    self.score = self.score + points
    local result = {tier = tier, points = points, spawned = self:Spawn()}
    if tier >= Board.GOAL_TIER then
        self.finished = true
        result.goal = true
    end
    return result
end

-- The saved form: "score;seed;finished;t1,t2,...".
function Board:Encode()
    return ("%d;%d;%d;%s"):format(self.score, self.seed, self.finished and 1 or 0, table.concat(self.cells, ","))
end

-- Reads a saved board; nil and the reason when the text is not one (a broken save starts anew).
function Board.Decode(text)
    if type(text) ~= "string" or #text > 4096 then return nil, "not a saved board" end
    local score, seed, finished, list = text:match("^(%d+);(%d+);([01]);([%d,]+)$")
    if not score then return nil, "not a saved board" end
    local cells = {}
    for tier in list:gmatch("%d+") do
        local t = tonumber(tier)
        if t > Board.MAX_TIER then return nil, "tier out of range" end
        cells[#cells + 1] = t
    end
    if #cells ~= CellCount() then return nil, "wrong cell count" end
    local board = setmetatable({cells = cells, score = tonumber(score), seed = math.max(1, tonumber(seed) % 2147483647),
                                finished = finished == "1"}, Board)
    return board
end

return Board
