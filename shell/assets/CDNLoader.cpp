/*
 * Turns files on disk into text or sprites: a path is checked to be a regular file, read whole,
 * then deciphered or decoded if its content calls for it. The helpers report failure by throwing,
 * and the two public loaders catch that, log an error and fall back to empty text or a null
 * sprite. A missing file gets only a plain log line.
 */
#include "shell/assets/CDNLoader.h"

#include <filesystem>
#include <span>
#include <stdexcept>

#include "engine/assets/Texture2D.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "shell/assets/Crypt.h"

namespace {

// The size the picture replaces when it is loaded.
constexpr int kPlaceholderSize = 128;

// The error_code overload turns a failed lookup into false instead of an exception, which matters
// because both loaders call this before entering their try block.
bool FileExists(const std::string& fullPath) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(fullPath, ignored);
}

std::string ReadWholeFile(const std::string& fullPath) {
    std::optional<std::string> bytes = Engine::ReadFile(fullPath);
    if (!bytes) throw std::runtime_error("cannot read " + fullPath);
    return std::move(*bytes);
}

// Both conditions must hold: "/x/Data/a.bytes" qualifies, while "Data/a.bytes" does not, having no
// slash before the folder name.
bool IsCipheredDataFile(std::string_view fullPath) {
    return fullPath.ends_with(".bytes") && fullPath.find("/Data/") != std::string_view::npos;
}

std::shared_ptr<Engine::Sprite> DecodeSprite(const std::string& png) {
    auto texture = std::make_shared<Engine::Texture2D>(kPlaceholderSize, kPlaceholderSize);
    std::string error;
    if (!texture->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()),
                            &error)) {
        throw std::runtime_error(error);
    }
    // The size must be read after LoadImage, which replaces the 128 by 128 placeholder, and before
    // the texture is moved into the sprite.
    const Engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
    return Engine::Sprite::Create(std::move(texture), whole, Engine::Vector2(0.5f, 0.5f));
}

}  // namespace

std::string CDNLoader::LoadText(const std::string& fullPath) {
    if (!FileExists(fullPath)) {
        Engine::Debug::Log("CDNLoader LoadText " + fullPath + " not exist");
        return {};
    }
    try {
        std::string bytes = ReadWholeFile(fullPath);
        // The cipher is a XOR, so running it over plain JSON would scramble it; the check leaves
        // such files as they are.
        if (IsCipheredDataFile(fullPath) && Crypt::IsEncrypted(bytes)) Crypt::CryptBytes(bytes);
        return bytes;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("CDNLoader LoadText exception ") + e.what());
        return {};
    }
}

void CDNLoader::LoadImage(const std::string& fullPath, const ImageCallback& callback) {
    std::shared_ptr<Engine::Sprite> sprite;
    if (!FileExists(fullPath)) {
        Engine::Debug::Log("CDNLoader LoadImage " + fullPath + " not exist");
    } else {
        try {
            const std::string bytes = ReadWholeFile(fullPath);
            if (CheckPngImage(bytes)) sprite = DecodeSprite(bytes);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("CDNLoader LoadImage exception ") + e.what());
        }
    }
    // Outside the try: a callback that throws is the caller's error, not a failed load.
    if (callback) callback(std::move(sprite));
}

bool CDNLoader::CheckPngImage(std::string_view pngData) {
    const std::size_t n = pngData.size();
    if (n <= 4) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pngData[i]); };
    return byte(0) == 0x89 && byte(1) == 'P' && byte(n - 2) == 0x60 && byte(n - 1) == 0x82;
}
