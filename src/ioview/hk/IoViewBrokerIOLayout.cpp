/*
 * Builds the child windows, places them, fills the grid and paints what the view draws itself.
 * Sizes come from RecalcLayout, whose rectangles OnPaint uses later to place the title and totals
 * bands and to leave the grid and search box out. FillBrokerIO turns the merchandise's items into
 * rows and stores the sums in m_aDayTotals, which OnPaint draws below the grid. Skin, font and
 * colour changes run the same header, fill and font steps again, because cells and child windows
 * keep what they were last given.
 */
#include "ioview/hk/IoViewBrokerIO.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/HkData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"
#include "toolbar/BarImages.h"

#include <algorithm>

namespace {

CString BrokerIoTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

constexpr UINT kBrokerIoHeaderLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;       // 0x24
constexpr UINT kBrokerIoHeaderCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE;   // 0x25
// DT_NOPREFIX adds 0x800. Without it DrawText takes an ampersand in a text, such as a broker's
// name, as an underline mark for the next character.
constexpr UINT kBrokerIoCellLeft = kBrokerIoHeaderLeft | DT_NOPREFIX;            // 0x824
constexpr UINT kBrokerIoCellCentre = kBrokerIoHeaderCentre | DT_NOPREFIX;        // 0x825

} // namespace

// ---- creation ---------------------------------------------------------------------------------------

int CIoViewBrokerIO::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from here makes Windows give up creating the view, so the grid is built only
    // once the base class has succeeded.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    if (!m_GridBrokerIO.GetSafeHwnd()) {
        // Created with an empty rectangle; RecalcLayout gives the grid its real place when the
        // size message comes.
        if (!m_GridBrokerIO.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return -1;
        m_GridBrokerIO.SetIoViewBase(this);
        m_GridBrokerIO.SetTextColor(CLR_DEFAULT);
        m_GridBrokerIO.SetFixedTextColor(CLR_DEFAULT);
        m_GridBrokerIO.SetTextBkColor(CLR_DEFAULT);
        m_GridBrokerIO.SetBkColor(CLR_DEFAULT);
        m_GridBrokerIO.SetFixedBkColor(CLR_DEFAULT);
        m_GridBrokerIO.EnableBlink(TRUE);
        // The four passes cover each pairing of fixed and non-fixed row and column, so each kind
        // of default cell gets the same format. SetGridHeader and FillBrokerRow later override the
        // alignment of the cells they write.
        for (BOOL bRow : {FALSE, TRUE})
            for (BOOL bCol : {FALSE, TRUE})
                if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridBrokerIO.GetDefaultCell(bRow, bCol))) {
                    pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    pCell->SetDefaultFont(ESFNormal);
                }
        m_GridBrokerIO.SetHeaderSort(FALSE);
        m_GridBrokerIO.EnableSelection(FALSE);
        m_GridBrokerIO.ShowGridLine(FALSE);
        m_GridBrokerIO.SetIgnoreHideTextFlag(TRUE);
        m_GridBrokerIO.SetDonotScrollToNonExistCell(3);
    }

    m_XSBVert.Create(SBS_VERT | WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kVertBarId);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    // SBS_HORZ has the value 0, so simply leaving out SBS_VERT makes this bar horizontal.
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kHorzBarId);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);
    // The link is made in both directions: each bar is told its owner, and the grid is told its
    // bars.
    m_XSBVert.SetOwnerWnd(&m_GridBrokerIO);
    m_XSBHorz.SetOwnerWnd(&m_GridBrokerIO);
    m_GridBrokerIO.SetScrollBar(&m_XSBHorz, &m_XSBVert);

    // With no callback given, the ticks arrive in OnTimer. The first one comes only after a full
    // 15000 ms, so the first counts depend on the request sent when the merchandise is set.
    SetTimer(kTimerRefresh, kTimerRefreshMs, nullptr);
    SetBarsFace();

    // The header texts must be in place before the rows are sized to their texts.
    SetGridHeader();
    m_GridBrokerIO.AutoSizeRows();

    // The search rectangle may still be empty at this point; RecalcLayout moves the box later. If
    // the box cannot be created the view still opens, and other methods test its handle before
    // using it.
    if (m_EditSearch.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, m_RectSearch, this,
                            kSearchEditId)) {
        m_EditSearch.SetImage(m_pImageSearch, FALSE);
        m_EditSearch.SetButtonClickedMessageId(kMsgSearchButton);
        m_EditSearch.SetOwnerWnd(this);
        // A layout element may have set the merchandise before the window existed, so its name is
        // preferred to the general prompt.
        m_EditSearch.SetTipText(m_pMerchXml ? CUtilTool::GetMerchNameUseLanguage(m_pMerchXml, 0)
                                            : BrokerIoTr(L"Search_Edit", L"股票名称/代码/首字母"));
        m_EditSearch.SetTipColor(RGB(137, 142, 148));
        m_EditSearch.SetBkColor(CSkinManager::Ins()->GetOneColor(ESOCSearchEditBk));
        CreateViewFont();
        m_EditSearch.SetFont(&m_FontView);
    }
    return 0;
}

