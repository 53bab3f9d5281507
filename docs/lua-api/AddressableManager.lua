---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.AddressableManager: CS.Engine.Behaviour
---@field Instance CS.AddressableManager read-only (static)
---@field maxMuteDownloadCnt integer
---@field CacheCatalogFolder string read-only (static)
---@field IsReInstallOrGetHotfixFolderNetError boolean (static)
CS.AddressableManager = {}

function CS.AddressableManager:Init() end

---@return CS.Engine.RoutineResultString
function CS.AddressableManager:CheckRemoteHotfixFolder() end

---@param a1 string[]
---@param a2 function
---@param a3 function
---@return CS.Engine.RoutineResultBool
function CS.AddressableManager:TryHotfix(a1, a2, a3) end

---@param a1 string[]
---@param a2 function
function CS.AddressableManager:GetDownloadSizeAsync(a1, a2) end

---@param a1 string[]
---@param a2 function
---@param a3 function
function CS.AddressableManager:TryDownloadAsync(a1, a2, a3) end

---@param a1 string
---@param a2 function
function CS.AddressableManager:MuteDownload(a1, a2) end

---@param a1 string
---@param a2 integer
---@return string
function CS.AddressableManager.GetHotfixUrlWithVersion(a1, a2) end

---@param a1 string[]
---@param a2 function
---@return CS.Engine.RoutineResultNumber
function CS.AddressableManager.GetDownloadSize(a1, a2) end

---@param a1 string[]
---@param a2 function
---@param a3 function
---@return CS.Engine.RoutineResultBool
function CS.AddressableManager.TryDownload(a1, a2, a3) end

---@param a1 number
---@return CS.Engine.RoutineResultBool
function CS.AddressableManager.CachingReady(a1) end

---@param a1 number
---@param a2 string
---@return number
---@return string
function CS.AddressableManager.GetFormattedDownloadSize(a1, a2) end

---@return string
function CS.AddressableManager.GetCachedAssetBundleInfo() end

---@return integer
function CS.AddressableManager.GetCachedAssetBundlesSize() end

---@return string
function CS.AddressableManager.GetLatestVersionInCache() end

---@param a1 string
---@param a2 string
---@return integer
function CS.AddressableManager.CompareVersion(a1, a2) end

---@param a1 string
function CS.AddressableManager.DeleteCatalogCache(a1) end

function CS.AddressableManager.ClearCache() end
