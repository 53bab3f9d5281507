#pragma once

#include <string>

#include "engine/math/Color32.h"

namespace vantle::test {

// Image files of one colour: PNG through the engine's encoder, JPEG through stb_image_write.
std::string SolidPng(int width, int height, Engine::Color32 fill);
std::string SolidJpeg(int width, int height, Engine::Color32 fill);

}  // namespace vantle::test
