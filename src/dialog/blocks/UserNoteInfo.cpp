/*
 * Keeps a user's notes in files, one folder per merchandise, with the lists already read held in
 * m_mapNotes. Both file paths are built on GetUserNoteFolder, so an unusable code or a missing
 * user ends as an empty path that the callers refuse. Adding and modifying put the new list into
 * the map first, because SaveUserNote writes the header file from the map; SaveOrRestore puts the
 * old list back when the save fails. Deleting goes the other way round: the header file is
 * rewritten first and the map follows.
 */
#include "dialog/blocks/UserNoteInfo.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/GmtTime.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UserFile.h"
#include "winfile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'n', 'o', 't', 'e'};
// Two bytes per character: 8191 characters make 16382 bytes.
constexpr size_t kMaxContentBytes = size_t(CUserNoteInfoManager::kMaxContentChars) * 2;

fs::path FsPath(const CString& StrPath)
{
    return fs::path(UnicodeToUtf8(std::wstring(StrPath.GetString())));
}

CString Slashed(CString Str)
{
    Str.Replace(L'\\', L'/');
    return Str;
}

// Lets a caller append exactly one '/' or name the folder itself: "a/b//" becomes "a/b". A text of
// slashes alone becomes empty.
CString WithoutTrailingSlashes(CString Str)
{
    while (!Str.IsEmpty() && Str[Str.GetLength() - 1] == L'/')
        Str.Delete(Str.GetLength() - 1);
    return Str;
}

// Low byte first whatever the machine's own order: 140 is written as 8C 00 00 00. GetU32 reads the
// same order.
void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The caller makes sure that four bytes are there. Each byte is widened to unsigned before its
// shift, so a high top byte does not reach a sign bit.
uint32_t GetU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

CString GetUserNoteWeatherString(E_UserNoteWeather eWeather)
{
    static const wchar_t* const kWords[] = {L"晴", L"阴", L"雨", L"雪"};
    // The listing takes the weather number from the file unchecked, so a value such as 7 or -1 can
    // arrive here; it gives word 0 instead of an index outside the table.
    const int i = int(eWeather) >= 0 && int(eWeather) <= 3 ? int(eWeather) : 0;
    return kWords[i];
}

CUserNoteInfoManager& CUserNoteInfoManager::Instance()
{
    static CUserNoteInfoManager s_Manager;
    return s_Manager;
}

// ---- where the files are ---------------------------------------------------------------------

CString CUserNoteInfoManager::GetUserNotePath()
{
    // The user is asked for on every call, while m_mapNotes is keyed by merchandise alone. After a
    // change of user the kept lists must be dropped with ResetForTest, or the former user's notes
    // would be listed and saved under the new one.
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    const CString StrUser = pCenter ? pCenter->GetUserName() : CString();
    if (StrUser.IsEmpty())
        return CString();
    CString StrPath = Slashed(CPathFactory::GetUserNoteInfoFilePath(StrUser));
    if (!StrPath.IsEmpty() && StrPath[StrPath.GetLength() - 1] != L'/')
        StrPath += L'/';
    return StrPath;
}

CString CUserNoteInfoManager::GetUserNoteFolder(const CMerchKey& Key)
{
    const CString& StrCode = Key.m_StrMerchCode;
    // The code names one folder inside the note folder: none that climbs out of it or names
    // another merchandise's parent, since the folder is deleted with everything in it.
    if (StrCode.IsEmpty() || StrCode.Find(L'/') >= 0 || StrCode.Find(L'\\') >= 0 || StrCode == L"." ||
        StrCode == L"..")
        return CString();
    const CString StrRoot = GetUserNotePath();
    if (StrRoot.IsEmpty())
        return CString();
    CString StrFolder;
    // Market 1 and code "600000" give "<note folder>1/600000/". This stays the result when the
    // conversion to an absolute path returns nothing.
    StrFolder.Format(L"%s%d/%s/", StrRoot.GetString(), Key.m_iMarketId, StrCode.GetString());
    const CString StrAbs = CPathFactory::ComPathToAbsPath(StrFolder);
    if (!StrAbs.IsEmpty())
        StrFolder = StrAbs;
    // Normalised again after the conversion, so callers can count on '/' as separator and at the
    // end. The text is never empty here, which the index below needs.
    StrFolder = Slashed(StrFolder);
    if (StrFolder[StrFolder.GetLength() - 1] != L'/')
        StrFolder += L'/';
    return StrFolder;
}

