/*
 * Looks the name up by position, so kNames must follow the order and the values of the
 * enumeration.
 */
#include "shell/boot/PreInitState.h"

#include <array>

const char* PreInitStateName(PreInitState state) {
    static constexpr std::array<const char*, 7> kNames = {"None",         "BeginInit",      "CheckGrayRelease",
                                                          "CheckUpdate",  "DownLoadUpdate", "HotfixFinish",
                                                          "SwitchScene"};
    // A negative value turns into a huge unsigned one, so the single comparison below rejects both
    // ends.
    const auto index = static_cast<std::size_t>(state);
    return index < kNames.size() ? kNames[index] : kNames[0];
}
