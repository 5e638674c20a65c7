#include "app/FileScrambler.h"

#include "app/SharedTexts.h"
#include "commonlib/CodeConvert.h"
#include "config/ConfigManager.h"
#include "winfile.h"
#include "winthread.h"
#include "winuser.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace scrambler {
namespace {

const size_t kMaxKeyLength = 64;
const size_t kMaxPhraseBytes = 511;  // the format keeps the header below 512 bytes
const DWORD kChunk = 64 * 1024;

// XORs bytes with the key repeated from `offset` (the position within the header or the content).
void XorWithKey(char* data, size_t length, const std::string& key, unsigned long long offset)
{
    const size_t k = key.size();
    for (size_t i = 0; i < length; ++i)
        data[i] = char(data[i] ^ key[(offset + i) % k]);
}

bool UsableKey(const std::string& key)
{
    if (key.empty() || key.size() > kMaxKeyLength)
        return false;
    for (char c : key)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// The configured phrase in GBK; empty when it is missing or has a character GBK cannot hold.
std::string PhraseBytes(const CString& text)
{
    if (text.IsEmpty())
        return std::string();
    std::string gbk = UnicodeToGbk32(text.GetString());
    if (gbk.empty() || gbk.size() > kMaxPhraseBytes || Gbk32ToUnicode(gbk) != text.GetString() ||
        gbk.find('\0') != std::string::npos)
        return std::string();
    return gbk;
}

// The source, read through a handle so that a read error is told from the end of the file.
class CSource {
public:
    ~CSource() { Close(); }
    bool Open(const CString& path)
    {
        const DWORD attributes = ::GetFileAttributesW(path);
        if (path.IsEmpty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        m_h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
        return m_h != INVALID_HANDLE_VALUE;
    }
    // Fills up to `size` bytes (fewer only at the end of the file); -1 on a read error.
    long long Read(char* buffer, DWORD size)
    {
        DWORD total = 0;
        while (total < size) {
            DWORD got = 0;
            if (!::ReadFile(m_h, buffer + total, size - total, &got, nullptr))
                return -1;
            if (got == 0)
                break;
            total += got;
        }
        return total;
    }
    void Close()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
};

// A private file beside the target, created under a name nobody else holds; it replaces the
// target on Commit and is deleted when dropped without a commit.
class CPrivateTemp {
public:
    explicit CPrivateTemp(const CString& target) : m_target(target) {}
    ~CPrivateTemp()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
        if (!m_path.IsEmpty())
            ::DeleteFileW(m_path);
    }
    bool Create()
    {
        const int cut = std::max(m_target.ReverseFind(L'/'), m_target.ReverseFind(L'\\'));
        const CString folder = cut >= 0 ? m_target.Left(cut + 1) : CString(L"./");
        static std::atomic<unsigned> s_counter{0};
        for (int attempt = 0; attempt < 64; ++attempt) {
            const unsigned salt = unsigned(::GetCurrentProcessId()) * 2654435761u ^ unsigned(::GetTickCount()) ^
                                  (s_counter++ * 40503u);
            CString path;
            path.Format(L"%s~scr%08x.tmp", folder.GetString(), salt);
            // CREATE_NEW: an existing file of that name (anyone's) is never opened or truncated.
            m_h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (m_h != INVALID_HANDLE_VALUE) {
                m_path = path;
                return true;
            }
            if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
                return false;
        }
        return false;
    }
    bool Write(const char* data, size_t length)
    {
        while (length) {
            DWORD wrote = 0;
            const DWORD step = DWORD(length < kChunk ? length : kChunk);
            if (!::WriteFile(m_h, data, step, &wrote, nullptr) || wrote == 0)
                return false;
            data += wrote;
            length -= wrote;
        }
        return true;
    }
    // Puts the finished file in the target's place in one step (the target is replaced, never
    // deleted first). False leaves the target as it was.
    bool Commit()
    {
        const bool flushed = ::FlushFileBuffers(m_h) != FALSE;
        const bool closed = ::CloseHandle(m_h) != FALSE;
        m_h = INVALID_HANDLE_VALUE;
        if (!flushed || !closed || !::MoveFileExW(m_path, m_target, MOVEFILE_REPLACE_EXISTING))
            return false;
        m_path.Empty();
        return true;
    }

private:
    CString m_target, m_path;
    HANDLE m_h = INVALID_HANDLE_VALUE;
};

// Reads the header and tells whether it unscrambles to the phrase (false too for a short file).
// `readError` is set when the source could not be read.
bool HeaderMatches(CSource& source, const T_ScramblerKeys& keys, bool* readError)
{
    std::string header(keys.phrase.size(), '\0');
    const long long got = source.Read(header.data(), DWORD(header.size()));
    *readError = got < 0;
    if (got != (long long)header.size())
        return false;
    XorWithKey(header.data(), header.size(), keys.key, 0);
    return header == keys.phrase;
}

// Copies the rest of the source through the key (restarting at the first byte copied).
// 0 done, -1 read error, -2 write error.
int CopyScrambled(CSource& source, CPrivateTemp& temp, const std::string& key)
{
    std::vector<char> buffer(kChunk);
    unsigned long long offset = 0;
    for (;;) {
        const long long got = source.Read(buffer.data(), kChunk);
        if (got < 0)
            return -1;
        if (got == 0)
            return 0;
        XorWithKey(buffer.data(), size_t(got), key, offset);
        if (!temp.Write(buffer.data(), size_t(got)))
            return -2;
        offset += (unsigned long long)got;
    }
}

}  // namespace
}  // namespace scrambler

