/*
 * Lists in a grid the strategy records stored under one key of a map. OnInitDialog calls FillGrid,
 * which creates the scroll bars and the grid on first use, writes the header and then adds one row
 * per record through FormatRow. The map is borrowed by pointer and read while the grid is filled.
 */
#include "dialog/statistics/DlgStrategyInfomation.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellBase.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"

CDlgStrategyInfomation::CDlgStrategyInfomation(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgStrategyInfomation::CDlgStrategyInfomation(int64_t iKey, const StrategyRecordMap* pRecords, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pRecords(pRecords), m_iKey(iKey)
{
}

// Any nonzero direction reads as a buy; a price of 12.5 becomes 12.50.
void CDlgStrategyInfomation::FormatRow(const T_StrategyRecord& Record, CString aTexts[4])
{
    aTexts[0] = Record.m_StrStrategyName;
    aTexts[1] = FormatMarketTime(CGmtTime(Record.m_iTradeTime), L"%m-%d %H:%M");
    aTexts[2] = Record.m_iDirector != 0 ? L"买入" : L"卖出";
    aTexts[3].Format(L"%.2f", double(Record.m_fPrice));
}

BOOL CDlgStrategyInfomation::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetProgramIcon();
    FillGrid();
    return FALSE;
}

BOOL CDlgStrategyInfomation::FillGrid()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // The handle tests let FillGrid run again without creating the controls twice.
    if (!m_VScroll.GetSafeHwnd()) {
        m_VScroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, this, CRect(), IDC_VSCROLL);
        m_VScroll.SetScrollRange(0, 10, TRUE);
        m_HScroll.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, this, CRect(), IDC_HSCROLL);
        m_HScroll.SetScrollRange(0, 0, TRUE);
    }
    const UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    CFaceScheme* pFace = CFaceScheme::Instance();
    if (!m_Grid.GetSafeHwnd()) {
        if (!m_Grid.Create(CRect(), this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return FALSE;
        // The cells keep the skin's grid colours, so the rows read in either skin.
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE)) {
            pCell->SetFormat(nFormat);
            pCell->SetFont(pFace->GetSysFont(1));
        }
    }
    // Old cells go first; row 0 is the fixed header row, so the data starts at row 1.
    m_Grid.DeleteAllItems();
    if (!m_Grid.SetColumnCount(4) || !m_Grid.SetFixedRowCount(1))
        return FALSE;
    m_VScroll.SetOwnerWnd(&m_Grid);
    m_HScroll.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(&m_HScroll, &m_VScroll);
    m_Grid.SetFont(pFace->GetSysFontObject(1));
    const wchar_t* aHeads[] = {L"策略名称", L"时间", L"交易方向", L"建议价格"};
    for (int c = 0; c < 4; ++c) {
        m_Grid.SetItemText(0, c, aHeads[c]);
        m_Grid.SetItemFormat(0, c, nFormat);
    }
    if (m_pRecords) {
        // Several records can share the key: three of them give four rows in all, the header and
        // rows 1 to 3.
        const int n = int(m_pRecords->count(m_iKey));
        if (!m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + n))
            return FALSE;
        int iRow = 1;
        auto Range = m_pRecords->equal_range(m_iKey);
        // The row limits keep the writing inside the grid even if it holds fewer rows than were
        // counted.
        for (auto it = Range.first; it != Range.second && iRow <= n && iRow < m_Grid.GetRowCount(); ++it, ++iRow) {
            m_Grid.SetFont(pFace->GetSysFontObject(1));
            CString aTexts[4];
            FormatRow(it->second, aTexts);
            for (int c = 0; c < 4; ++c) {
                m_Grid.SetItemText(iRow, c, aTexts[c]);
                m_Grid.SetItemFormat(iRow, c, nFormat);
            }
        }
    }
    // The grid was created with an empty rectangle, so it must get the client area before its
    // columns are stretched to fit.
    m_Grid.MoveWindow(&rcClient);
    m_Grid.ExpandColumnsToFit(TRUE);
    m_Grid.AutoSizeRows();
    m_Grid.Invalidate();
    return TRUE;
}
