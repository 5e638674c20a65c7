// The user's merchandise marks: a text mark (type 0) or one of the numbered marks 1 to 6
// per merchandise. Held for the session; keeping them across runs comes with the marks'
// own dialogs and file. UI thread only.
#pragma once

#include "afx.h"

#include <map>

class CMerch;

struct T_MarkData {
    int m_iMarkType = 7;  // 0 text mark, 1..6 numbered marks, 7 none
    CString m_StrTip;     // the text of a text mark
};

class CMarkManager {
public:
    static CMarkManager& Instance();

    // True, with the mark, when the merchandise has one.
    bool QueryMark(const CMerch* pMerch, T_MarkData& Mark) const;
    // A numbered mark 1..6 (other types are refused: false).
    bool SetMark(const CMerch* pMerch, int iMarkType);
    // A text mark; an empty text removes the mark.
    bool SetTextMark(const CMerch* pMerch, const CString& StrText);
    void RemoveMark(const CMerch* pMerch);
    void RemoveAll() { m_mapMarks.clear(); }

private:
    CMarkManager() = default;
    std::map<const CMerch*, T_MarkData> m_mapMarks;
};
