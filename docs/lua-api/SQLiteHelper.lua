---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.SQLiteHelper.ColumnInfo
---@overload fun(a1: string, a2: string, a3: boolean): CS.SQLiteHelper.ColumnInfo
---@field Name string
---@field Type string
---@field PrimaryKey boolean
CS.SQLiteHelper.ColumnInfo = {}

---@param a1 string
---@param a2 string
---@param a3 boolean
---@return CS.SQLiteHelper.ColumnInfo
function CS.SQLiteHelper.ColumnInfo.New(a1, a2, a3) end

---@class CS.SQLiteHelper.QueryData
---@field Error integer
---@field Rows integer
---@field Names string[] read-only
---@field Data any[] read-only
CS.SQLiteHelper.QueryData = {}

---@return CS.SQLiteHelper.QueryData
function CS.SQLiteHelper.QueryData.Create() end

---@param a1 integer
---@param a2 integer
---@return any
function CS.SQLiteHelper.QueryData:GetData(a1, a2) end

function CS.SQLiteHelper.QueryData:Release() end

---@class CS.SQLiteHelper.SQLiteBlobParameter: CS.SQLiteHelper.SQLiteParameter
---@field Value string?
CS.SQLiteHelper.SQLiteBlobParameter = {}

---@param a1 string
---@param a2 string?
---@return CS.SQLiteHelper.SQLiteBlobParameter
function CS.SQLiteHelper.SQLiteBlobParameter.Create(a1, a2) end

---@class CS.SQLiteHelper.SQLiteCommand
---@field CommandText string
CS.SQLiteHelper.SQLiteCommand = {}

---@param a1 CS.SQLiteHelper.SQLiteConnection
---@param a2 string
---@return CS.SQLiteHelper.SQLiteCommand
function CS.SQLiteHelper.SQLiteCommand.Create(a1, a2) end

---@param a1 CS.SQLiteHelper.SQLiteParameter
function CS.SQLiteHelper.SQLiteCommand:BindParameter(a1) end

---@param a1 string
function CS.SQLiteHelper.SQLiteCommand:BindNullParameter(a1) end

---@param a1 string
---@param a2 integer
function CS.SQLiteHelper.SQLiteCommand:BindInt32Parameter(a1, a2) end

---@param a1 string
---@param a2 integer
function CS.SQLiteHelper.SQLiteCommand:BindInt64Parameter(a1, a2) end

---@param a1 string
---@param a2 string?
function CS.SQLiteHelper.SQLiteCommand:BindTextParameter(a1, a2) end

---@param a1 string
---@param a2 number
function CS.SQLiteHelper.SQLiteCommand:BindRealParameter(a1, a2) end

---@param a1 string
---@param a2 string?
function CS.SQLiteHelper.SQLiteCommand:BindBlobParameter(a1, a2) end

---@return integer
function CS.SQLiteHelper.SQLiteCommand:ExecuteNonQuery() end

---@return any
function CS.SQLiteHelper.SQLiteCommand:ExecuteScalar() end

---@return CS.SQLiteHelper.QueryData
function CS.SQLiteHelper.SQLiteCommand:ExecuteQuery() end

function CS.SQLiteHelper.SQLiteCommand:Release() end

---@class CS.SQLiteHelper.SQLiteConfig
---@overload fun(a1: string, a2: boolean?): CS.SQLiteHelper.SQLiteConfig
---@overload fun(a1: string, a2: boolean, a3: any, a4: function?, a5: function?, a6: string?): CS.SQLiteHelper.SQLiteConfig
---@overload fun(a1: string, a2: integer, a3: boolean, a4: any, a5: function?, a6: function?, a7: string?, a8: string, a9: boolean?): CS.SQLiteHelper.SQLiteConfig
---@field UniqueKey string read-only
---@field DatabasePath string read-only
---@field StoreDateTimeAsTicks boolean read-only
---@field StoreTimeSpanAsTicks boolean read-only
---@field DateTimeStringFormat string read-only
---@field OpenFlags integer read-only
---@field VfsName string? read-only
CS.SQLiteHelper.SQLiteConfig = {}

---@param a1 string
---@param a2 boolean?
---@return CS.SQLiteHelper.SQLiteConfig
---@overload fun(a1: string, a2: boolean, a3: any, a4: function?, a5: function?, a6: string?): CS.SQLiteHelper.SQLiteConfig
---@overload fun(a1: string, a2: integer, a3: boolean, a4: any, a5: function?, a6: function?, a7: string?, a8: string, a9: boolean?): CS.SQLiteHelper.SQLiteConfig
function CS.SQLiteHelper.SQLiteConfig.New(a1, a2) end

---@class CS.SQLiteHelper.SQLiteConnection
---@overload fun(a1: CS.SQLiteHelper.SQLiteConfig): CS.SQLiteHelper.SQLiteConnection
---@overload fun(a1: string, a2: string?): CS.SQLiteHelper.SQLiteConnection
---@field IsOpen boolean read-only
---@field DatabasePath string read-only
---@field LibVersionNumber integer read-only
---@field DateTimeStringFormat string read-only
CS.SQLiteHelper.SQLiteConnection = {}