CString CUserNoteInfoManager::GetUserNoteHeaderPath(const CMerchKey& Key)
{
    const CString StrFolder = GetUserNoteFolder(Key);
    if (StrFolder.IsEmpty())
        return CString();
    return WithoutTrailingSlashes(StrFolder) + L"/" + Key.m_StrMerchCode + L".nhd";
}

CString CUserNoteInfoManager::GetUserNoteContentPath(const CMerchKey& Key, uint32_t uId)
{
    const CString StrFolder = GetUserNoteFolder(Key);
    if (StrFolder.IsEmpty())
        return CString();
    CString StrName;
    StrName.Format(L"/%u%s", unsigned(uId), L".nct");
    return WithoutTrailingSlashes(StrFolder) + StrName;
}

// ---- listing -------------------------------------------------------------------------------------

void CUserNoteInfoManager::GetUserNotesHeaderArray(const CMerchKey& Key, std::vector<T_UserNoteInfo>& aNotes)
{
    // Cleared first, because a failed Lookup leaves its output alone and the early return below
    // must hand back an empty list. That return keeps nothing in the map, so a call after a login
    // still reads the file.
    aNotes.clear();
    if (m_mapNotes.Lookup(Key, aNotes))
        return;
    const CString StrPath = GetUserNoteHeaderPath(Key);
    if (StrPath.IsEmpty())
        return;
    // A list that does not read whole is set aside (the user told); the notes read before
    // the damage stay listed and are written back as the merchandise's list.
    const EUserFile eState = LoadUserFile(StrPath, [&](const std::string& Bytes) {
        // The file is 12 bytes of magic, count and record size, then the records; two notes of 140
        // bytes make exactly 292. Returning false reports damage, but the records pushed so far
        // stay in aNotes.
        const auto* p = reinterpret_cast<const unsigned char*>(Bytes.data());
        if (Bytes.size() < 12 || std::memcmp(p, kMagic, 4) != 0)
            return false;
        const int32_t iCount = int32_t(GetU32(p + 4));
        const uint32_t uRecordSize = GetU32(p + 8);
        // A record must hold at least the 140 bytes read below. Longer ones are accepted and their
        // extra bytes skipped; the next write of the list uses 140 again.
        if (iCount < 0 || uRecordSize < uint32_t(kRecordSize) || uRecordSize > (1u << 20))
            return false;
        size_t uAt = 12;
        for (int32_t i = 0; i < iCount; ++i, uAt += uRecordSize) {
            // uAt never passes the end, since it advances only after this check, so the
            // subtraction cannot wrap.
            if (Bytes.size() - uAt < uRecordSize)
                return false;  // cut short
            const unsigned char* Record = p + uAt;
            T_UserNoteInfo Note;
            Note.m_MerchKey = Key;
            Note.m_uUniqueId = GetU32(&Record[0]);
            // Read unsigned: a time past 2038 stays in the future.
            Note.m_Time = CGmtTime(int64_t(GetU32(&Record[4])));
            Note.m_eWeather = E_UserNoteWeather(int32_t(GetU32(&Record[8])));
            // One unit more than the record holds, all zero, so a title filling all 64 units still
            // ends. The title stops at its first zero unit.
            wchar_t Title[kTitleUnits + 1] = {};
            for (int u = 0; u < kTitleUnits; ++u)
                Title[u] = wchar_t(Record[12 + 2 * u] | (Record[13 + 2 * u] << 8));
            Note.m_StrTitle = Title;
            aNotes.push_back(Note);
        }
        // Bytes left after the last record count as damage too, though every record was read.
        return uAt == Bytes.size();
    });
    if (eState == EUserFile::Damaged && !aNotes.empty())
        WriteUserNoteHeader(aNotes);
    // Kept whatever the outcome, an empty list included, so the file is not read again until
    // ClearUserAllNote or ResetForTest drops the entry.
    m_mapNotes.SetAt(Key, aNotes);
}

