---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.NimboSDK.AdCloseEventArgs
---@field Reward integer
---@field Message string?
CS.NimboSDK.AdCloseEventArgs = {}

---@class CS.NimboSDK.AdEarnedEventArgs
---@field currency string?
---@field revenue number
---@field network string?
---@field country string?
---@field ltv number
---@field data string?
CS.NimboSDK.AdEarnedEventArgs = {}

---@class CS.NimboSDK.AdManager: CS.Engine.Behaviour
---@field Instance CS.NimboSDK.AdManager read-only (static)
---@field retryAttempt integer read-only
---@field adReward integer read-only
---@field adUnitId string
CS.NimboSDK.AdManager = {}

---@return boolean
function CS.NimboSDK.AdManager:IsRVReady() end

---@return boolean
function CS.NimboSDK.AdManager:ShowRV() end

---@return string
function CS.NimboSDK.AdManager:GetLoadedNetwork() end

function CS.NimboSDK.AdManager:LoadRewardedAd() end

---@class CS.NimboSDK.AdReadyEventArgs
---@field Ready boolean
CS.NimboSDK.AdReadyEventArgs = {}

---@class CS.NimboSDK.AiHelpManager
---@field Instance CS.NimboSDK.AiHelpManager read-only (static)
---@field messageCount integer read-only
---@field isInited boolean
CS.NimboSDK.AiHelpManager = {}

---@param a1 string
---@return string
function CS.NimboSDK.AiHelpManager.LangConvert(a1) end

---@param a1 string
function CS.NimboSDK.AiHelpManager:UpdateLang(a1) end

---@param a1 string
---@param a2 string
---@param a3 string
---@param a4 string
function CS.NimboSDK.AiHelpManager:UpdateUserInfo(a1, a2, a3, a4) end

---@param a1 string
function CS.NimboSDK.AiHelpManager:ShowFAQ(a1) end

---@class CS.NimboSDK.FacebookManager
---@field Instance CS.NimboSDK.FacebookManager read-only (static)
CS.NimboSDK.FacebookManager = {}

---@param a1 boolean?
function CS.NimboSDK.FacebookManager:Login(a1) end

---@return boolean
function CS.NimboSDK.FacebookManager:isLogined() end

function CS.NimboSDK.FacebookManager:Logout() end

---@return string
function CS.NimboSDK.FacebookManager.GetSavedName() end

---@return string
function CS.NimboSDK.FacebookManager.GetSavedEmail() end

---@return string
function CS.NimboSDK.FacebookManager.GetSavedPicture() end

---@class CS.NimboSDK.FirebaseManager
---@field Instance CS.NimboSDK.FirebaseManager read-only (static)
CS.NimboSDK.FirebaseManager = {}

function CS.NimboSDK.FirebaseManager:Check() end

---@param a1 string
function CS.NimboSDK.FirebaseManager:SetUserId(a1) end

---@param a1 string
function CS.NimboSDK.FirebaseManager:SetUserEmail(a1) end

---@param a1 string
---@param a2 string
function CS.NimboSDK.FirebaseManager:SetUserProperty(a1, a2) end

---@param a1 integer
function CS.NimboSDK.FirebaseManager:LogLevelUpEvent(a1) end

---@param a1 string
---@param a2 string
---@param a3 integer
---@overload fun(self: CS.NimboSDK.FirebaseManager, a1: string)
function CS.NimboSDK.FirebaseManager:LogEvent(a1, a2, a3) end

---@param a1 string
function CS.NimboSDK.FirebaseManager:CrashlyticsLog(a1) end

---@param a1 string
---@param a2 string
function CS.NimboSDK.FirebaseManager:CrashlyticsSetKeyValue(a1, a2) end

---@class CS.NimboSDK.HelpMessageEventArgs
---@field Count integer
CS.NimboSDK.HelpMessageEventArgs = {}

---@class CS.NimboSDK.InstallReferrerClient
---@field Instance CS.NimboSDK.InstallReferrerClient read-only (static)
---@field OnReceived CS.NimboSDK.InstallReferrerClient.ReferrerEvent read-only
CS.NimboSDK.InstallReferrerClient = {}

function CS.NimboSDK.InstallReferrerClient:StartQuery() end

---@class CS.NimboSDK.InstallReferrerClient.ReferrerEvent
CS.NimboSDK.InstallReferrerClient.ReferrerEvent = {}

---@param a1 function
function CS.NimboSDK.InstallReferrerClient.ReferrerEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.NimboSDK.InstallReferrerClient.ReferrerEvent:Remove(a1) end

