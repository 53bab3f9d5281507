#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of diagnostics: CS.CSErrorMonitor (Instance, Init, ResetDatas, SendBIInfo,
// TrySendBI, AddLogIgnorePrefix, GetServerTime, OpenForceRestartWindow, serverTimeDelta, userId,
// TestCacheSendErrorLog, errorWindowOpened), CS.ForceRestartWindow, CS.InGameProfiler (the static
// figures, Crash, m_fpsCheckInterval) and CS.PerformanceInfo (fpsOnly).
void BindDiagnostics(Scripting::LuaEnv& env);