// ---- changes ---------------------------------------------------------------------------------------

void CUserNoteInfoManager::InsertByTime(std::vector<T_UserNoteInfo>& aNotes, const T_UserNoteInfo& Note)
{
    // Before the first older note: a note of an equal time goes after those already there.
    auto it = std::find_if(aNotes.begin(), aNotes.end(),
                           [&](const T_UserNoteInfo& n) { return n.m_Time.GetTime() < Note.m_Time.GetTime(); });
    // Needs a list already ordered newest first. A 20 added to 30, 20, 10 lands between the old 20
    // and the 10; when no note is older, the iterator is the end and the note is appended.
    aNotes.insert(it, Note);
}

// Looks only in the map: for a merchandise not read yet, the kept list becomes this one note, and
// the entry then stops GetUserNotesHeaderArray from reading the file.
void CUserNoteInfoManager::AddUserNoteHeader(const CMerchKey& Key, const T_UserNoteInfo& Note)
{
    std::vector<T_UserNoteInfo> aNotes;
    m_mapNotes.Lookup(Key, aNotes);
    T_UserNoteInfo Kept = Note;
    Kept.m_MerchKey = Key;
    InsertByTime(aNotes, Kept);
    m_mapNotes.SetAt(Key, aNotes);
}

unsigned long CUserNoteInfoManager::NewUserNote(T_UserNoteInfo& Note)
{
    if (Note.m_MerchKey.m_StrMerchCode.IsEmpty() || GetUserNoteFolder(Note.m_MerchKey).IsEmpty())
        return 0;
    // The list on disk first: a header written from this note alone would drop the others.
    std::vector<T_UserNoteInfo> aNotes;
    GetUserNotesHeaderArray(Note.m_MerchKey, aNotes);

    // Only a starting point, wrapped to 32 bits: 1700000000 seconds times 16 becomes 1430196224
    // before the tick count is added. The uniqueness comes from Used.
    uint32_t uId = uint32_t(uint64_t(std::time(nullptr))) * 16u + uint32_t(::GetTickCount());
    // An id another note holds would share its text file.
    auto Used = [&](uint32_t u) {
        // 0 is the id of a note not filed yet. It also catches the search wrapping past the
        // largest id.
        if (u == 0)
            return true;
        for (const T_UserNoteInfo& n : aNotes)
            if (n.m_uUniqueId == u)
                return true;
        std::error_code ec;
        // A text file without a listed note, left by a removal that failed for instance, blocks
        // its id as well.
        return fs::exists(FsPath(GetUserNoteContentPath(Note.m_MerchKey, u)), ec);
    };
    while (Used(uId))
        ++uId;
    // Set in the caller's note too, where it stays even when the save fails.
    Note.m_uUniqueId = uId;
    const std::vector<T_UserNoteInfo> aBefore = aNotes;
    InsertByTime(aNotes, Note);
    m_mapNotes.SetAt(Note.m_MerchKey, aNotes);
    return SaveOrRestore(Note, aBefore);
}

// Note replaces the kept one whole, text included. For a note taken from a list, call
// ReadUserNoteContent first: an empty text makes SaveUserNote remove the text file.
unsigned long CUserNoteInfoManager::ModifyUserNote(T_UserNoteInfo& Note)
{
    std::vector<T_UserNoteInfo> aNotes;
    if (!m_mapNotes.Lookup(Note.m_MerchKey, aNotes))
        return 0;
    auto it = std::find_if(aNotes.begin(), aNotes.end(),
                           [&](const T_UserNoteInfo& n) { return n.m_uUniqueId == Note.m_uUniqueId; });
    if (it == aNotes.end())
        return 0;
    const std::vector<T_UserNoteInfo> aBefore = aNotes;
    // With an unchanged time the note is replaced in place. Erasing and inserting it would move it
    // behind the other notes of the same time.
    if (it->m_Time.GetTime() == Note.m_Time.GetTime()) {
        *it = Note;
    } else {
        aNotes.erase(it);
        InsertByTime(aNotes, Note);
    }
    m_mapNotes.SetAt(Note.m_MerchKey, aNotes);
    return SaveOrRestore(Note, aBefore);
}