function CS.NimboSDK.InstallReferrerClient.ReferrerEvent:RemoveAllListeners() end

---@class CS.NimboSDK.InstallReferrerEvent
---@field Code integer
---@field Data string?
CS.NimboSDK.InstallReferrerEvent = {}

---@class CS.NimboSDK.LoginClient
---@field Instance CS.NimboSDK.LoginClient read-only (static)
---@field OnLogin CS.NimboSDK.LoginClient.LoginEvent read-only
CS.NimboSDK.LoginClient = {}

---@param a1 string
function CS.NimboSDK.LoginClient:Login(a1) end

function CS.NimboSDK.LoginClient:Logout() end

---@class CS.NimboSDK.LoginClient.LoginEvent
CS.NimboSDK.LoginClient.LoginEvent = {}

---@param a1 function
function CS.NimboSDK.LoginClient.LoginEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.NimboSDK.LoginClient.LoginEvent:Remove(a1) end

function CS.NimboSDK.LoginClient.LoginEvent:RemoveAllListeners() end

---@class CS.NimboSDK.LoginEventArgs
---@field Result boolean
---@field UserId string?
---@field AccessToken string?
---@field Name string?
---@field Email string?
---@field AuthCode string?
---@field Picture string?
---@field RawResult string?
---@field Log string?
CS.NimboSDK.LoginEventArgs = {}

---@class CS.NimboSDK.NotificationManager: CS.Engine.Behaviour
---@field Instance CS.NimboSDK.NotificationManager read-only (static)
CS.NimboSDK.NotificationManager = {}

function CS.NimboSDK.NotificationManager:CancelAllNotifi() end

---@param a1 string
---@param a2 string
---@param a3 integer
function CS.NimboSDK.NotificationManager:ScheduleNotifi(a1, a2, a3) end

---@param a1 function
function CS.NimboSDK.NotificationManager:RequestAuthorization(a1) end

---@return boolean
function CS.NimboSDK.NotificationManager:IsNotificationsEnabled() end

---@class CS.NimboSDK.PlatformInterface
---@field Instance CS.NimboSDK.PlatformInterface read-only (static)
CS.NimboSDK.PlatformInterface = {}

---@return boolean
function CS.NimboSDK.PlatformInterface:IsSystemIOS() end

---@return boolean
function CS.NimboSDK.PlatformInterface:IsSystemAndroid() end

---@return integer
function CS.NimboSDK.PlatformInterface:GetChannel() end

---@return string
function CS.NimboSDK.PlatformInterface:GetLocale() end

---@return string
function CS.NimboSDK.PlatformInterface:GetCountry() end

---@return string
function CS.NimboSDK.PlatformInterface:GenerateUUID() end

---@return string
function CS.NimboSDK.PlatformInterface:GetMCC() end

---@return string
function CS.NimboSDK.PlatformInterface:GetMNC() end

---@return string
function CS.NimboSDK.PlatformInterface:GetVendorID() end

---@return string
function CS.NimboSDK.PlatformInterface:GetVendorIDFromKeychain() end

---@return string
function CS.NimboSDK.PlatformInterface:GetDeviceModel() end

---@return string
function CS.NimboSDK.PlatformInterface:GetOSName() end

---@return string
function CS.NimboSDK.PlatformInterface:GetOSVersion() end

---@return string
function CS.NimboSDK.PlatformInterface:GetPackageName() end

---@return string
function CS.NimboSDK.PlatformInterface:GetAdvertisingIdentifier() end

---@return string
function CS.NimboSDK.PlatformInterface:GetIMEI() end

---@return string
function CS.NimboSDK.PlatformInterface:GetAndroidDeviceID() end

---@return string
function CS.NimboSDK.PlatformInterface:GetMacAddress() end

---@return boolean
function CS.NimboSDK.PlatformInterface:HasNotch() end

---@return string
function CS.NimboSDK.PlatformInterface:GetCurrentLanguage() end

---@return string
function CS.NimboSDK.PlatformInterface:GetStringFromClipboard() end

---@param a1 string
function CS.NimboSDK.PlatformInterface:SetString2Clipboard(a1) end

---@return string
function CS.NimboSDK.PlatformInterface:GetFcmToken() end

---@return string
function CS.NimboSDK.PlatformInterface:GetDeeplinkUri() end

function CS.NimboSDK.PlatformInterface:OpenAppSettings() end

---@param a1 string
---@return boolean
function CS.NimboSDK.PlatformInterface:IsAppInstalled(a1) end

