// The composite ranking board ("多排名同列"): nine rank lists of one block in a 3 x 3 grid
// under a title strip "综合排名 - <block>". The board makes, places and feeds its nine
// CIoViewReportRank children (rise, fall, amplitude, rise and fall speed, volume ratio, the two
// bid ratios and amount, column by column) and frames them; the lists request their own data.
// UI thread.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewReportRank;
class CNewMenu;
class CBlockLikeMarket;

class CIoViewMultiRank : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMultiRank)
public:
    enum { kChildCount = 9, kChildIdFirst = 1000, kCmdBlockFirst = 10, kCmdBlockLast = 999 };

    CIoViewMultiRank();
    ~CIoViewMultiRank() override;

    // The ranking kind shown at position p (row p / 3, column p % 3).
    static int GetRankTypeAt(int iPos);
    // A block the configuration knows becomes the board's and every child's; false otherwise.
    bool SetBlock(int iBlockId);
    int GetBlockId() const { return m_iBlockId; }
    const CArray<CIoViewReportRank*, CIoViewReportRank*>& GetRankViews() const { return m_aRankViews; }
    const CRect& GetTitleRect() const { return m_RectTitle; }
    CString GetTitleText() const;
    // The market-class blocks the context menu offers (all but the current one).
    void GetMenuBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    void LayoutRankViews();

    // ---- CIoViewBase ----------------------------------------------------------------------------
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    // A board opened without a page element (from a menu) makes its lists too.
    void DoInitNoXml() override;
    void SetChildFrameTitle() override {}
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    bool UiNotifyUpdate() override { return false; }

protected:
    // Tracks the block menu and gives the chosen id (tests answer here).
    virtual int TrackBlockMenu(CNewMenu& Menu, CPoint pt);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void CreateRankViews();
    void DeleteRankViews();
    int TitleHeight();

    CArray<CIoViewReportRank*, CIoViewReportRank*> m_aRankViews;
    int m_iBlockId;
    CRect m_RectTitle;
};
