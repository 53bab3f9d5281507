/*
 * Builds image files in memory from one fill colour, returned as byte strings that tests can write
 * to disk.
 */
#include "tests/engine_assets/ImageFiles.h"

#include <stb_image_write.h>

#include <vector>

#include "engine/assets/Texture2D.h"

namespace vantle::test {

std::string SolidPng(int width, int height, Engine::Color32 fill) {
    Engine::Texture2D texture(width, height);
    texture.SetPixels32(std::vector<Engine::Color32>(static_cast<std::size_t>(width * height), fill));
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    return {png.begin(), png.end()};
}

// Alpha is dropped, since three bytes go in per pixel. The writer may call back several times, so
// the callback appends to the string. JPEG is lossy, so decoded colours may differ slightly.
std::string SolidJpeg(int width, int height, Engine::Color32 fill) {
    std::string rgb;
    for (int i = 0; i < width * height; ++i)
        rgb += {static_cast<char>(fill.r), static_cast<char>(fill.g), static_cast<char>(fill.b)};
    std::string jpeg;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_jpg_to_func(append, &jpeg, width, height, 3, rgb.data(), 95);
    return jpeg;
}

}  // namespace vantle::test
