-- The board's save: one row of the game's encrypted database, written after every change.
local H, Debug = CS.SQLiteHelper, CS.Engine.Debug

local Store = {FILE = "merge_game.db"}

function Store.Open()
    local db = H.SQLiteDatabase.Create(Store.FILE)
    if not db:Open() then return nil end
    if not db:SyncTable("board", {H.ColumnInfo("slot", "INTEGER", true), H.ColumnInfo("state", "TEXT", false)}) then
        db:Close()
        return nil
    end
    return db
end

function Store.Load(db)
    local data = db:Query("SELECT state FROM board WHERE slot = 1")
    local state = data.Error == 0 and data.Rows == 1 and data:GetData(0, 0) or nil
    data:Release()
    return state
end

function Store.Save(db, state)
    local cmd = db:CreateCommand("INSERT OR REPLACE INTO board (slot, state) VALUES (1, :state)")
    cmd:BindTextParameter(":state", state)
    -- Executing gives the command back to its pool.
    local ok = cmd:ExecuteNonQuery() == 1
    if not ok then Debug.LogError("[Game] the board could not be saved") end
    return ok
end

return Store