void CIoViewBrokerIO::CreateViewFont()
{
    // A CFont must let go of its old handle before it can take a new one. Windows that were given
    // the old font must get the new one afterwards, as SkinNotifyUpdate does for the search box.
    // If no font description is found the object stays empty, and OnPaint then keeps the device
    // context's own font.
    m_FontView.DeleteObject();
    if (const LOGFONT* pLf = GetIoViewFont(ESFNormal))
        m_FontView.CreateFontIndirect(pLf);
}

void CIoViewBrokerIO::SetBarsFace()
{
    // The background colour can change with a layout element, an activation or a skin, so each of
    // those paths calls this again.
    const COLORREF clr = GetIoViewColor(ESCBackground);
    m_XSBVert.SetFaceChemeColor(clr);
    m_XSBHorz.SetFaceChemeColor(clr);
}

void CIoViewBrokerIO::LoadTitleImage()
{
    // The old picture is released first, so the method can be called on each skin change. Skin
    // type 1 takes the white picture and any other type the black one. A null result is allowed
    // for: OnPaint then leaves the title band plain.
    delete m_pImageTitle;
    m_pImageTitle = LoadBarImage(CSkinManager::GetSkinType() == 1 ? L"image//SkinWhite//BrokerIO_Title.png"
                                                                   : L"image//SkinBlack//BrokerIO_Title.png");
}

// ---- layout -----------------------------------------------------------------------------------------

void CIoViewBrokerIO::OnSize(UINT, int, int)
{
    GetClientRect(&m_RectClient);
    RecalcLayout();
}

void CIoViewBrokerIO::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // An empty client area leaves all rectangles as they were last computed.
    if (rc.IsRectEmpty())
        return;

    // Centres the box: in a client area 1000 wide it runs from 400 to 600, and from 15 to 41 in
    // height. In one only 150 wide the left edge becomes -25, so the box is cut equally on both
    // sides.
    m_RectSearch.left = rc.left + (rc.Width() - kSearchWidth) / 2;
    m_RectSearch.right = m_RectSearch.left + kSearchWidth;
    m_RectSearch.top = rc.top + kSearchTop;
    m_RectSearch.bottom = m_RectSearch.top + kSearchHeight;
    if (m_EditSearch.GetSafeHwnd()) {
        // The thin border takes one pixel on each side, hence 200 - 2 = 198 by 26 - 2 = 24 for the
        // inside of the box.
        m_EditSearch.SetEditArea(30, 0, 15, 0, m_RectSearch.Width() - 2, m_RectSearch.Height() - 2);
        m_EditSearch.MoveWindow(&m_RectSearch);
    }

    // The bands follow one another downwards. For a client area of 1000 by 600 the title runs from
    // 56 to 121, the grid from 121 to 565 and the totals from 565 to 600. Title and grid stop at
    // 988, leaving 12 pixels for the bar, while the totals use the full width.
    m_RectTitle = CRect(rc.left, m_RectSearch.bottom + kTitleGap, rc.right - kBarWidth,
                        m_RectSearch.bottom + kTitleGap + kTitleHeight);
    m_RectGrid = CRect(rc.left, m_RectTitle.bottom, rc.right - kBarWidth, rc.bottom - kTotalHeight);
    if (m_GridBrokerIO.GetSafeHwnd())
        m_GridBrokerIO.MoveWindow(&m_RectGrid);

    const CRect rcBar(m_RectGrid.right, m_RectGrid.top, m_RectGrid.right + kBarWidth, m_RectGrid.bottom);
    if (m_XSBVert.GetSafeHwnd())
        m_XSBVert.SetSBRect(rcBar, TRUE);
    m_RectTotal = CRect(m_RectGrid.left, m_RectGrid.bottom, rcBar.right, rc.bottom);
    Invalidate();
}

// ---- the grid -----------------------------------------------------------------------------------------

