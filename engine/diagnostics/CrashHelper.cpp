#include "engine/diagnostics/CrashHelper.h"

#include <csignal>
#include <cstdlib>

namespace Engine {

void CrashHelper::ForceCrash() {
    std::raise(SIGSEGV);
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
    std::abort();  // SIGSEGV blocked by the caller: still an abnormal end
}

}  // namespace Engine
