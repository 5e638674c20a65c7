// PlaySound: wave parsing, synchronous and asynchronous play, looping and
// stopping, through a recording sink in place of the device; and the real
// device when the machine has one.
#include "mmsystem.h"
#include "winconst.h"
#include "winerror.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Plays waves built in memory through PlaySound and compares what reaches the output, byte for
// byte, with the samples that went in. MakeWave builds the image from a WaveSpec, the fixture
// writes it to a temporary folder or the test passes it directly, and RecordingSink takes the
// place of the device. Sounds may play while the test goes on, so the sink guards its record with
// a mutex and lets a test wait for a condition. The last test runs without the fixture and so uses
// the real output.
void Put16(std::vector<uint8_t>& v, unsigned x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

// Low half first, as RIFF stores numbers: 22050 is 0x5622 and becomes the bytes 22 56 00 00.
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// The defaults describe a valid wave: 800 mono 16-bit frames at 8 kHz, which is 100 ms or 1600
// bytes. A test changes just the fields it is about.
struct WaveSpec {
    unsigned tag = 1, channels = 1, rate = 8000, bits = 16;
    int blockAlign = -1;  // -1: the right one
    bool withData = true;
    size_t frames = 800;
    int declaredDataExtra = 0;  // a data chunk that claims more than the file has
    bool extraChunkFirst = false;
};

// Builds the file image chunk by chunk. pcmOut, if given, receives the bare samples that the sink
// should end up with.
std::vector<uint8_t> MakeWave(const WaveSpec& s, std::vector<uint8_t>* pcmOut = nullptr)
{
    std::vector<uint8_t> pcm;
    size_t bytes = s.frames * s.channels * (s.bits / 8);
    // The pattern starts 11, 48, 85 and, since 37 is odd, repeats only after 256 bytes, so a lost
    // or shifted piece shows in a comparison.
    for (size_t i = 0; i < bytes; ++i)
        pcm.push_back(uint8_t((i * 37 + 11) & 0xFF));
    if (pcmOut)
        *pcmOut = pcm;
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    if (s.extraChunkFirst) {  // an odd-sized chunk before "fmt ": padding must be honoured
        w.insert(w.end(), {'L', 'I', 'S', 'T'});
        // The chunk declares 3 bytes but takes up 4. A reader that skips only 3 would look for
        // "fmt " one byte too early.
        Put32(w, 3);
        w.insert(w.end(), {'a', 'b', 'c', 0});
    }
    w.insert(w.end(), {'f', 'm', 't', ' '});
    Put32(w, 16);
    Put16(w, s.tag);
    Put16(w, s.channels);
    Put32(w, s.rate);
    // The bytes of one frame over all channels: 2 channels of 16 bits give 4. Zero can be forced
    // as well, as only negative values select the computed one.
    unsigned align = s.blockAlign >= 0 ? unsigned(s.blockAlign) : s.channels * s.bits / 8;
    Put32(w, s.rate * align);
    Put16(w, align);
    Put16(w, s.bits);
    if (s.withData) {
        w.insert(w.end(), {'d', 'a', 't', 'a'});
        // With 800 sample bytes and 1000 extra, the chunk claims 1800 while 800 follow.
        Put32(w, uint32_t(pcm.size() + s.declaredDataExtra));
        w.insert(w.end(), pcm.begin(), pcm.end());
    }
    // The RIFF length leaves out its own 8-byte header, so it is known only now. The default wave
    // is 1644 bytes long and stores 1636.
    uint32_t riff = uint32_t(w.size() - 8);
    std::memcpy(w.data() + 4, &riff, 4);
    return w;
}

// Stands in for the output device and records what it is given. The record grows over all sounds
// of a test; opening a new one does not clear it.
class RecordingSink : public platform::sys::SoundSink {
public:
    bool refuse = false;
    // Read without the lock in Write, so a test must set it before starting a sound.
    bool throttle = false;

    bool Open(unsigned rate, unsigned channels, unsigned bits) override
    {
        std::lock_guard<std::mutex> g(m_);
        // Refused attempts count too, so opens_ tells how often output was tried.
        ++opens_;
        rate_ = rate;
        channels_ = channels;
        bits_ = bits;
        // Write is told a number of frames, so the size of one is kept to turn that into bytes.
        frameBytes_ = channels * bits / 8;
        return !refuse;
    }
    bool Write(const void* frames, size_t count) override
    {
        // Slows a looping sound down so that it does not fill memory. The pause is taken before
        // the lock, which leaves the test free to read meanwhile.
        if (throttle)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard<std::mutex> g(m_);
        const auto* p = static_cast<const uint8_t*>(frames);
        data_.insert(data_.end(), p, p + count * frameBytes_);
        ++writes_;
        cv_.notify_all();
        return true;
    }
    void Close(bool completed) override
    {
        std::lock_guard<std::mutex> g(m_);
        ++closes_;
        // Holds the outcome of the latest sound only: true when it played to its end, false when
        // it was stopped.
        completed_ = completed;
        cv_.notify_all();
    }

    // Waits (with a generous cap) until the predicate over the sink holds.
    template <class F>
    bool WaitFor(F f)
    {
        std::unique_lock<std::mutex> g(m_);
        // The predicate runs with m_ held. It must use the plain fields and bytes(), because the
        // locking accessors would take the same mutex again and hang. A timeout returns false, so
        // callers assert the result.
        return cv_.wait_for(g, std::chrono::seconds(20), [&] { return f(*this); });
    }
    std::vector<uint8_t> data()
    {
        std::lock_guard<std::mutex> g(m_);
        return data_;
    }
    int opens()
    {
        std::lock_guard<std::mutex> g(m_);
        return opens_;
    }
    int closes()
    {
        std::lock_guard<std::mutex> g(m_);
        return closes_;
    }
    int writes()
    {
        std::lock_guard<std::mutex> g(m_);
        return writes_;
    }
    bool completed()
    {
        std::lock_guard<std::mutex> g(m_);
        return completed_;
    }

    // Unlocked views for WaitFor's predicates.
    int closes_ = 0, opens_ = 0, writes_ = 0;
    size_t bytes() const { return data_.size(); }
    unsigned rate_ = 0, channels_ = 0, bits_ = 0;

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<uint8_t> data_;
    size_t frameBytes_ = 0;
    bool completed_ = false;
};

class SoundTest : public ::testing::Test {
protected:
    // The sink goes in before any sound is played, so these tests need no sound hardware.
    void SetUp() override
    {
        platform::sys::SetSoundSinkForTesting(&sink_);
        char tmpl[] = "/tmp/vexa-sound-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        // Must happen here, since sink_ is destroyed with the fixture soon afterwards and the
        // player must no longer hold its address.
        platform::sys::SetSoundSinkForTesting(nullptr);  // stops whatever still plays
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // before it is played. A subfolder in the name must already exist. Path characters are widened
    // one by one, which suits the ASCII names used here.
    std::wstring WriteWave(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return std::wstring(path.begin(), path.end());
    }

    RecordingSink sink_;
    std::string dir_;
};

TEST_F(SoundTest, SyncFilePlaysEveryFrameBeforeReturning)
{
    WaveSpec s;
    s.channels = 2;
    s.rate = 22050;
    s.frames = 5000;
    s.extraChunkFirst = true;
    std::vector<uint8_t> pcm;
    std::wstring file = WriteWave("stereo.wav", MakeWave(s, &pcm));
    ASSERT_TRUE(PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT));
    EXPECT_EQ(sink_.rate_, 22050u);
    EXPECT_EQ(sink_.channels_, 2u);
    EXPECT_EQ(sink_.bits_, 16u);
    // No wait is needed, because a synchronous call returns only after the last of the 20000 bytes
    // was written and the sink closed.
    EXPECT_EQ(sink_.data(), pcm);
    EXPECT_GT(sink_.writes(), 1) << "written in slices, so a stop is heard quickly";
    EXPECT_EQ(sink_.closes(), 1);
    EXPECT_TRUE(sink_.completed());
}

TEST_F(SoundTest, WindowsStylePathAndTruncatedData)
{
    mkdir((dir_ + "/Sounds").c_str(), 0755);
    WaveSpec s;
    s.bits = 8;
    s.declaredDataExtra = 1000;  // the file was cut short
    std::vector<uint8_t> pcm;
    WriteWave("Sounds/alarm.wav", MakeWave(s, &pcm));
    std::wstring path(dir_.begin(), dir_.end());
    path += L"\\Sounds\\alarm.wav";
    // Neither SND_SYNC nor SND_ASYNC is given; SND_SYNC is zero, so this is a synchronous call.
    ASSERT_TRUE(PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT));
    EXPECT_EQ(sink_.bits_, 8u);
    // Only the samples really present are played, with nothing added for the missing 1000 bytes.
    EXPECT_EQ(sink_.data(), pcm);
}