unsigned long CUserNoteInfoManager::SaveOrRestore(const T_UserNoteInfo& Note, const std::vector<T_UserNoteInfo>& aBefore)
{
    const unsigned long uSaved = SaveUserNote(Note);
    // What did not reach the disk is not kept either: the list stays as it was.
    if (!uSaved)
        m_mapNotes.SetAt(Note.m_MerchKey, aBefore);
    return uSaved;
}

// The caller must have put the changed list into the map already: Note supplies only the text
// file, and the header is written from the map.
unsigned long CUserNoteInfoManager::SaveUserNote(const T_UserNoteInfo& Note)
{
    const CString StrPath = GetUserNoteContentPath(Note.m_MerchKey, Note.m_uUniqueId);
    if (StrPath.IsEmpty())
        return 0;
    std::error_code ec;
    // The error is not looked at here; a folder that could not be made shows as a failed write
    // below.
    fs::create_directories(FsPath(GetUserNoteFolder(Note.m_MerchKey)), ec);

    bool bContentWritten = true;
    const CString& StrText = Note.m_StrContent;
    // An empty text is stored as no file at all, so an old one has to go or it would be read back.
    if (StrText.IsEmpty()) {
        fs::remove(FsPath(StrPath), ec);
    } else {
        int nChars = StrText.GetLength();
        if (nChars > kMaxContentChars) {
            CString StrToast;
            StrToast.Format(L"投资日记内容过长：%d/%d, 被截断\r\n", nChars, kMaxContentChars);
            ShowToastMessage(StrToast, 0, 2000);
            nChars = kMaxContentChars;
        }
        std::string Bytes;
        Bytes.reserve(size_t(nChars) * 2);
        for (int i = 0; i < nChars; ++i) {
            // Cut to 16 bits because wchar_t is wider on some platforms. Low byte first, as
            // ReadUserNoteContent puts them together.
            const unsigned u = unsigned(StrText[i]) & 0xFFFF;
            Bytes.push_back(char(u & 0xFF));
            Bytes.push_back(char(u >> 8));
        }
        bContentWritten = platform::sys::AtomicWriteFile(StrPath, Bytes);
    }
    std::vector<T_UserNoteInfo> aNotes;
    if (!m_mapNotes.Lookup(Note.m_MerchKey, aNotes))
        return 0;
    const unsigned long uHeader = WriteUserNoteHeader(aNotes);
    return bContentWritten ? uHeader : 0;
}

// All notes must belong to one merchandise, since the path comes from the first. An empty list
// names none and is refused; removing the last note goes through ClearUserAllNote instead.
unsigned long CUserNoteInfoManager::WriteUserNoteHeader(const std::vector<T_UserNoteInfo>& aNotes)
{
    if (aNotes.empty())
        return 0;
    const CMerchKey& Key = aNotes.front().m_MerchKey;
    const CString StrPath = GetUserNoteHeaderPath(Key);
    if (StrPath.IsEmpty())
        return 0;
    std::string Bytes(kMagic, 4);
    PutU32(Bytes, uint32_t(aNotes.size()));
    PutU32(Bytes, uint32_t(kRecordSize));
    for (const T_UserNoteInfo& Note : aNotes) {
        PutU32(Bytes, Note.m_uUniqueId);
        // The low 32 bits of the time; read back as unsigned they reach into the year 2106.
        PutU32(Bytes, uint32_t(uint64_t(Note.m_Time.GetTime())));
        PutU32(Bytes, uint32_t(int32_t(Note.m_eWeather)));
        // At most 63 units of title, so the last of the 64 is always zero. The padding keeps every
        // record at 12 + 128 = 140 bytes.
        const int nTitle = std::min(Note.m_StrTitle.GetLength(), kTitleUnits - 1);
        for (int u = 0; u < kTitleUnits; ++u) {
            const unsigned c = u < nTitle ? unsigned(Note.m_StrTitle[u]) & 0xFFFF : 0;
            Bytes.push_back(char(c & 0xFF));
            Bytes.push_back(char(c >> 8));
        }
    }
    // Replaced whole: a failed write leaves the previous list readable.
    return platform::sys::AtomicWriteFile(StrPath, Bytes) ? 1 : 0;
}