std::string GetDefaultScramblerKey() { return "38271946"; }

std::string GetDefaultScramblerCheckPhrase() { return std::string(gCheckPhrase, size_t(gCheckPhraseLength)); }

T_ScramblerKeys GetScramblerKeys()
{
    T_ScramblerKeys keys;
    const CConfigManager* config = CConfigManager::Instance();
    const CString& configuredKey = config->GetScramblerKey();
    std::string key;
    for (int i = 0; i < configuredKey.GetLength(); ++i) {
        const wchar_t c = configuredKey[i];
        key += c < 0x80 ? char(c) : '\0';  // a non-ASCII key character makes the key unusable
    }
    keys.key = scrambler::UsableKey(key) ? key : GetDefaultScramblerKey();
    keys.phrase = scrambler::PhraseBytes(config->GetScramblerCheckPhrase());
    if (keys.phrase.empty())
        keys.phrase = GetDefaultScramblerCheckPhrase();
    return keys;
}

int EncryptFileInPlace(CString path)
{
    const T_ScramblerKeys keys = GetScramblerKeys();
    scrambler::CSource source;
    if (!source.Open(path))
        return -1;
    scrambler::CPrivateTemp temp(path);
    if (!temp.Create())
        return -2;
    std::string header = keys.phrase;
    scrambler::XorWithKey(header.data(), header.size(), keys.key, 0);
    if (!temp.Write(header.data(), header.size()))
        return -2;
    if (const int copied = scrambler::CopyScrambled(source, temp, keys.key))
        return copied;
    source.Close();
    return temp.Commit() ? 0 : -2;
}

int DecryptFileInPlace(CString path)
{
    const T_ScramblerKeys keys = GetScramblerKeys();
    scrambler::CSource source;
    if (!source.Open(path))
        return -1;
    bool readError = false;
    if (!scrambler::HeaderMatches(source, keys, &readError))
        return readError ? -1 : 1;
    scrambler::CPrivateTemp temp(path);
    if (!temp.Create())
        return -2;
    if (const int copied = scrambler::CopyScrambled(source, temp, keys.key))
        return copied;
    source.Close();
    return temp.Commit() ? 0 : -2;
}

bool Decrypt(const CString& path, std::string& out)
{
    out.clear();
    const T_ScramblerKeys keys = GetScramblerKeys();
    scrambler::CSource source;
    if (!source.Open(path))
        return false;
    bool readError = false;
    if (!scrambler::HeaderMatches(source, keys, &readError))
        return false;
    std::vector<char> buffer(scrambler::kChunk);
    unsigned long long offset = 0;
    for (;;) {
        const long long got = source.Read(buffer.data(), scrambler::kChunk);
        if (got < 0) {
            out.clear();
            return false;
        }
        if (got == 0)
            return true;
        scrambler::XorWithKey(buffer.data(), size_t(got), keys.key, offset);
        out.append(buffer.data(), size_t(got));
        offset += (unsigned long long)got;
    }
}
