// The program's own file scrambler: files it ships or exports (tool-bar files,
// exported indicators) are kept unreadable to a casual eye. A scrambled file is
// the check phrase followed by the content, each XORed with the key repeated
// from its own first byte (the key restarts at the first content byte); the
// phrase tells a scrambled file from any other.
//
// The key and the phrase are settings (CConfigManager::GetScramblerKey and
// GetScramblerCheckPhrase) with built-in defaults; a file scrambled under one
// pair is readable only with the same pair.
//
// The in-place operations write the result to a private temporary file in the
// file's own folder and then put it in the file's place in one step: the
// original stays whole until the new content is complete and in place, and on
// any failure it is left as it was with no temporary behind.
#pragma once

#include "afxstr.h"

#include <string>

// Scrambles the file in place (a scrambled file is scrambled a second time).
// 0 done; -1 the file could not be opened or read; -2 the result could not be
// written or put in its place. On failure the file is unchanged.
int EncryptFileInPlace(CString path);

// Unscrambles a scrambled file in place. 0 done; 1 the file is not scrambled
// with this key and phrase (shorter than the phrase, or another header): it is
// left as it was; -1 and -2 as for EncryptFileInPlace.
int DecryptFileInPlace(CString path);

// Reads a scrambled file into memory. out is emptied first; true with the plain
// content (raw bytes, zero bytes kept); false with out empty when the file
// cannot be opened or read or is not scrambled.
bool Decrypt(const CString& path, std::string& out);

// The key (ASCII) and check phrase (GBK bytes) in use: the configured ones when
// they are usable, the built-in defaults otherwise.
struct T_ScramblerKeys {
    std::string key;
    std::string phrase;
};
T_ScramblerKeys GetScramblerKeys();

// The built-in defaults: an eight-digit key and the program's check phrase
// gCheckPhrase (app/SharedTexts.h: 16 Chinese characters, 32 GBK bytes).
std::string GetDefaultScramblerKey();
std::string GetDefaultScramblerCheckPhrase();