void CIoViewBrokerIO::SetGridHeader()
{
    if (!m_GridBrokerIO.GetSafeHwnd())
        return;
    m_GridBrokerIO.SetHeaderSort(FALSE);
    m_GridBrokerIO.SetFixedRowCount(1);
    m_GridBrokerIO.SetColumnCount(kColumns);
    // The column count is read back, so that the loops below stay within the columns the grid
    // really has.
    const int iColumns = std::min<int>(kColumns, m_GridBrokerIO.GetColumnCount());
    // Each group takes three columns, so 0, 3 and 6 hold names and the others counts. The widths
    // add up to 3 * (140 + 70 + 70) = 840. OnPaint uses the same widths to line up the totals.
    for (int c = 0; c < iColumns; ++c)
        m_GridBrokerIO.SetColumnWidth(c, c % 3 == 0 ? kNameWidth : kCountWidth);

    // The two leading spaces match those FillBrokerRow puts before the broker number, so header
    // and names start at the same place.
    const CString aTexts[3] = {L"  " + BrokerIoTr(L"IoViewBrokerIO_960_1", L"劵商名称"),
                               BrokerIoTr(L"IoViewBrokerIO_966_1", L"买进"),
                               BrokerIoTr(L"IoViewBrokerIO_971_1", L"卖出")};
    for (int c = 0; c < iColumns; ++c) {
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridBrokerIO.GetCell(0, c));
        if (!pCell)
            continue;
        pCell->SetText(aTexts[c % 3]);
        pCell->SetFormat(c % 3 == 0 ? kBrokerIoHeaderLeft : kBrokerIoHeaderCentre);
        // The flag is added to those already set, so the cell's other flags survive.
        pCell->SetCellRectDrawFlag(pCell->GetCellRectDrawFlag() | GCRDF_BOTTOMSEP, 1);
    }
}

void CIoViewBrokerIO::FillBrokerIO()
{
    if (!m_pMerchXml || !m_GridBrokerIO.GetSafeHwnd())
        return;
    float aTotals[kGroups][2] = {};
    bool bRowsSet = false;
    int iPrevRows = m_iDataRows;
    // Reads the merchandise's own array rather than the view's copy, so a refill after a skin or
    // language change needs no new answer. An empty array leaves the existing rows alone, and the
    // totals are written as zeros.
    const CBrokerIOItemArray& aItems = m_pMerchXml->m_aBrokerIOItems;
    if (!aItems.IsEmpty()) {
        int n = 0;
        // The longest list sets the row count, as the groups stand side by side. Lists of 12, 30
        // and 7 brokers give 30 data rows and, with the header, 31 grid rows.
        for (INT_PTR i = 0; i < aItems.GetSize(); ++i)
            if (aItems[i].m_iType != 0)
                n = std::max(n, int(aItems[i].m_aBrokerIO.GetSize()));
        iPrevRows = m_iDataRows;
        m_iDataRows = n;
        // Removing the old rows first keeps texts of the previous fill from staying below a list
        // that has become shorter.
        m_GridBrokerIO.DeleteNonFixedRows();
        m_GridBrokerIO.SetRowCount(n + 1);
        bRowsSet = true;
    }
    for (INT_PTR i = 0; i < aItems.GetSize(); ++i) {
        const T_BrokerIOItem& Item = aItems[i];
        if (Item.m_iType < 1 || Item.m_iType > kGroups)
            continue;
        // Only three column groups: the positions beyond show and count nothing.
        if (i >= kGroups)
            continue;
        for (INT_PTR j = 0; j < Item.m_aBrokerIO.GetSize(); ++j) {
            const T_BrokerIO& Broker = Item.m_aBrokerIO[j];
            // The columns follow the item's position in the array, but the totals follow its type.
            // An item at position 1 with type 3 fills columns 3 to 5 and adds to total 2. Row 0 is
            // the header, hence j + 1.
            FillBrokerRow(Broker, int(j) + 1, int(i) * 3);
            aTotals[Item.m_iType - 1][0] += Broker.m_fBuy;
            aTotals[Item.m_iType - 1][1] += Broker.m_fSell;
        }
    }
    // The sums replace the previous totals rather than adding to them, so repeated fills do not
    // count twice. A type without items ends at zero.
    for (int t = 0; t < kGroups; ++t) {
        m_aDayTotals[t].m_fBuy = aTotals[t][0];
        m_aDayTotals[t].m_fSell = aTotals[t][1];
    }
    // Measuring the texts is skipped when a refill brings the same number of rows.
    if (bRowsSet && m_iDataRows != iPrevRows)
        AutoSizeGridRows();
    m_GridBrokerIO.Refresh();
    // The totals band is painted by the view and not by the grid, so refreshing the grid alone
    // would leave the old totals on screen.
    if (m_hWnd)
        Invalidate();
}

