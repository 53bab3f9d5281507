/*
 * Builds each singleton message as one string and sends it to the engine's debug log.
 */
#include "shell/foundation/SingletonLog.h"

#include "engine/core/Debug.h"

namespace Orvane::detail {

void LogCreating(std::string_view fullName) { Engine::Debug::Log("creating singleton " + std::string(fullName)); }

void LogDestroying(std::string_view fullName) { Engine::Debug::Log("destroying singleton " + std::string(fullName)); }

}  // namespace Orvane::detail
