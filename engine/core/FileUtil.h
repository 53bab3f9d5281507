#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Replaces `path` with `bytes` so that a reader (or a crash) sees either the old file or the new
// one, never a mix: the bytes go to "<path>.tmp", are synced, and the temp file is renamed over
// `path`. The folder must exist. One writer per path at a time (the temp name is fixed). On
// failure `path` is untouched, the temp file is removed and *error (when given) says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error);

// The whole content of a file; nullopt when it is missing or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes every byte to a file descriptor, going on after partial and interrupted writes.
// False (errno set) when the descriptor refuses more.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace Engine
