// The "商品生态" view: the merchandise around the current one as a borderless grid of links.
// A Hong Kong stock shows the counts of its warrants and bull/bear contracts and its option
// series with the nearest expiry month; an index its option series; a warrant or an option
// its underlying stock, to which the views of the same page cell then move. A link opens the
// matching list (warrants, contracts, options) or the underlying's intraday chart. The
// single-merchandise containers take the view's height from GetShowHeight.
#pragma once

#include "ioview/base/IoViewBase.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CGridCtrl;
struct T_OptionSeries;

class CIoViewMerchEcotope : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMerchEcotope)
public:
    enum : UINT { kIdGrid = 4660 };
    // What the current merchandise is.
    enum E_Kind { EKNone = 0, EKStock = 1, EKIndex = 2, EKWarrant = 3, EKOption = 4 };
    // The action a grid cell carries (its item data).
    enum E_Action { EACaption = 1, EAWarrants = 2, EABullBear = 3, EAOptions = 4, EAUnderlying = 5 };

    CIoViewMerchEcotope();
    ~CIoViewMerchEcotope() override;

    // ---- view operations ------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override;
    void OnVDataLinkMerchUpdate(CMerch* pMerch) override;
    void OnVDataOriginMerchByWarrant(CMerch* pOrigin, CMerch* pWarrant) override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}

    // The height the page cell gives the view: a stock 60 with related merchandise or option
    // text, else 0; an index 30 with option text, else 0; anything else 30.
    int GetShowHeight() const;

    // ---- content --------------------------------------------------------------------------------
    // Kind, sets and option text from the current merchandise (the underlying stays).
    void RecomputeContent();
    void RebuildGrid();
    // A click on a grid cell.
    void OnCellClicked(int iRow, int iCol);
    // The option text of a merchandise's option key in a table at a day (yyyymmdd): the first
    // record (in table order) named so, ignoring case, with the first month at or after the
    // 1st of the day's month, or its last month; empty when none.
    static CString FindOptionText(const std::map<CString, T_OptionSeries>& aTable, const CString& StrKey, int iToday);
    // The record named so (ignoring case), null when none.
    static const T_OptionSeries* FindOptionSeries(const std::map<CString, T_OptionSeries>& aTable,
                                                  const CString& StrKey);

    int GetKind() const { return m_iKind; }
    const std::set<CMerch*>& GetWarrants() const { return m_aWarrants; }
    const std::set<CMerch*>& GetBullBears() const { return m_aBullBears; }
    const CString& GetOptionText() const { return m_StrOptionText; }
    CMerch* GetUnderlying() const { return m_pUnderlying; }
    CGridCtrl* GetGrid() const { return m_pGrid.get(); }

protected:
    // Today in the market's calendar (tests give their own day).
    virtual int GetToday() const;
    // The views of this view's page cell move to the underlying.
    void MoveSiblingsToUnderlying();

public:
    // The views of the list in the same page cell as this one (their parents' parent is this
    // view's parent's parent), this view among them.
    std::vector<CIoViewBase*> CellViews(const std::vector<CIoViewBase*>& aAll) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    void SetCaption(int iRow, int iCol, const CString& StrText);
    void SetLink(int iRow, int iCol, const CString& StrText, int iAction);

    std::set<CMerch*> m_aWarrants;
    std::set<CMerch*> m_aBullBears;
    CString m_StrOptionText;
    CMerch* m_pUnderlying = nullptr;
    int m_iKind = EKNone;
    std::unique_ptr<CGridCtrl> m_pGrid;
};