bool CUserNoteInfoManager::DelUserNote(const T_UserNoteInfo& Note)
{
    const CString StrPath = GetUserNoteContentPath(Note.m_MerchKey, Note.m_uUniqueId);
    std::error_code ec;
    std::vector<T_UserNoteInfo> aNotes;
    GetUserNotesHeaderArray(Note.m_MerchKey, aNotes);
    auto it = std::find_if(aNotes.begin(), aNotes.end(),
                           [&](const T_UserNoteInfo& n) { return n.m_uUniqueId == Note.m_uUniqueId; });
    if (it == aNotes.end()) {
        // A text file that no listed note owns is still removed, but the result is false because
        // the list had nothing to delete.
        if (!StrPath.IsEmpty())
            fs::remove(FsPath(StrPath), ec);
        return false;
    }
    aNotes.erase(it);
    if (aNotes.empty()) {
        ClearUserAllNote(Note.m_MerchKey);
        // ClearUserAllNote returns only a count, so success is judged by the folder being gone. It
        // drops the kept list either way, and the next listing reads what is left on disk.
        return !HasUserNoteFiles(Note.m_MerchKey);
    }
    // The list first: while it still names the note, its text stays too.
    if (!WriteUserNoteHeader(aNotes))
        return false;
    if (!StrPath.IsEmpty())
        fs::remove(FsPath(StrPath), ec);
    // aNotes is a copy, so a failed header write above leaves the map as it was, in step with the
    // file.
    m_mapNotes.SetAt(Note.m_MerchKey, aNotes);
    return true;
}

bool CUserNoteInfoManager::HasUserNoteFiles(const CMerchKey& Key)
{
    const CString StrFolder = GetUserNoteFolder(Key);
    std::error_code ec;
    return !StrFolder.IsEmpty() && fs::exists(FsPath(WithoutTrailingSlashes(StrFolder)), ec);
}

long CUserNoteInfoManager::ClearUserAllNote(const CMerchKey& Key)
{
    const CString StrFolder = GetUserNoteFolder(Key);
    // An empty path must not reach remove_all, which deletes everything below the path it is
    // given.
    if (!StrFolder.IsEmpty()) {
        std::error_code ec;
        fs::remove_all(FsPath(WithoutTrailingSlashes(StrFolder)), ec);
    }
    std::vector<T_UserNoteInfo> aNotes;
    // Counts the kept list only: 0 for a merchandise whose list was never read, even if its folder
    // held notes.
    const long nNotes = m_mapNotes.Lookup(Key, aNotes) ? long(aNotes.size()) : 0;
    m_mapNotes.RemoveKey(Key);
    return nNotes;
}

// Fills the caller's note, not the one in the map. A text already there is returned as it is,
// without looking at the file.
unsigned long CUserNoteInfoManager::ReadUserNoteContent(T_UserNoteInfo& Note)
{
    if (!Note.m_StrContent.IsEmpty())
        return 1;
    const CString StrPath = GetUserNoteContentPath(Note.m_MerchKey, Note.m_uUniqueId);
    if (StrPath.IsEmpty())
        return 0;
    // Any bytes are text; a file there that cannot be read is set aside (the user told).
    std::string Bytes;
    if (ReadUserFile(StrPath, Bytes) != EUserFile::Loaded)
        return 0;
    const size_t nRead = std::min(Bytes.size(), kMaxContentBytes);
    if (nRead == 0) {
        Note.m_StrContent.Empty();
        return 0;
    }
    // An odd last byte is dropped: 5 bytes give 2 characters, and a single byte gives an empty
    // text with result 1.
    std::wstring Text(nRead / 2, L'\0');
    for (size_t i = 0; i < Text.size(); ++i)
        Text[i] = wchar_t(uint8_t(Bytes[2 * i]) | (uint8_t(Bytes[2 * i + 1]) << 8));
    Note.m_StrContent = Text.c_str();
    return 1;
}

void CUserNoteInfoManager::InitNewUserNote(T_UserNoteInfo& Note)
{
    // This clears the merchandise key too, so the caller sets it afterwards; NewUserNote refuses
    // an empty code.
    Note = T_UserNoteInfo();
    Note.m_Time = CGmtTime::GetTickCount();
}
