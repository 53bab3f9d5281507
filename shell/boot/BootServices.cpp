/*
 * Keeps the process's single table of boot slots, built empty on first use, and logs the ones
 * found unset.
 */
#include "shell/boot/BootServices.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"

BootServices& BootServices::Current() {
    static BootServices services;
    return services;
}

void BootServices::ResetForTests() {
    Current() = BootServices{};
}

void BootServices::LogMissing(std::string_view slot) {
    Engine::Debug::Log(fmt::format("[Boot] {} is not installed", slot));
}
