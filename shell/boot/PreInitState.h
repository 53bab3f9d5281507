#pragma once

#include <cstdint>

// The boot states the loading view shows, in the order the boot routine passes them.
enum class PreInitState : std::int32_t {
    None = 0,
    BeginInit = 1,
    CheckGrayRelease = 2,
    CheckUpdate = 3,
    DownLoadUpdate = 4,
    HotfixFinish = 5,
    SwitchScene = 6,
};

// The member name ("BeginInit"); "None" for a value outside the enumeration.
const char* PreInitStateName(PreInitState state);