TEST_F(SoundTest, MissingFileFails)
{
    std::wstring missing(dir_.begin(), dir_.end());
    missing += L"/none.wav";
    EXPECT_FALSE(PlaySoundW(missing.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT));
    // The failure must come before the output is touched.
    EXPECT_EQ(sink_.opens(), 0);

    // Without SND_NODEFAULT the default sound plays, and the call still fails.
    EXPECT_FALSE(PlaySoundW(missing.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    // The default sound plays in the background after the call has returned, so its end has to be
    // waited for.
    ASSERT_TRUE(sink_.WaitFor([](RecordingSink& s) { return s.closes_ == 1; }));
    EXPECT_EQ(sink_.opens(), 1);
    EXPECT_GT(sink_.data().size(), 0u);
}

TEST_F(SoundTest, UnsupportedWavesAreRefused)
{
    struct Case {
        const char* what;
        WaveSpec spec;
    };
    std::vector<Case> cases;
    // Each case starts from a valid wave and breaks one property, so a refusal can be put down to
    // that property.
    auto add = [&](const char* what, auto change) {
        WaveSpec s;
        change(s);
        cases.push_back({what, s});
    };
    add("float samples", [](WaveSpec& s) { s.tag = 3; });
    add("24-bit", [](WaveSpec& s) { s.bits = 24; });
    add("three channels", [](WaveSpec& s) { s.channels = 3; });
    add("no data chunk", [](WaveSpec& s) { s.withData = false; });
    add("wrong block align", [](WaveSpec& s) { s.blockAlign = 3; });
    add("zero rate", [](WaveSpec& s) { s.rate = 0; });
    for (const Case& c : cases) {
        std::vector<uint8_t> w = MakeWave(c.spec);
        // With SND_MEMORY the name parameter carries the address of the image, hence the cast.
        EXPECT_FALSE(PlaySoundW(reinterpret_cast<LPCWSTR>(w.data()), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT))
            << c.what;
    }
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0, 0, 0};
    std::wstring file = WriteWave("text.wav", text);
    EXPECT_FALSE(PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT));
    EXPECT_EQ(sink_.opens(), 0);
}

