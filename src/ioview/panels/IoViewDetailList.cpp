// The signal statistics panel's list: the buy and sell points of the current cycle, newest
// on top.
#include "ioview/panels/IoViewDetail.h"

#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <ctime>

void CIoViewDetail::DeleteAllRows()
{
    if (m_Grid.m_hWnd)
        m_Grid.SetRowCount(0);
}

// Intervals 1 and 7 to 11 show the date alone. The others show hour and minute, and add the date
// when the bar's day differs from that of m_TimeLastRow, the row written just before. After a row
// of 14:55, a bar of 15:00 on the same day reads "15:00", while one of 09:35 on the next day
// carries its date too.
CString CIoViewDetail::RowTimeText(const T_DetailCycle& c, const CGmtTime& Time) const
{
    tm t{};
    GetMarketTm(Time, &t);
    CString Str;
    switch (int(c.m_eInterval)) {
    case 1:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: Str.Format(L"%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday); return Str;
    default: break;
    }
    // A rebuild leaves m_TimeLastRow at zero, so its first row takes the long form. With fewer
    // than two bars the short form is used regardless.
    bool bShort = c.m_aKLines.GetSize() < 2;
    if (!bShort && m_TimeLastRow.GetTime() != 0) {
        tm l{};
        GetMarketTm(m_TimeLastRow, &l);
        bShort = l.tm_year == t.tm_year && l.tm_mon == t.tm_mon && l.tm_mday == t.tm_mday;
    }
    if (bShort)
        Str.Format(L"%02d:%02d", t.tm_hour, t.tm_min);
    else
        Str.Format(L"%02d:%02d %02d/%02d/%04d", t.tm_hour, t.tm_min, t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return Str;
}

// Returns true only when the row was written. Nodes and bars are parallel arrays, so a call made
// while their sizes differ is refused. iKind tells what becomes of the row when the bar is no
// turn.
bool CIoViewDetail::FillRow(int iRow, int iNode, int iKind)
{
    if (!m_Grid.m_hWnd || iRow < 0 || iRow >= m_Grid.GetRowCount() || m_iCurIndex < 0 || m_iCurIndex >= kCycleCount)
        return false;
    const T_DetailCycle& c = m_aCycles[m_iCurIndex];
    const INT_PTR iBars = c.m_aKLines.GetSize();
    if (iNode < 0 || c.m_aNodes.GetSize() != iBars || iNode >= iBars)
        return false;
    const T_SaneIndexNode& Node = c.m_aNodes[iNode];
    // Only the turns of the trend are listed: a buy or a sell.
    int iColor = -1;
    if (Node.m_iState == ESNSBuy)
        iColor = ESCRise;
    else if (Node.m_iState == ESNSSell)
        iColor = ESCFall;
    if (iColor < 0) {
        // Kinds 2 and 3 had this row inserted for the bar beforehand, so it is taken out again;
        // kind 1 works on a row that was there already and leaves it as it was.
        if (iKind == 2 || iKind == 3)
            m_Grid.DeleteRow(iRow);
        return false;
    }
    const CKLine& Bar = c.m_aKLines[iNode];
    const CString aTexts[3] = {
        RowTimeText(c, Bar.m_TimeCurrent),
        GetNodeStateString(CReportScheme::IsFuture(GetMerchKind(m_pMerchXml)), Node),
        Float2String(Bar.m_fPriceClose, m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iSaveDec : 2, false, true, false),
    };
    const UINT aFormats[3] = {0x824, 0x825, 0x826};
    for (int col = 0; col < 3; ++col) {
        m_Grid.SetItemText(iRow, col, aTexts[col]);
        m_Grid.SetItemFormat(iRow, col, aFormats[col]);
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(iRow, col)))
            pCell->SetDefaultTextColor(iColor);
        else
            m_Grid.SetItemFgColour(iRow, col, GetIoViewColor(E_SysColor(iColor)));
    }
    if (m_iRowUnit > 0)
        m_Grid.SetRowHeight(iRow, m_iRowUnit);
    // Set after the texts are made, because RowTimeText compares the bar with the row written
    // before it.
    m_TimeLastRow = Bar.m_TimeCurrent;
    return true;
}

void CIoViewDetail::RefreshList(int iKind)
{
    if (GetParentPlexarViewDragFlag())
        LockRedraw();
    else
        UnLockRedraw();
    if (m_iCurIndex < 0 || m_iCurIndex >= kCycleCount)
        m_iCurIndex = 0;
    const T_DetailCycle& c = m_aCycles[m_iCurIndex];
    if (c.m_aKLines.GetSize() == 0) {
        // A cycle without bars asks for its data and leaves the grid as it is.
        RequestViewData();
        return;
    }
    if (!m_Grid.m_hWnd)
        return;
    const int iLast = int(c.m_aNodes.GetSize()) - 1;
    auto InsertTop = [&] {
        if (m_Grid.GetRowCount() == 0)
            m_Grid.InsertRow(L"");
        else
            m_Grid.InsertRow(L"", 0);
    };
    if (iKind == 1) {
        FillRow(0, iLast, 1);
    } else if (iKind == 2) {
        InsertTop();
        FillRow(0, iLast, 2);
    } else if (iKind == 3) {
        m_XSBVert.ShowWindow(SW_HIDE);
        m_Grid.SetRowCount(0);
        // Cleared before the loop so that the oldest turn gets its date when there are two bars or
        // more. The bars then run from old to new, each inserted at the top, which leaves the
        // newest turn on row 0.
        m_TimeLastRow = CGmtTime(0);
        for (int i = GetMaxMoveNums() + 1; i < int(c.m_aKLines.GetSize()); ++i) {
            InsertTop();
            FillRow(0, i, 3);
        }
        const int iSized = std::min(m_Grid.GetRowCount(), int(kRowsSized));
        for (int r = 0; r < iSized && m_iRowUnit > 0; ++r)
            m_Grid.SetRowHeight(r, m_iRowUnit);
        if (m_Grid.GetRowCount() > 0)
            m_Grid.SetFocusCell(0, 0);
    }
    m_Grid.Invalidate();
    m_Grid.Refresh();
    if (m_hWnd)
        Invalidate();
}