---@param a1 CS.SQLiteHelper.SQLiteConfig
---@return CS.SQLiteHelper.SQLiteConnection
---@overload fun(a1: string, a2: string?): CS.SQLiteHelper.SQLiteConnection
function CS.SQLiteHelper.SQLiteConnection.New(a1) end

---@param a1 any
function CS.SQLiteHelper.SQLiteConnection:SetKey(a1) end

---@param a1 string?
---@return string
function CS.SQLiteHelper.SQLiteConnection.Quote(a1) end

function CS.SQLiteHelper.SQLiteConnection:BeginTransaction() end

function CS.SQLiteHelper.SQLiteConnection:Commit() end

---@return boolean
function CS.SQLiteHelper.SQLiteConnection:Rollback() end

function CS.SQLiteHelper.SQLiteConnection:Vacuum() end

function CS.SQLiteHelper.SQLiteConnection:SetTempStore() end

---@param a1 boolean?
function CS.SQLiteHelper.SQLiteConnection:Dispose(a1) end

---@class CS.SQLiteHelper.SQLiteDatabase
---@field DatabasePath string read-only
---@field fileSize integer read-only
CS.SQLiteHelper.SQLiteDatabase = {}

---@param a1 string
---@return CS.SQLiteHelper.SQLiteDatabase
function CS.SQLiteHelper.SQLiteDatabase.Create(a1) end

---@return boolean
function CS.SQLiteHelper.SQLiteDatabase:IsOpen() end

---@return boolean
function CS.SQLiteHelper.SQLiteDatabase:Open() end

function CS.SQLiteHelper.SQLiteDatabase:Close() end

function CS.SQLiteHelper.SQLiteDatabase:Delete() end

---@param a1 string
---@return CS.SQLiteHelper.SQLiteCommand
function CS.SQLiteHelper.SQLiteDatabase:CreateCommand(a1) end

---@param a1 string
---@return integer
function CS.SQLiteHelper.SQLiteDatabase:Execute(a1) end

---@param a1 string
---@return CS.SQLiteHelper.QueryData
function CS.SQLiteHelper.SQLiteDatabase:Query(a1) end

---@param a1 CS.SQLiteHelper.SQLiteCommand
function CS.SQLiteHelper.SQLiteDatabase:QueueCommand(a1) end

---@return boolean
function CS.SQLiteHelper.SQLiteDatabase:NeedTransaction() end

---@return integer
function CS.SQLiteHelper.SQLiteDatabase:Transaction() end

---@param a1 string
---@param a2 CS.SQLiteHelper.ColumnInfo[]
---@return boolean
function CS.SQLiteHelper.SQLiteDatabase:CreateTable(a1, a2) end

---@param a1 string
---@param a2 CS.SQLiteHelper.ColumnInfo[]
---@return boolean
function CS.SQLiteHelper.SQLiteDatabase:SyncTable(a1, a2) end

---@class CS.SQLiteHelper.SQLiteInt32Parameter: CS.SQLiteHelper.SQLiteParameter
---@field Value integer
CS.SQLiteHelper.SQLiteInt32Parameter = {}

---@param a1 string
---@param a2 integer
---@return CS.SQLiteHelper.SQLiteInt32Parameter
function CS.SQLiteHelper.SQLiteInt32Parameter.Create(a1, a2) end

---@class CS.SQLiteHelper.SQLiteInt64Parameter: CS.SQLiteHelper.SQLiteParameter
---@field Value integer
CS.SQLiteHelper.SQLiteInt64Parameter = {}

---@param a1 string
---@param a2 integer
---@return CS.SQLiteHelper.SQLiteInt64Parameter
function CS.SQLiteHelper.SQLiteInt64Parameter.Create(a1, a2) end

---@class CS.SQLiteHelper.SQLiteNullParameter: CS.SQLiteHelper.SQLiteParameter
CS.SQLiteHelper.SQLiteNullParameter = {}

---@param a1 string
---@return CS.SQLiteHelper.SQLiteNullParameter
function CS.SQLiteHelper.SQLiteNullParameter.Create(a1) end

---@class CS.SQLiteHelper.SQLiteParameter
---@field Name string
CS.SQLiteHelper.SQLiteParameter = {}

function CS.SQLiteHelper.SQLiteParameter:Release() end

---@class CS.SQLiteHelper.SQLiteRealParameter: CS.SQLiteHelper.SQLiteParameter
---@field Value number
CS.SQLiteHelper.SQLiteRealParameter = {}

---@param a1 string
---@param a2 number
---@return CS.SQLiteHelper.SQLiteRealParameter
function CS.SQLiteHelper.SQLiteRealParameter.Create(a1, a2) end

---@class CS.SQLiteHelper.SQLiteTextParameter: CS.SQLiteHelper.SQLiteParameter
---@field Value string?
CS.SQLiteHelper.SQLiteTextParameter = {}

---@param a1 string
---@param a2 string?
---@return CS.SQLiteHelper.SQLiteTextParameter
function CS.SQLiteHelper.SQLiteTextParameter.Create(a1, a2) end
