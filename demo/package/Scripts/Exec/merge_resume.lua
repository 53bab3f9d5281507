-- vantle-player --boot-scene GameBoot ... --data-dir <the folder merge_play.lua left> --exec <package>/Scripts/Exec/merge_resume.lua
-- After a restart the board comes back from the encrypted database as it was left.
local Board, Drive, Main = require("Game.Board"), require("Game.Drive"), require("Game.Main")
local Debug = CS.Engine.Debug

Drive.WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
local screen = Main.Screen()
local board = screen.board
assert(screen.resumed, "the saved board is resumed")
assert(board.finished and board.score == 240 and board:Tier(Board.Index(2, 2)) == 5, "saved board " .. board:Encode())
-- A finished board takes no more moves.
Drive.Drag(screen, {0, 0}, {4, 0})
assert(board:Tier(Board.Index(0, 0)) == 1, "the finished board stays as it is")

local path = screen.db.DatabasePath
local file = assert(io.open(path, "rb"))
local head = file:read(16)
file:close()
assert(head ~= "SQLite format 3\0", "the database file is not encrypted")
-- Time for the paced analytics upload of the resume record.
WaitFor(1)
Debug.Log(("[exec] resumed: board %s from %s"):format(board:Encode(), path))
