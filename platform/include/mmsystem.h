// PlaySound: PCM wave files (8/16-bit, mono/stereo) played through ALSA's
// default device. Asynchronous sounds play on a worker thread; a machine
// without a sound device makes PlaySound return FALSE quietly.
#pragma once

#include "wintypes.h"
// Windows' mmsystem.h also declares the multimedia timer (timeGetTime...),
// which lives with the other time functions.
#if __has_include("wintime.h")
#include "wintime.h"
#endif

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_APPLICATION 0x0080
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_ALIAS_ID 0x00110000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L
#define SND_SENTRY 0x00080000L
#define SND_RING 0x00100000L
#define SND_SYSTEM 0x00200000L
#define SND_ALIAS_START 0
#define sndAlias(c0, c1) (SND_ALIAS_START + ((DWORD)(BYTE)(c0) | ((DWORD)(BYTE)(c1) << 8)))
#define SND_ALIAS_SYSTEMASTERISK sndAlias('S', '*')
#define SND_ALIAS_SYSTEMQUESTION sndAlias('S', '?')
#define SND_ALIAS_SYSTEMHAND sndAlias('S', 'H')
#define SND_ALIAS_SYSTEMEXIT sndAlias('S', 'E')
#define SND_ALIAS_SYSTEMSTART sndAlias('S', 'S')
#define SND_ALIAS_SYSTEMWELCOME sndAlias('S', 'W')
#define SND_ALIAS_SYSTEMEXCLAMATION sndAlias('S', '!')
#define SND_ALIAS_SYSTEMDEFAULT sndAlias('S', 'D')

// pszSound: a file name (SND_FILENAME, '\' separators allowed), a wave image
// in memory (SND_MEMORY, copied before an asynchronous play returns), a
// system alias ("SystemAsterisk", SND_ALIAS/SND_ALIAS_ID; a short tone), or
// NULL to stop the sound playing. Without a type flag a file is tried first,
// then an alias. When the sound is not found, the default tone plays unless
// SND_NODEFAULT, and the result is FALSE. SND_LOOP implies SND_ASYNC; with
// SND_NOSTOP a sound already playing makes the call fail. Windows' resource
// sounds (SND_RESOURCE) do not exist here.
BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);
BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
BOOL sndPlaySoundW(LPCWSTR pszSound, UINT fuSound);
#define PlaySound PlaySoundW
#define sndPlaySound sndPlaySoundW

namespace platform::sys {

// True when the default sound output can be opened now.
bool SoundDeviceAvailable();
// The short tone of a system sound (MB_OK, MB_ICONHAND, MB_ICONQUESTION,
// MB_ICONEXCLAMATION, MB_ICONASTERISK, 0xFFFFFFFF), played asynchronously;
// false without a sound device. MessageBeep plays through this.
bool PlaySystemSound(UINT type);

// Test hook: a sink that receives the sounds in place of the device.
struct SoundSink {
    virtual ~SoundSink() = default;
    // A sound starts; false refuses it as a missing device does. Called on the
    // thread that called PlaySound.
    virtual bool Open(unsigned rate, unsigned channels, unsigned bitsPerSample) = 0;
    // Interleaved frames as in the file (8-bit unsigned, 16-bit signed
    // little-endian). False stops the sound. Called on the playing thread.
    virtual bool Write(const void* frames, size_t frameCount) = 0;
    // The sound ended: played to its end (`completed`) or stopped.
    virtual void Close(bool completed) = 0;
};
// nullptr returns to the sound device. Stops any sound playing first.
void SetSoundSinkForTesting(SoundSink* sink);

} // namespace platform::sys

// ---- multimedia timers ------------------------------------------------------------------------
// timeSetEvent runs the event on the multimedia timer thread (not the caller's)
// after uDelay ms, once (TIME_ONESHOT) or every uDelay ms (TIME_PERIODIC):
// a callback (TIME_CALLBACK_FUNCTION), SetEvent (TIME_CALLBACK_EVENT_SET) or
// PulseEvent (TIME_CALLBACK_EVENT_PULSE) on the event handle passed in
// lpTimeProc. Returns the timer id, or 0 for a delay outside 1..1000000 ms or
// no callback. Timers run on real time, not on the tests' clock; uResolution
// is accepted (the thread wakes at the due time). A one-shot timer's id is
// gone once its event ran. timeKillEvent stops the timer: no event starts
// after it returns; with TIME_KILL_SYNCHRONOUS it also waits for a callback
// running on the timer thread (unless called from that callback).
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020
#define TIME_KILL_SYNCHRONOUS 0x0100
#ifndef MMSYSERR_NOERROR
#define MMSYSERR_NOERROR 0
#define MMSYSERR_INVALPARAM 11
#endif

typedef void(CALLBACK TIMECALLBACK)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);
typedef TIMECALLBACK* LPTIMECALLBACK;

typedef struct timecaps_tag {
    UINT wPeriodMin;
    UINT wPeriodMax;
} TIMECAPS, *PTIMECAPS, *LPTIMECAPS;

MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent);
MMRESULT timeKillEvent(UINT uTimerID);
// 1 and 1000000 ms; TIMERR_NOCANDO for a missing or short structure.
MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);
