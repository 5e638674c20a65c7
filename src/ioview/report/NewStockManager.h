// The new-share calendar of the process: the listed and the unlisted new stocks as the
// new-stock service's JSON reply gave them (the main frame hands each reply over), and the
// views that show them, told after every accepted reply. UI thread.
#pragma once

#include "afxwin.h"

#include <cstdint>
#include <string>
#include <vector>

// One issue of the calendar. Dates are seconds since 1970 (64-bit: the reply gives
// milliseconds); 0 when missing.
struct T_NewStockInfo {
    int32_t m_iNetPubTotal = 0;  // net number issued (low 32 bits of the reply's value)
    CString m_StrPurchaseCode;
    int64_t m_iPurchaseDate = 0;
    CString m_StrCode;
    float m_fPubWinRate = 0;      // issue P/E
    int64_t m_iListedDate = 0;    // 0 while not listed
    float m_fIndustryWinRate = 0; // industry P/E
    int32_t m_iPubTotal = 0;      // shares issued, in units of 10 000
    int64_t m_iSignDate = 0;      // allotment result published
    CString m_StrName;
    float m_fPubPrice = 0;        // issue price
    float m_fPurchaseLimit = 0;   // in units of 10 000 shares
    float m_fFirstDayClose = 0;
};

class CNewStockNotify {
public:
    virtual ~CNewStockNotify() = default;
    virtual void OnNewStockDataChanged() = 0;
};

class CNewStockManager : public CWnd {
public:
    static CNewStockManager* Instance();
    ~CNewStockManager() override;

    // Reads a reply into the listed (bListed) or the unlisted list. A reply that does not
    // parse, lacks "code", "result" or "message", has a non-zero "code" or no "records"
    // array leaves the list as it was (false); an accepted one replaces it and tells the
    // listeners.
    bool ParseReply(const std::string& strJson, bool bListed);
    const std::vector<T_NewStockInfo>& GetList(bool bListed) const { return bListed ? m_aListed : m_aUnlisted; }
    // Whether a reply of that list was accepted in this session.
    bool HasList(bool bListed) const { return bListed ? m_bHasListed : m_bHasUnlisted; }

    void AddNotify(CNewStockNotify* pNotify);
    void RemoveNotify(CNewStockNotify* pNotify);

    // Both lists emptied as before the first reply (tests).
    void Reset();

protected:
    CNewStockManager() = default;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<T_NewStockInfo> m_aListed;
    std::vector<T_NewStockInfo> m_aUnlisted;
    bool m_bHasListed = false;
    bool m_bHasUnlisted = false;
    std::vector<CNewStockNotify*> m_aNotify;
};
