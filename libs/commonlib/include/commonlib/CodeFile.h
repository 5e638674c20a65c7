// Checksums, random session texts and file encoding.
//
// Encoded files. EnCodeFile/DeCodeFile work on a file in place, in one of two ways:
//  - secret files (the user-info file, proxy settings, anything passed to
//    RegisterSecretFile) are sealed: AES-256-GCM with a per-installation key (32
//    random bytes made once, kept owner-only in the private folder with a check
//    sum; a key file that does not read is set aside with every file it sealed and
//    a new key made, and the user is told to log in again). A secret
//    file is never written in clear: commonlib's writers (SaveTiXmlDoc,
//    SaveXmlFile, SaveToFile) seal it as they write, commonlib's readers
//    (LoadTiXmlDoc, ReadFileToString) open it sealed, and DeCodeFile leaves it
//    sealed on disk (the plain text exists only in memory). The file and its
//    folder are owner-only.
//  - other files (exchange files such as exported formulas) are scrambled with a
//    fixed key so another installation can read them; DeCodeFile gives the plain
//    file back in place.
// Both check a header, so encoding twice or decoding a plain file changes nothing.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CCodeFile {
public:
    // CRC-32 (ISO-HDLC, as zlib: "123456789" gives 0xCBF43926). The second form
    // continues a running value (start with 0).
    static unsigned int crc_32(const void* data, size_t length);
    static unsigned int crc_32(unsigned int crc, const void* data, size_t length);
    // The CRC-32 of a file's bytes; FALSE when it cannot be read.
    static BOOL crc_32_file(LPCWSTR path, unsigned int& crc);

    // 32 lower-case hex digits from a fresh random MD5, for session ids.
    static std::string GenerateRandmd5();

    // In-place file coding; `kind` is kept for the callers' sake (1: the
    // program's files). TRUE on success (also when there was nothing to do).
    static BOOL EnCodeFile(LPCWSTR path, int kind = 1);
    static BOOL DeCodeFile(LPCWSTR path, int kind = 1);
    static BOOL EnCodeFile(const char* path, int kind = 1);
    static BOOL DeCodeFile(const char* path, int kind = 1);

    // Text coding for texts that travel (base64 of the bytes). DeCodeString
    // writes at most outLength bytes and a terminator when there is room, and
    // sets outLength to the decoded length; FALSE for input that is not base64
    // or does not fit.
    static std::string EnCodeString(const std::string& text);
    static BOOL DeCodeString(const char* text, int length, char* out, int& outLength);
    static std::string DeCodeString(const std::string& text);

    // A short secret kept inside a file (a stored password): sealed with the
    // installation's key and base64-encoded, so only this installation's user
    // reads it back. UnprotectText is false for a text that does not decode and
    // open (a value written in clear by an older release, another key).
    static bool ProtectText(const std::string& plain, std::string& protectedText);
    static bool UnprotectText(const std::string& protectedText, std::string& plain);

    // Marks a path as secret (see above); idempotent.
    static void RegisterSecretFile(LPCWSTR path);
    static bool IsSecretFile(LPCWSTR path);

    // ---- used by commonlib's readers and writers ----
    // The plain bytes of a file, unsealed or unscrambled as needed; false when it
    // cannot be read or a sealed file does not open (wrong key, damaged).
    static bool ReadPlainFile(LPCWSTR path, std::string& bytes);
    // Replaces a file atomically with `bytes`, sealed when the path is secret (a sealed
    // file there that does not open is set aside first: it may be another key's).
    static bool WritePlainFile(LPCWSTR path, const std::string& bytes);
};