TEST_F(SoundTest, AsyncMemoryImageIsCopiedBeforeReturning)
{
    WaveSpec s;
    s.bits = 8;
    s.frames = 4000;
    std::vector<uint8_t> pcm;
    std::vector<uint8_t> image = MakeWave(s, &pcm);
    ASSERT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    // Overwrites and then frees the image while the sound may still be playing. A player reading
    // the caller's memory would deliver zeros or touch freed storage.
    std::fill(image.begin(), image.end(), 0);  // the caller may reuse its buffer at once
    image.clear();
    image.shrink_to_fit();
    ASSERT_TRUE(sink_.WaitFor([](RecordingSink& s) { return s.closes_ == 1; }));
    EXPECT_EQ(sink_.data(), pcm);
    EXPECT_TRUE(sink_.completed());
}

TEST_F(SoundTest, LoopPlaysUntilStoppedAndNoStopRespectsIt)
{
    sink_.throttle = true;
    WaveSpec s;
    s.frames = 400;  // two 20 ms slices at 8 kHz
    std::vector<uint8_t> pcm;
    std::wstring file = WriteWave("loop.wav", MakeWave(s, &pcm));
    // SND_LOOP without SND_ASYNC still returns at once.
    ASSERT_TRUE(PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_NODEFAULT));
    // Three times the length of the 800-byte wave proves that it started over at least twice.
    ASSERT_TRUE(sink_.WaitFor([&](RecordingSink& s) { return s.bytes() >= 3 * pcm.size(); }));

    // Another sound with SND_NOSTOP does not interrupt it.
    EXPECT_FALSE(PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP | SND_NODEFAULT));
    EXPECT_EQ(sink_.opens(), 1);

    // A null name stops the current sound. The sink is checked right afterwards without waiting,
    // so the call must not return before the sound has closed.
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
    EXPECT_EQ(sink_.closes(), 1) << "stopping waits for the sound to end";
    EXPECT_FALSE(sink_.completed());
    int writes = sink_.writes();
    std::vector<uint8_t> got = sink_.data();
    // The stop may fall in the middle of a pass, so the total need not be a multiple of the wave.
    // Byte 800 must equal byte 0 again, which also shows that passes join without a gap.
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], pcm[i % pcm.size()]) << "byte " << i;
    // Nothing more arrives after the stop returned.
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, SND_PURGE));
    EXPECT_EQ(sink_.writes(), writes);
}

