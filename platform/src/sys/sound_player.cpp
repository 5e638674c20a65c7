// PlaySound: one sound at a time, as on Windows. The device is opened on the
// caller's thread (non-blocking, so a busy or missing device fails at once)
// and an asynchronous sound is written from a worker thread in 20 ms slices,
// so a stop request is honoured within one slice.
#include "mmsystem.h"
#include "wincodepage.h"
#include "winconst.h"
#include "winerror.h"
#include "winfile.h"
#include "sound_internal.h"

#include <alsa/asoundlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::sys::sound_impl {

// ---- outputs ----
struct Output {
    virtual ~Output() = default;
    // Counts whole frames, not bytes; a false result makes Render stop feeding the output.
    virtual bool Write(const uint8_t* frames, size_t count) = 0;
    // Called after the last Write: `completed` is true when the sound ran to its end, false after
    // a stop or a failed write.
    virtual void Close(bool completed) = 0;
};

// Replaces ALSA's default handler, which prints to stderr, so a failed open leaves no text there.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaOutput final : public Output {
public:
    static std::unique_ptr<Output> Open(const Wave& w)
    {
        static std::once_flag once;
        // ALSA's error handler is global to the process, so it is set once, before the first open
        // can report anything.
        std::call_once(once, [] { snd_lib_error_set_handler(QuietAlsa); });
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            return nullptr;
        snd_pcm_format_t format = w.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        // The 1 lets ALSA resample a rate the hardware lacks, and 100000 is the wanted latency in
        // microseconds, 100 ms. The device then goes back to blocking mode so that Write waits for
        // buffer room, which paces Render.
        if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, w.channels, w.rate, 1, 100000) < 0 ||
            snd_pcm_nonblock(pcm, 0) < 0) {
            snd_pcm_close(pcm);
            return nullptr;
        }
        auto out = std::make_unique<AlsaOutput>();
        out->pcm_ = pcm;
        out->frameBytes_ = w.FrameBytes();
        return out;
    }
    // Covers an output dropped without Close; Close leaves pcm_ null, so the device is not closed
    // twice.
    ~AlsaOutput() override
    {
        if (pcm_)
            snd_pcm_close(pcm_);
    }
    bool Write(const uint8_t* frames, size_t count) override
    {
        while (count > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, frames, count);
            if (n < 0) {
                // Recovers from an underrun, a suspend or an interrupted call. Neither `frames`
                // nor `count` has moved, so the same data is sent again.
                if (snd_pcm_recover(pcm_, int(n), 1) < 0)
                    return false;
                continue;
            }
            // ALSA may take fewer frames than offered, and n counts frames: 100 frames of 16-bit
            // stereo move the pointer by 400 bytes.
            frames += size_t(n) * frameBytes_;
            count -= size_t(n);
        }
        return true;
    }
    void Close(bool completed) override
    {
        // Draining waits until the buffered frames have been heard; dropping discards them, so a
        // stop is not delayed by what is still queued.
        if (completed)
            snd_pcm_drain(pcm_);
        else
            snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

private:
    snd_pcm_t* pcm_ = nullptr;
    size_t frameBytes_ = 0;
};

class SinkOutput final : public Output {
public:
    explicit SinkOutput(SoundSink* sink) : sink_(sink) {}
    bool Write(const uint8_t* frames, size_t count) override { return sink_->Write(frames, count); }
    void Close(bool completed) override { sink_->Close(completed); }

private:
    // Not owned; it must stay alive until the playback using it has closed it.
    SoundSink* sink_;
};

// ---- the one sound playing ----
struct Playback {
    // Atomic because StopCurrent sets it without taking `lock` while Render polls it between
    // slices.
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable doneCond;
    // Guarded by `lock` and set after the output is closed, so whoever sees it true may open an
    // output again.
    bool done = false;
    // Used for asynchronous sounds; a synchronous one renders on the caller's thread and leaves
    // this not joinable.
    std::thread worker;
};

