// Wave parsing and tone generation behind PlaySound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sys::sound_impl {

struct Wave {
    unsigned rate = 0;
    unsigned channels = 0;
    unsigned bits = 0;  // 8 (unsigned) or 16 (signed little-endian)
    std::vector<uint8_t> pcm;  // whole frames only

    size_t FrameBytes() const { return size_t(channels) * (bits / 8); }
    size_t Frames() const { return FrameBytes() ? pcm.size() / FrameBytes() : 0; }
};

// A RIFF/WAVE image with PCM (or extensible PCM) data, 1-2 channels, 8/16 bits.
// A data chunk cut short plays what is there.
bool ParseWave(const uint8_t* data, size_t size, Wave* out);
// The byte length of a wave image in memory from its RIFF header; 0 when it is none.
size_t WaveImageSize(const void* image);
// A short sine tone with soft edges, 16-bit mono.
Wave Tone(unsigned frequency, unsigned milliseconds);

} // namespace platform::sys::sound_impl
