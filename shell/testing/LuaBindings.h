#pragma once

namespace Scripting {
class LuaEnv;
}

// What scripts see of test automation: AutoTestingServer (Instance, SetRequestHandleFunc,
// ClearRequestHandleFuncs, HandleRequestDefault, FillResponseWithStr, StartRecord, StopRecord,
// StartReplay, StopReplay, ClearReplayActions, DownloadFile, ShowClickPoint, HideClickPoint,
// anyKey, serverUrl), the request context (method, path, GetHeader, body, status, Write, output,
// Close), and TestInput.OVInputManager (GameSpeedForTest, ComparePath, TryToGetCorrectPath,
// GetObjectPath, IsIgnoredPointerEvent).
void BindTesting(Scripting::LuaEnv& env);