struct Player {
    std::mutex lock;  // guards `current` and `sink`; never held while a sound plays
    // May still hold an asynchronous sound that has ended, until the next StopCurrent joins its
    // worker.
    std::shared_ptr<Playback> current;
    SoundSink* sink = nullptr;
};

Player& ThePlayer()
{
    static Player* p = new Player;  // never destroyed: a sound may still end during exit
    return *p;
}

void WaitDone(const std::shared_ptr<Playback>& pb)
{
    // A worker is joined, which also covers its last steps after `done`. A synchronous sound has
    // no thread to join, so its end is awaited through the condition variable.
    if (pb->worker.joinable() && pb->worker.get_id() != std::this_thread::get_id()) {
        pb->worker.join();
        return;
    }
    std::unique_lock<std::mutex> guard(pb->lock);
    pb->doneCond.wait(guard, [&] { return pb->done; });
}

// Stops the sound playing (if any) and waits until its output is closed.
void StopCurrent()
{
    std::shared_ptr<Playback> pb;
    {
        Player& p = ThePlayer();
        std::lock_guard<std::mutex> guard(p.lock);
        // Moving the entry out under the lock leaves the join to one caller. The lock is released
        // before the wait because Render takes it at its end; keeping it here would deadlock.
        pb = std::move(p.current);
    }
    if (!pb)
        return;
    pb->stop = true;
    WaitDone(pb);
}

bool IsPlaying()
{
    Player& p = ThePlayer();
    std::lock_guard<std::mutex> guard(p.lock);
    if (!p.current)
        return false;
    // The order is player lock, then playback lock. Render releases the playback lock before it
    // takes the player's, so the two cannot block each other.
    std::lock_guard<std::mutex> g2(p.current->lock);
    return !p.current->done;
}

void Render(const std::shared_ptr<Playback>& pb, const Wave& w, std::unique_ptr<Output> out, bool loop)
{
    // At 44100 Hz a slice is 882 frames, 20 ms. The minimum of 1 matters because a slice of 0
    // would never advance `at`.
    const size_t slice = std::max<size_t>(1, w.rate / 50);
    const size_t frames = w.Frames();
    const size_t fb = w.FrameBytes();
    bool ok = true;
    do {
        for (size_t at = 0; at < frames && ok && !pb->stop; at += slice)
            ok = out->Write(w.pcm.data() + at * fb, std::min(slice, frames - at));
    } while (loop && ok && frames > 0 && !pb->stop);
    out->Close(ok && !pb->stop);
    {
        std::lock_guard<std::mutex> guard(pb->lock);
        pb->done = true;
    }
    pb->doneCond.notify_all();
    // Drop our entry unless a newer sound replaced it already.
    Player& p = ThePlayer();
    std::lock_guard<std::mutex> guard(p.lock);
    // A synchronous sound removes its entry here. An asynchronous one stays, because destroying a
    // std::thread that is still joinable ends the program; StopCurrent joins it later.
    if (p.current == pb && !pb->worker.joinable())
        p.current.reset();
}

