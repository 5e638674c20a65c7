// The user's notes on merchandise (the investment diary): dated notes with a title, a
// weather word and a text. One folder per merchandise under the user's note folder: a header
// file "<code>.nhd" listing the notes, newest first, and one "<id>.nct" per note with its
// text. Header lists are read once per merchandise and kept; a text is read when asked.
// The K-line view marks and names the notes of its merchandise. UI thread only.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/MerchKey.h"

#include <cstdint>
#include <vector>

enum E_UserNoteWeather {
    EUNW_Sunny = 0,
    EUNW_Cloudy,
    EUNW_Rain,
    EUNW_Snow,
};

// "晴", "阴", "雨", "雪"; any other value reads as the first.
CString GetUserNoteWeatherString(E_UserNoteWeather eWeather);

struct T_UserNoteInfo {
    CMerchKey m_MerchKey;
    uint32_t m_uUniqueId = 0;  // names the note's text file
    CGmtTime m_Time;           // notes are ordered by it, newest first
    CString m_StrTitle;        // at most 63 characters are kept
    E_UserNoteWeather m_eWeather = EUNW_Sunny;
    CString m_StrContent;      // empty in listed headers until ReadUserNoteContent
};

class CUserNoteInfoManager {
public:
    static CUserNoteInfoManager& Instance();

    // The merchandise's notes, newest first (read from its header file the first time).
    void GetUserNotesHeaderArray(const CMerchKey& Key, std::vector<T_UserNoteInfo>& aNotes);
    // Gives the note an id no other note of its merchandise has, files it by its time and
    // saves it; 0 on failure (no code, a file not written).
    unsigned long NewUserNote(T_UserNoteInfo& Note);
    // Replaces the kept note of the same id (moved when its time changed) and saves it; 0
    // when the merchandise's list was never read, no such note or a file not written.
    unsigned long ModifyUserNote(T_UserNoteInfo& Note);
    // Deletes the note's text file and the note; the last one takes the folder with it. False
    // when the files could not be changed (the note is still on disk).
    bool DelUserNote(const T_UserNoteInfo& Note);
    // Deletes the merchandise's folder; the number of notes its kept list held.
    long ClearUserAllNote(const CMerchKey& Key);
    // Fills the text (at most 8191 characters); 1 when it was there or at least a byte was read.
    unsigned long ReadUserNoteContent(T_UserNoteInfo& Note);
    // Empty key, title and text, id 0, the first weather, the current time.
    static void InitNewUserNote(T_UserNoteInfo& Note);

    // The user's note folder ('/'-separated, ending with '/'); empty when nobody is logged in.
    static CString GetUserNotePath();
    // "<note folder><market>/<code>/"; empty for an empty code, no user, or a code that
    // would lead out of the note folder.
    static CString GetUserNoteFolder(const CMerchKey& Key);
    static CString GetUserNoteHeaderPath(const CMerchKey& Key);
    static CString GetUserNoteContentPath(const CMerchKey& Key, uint32_t uId);
    // Whether the merchandise's note folder is on disk.
    static bool HasUserNoteFiles(const CMerchKey& Key);

    // Forgets the kept lists (tests, a new user).
    void ResetForTest() { m_mapNotes.RemoveAll(); }
    // Keeps a header in the merchandise's list by its time, without any file (tests).
    void AddUserNoteHeader(const CMerchKey& Key, const T_UserNoteInfo& Note);

    static constexpr int kRecordSize = 140;
    static constexpr int kTitleUnits = 64;
    static constexpr int kMaxContentChars = 8191;

private:
    CUserNoteInfoManager() = default;
    unsigned long SaveUserNote(const T_UserNoteInfo& Note);
    unsigned long SaveOrRestore(const T_UserNoteInfo& Note, const std::vector<T_UserNoteInfo>& aBefore);
    unsigned long WriteUserNoteHeader(const std::vector<T_UserNoteInfo>& aNotes);
    static void InsertByTime(std::vector<T_UserNoteInfo>& aNotes, const T_UserNoteInfo& Note);

    CMap<CMerchKey, const CMerchKey&, std::vector<T_UserNoteInfo>, const std::vector<T_UserNoteInfo>&> m_mapNotes;
};
