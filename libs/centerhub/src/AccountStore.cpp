/*
 * Keeps login accounts in one section of an ini file, with the trimmed user name as key and
 * "salt:digest" as value. SetAccount writes such an entry under a new salt, and Check splits it at
 * the colon, digests the offered password with the stored salt and compares the results. The
 * object holds nothing but the path, so each call works on the file's entries through the profile
 * functions.
 */
#include "centerhub/AccountStore.h"

#include "digest.h"
#include "paths.h"
#include "text_util.h"

#include "winfile.h"

#include <filesystem>
#include <random>

using namespace centerhub::detail;

namespace {

const wchar_t kSection[] = L"Accounts";

// The salt enters as its hex text, not as raw bytes, and the password as UTF-8. SetAccount and
// Check both depend on this exact form: after a change here, entries already stored no longer
// match.
std::string Digest(const std::string& saltHex, const CString& password)
{
    return Sha256Hex(saltHex + ":" + ToUtf8(password));
}

std::string NewSalt()
{
    std::random_device rd;
    std::uint8_t bytes[16];
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(rd() & 0xFF);
    return HexOf(bytes, sizeof bytes);
}

// Constant-time comparison: the time taken does not tell how much of a digest matched.
bool SameDigest(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A missing file, section or key comes back as the empty default, which the callers take as "no
// such account".
CString ReadEntry(const CString& path, const CString& user)
{
    wchar_t buf[512] = {};
    GetPrivateProfileStringW(kSection, user, L"", buf, 512, path);
    return CString(buf);
}

}  // namespace

CAccountStore::CAccountStore(const CString& StrPath)
{
    SetPath(StrPath);
}

void CAccountStore::SetPath(const CString& StrPath)
{
    m_StrPath = StrPath.IsEmpty() ? FromUtf8(ConfigFolder() + "/centerhub/accounts.ini") : StrPath;
}

bool CAccountStore::SetAccount(const CString& StrUser, const CString& StrPassword)
{
    CString user = StrUser;
    user.Trim();
    // In an ini line the first '=' ends the key, and a leading '[' would make the line a section
    // header, so such names could not be read back. A '[' further inside the name is accepted.
    if (user.IsEmpty() || user.Find(L'=') >= 0 || user.Find(L'[') == 0)
        return false;
    const std::string folder = std::filesystem::u8path(ToUtf8(m_StrPath)).parent_path().string();
    if (!folder.empty())
        EnsureFolder(folder);
    // Drawn anew on each call, so setting the same password twice stores two different values.
    const std::string salt = NewSalt();
    const CString value = FromUtf8(salt + ":" + Digest(salt, StrPassword));
    return WritePrivateProfileStringW(kSection, user, value, m_StrPath) != FALSE;
}

bool CAccountStore::RemoveAccount(const CString& StrUser)
{
    if (!HasAccount(StrUser))
        return false;
    CString user = StrUser;
    user.Trim();
    // A null value makes the profile function delete the key itself.
    return WritePrivateProfileStringW(kSection, user, nullptr, m_StrPath) != FALSE;
}

bool CAccountStore::HasAccount(const CString& StrUser) const
{
    CString user = StrUser;
    user.Trim();
    return !user.IsEmpty() && !ReadEntry(m_StrPath, user).IsEmpty();
}

CAccountStore::E_CheckResult CAccountStore::Check(const CString& StrUser, const CString& StrPassword,
                                                  bool bGuestAllowed) const
{
    CString user = StrUser;
    user.Trim();
    if (user.IsEmpty())
        return ECREmptyUser;
    const std::string entry = ToUtf8(ReadEntry(m_StrPath, user));
    // Guest entry is for names without an account. A known user with a wrong password gets
    // ECRBadPassword even when guests are allowed.
    if (entry.empty())
        return bGuestAllowed ? ECRGuest : ECRUnknownUser;
    const size_t colon = entry.find(':');
    if (colon == std::string::npos)
        return ECRBadPassword;
    return SameDigest(Digest(entry.substr(0, colon), StrPassword), entry.substr(colon + 1)) ? ECRAccepted
                                                                                               : ECRBadPassword;
}