bool Play(Wave w, bool async, bool loop, bool noStop)
{
    if (noStop && IsPlaying())
        return false;
    // The old output must be closed before a new one is opened, which keeps it to one sound at a
    // time.
    StopCurrent();
    std::unique_ptr<Output> out;
    {
        Player& p = ThePlayer();
        std::lock_guard<std::mutex> guard(p.lock);
        if (p.sink) {
            if (p.sink->Open(w.rate, w.channels, w.bits))
                out = std::make_unique<SinkOutput>(p.sink);
        }
    }
    if (!out) {
        Player& p = ThePlayer();
        bool useDevice;
        {
            std::lock_guard<std::mutex> guard(p.lock);
            // With a sink set, a refused Open makes Play fail; the real device is not used as a
            // fallback.
            useDevice = p.sink == nullptr;
        }
        if (useDevice)
            out = AlsaOutput::Open(w);
    }
    if (!out)
        return false;
    auto pb = std::make_shared<Playback>();
    {
        Player& p = ThePlayer();
        std::lock_guard<std::mutex> guard(p.lock);
        p.current = pb;
    }
    if (!async) {
        Render(pb, w, std::move(out), false);
        return true;
    }
    // The worker is started under the player's lock so StopCurrent sees it joinable.
    Player& p = ThePlayer();
    std::lock_guard<std::mutex> guard(p.lock);
    // The worker takes over the output as a raw pointer and wraps it again at once. Holding the
    // player's lock here also makes a very short sound wait at the end of Render until `worker` is
    // assigned, so its joinable test sees the thread.
    pb->worker = std::thread([pb, w = std::move(w), o = out.release(), loop]() mutable {
        Render(pb, w, std::unique_ptr<Output>(o), loop);
    });
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes)
{
    struct stat st;
    // Only regular files up to 64 MB are read, which keeps out directories and devices.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (64 << 20))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->resize(size_t(st.st_size));
    in.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(bytes->size()));
    // Trims the buffer to what was really read, in case the file shrank after the stat.
    bytes->resize(size_t(in.gcount()));
    return true;
}

// Tones of the system sounds: (frequency, duration).
struct ToneSpec {
    unsigned hz, ms;
};

ToneSpec ToneForAlias(std::wstring alias)
{
    for (wchar_t& c : alias)
        c = wchar_t(std::towlower(wint_t(c)));
    if (alias == L"systemhand" || alias == L"systemcriticalstop")
        return {440, 250};
    if (alias == L"systemexclamation" || alias == L"systemwarning")
        return {660, 180};
    if (alias == L"systemquestion")
        return {880, 150};
    if (alias == L"systemasterisk" || alias == L"systemnotification")
        return {990, 150};
    if (alias == L"systemstart" || alias == L"systemwelcome" || alias == L"systemexit")
        return {523, 200};
    if (alias == L"systemdefault" || alias == L".default")
        return {800, 150};
    // A frequency of 0 means the alias is unknown; PlaySoundW tests for it.
    return {0, 0};
}

ToneSpec ToneForAliasId(uintptr_t id)
{
    switch (id) {
    case SND_ALIAS_SYSTEMHAND: return ToneForAlias(L"SystemHand");
    case SND_ALIAS_SYSTEMEXCLAMATION: return ToneForAlias(L"SystemExclamation");
    case SND_ALIAS_SYSTEMQUESTION: return ToneForAlias(L"SystemQuestion");
    case SND_ALIAS_SYSTEMASTERISK: return ToneForAlias(L"SystemAsterisk");
    case SND_ALIAS_SYSTEMSTART: return ToneForAlias(L"SystemStart");
    case SND_ALIAS_SYSTEMWELCOME: return ToneForAlias(L"SystemWelcome");
    case SND_ALIAS_SYSTEMEXIT: return ToneForAlias(L"SystemExit");
    case SND_ALIAS_SYSTEMDEFAULT: return ToneForAlias(L"SystemDefault");
    default: return {0, 0};
    }
}

} // namespace platform::sys::sound_impl

