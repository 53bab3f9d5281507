/*
 * Prefixes the message and writes it as an error with an empty trace.
 */
#include "apps/player/UserError.h"

#include <string>

#include "engine/core/Debug.h"

namespace Player {

void ReportUserError(std::string_view message) {
    Engine::Debug::Write(Engine::LogType::Error, "[Player] " + std::string(message), {});
}

}  // namespace Player
