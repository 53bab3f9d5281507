#pragma once

#include <cstdint>

namespace Engine {

enum class AudioEncoding { Pcm = 0, Vorbis = 1 };

// What an audio file's headers say about its stream.
struct AudioFormat {
    AudioEncoding encoding = AudioEncoding::Pcm;
    int channels = 0;
    int frequency = 0;         // samples per second, per channel
    std::int64_t samples = 0;  // sample frames (one sample of every channel)
};

}  // namespace Engine
