// The user's merchandise marks: a text mark (type 0) or one of the numbered marks 1 to 6
// per merchandise. Views show them next to the name and set them from their context menu.
// Kept for the session; the marks dialogs and their file come with the block and mark
// dialogs. UI thread only.
#pragma once

#include "afx.h"
#include "quotemodel/MerchKey.h"

#include <unordered_map>
#include <vector>

class CMerch;

// Told when a merchandise's mark is set, changed or removed (the merchandise, its new mark
// type, 7 when it has none now). Listeners register with CMarkManager.
class CMerchMarkChangeListener {
public:
    CMerchMarkChangeListener() = default;
    virtual ~CMerchMarkChangeListener();
    virtual void OnMerchMarkChanged(int iMarketId, const CString& StrCode, int iMarkType) = 0;
};

struct T_MarkData {
    int m_iMarkType = 7;  // 0 text, 1-6 numbered marks, 7 none
    CString m_StrTip;     // the text of a text mark
};

class CMarkManager {
public:
    static CMarkManager& Instance();

    // True, with the mark, when the merchandise has one.
    bool QueryMark(const CMerch* pMerch, T_MarkData& Mark) const;
    // A numbered mark (1-6); other types and null are refused (false).
    bool SetMark(const CMerch* pMerch, int iMarkType);
    // A text mark with its text; refused for null.
    bool SetTextMark(const CMerch* pMerch, const CString& StrText);
    // Removes the merchandise's mark; false when it had none.
    bool RemoveMark(const CMerch* pMerch);
    void RemoveAll() { m_mapMarks.clear(); }

    // A listener is told of every later change until it is removed (its destructor removes it).
    void AddMerchMarkChangeListener(CMerchMarkChangeListener* pListener);
    void RemoveMerchMarkChangeListener(CMerchMarkChangeListener* pListener);

private:
    CMarkManager() = default;
    void NotifyChanged(const CMerch* pMerch, int iMarkType);
    std::unordered_map<CMerchKey, T_MarkData> m_mapMarks;
    std::vector<CMerchMarkChangeListener*> m_aListeners;
};
