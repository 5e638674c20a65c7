// The user's own alarm tone: only a WAV file is taken, and it replaces the kept copy whole.
#pragma once

#include "afx.h"

// RIFF ... WAVE: what the sound player can play.
bool IsWaveFile(const CString& StrPath);
// Checks the chosen file and copies it over StrTarget (atomically, folders made). Tells the
// user, owned by pOwner, when the file is not a WAV file or cannot be copied; false then, and
// the kept tone stays as it was.
bool InstallUserTone(const CString& StrChosen, const CString& StrTarget, CWnd* pOwner);
