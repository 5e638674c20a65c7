// Pieces the big-order views share: the ids of their own plug-in requests (every plug-in
// view hears every plug-in reply and keeps only its own), the period statistics kept per
// merchandise and period, the number texts of the statistics, and the band of period
// buttons across their top. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "plugquote/PluginComm.h"

#include <map>
#include <utility>
#include <vector>

class CMerch;
class CNewMenu;

// The communication ids of the requests a view sent lately; a reply or push that carries
// none of them belongs to another view.
class CPluginReplyIds {
public:
    void Add(int iId);
    bool Has(int iId) const;
    void Clear() { m_aIds.clear(); }

private:
    enum { kKept = 128 };
    std::vector<int> m_aIds;  // oldest first
};

// A request on its way: the same request is not sent again before its reply comes or it has
// waited kPatienceMs, so the refreshes a page asks of its views while it opens (loading, the
// merchandise, the first block, a repeated dropped request) cost the market one answer.
class CPendingRequest {
public:
    enum { kPatienceMs = 15000 };
    // True while a request of this key waits for its reply.
    bool IsPending(int iKey, ULONGLONG uNow) const
    {
        return m_iId != -1 && iKey == m_iKey && uNow - m_uSince < ULONGLONG(kPatienceMs);
    }
    void Sent(int iKey, int iId, ULONGLONG uNow)
    {
        m_iKey = iKey;
        m_iId = iId;
        m_uSince = uNow;
    }
    // A reply with the id ends the wait.
    void Replied(int iId)
    {
        if (iId != -1 && iId == m_iId)
            m_iId = -1;
    }
    int Id() const { return m_iId; }

private:
    int m_iKey = 0;
    int m_iId = -1;
    ULONGLONG m_uSince = 0;
};

// Period statistics by merchandise and period: an answer or push of one period never
// overwrites another period's values.
class CTickExStore {
public:
    void Put(CMerch* pMerch, int iPeriod, const T_TickEx& TickEx) { m_map[{pMerch, iPeriod}] = TickEx; }
    // Null when the merchandise has no statistics of that period.
    const T_TickEx* Find(CMerch* pMerch, int iPeriod) const;
    void Clear() { m_map.clear(); }
    size_t Size() const { return m_map.size(); }

private:
    std::map<std::pair<CMerch*, int>, T_TickEx> m_map;
};

// A statistic as the tables show it: two decimals by default; "-" becomes " -".
CString FormatBigOrderValue(double fValue, int iDecimals = 2);
// The width a grid cell needs to show a text whole in the font: its widest line ("\n" breaks
// lines) and the cell's margin on both sides.
int CellTextWidth(CDC& dc, CFont* pFont, const CString& StrText, int iMargin);
// The user block holding the merchandise and its colour (0xFF000000 when none or uncoloured).
bool IsMerchInUserBlock(const CMerch* pMerch);
COLORREF UserBlockColorOf(const CMerch* pMerch);
// A merchandise of the user's watch list (自选股) gets "删除自选股" (35147) in place of the menu's
// "加入到自选" (35146); others keep the addition. True when the item was replaced.
bool OfferWatchListRemoval(CNewMenu* pMenu, const CMerch* pMerch);
// The plug-in push kind of a period (25, 35, 36, 37; 25 for any other).
int PeriodPushType(int iPeriod);

// The label "可选周期:" and the four period buttons ("单日", "3日", "5日", "10日") at
// x 500, 40 pixels high, with an optional "导出" button at the right.
class CPeriodButtonBand {
public:
    enum { kBandHeight = 40 };
    // idLabel, then the period buttons idLabel + 1 .. + 4; idExport 0 for none.
    void Create(CWnd* pOwner, UINT idLabel, UINT idExport);
    bool IsCreated() const { return m_Label.GetCreate() != FALSE; }
    // The period of a button id (0 for another id).
    int PeriodOf(UINT nId) const;
    UINT IdOfPeriod(int iPeriod) const;  // any other period: the first button
    bool IsExport(UINT nId) const { return m_idExport != 0 && nId == m_idExport; }
    // Checks the button of the period and unchecks the other period buttons.
    void CheckPeriod(int iPeriod, BOOL bRedraw = FALSE);
    int CheckedPeriod() const;
    // The export button's place: right edge 80 pixels in from iClientRight.
    void PlaceExport(int iClientRight);
    // The button under the point; null for none.
    CNCButton* HitTest(CPoint pt);
    CNCButton* Button(UINT nId);
    void ApplyColors(COLORREF clrBack);
    // The band over rcBand (top 40 pixels of the client), through a memory bitmap.
    void Draw(CDC& dc, const CRect& rcClient, COLORREF clrBack);
    // Mouse: press or release the button under the point; a pressed period button (not
    // export) becomes the checked one. The id of the button, 0 for none.
    UINT OnLButtonDown(CPoint pt);
    UINT OnLButtonUp(CPoint pt);

private:
    CNCButton m_Label;
    std::map<UINT, CNCButton> m_mapButtons;
    UINT m_idLabel = 0;
    UINT m_idExport = 0;
};