BOOL PlaySoundW(LPCWSTR pszSound, HMODULE, DWORD fdwSound)
{
    namespace si = platform::sys::sound_impl;
    if (!pszSound || (fdwSound & SND_PURGE) == SND_PURGE) {
        si::StopCurrent();
        return TRUE;
    }
    bool loop = (fdwSound & SND_LOOP) != 0;
    // A looping sound has no end of its own, so it is made asynchronous even without SND_ASYNC;
    // otherwise the caller would never get control back.
    bool async = loop || (fdwSound & SND_ASYNC);
    bool noStop = (fdwSound & SND_NOSTOP) != 0;
    si::Wave wave;
    bool found = false;
    si::ToneSpec tone{0, 0};

    // SND_ALIAS_ID contains the SND_ALIAS bit and SND_RESOURCE the SND_MEMORY bit, so these two
    // are compared as whole masks and tested before the single bits.
    if ((fdwSound & SND_ALIAS_ID) == SND_ALIAS_ID) {
        tone = si::ToneForAliasId(reinterpret_cast<uintptr_t>(pszSound));
    } else if ((fdwSound & SND_RESOURCE) == SND_RESOURCE) {
        // No resource sounds in this program's build.
    } else if (fdwSound & SND_MEMORY) {
        const auto* image = reinterpret_cast<const uint8_t*>(pszSound);
        found = si::ParseWave(image, si::WaveImageSize(image), &wave);
    } else {
        // With neither SND_ALIAS nor SND_FILENAME the name is tried as a file first and as an
        // alias second; either flag rules out the other reading.
        if (!(fdwSound & SND_ALIAS)) {
            std::vector<uint8_t> bytes;
            std::string path = platform::sys::NativePath(pszSound);
            found = !path.empty() && si::ReadFileBytes(path, &bytes) && si::ParseWave(bytes.data(), bytes.size(), &wave);
        }
        if (!found && !(fdwSound & SND_FILENAME))
            tone = si::ToneForAlias(pszSound);
    }
    if (!found && tone.hz) {
        wave = si::Tone(tone.hz, tone.ms);
        found = true;
    }
    if (!found) {
        // The default tone plays in the background, yet the call still reports that the requested
        // sound was not found.
        if (!(fdwSound & SND_NODEFAULT)) {
            si::ToneSpec d = si::ToneForAlias(L"SystemDefault");
            si::Play(si::Tone(d.hz, d.ms), true, false, noStop);
        }
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return si::Play(std::move(wave), async, loop, noStop) ? TRUE : FALSE;
}

BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound)
{
    // Memory images and alias ids are not text.
    if (!pszSound || (fdwSound & SND_MEMORY) || (fdwSound & SND_ALIAS_ID) == SND_ALIAS_ID ||
        (fdwSound & SND_PURGE) == SND_PURGE)
        return PlaySoundW(reinterpret_cast<LPCWSTR>(pszSound), hmod, fdwSound);
    std::wstring wide = platform::text::Utf8ToWide(pszSound);
    return PlaySoundW(wide.c_str(), hmod, fdwSound);
}

BOOL sndPlaySoundW(LPCWSTR pszSound, UINT fuSound)
{
    // sndPlaySound's flags are PlaySound's low bits; the name is a file or an alias.
    return PlaySoundW(pszSound, nullptr, fuSound & (SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP));
}

namespace platform::sys {

bool SoundDeviceAvailable()
{
    // The 1 ms tone only supplies a format to open the device with; none of it is written. A busy
    // device counts as unavailable.
    sound_impl::Wave probe = sound_impl::Tone(440, 1);
    std::unique_ptr<sound_impl::Output> out = sound_impl::AlsaOutput::Open(probe);
    if (!out)
        return false;
    out->Close(false);
    return true;
}

bool PlaySystemSound(UINT type)
{
    // Stays in use for a type with no icon bits or an unknown icon.
    const wchar_t* alias = L"SystemDefault";
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: alias = L"SystemHand"; break;
    case MB_ICONQUESTION: alias = L"SystemQuestion"; break;
    case MB_ICONEXCLAMATION: alias = L"SystemExclamation"; break;
    case MB_ICONASTERISK: alias = L"SystemAsterisk"; break;
    default: break;
    }
    sound_impl::ToneSpec t = sound_impl::ToneForAlias(alias);
    return sound_impl::Play(sound_impl::Tone(t.hz, t.ms), true, false, false);
}

void SetSoundSinkForTesting(SoundSink* sink)
{
    // Must come before the lock is taken, since StopCurrent locks the same mutex. It also ensures
    // the old sink is closed before it is replaced.
    sound_impl::StopCurrent();
    sound_impl::Player& p = sound_impl::ThePlayer();
    std::lock_guard<std::mutex> guard(p.lock);
    p.sink = sink;
}

} // namespace platform::sys
