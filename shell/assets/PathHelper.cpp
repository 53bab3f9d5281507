/*
 * Builds folder paths with exactly one closing slash and extracts file extensions.
 */
#include "shell/assets/PathHelper.h"

#include "engine/core/Application.h"

std::string PathHelper::GetWritablePath() {
    std::string folder = Engine::Application::persistentDataPath().string();
    if (folder.empty()) return folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // "/data//" has been cut to "/data" and gets its slash back; the root "/" still has its own.
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string PathHelper::GetCdnPath() {
    const std::string writable = GetWritablePath();
    return writable.empty() ? writable : writable + "cdn/";
}

std::string PathHelper::GetExtension(std::string_view input) {
    const std::size_t dot = input.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == input.size()) return {};
    const std::size_t slash = input.rfind('/');
    // The dot belongs to a folder: "a.b/c" has its dot at 1 and slash at 3.
    if (slash != std::string_view::npos && slash > dot) return {};
    return std::string(input.substr(dot));
}
