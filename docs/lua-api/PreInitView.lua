---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.PreInitView: CS.Engine.Behaviour
---@field state integer read-only
---@field statusText string read-only
---@field errorWindowShown boolean read-only
CS.PreInitView = {}

---@param a1 integer
function CS.PreInitView:UpdateState(a1) end

---@param a1 number
---@param a2 number
function CS.PreInitView:UpdateProgress(a1, a2) end

function CS.PreInitView:OpenNetworkErrorWindow() end

function CS.PreInitView:OnRetryBtnClick() end

function CS.PreInitView:OnExitBtnClick() end