---@return integer
function CS.NimboSDK.PlatformInterface:GetMemoryUsed() end

---@return integer
function CS.NimboSDK.PlatformInterface:GetRemainingDiskSpaceInBytes() end

---@return integer
function CS.NimboSDK.PlatformInterface:GetTotalDiskSpaceInBytes() end

---@return integer
function CS.NimboSDK.PlatformInterface:GetAppDataSize() end

function CS.NimboSDK.PlatformInterface:LaunchReviewFLow() end

---@return boolean
function CS.NimboSDK.PlatformInterface:GetLogFlag() end

---@param a1 function
function CS.NimboSDK.PlatformInterface:RequestATTPermission(a1) end

---@return boolean
function CS.NimboSDK.PlatformInterface:IsNotificationsEnabled() end

---@param a1 string
function CS.NimboSDK.PlatformInterface:SetFirebaseEmail(a1) end

---@param a1 string
---@param a2 string
function CS.NimboSDK.PlatformInterface:PopupAppUpdate(a1, a2) end

---@return string
function CS.NimboSDK.PlatformInterface:GetLocalIP() end

---@class CS.NimboSDK.SDKManager: CS.Engine.Behaviour
---@field Instance CS.NimboSDK.SDKManager read-only (static)
---@field LuaOnLogin CS.NimboSDK.SDKManager.LoginEvent read-only
---@field LuaOnAdReady CS.NimboSDK.SDKManager.AdReadyEvent read-only
---@field LuaOnAdClose CS.NimboSDK.SDKManager.AdCloseEvent read-only
---@field LuaOnAdEarned CS.NimboSDK.SDKManager.AdEarnedEvent read-only
---@field LuaOnMessageCountArrived CS.NimboSDK.SDKManager.HelpMessageEvent read-only
---@field LuaOnInstallReferrerReceived CS.NimboSDK.SDKManager.InstallReferrerEvent read-only
---@field adManager CS.NimboSDK.AdManager read-only
CS.NimboSDK.SDKManager = {}

---@class CS.NimboSDK.SDKManager.AdCloseEvent
CS.NimboSDK.SDKManager.AdCloseEvent = {}

---@param a1 function
function CS.NimboSDK.SDKManager.AdCloseEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.NimboSDK.SDKManager.AdCloseEvent:Remove(a1) end

function CS.NimboSDK.SDKManager.AdCloseEvent:RemoveAllListeners() end

---@class CS.NimboSDK.SDKManager.AdEarnedEvent
CS.NimboSDK.SDKManager.AdEarnedEvent = {}

---@param a1 function
function CS.NimboSDK.SDKManager.AdEarnedEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.NimboSDK.SDKManager.AdEarnedEvent:Remove(a1) end

function CS.NimboSDK.SDKManager.AdEarnedEvent:RemoveAllListeners() end

---@class CS.NimboSDK.SDKManager.AdReadyEvent
CS.NimboSDK.SDKManager.AdReadyEvent = {}

---@param a1 function
function CS.NimboSDK.SDKManager.AdReadyEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.NimboSDK.SDKManager.AdReadyEvent:Remove(a1) end

function CS.NimboSDK.SDKManager.AdReadyEvent:RemoveAllListeners() end

---@class CS.NimboSDK.SDKManager.HelpMessageEvent
CS.NimboSDK.SDKManager.HelpMessageEvent = {}

---@param a1 function
function CS.NimboSDK.SDKManager.HelpMessageEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.NimboSDK.SDKManager.HelpMessageEvent:Remove(a1) end

function CS.NimboSDK.SDKManager.HelpMessageEvent:RemoveAllListeners() end

---@class CS.NimboSDK.SDKManager.InstallReferrerEvent
CS.NimboSDK.SDKManager.InstallReferrerEvent = {}

---@param a1 function
function CS.NimboSDK.SDKManager.InstallReferrerEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.NimboSDK.SDKManager.InstallReferrerEvent:Remove(a1) end

function CS.NimboSDK.SDKManager.InstallReferrerEvent:RemoveAllListeners() end

---@class CS.NimboSDK.SDKManager.LoginEvent
CS.NimboSDK.SDKManager.LoginEvent = {}

---@param a1 function
function CS.NimboSDK.SDKManager.LoginEvent:Add(a1) end

---@param a1 function
---@return boolean
function CS.NimboSDK.SDKManager.LoginEvent:Remove(a1) end

function CS.NimboSDK.SDKManager.LoginEvent:RemoveAllListeners() end