TEST_F(SoundTest, NewSoundReplacesThePlayingOne)
{
    sink_.throttle = true;
    WaveSpec s;
    std::wstring first = WriteWave("a.wav", MakeWave(s));
    // Looped, so it cannot end by itself before the second sound arrives.
    ASSERT_TRUE(PlaySoundW(first.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
    ASSERT_TRUE(sink_.WaitFor([](RecordingSink& s) { return s.writes_ > 0; }));
    // The new rate tells the second sound from the first in the sink's record.
    s.rate = 11025;
    std::wstring second = WriteWave("b.wav", MakeWave(s));
    ASSERT_TRUE(PlaySoundW(second.c_str(), nullptr, SND_FILENAME | SND_SYNC));
    EXPECT_EQ(sink_.opens(), 2);
    EXPECT_EQ(sink_.closes(), 2);
    EXPECT_EQ(sink_.rate_, 11025u);
    // The stopped first sound recorded false; this true comes from the second, which closed last.
    EXPECT_TRUE(sink_.completed());
}

TEST_F(SoundTest, AliasesAndSystemSoundsAreTones)
{
    ASSERT_TRUE(PlaySoundW(L"SystemAsterisk", nullptr, SND_ALIAS | SND_SYNC));
    EXPECT_EQ(sink_.rate_, 44100u);
    EXPECT_GT(sink_.data().size(), 0u);
    // With SND_ALIAS_ID the pointer parameter holds a number and not an address, so it is cast by
    // way of an integer type.
    ASSERT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(uintptr_t(SND_ALIAS_SYSTEMHAND)), nullptr,
                           SND_ALIAS_ID | SND_SYNC));
    EXPECT_FALSE(PlaySoundW(L"NoSuchAlias", nullptr, SND_ALIAS | SND_SYNC | SND_NODEFAULT));
    // Only the two known sounds opened the output; the unknown alias, with the default sound ruled
    // out, did not.
    EXPECT_EQ(sink_.opens(), 2);

    ASSERT_TRUE(platform::sys::PlaySystemSound(MB_ICONEXCLAMATION));
    // This sound plays in the background, so its close, the third, is waited for.
    ASSERT_TRUE(sink_.WaitFor([](RecordingSink& s) { return s.closes_ == 3; }));
}

TEST_F(SoundTest, RefusedOutputFailsLikeAMissingDevice)
{
    sink_.refuse = true;
    std::wstring file = WriteWave("x.wav", MakeWave(WaveSpec{}));
    // Even the asynchronous call reports the refusal, so the output has to be opened before it
    // returns.
    EXPECT_FALSE(PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT));
    EXPECT_EQ(sink_.writes(), 0);
}

TEST(SoundDevice, RealDeviceOrQuietFailure)
{
    WaveSpec s;
    s.frames = 400;  // 50 ms
    std::vector<uint8_t> image = MakeWave(s);
    BOOL played = PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT);
    // The expected result depends on the machine: without a device the call must simply return
    // FALSE, and the rest is skipped.
    if (!platform::sys::SoundDeviceAvailable()) {
        EXPECT_FALSE(played);
        GTEST_SKIP() << "no sound device";
    }
    EXPECT_TRUE(played);
    EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr, SND_MEMORY | SND_ASYNC));
    // Stops the sound just started, so nothing is left playing when the image is destroyed.
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
}

} // namespace
