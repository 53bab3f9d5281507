#pragma once

namespace Engine {

// Ends the process the way a native memory-access fault does, so that crash reporting can be
// tried: SIGSEGV goes first to whatever handler a crash reporter installed; should that handler
// return, the default action ends the process with that signal.
class CrashHelper {
public:
    [[noreturn]] static void ForceCrash();
};

}  // namespace Engine