void CIoViewBrokerIO::FillBrokerRow(const T_BrokerIO& Broker, int iRow, int iCol)
{
    if (iRow < 0 || iRow > m_GridBrokerIO.GetRowCount() || iCol < 0 || !m_pAbsCenterManager)
        return;
    // iCol is the first column of a group, so 0, 3 and 6 give groups 0, 1 and 2, the item
    // positions used by FillBrokerIO.
    const T_BrokerIO Last = FindLastBrokerIO(iCol / 3, Broker, TRUE);

    auto* pName = dynamic_cast<CGridCellSys*>(m_GridBrokerIO.GetCell(iRow, iCol));
    if (!pName)
        return;
    pName->SetFormat(kBrokerIoCellLeft);
    pName->SetDefaultBkColor(ESCBackground);
    pName->SetDefaultTextColor(ESCText);
    CBrokerInfo Info;
    Info.m_iBrokerNo = Broker.m_iBrokerId;
    // A number the center manager does not know clears the name, but the row still shows the
    // number itself.
    if (!m_pAbsCenterManager->GetBrokerByNo(Broker.m_iBrokerId, Info))
        Info.m_StrName.Empty();
    CString StrName;
    StrName.Format(L"  %d%s", Broker.m_iBrokerId, CUtilTool::GetBrokerName(Info).GetString());
    pName->SetText(StrName);

    const float aValues[2] = {Broker.m_fBuy, Broker.m_fSell};
    const float aRefs[2] = {Last.m_fBuy, Last.m_fSell};
    for (int k = 0; k < 2; ++k) {
        const int c = iCol + 1 + k;
        // Newly added rows have the grid's default cells, so the class has to be set on each fill
        // before the cast below can succeed.
        m_GridBrokerIO.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbolColor), FALSE);
        auto* pCell = dynamic_cast<CGridCellSymbolColor*>(m_GridBrokerIO.GetCell(iRow, c));
        if (!pCell)
            return;
        pCell->SetFormat(kBrokerIoCellCentre);
        pCell->SetShowSymbol(0);
        pCell->SetDefaultBkColor(ESCBackground);
        pCell->SetDefaultTextColor(ESCText);
        // The cell is handed finished colour values here, which is why a colour change has to run
        // the whole fill again.
        pCell->SetKeepColor(GetIoViewColor(ESCText));
        pCell->SetRiseColor(GetIoViewColor(ESCRise));
        pCell->SetFallColor(GetIoViewColor(ESCFall));
        pCell->SetText(Float2SymbolString(aValues[k], aRefs[k], 0, false, false, false, false));
    }
}

T_BrokerIO CIoViewBrokerIO::FindLastBrokerIO(int iGroup, const T_BrokerIO& Broker, BOOL bStore)
{
    T_BrokerIO Answer = Broker;
    if (iGroup < 0 || iGroup >= m_aBrokerIOItems.GetSize())
        return Answer;
    auto& aList = m_aBrokerIOItems[iGroup].m_aBrokerIO;
    if (aList.IsEmpty())
        return Answer;
    for (INT_PTR i = 0; i < aList.GetSize(); ++i)
        if (aList[i].m_iBrokerId == Broker.m_iBrokerId) {
            // The stored entry is copied before it is overwritten, so the caller gets the earlier
            // counts: with 3 buys stored and 4 passed in, the answer holds 3 and the list 4. The
            // search stops at the first entry with the same broker number.
            Answer = aList[i];
            if (bStore)
                aList[i] = Broker;
            return Answer;
        }
    if (bStore)
        aList.Add(Broker);
    return Answer;
}

CString CIoViewBrokerIO::DayTotalText(float fTotal)
{
    CString Str;
    // The cast drops the fraction instead of rounding, so 12.9 is shown as 12.
    Str.Format(L"%d", int(fTotal));
    return Str;
}

// ---- drawing ---------------------------------------------------------------------------------------------

BOOL CIoViewBrokerIO::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    return FALSE;
}

