// RIFF/WAVE parsing and the generated tones of the system sounds.
#include "sound_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sys::sound_impl {

namespace {

// Built byte by byte, so neither the alignment of p nor the host's byte order matters: 44 AC 00 00
// gives 44100.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

bool ParseWave(const uint8_t* data, size_t size, Wave* out)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF size leaves out its own 8-byte header. The smaller of the two lengths bounds the
    // walk, so a header claiming too much cannot lead past the buffer.
    size_t end = std::min<size_t>(size, size_t(Le32(data + 4)) + 8);
    bool haveFormat = false;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    Wave w;
    for (size_t at = 12; at + 8 <= end;) {
        const uint8_t* chunk = data + at;
        size_t len = Le32(chunk + 4);
        size_t body = at + 8;
        size_t avail = end - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (len < 16 || avail < 16)
                return false;
            uint16_t tag = Le16(chunk + 8);
            if (tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the sub-format must be PCM
                // The sub-format starts 24 bytes into the chunk body, and its first two bytes hold
                // the format tag, 1 for PCM.
                if (len < 40 || avail < 40 || Le16(chunk + 8 + 24) != 1)
                    return false;
            } else if (tag != 1) {
                return false;
            }
            w.channels = Le16(chunk + 10);
            w.rate = Le32(chunk + 12);
            uint16_t blockAlign = Le16(chunk + 20);
            w.bits = Le16(chunk + 22);
            // The block size must agree with the other fields: 2 channels of 16 bits need 4.
            if (w.channels < 1 || w.channels > 2 || (w.bits != 8 && w.bits != 16) || w.rate < 1000 ||
                w.rate > 384000 || blockAlign != w.channels * w.bits / 8)
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            pcmSize = std::min(len, avail);
            // A data chunk met before the format is remembered, and the walk goes on to look for
            // "fmt ".
            if (haveFormat)
                break;
        }
        if (len > avail)
            break;
        at = body + len + (len & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat || !pcm)
        return false;
    // Drops a partial last frame: 1003 bytes of 4-byte frames become 1000. The format checks above
    // guarantee a divisor that is not 0.
    pcmSize -= pcmSize % w.FrameBytes();
    w.pcm.assign(pcm, pcm + pcmSize);
    *out = std::move(w);
    return true;
}

// The caller must supply at least 12 readable bytes unless the pointer is null.
size_t WaveImageSize(const void* image)
{
    const uint8_t* p = static_cast<const uint8_t*>(image);
    if (!p || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return 0;
    return size_t(Le32(p + 4)) + 8;
}

Wave Tone(unsigned frequency, unsigned milliseconds)
{
    Wave w;
    w.rate = 44100;
    w.channels = 1;
    w.bits = 16;
    // 250 ms gives 11025 frames, or 22050 bytes.
    size_t frames = size_t(w.rate) * milliseconds / 1000;
    size_t edge = w.rate / 200;  // 5 ms fades: no clicks
    w.pcm.resize(frames * 2);
    const double step = 2.0 * M_PI * frequency / w.rate;
    for (size_t i = 0; i < frames; ++i) {
        double gain = 0.3;
        // Gain climbs from 0 to 0.3 over the first 220 frames and falls likewise at the end. A
        // tone shorter than one edge never reaches full gain.
        if (i < edge)
            gain *= double(i) / edge;
        else if (frames - i < edge)
            gain *= double(frames - i) / edge;
        auto s = int16_t(std::lround(std::sin(step * double(i)) * gain * 32767.0));
        w.pcm[2 * i] = uint8_t(uint16_t(s) & 0xFF);
        // Going through uint16_t keeps the sign out of the shift: -2 is stored as FE FF.
        w.pcm[2 * i + 1] = uint8_t(uint16_t(s) >> 8);
    }
    return w;
}

} // namespace platform::sys::sound_impl
