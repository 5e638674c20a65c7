// The user's merchandise marks: a text mark (type 0) or one of the numbered marks 1 to 6
// per merchandise. Views show them next to the name and set them from their mark menu; the
// mark dialogs list and change them. Kept in the user's "marks.xml" (private configuration
// folder), rewritten whole on every change. UI thread only.
#pragma once

#include "afx.h"
#include "afxcoll.h"

#include <tinyxml.h>

class CMerch;
class CMerchManager;

enum E_MarkType {
    EMT_Text = 0,  // a free text
    EMT_1,         // numbered marks, shown as ① .. ⑥
    EMT_2,
    EMT_3,
    EMT_4,
    EMT_5,
    EMT_6,
    EMT_Count,  // no mark
};

struct T_MarkData {
    E_MarkType m_eType = EMT_Count;
    CString m_StrTip;  // the shown text: a text mark's own, a numbered mark's digit

    T_MarkData() = default;
    // The type with its label (① .. ⑥; empty for a text mark); out of range: no mark.
    explicit T_MarkData(E_MarkType eType);
    T_MarkData(E_MarkType eType, const CString& StrTip) : T_MarkData(eType) { m_StrTip = StrTip; }

    bool operator==(const T_MarkData& o) const { return m_eType == o.m_eType && m_StrTip == o.m_StrTip; }
    bool operator!=(const T_MarkData& o) const { return !(*this == o); }
};

// The mark column's text of a type: "文字" for a text mark, the digit for 1 to 6, else empty.
CString GetMarkTypeLabel(int eType);

// The key of a merchandise's mark: the market id as "%08d", then the code.
CString MakeMarkKey(long iMarketId, const CString& StrCode);
// Reads a key back; false unless both parts are there.
bool ParseMarkKey(const CString& StrKey, long& iMarketId, CString& StrCode);

// Told of every change of a merchandise's mark, after the store changed (QueryMark gives the
// new state), with the mark it had before (type EMT_Count when none). Registers nothing
// itself; the destructor leaves the store.
class CMerchMarkChangeListener {
public:
    virtual ~CMerchMarkChangeListener();
    virtual void OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld) = 0;
};

using CMerchMarkMap = CMap<CMerch*, CMerch*, T_MarkData, const T_MarkData&>;

class CMarkManager {
public:
    // The store; the first call after a user logged in reads that user's file (and a call
    // with nobody logged in leaves it for memory only).
    static CMarkManager& Instance();

    // 1 with the mark copied out when the merchandise has one; 0 (output untouched) else.
    unsigned long QueryMark(const CMerch* pMerch, T_MarkData& Mark) const;
    unsigned long QueryMark(long iMarketId, const CString& StrCode, T_MarkData& Mark) const;
    // 1 stored (or already so: nothing written, nobody told); 0 refused: no merchandise,
    // no mark type, a text mark without text.
    unsigned long SetMark(const CMerch* pMerch, const T_MarkData& Mark);
    // The type with its label; a text mark has no text this way and is refused.
    unsigned long SetMark(const CMerch* pMerch, E_MarkType eType);
    unsigned long SetMark(long iMarketId, const CString& StrCode, const T_MarkData& Mark);
    // Removes the merchandise's mark (the file is rewritten even when it had none; the
    // listeners are told only when it had one).
    void RemoveMark(const CMerch* pMerch);
    void RemoveMark(long iMarketId, const CString& StrCode);
    // Every mark of a merchandise the merchandise manager knows (built on first use, then kept).
    const CMerchMarkMap& GetMarkMap();

    void AddMerchMarkChangeListener(CMerchMarkChangeListener* pListener);
    void RemoveMerchMarkChangeListener(CMerchMarkChangeListener* pListener);

    // Reads the file of the current user again, dropping what memory holds; for a new user
    // and for tests. 0 when the file parsed without a root (changes then stay in memory).
    int LoadMarkFile();
    // The file's path for the current user; empty when nobody is logged in.
    static CString GetMarkFilePath();
    // Forgets every mark (not the listeners) without touching any file; the next Instance()
    // reads the current user's file again (tests).
    void ResetForTest();

private:
    CMarkManager();
    static CMerchManager* CurrentMerchManager();
    static CString CurrentUser();
    void WriteMarkElement(const CString& StrKey, const T_MarkData& Mark);
    void RemoveMarkElement(const CString& StrKey);
    void SaveDocument();
    void UpdateMerchMark(long iMarketId, const CString& StrCode, const T_MarkData& Mark);
    int BuildMerchMarkMap();
    void NotifyMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld);

    CMap<CString, LPCWSTR, T_MarkData, const T_MarkData&> m_mapKeyMarks;  // block size 10
    CMerchMarkMap m_mapMerchMarks;
    int m_bMerchMapValid = 0;
    TiXmlDocument m_Doc;
    CString m_StrUser;      // whose file was read; empty: nobody's
    CString m_StrFilePath;  // where m_Doc is saved; empty: memory only
    bool m_bLoaded = false;
    CArray<CMerchMarkChangeListener*, CMerchMarkChangeListener*> m_aListeners;
};