void CIoViewBrokerIO::OnPaint()
{
    // Must be built before any early return: its constructor and destructor begin and end the
    // paint, and without that Windows would keep sending paint messages for the same area.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    // While either flag is set nothing is drawn and redrawing stays locked; the first visible
    // paint after both have cleared unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();

    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    // Takes the two child windows out of the clip region, so copying the buffer at the end cannot
    // paint over them.
    dcPaint.ExcludeClipRect(&m_RectGrid);
    dcPaint.ExcludeClipRect(&m_RectSearch);

    CMemDCEx dc;
    if (!dc.Create(rcClient.Width(), rcClient.Height(), &dcPaint))
        return;
    dc.FillSolidRect(&rcClient, GetIoViewColor(ESCBackground));
    dc.FillSolidRect(&m_RectTotal, CSkinManager::Ins()->GetOneColor(ESOCToolBarBorder));
    // The previous font is kept so that it can be selected again below; the view's font must not
    // be left selected in the buffer. It is null when the view has no font, and then nothing is
    // restored.
    CFont* pOldFont = m_FontView.GetSafeHandle() ? dc.SelectObject(&m_FontView) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetIoViewColor(ESCText));

    // Walks along the band in the grid's column widths. Starting from 0, the caption takes 0 to
    // 140, the first group's counts 140 to 210 and 210 to 280. The next 140 pixels lie under a
    // name column and stay empty, so the second group starts at 420.
    CRect rcCell = m_RectTotal;
    rcCell.right = rcCell.left + kNameWidth;
    CString StrCaption = BrokerIoTr(L"IoViewBrokerIO_230_1", L"当日总次数");
    dc.DrawText(StrCaption, &rcCell, kBrokerIoCellCentre);
    for (int g = 0; g < kGroups; ++g) {
        dc.SetTextColor(kTotalColors[g]);
        for (float fValue : {m_aDayTotals[g].m_fBuy, m_aDayTotals[g].m_fSell}) {
            rcCell.left = rcCell.right;
            rcCell.right = rcCell.left + kCountWidth;
            dc.DrawText(DayTotalText(fValue), &rcCell, kBrokerIoCellCentre);
        }
        rcCell.left = rcCell.right;
        rcCell.right = rcCell.left + kNameWidth;
    }
    if (pOldFont)
        dc.SelectObject(pOldFont);

    if (m_pImageTitle) {
        // The Graphics object lives only inside this block, so its drawing is finished before the
        // buffer is copied.
        Gdiplus::Graphics Graphics(dc.GetSafeHdc());
        DrawImage(Graphics, m_pImageTitle, m_RectTitle, 1, 0, TRUE);
    }
    dc.CopyTo(&dcPaint, rcClient);
    // The children were left out of the copy and are therefore asked to paint themselves.
    if (m_GridBrokerIO.GetSafeHwnd())
        m_GridBrokerIO.Invalidate();
    if (m_EditSearch.GetSafeHwnd())
        m_EditSearch.Invalidate();
}

// ---- face changes ------------------------------------------------------------------------------------------

bool CIoViewBrokerIO::UiNotifyUpdate()
{
    // SetGridHeader looks its texts up again on each call, and the refill does the same for the
    // broker names.
    SetGridHeader();
    if (m_GridBrokerIO.GetSafeHwnd()) {
        m_GridBrokerIO.AutoSizeRows();
        FillBrokerIO();
        m_GridBrokerIO.Refresh();
    }
    if (m_EditSearch.GetSafeHwnd() && !m_pMerchXml)
        m_EditSearch.SetTipText(BrokerIoTr(L"Search_Edit", L"股票名称/代码/首字母"));
    return false;
}

void CIoViewBrokerIO::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    auto FontsAgain = [this]() {
        SetGridHeader();
        // The new font has to exist before the search box gets it, since creating it deletes the
        // handle the box was using.
        CreateViewFont();
        if (m_EditSearch.GetSafeHwnd())
            m_EditSearch.SetFont(&m_FontView);
        if (m_GridBrokerIO.GetSafeHwnd())
            m_GridBrokerIO.AutoSizeRows();
        if (m_hWnd)
            Invalidate();
    };
    switch (eUpdate) {
    case ESFUFont:
        FontsAgain();
        break;
    case ESFUColor:
        // Rewrites the cells with the new colours, because they hold values and not references to
        // the scheme.
        FillBrokerIO();
        SetBarsFace();
        if (m_GridBrokerIO.GetSafeHwnd())
            m_GridBrokerIO.Refresh();
        break;
    case ESFUSkin:
        FillBrokerIO();
        SetBarsFace();
        m_XSBVert.InitResurceId(FALSE);
        m_XSBHorz.InitResurceId(FALSE);
        if (m_XSBVert.GetSafeHwnd() && m_XSBHorz.GetSafeHwnd()) {
            m_XSBVert.Invalidate();
            m_XSBHorz.Invalidate();
        }
        // The title picture and the search box follow the skin.
        LoadTitleImage();
        if (m_EditSearch.GetSafeHwnd())
            m_EditSearch.SetBkColor(CSkinManager::Ins()->GetOneColor(ESOCSearchEditBk));
        FontsAgain();
        break;
    }
}
