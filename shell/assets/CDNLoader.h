#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Sprite.h"

// Reads loose files of the store back: text tables (deciphered when they are enciphered data
// files) and PNG pictures as sprites. Never throws: a missing or unreadable file gives an empty
// result and a log line.
class CDNLoader {
  public:
    using ImageCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;

    // The file's bytes as (UTF-8) text, passed through unchanged. A ".bytes" file below a "/Data/"
    // folder that does not look like JSON is deciphered first.
    static std::string LoadText(const std::string& fullPath);
    // Calls back, before returning, with a sprite over the whole picture (pivot at its centre), or
    // with null when the file is missing, is not a PNG or does not decode.
    static void LoadImage(const std::string& fullPath, const ImageCallback& callback);
    // More than 4 bytes, starting with 0x89 'P' (the PNG signature) and ending with 0x60 0x82 (the
    // tail of the IEND chunk's checksum).
    static bool CheckPngImage(std::string_view pngData);
};
