/*
 * Keeps a table of closed positions and draws it as grid rows. The constructor builds the table,
 * so records can be loaded, searched and saved through it. InitGrid and then InitColumns set the
 * look and the header row, and RefreshRows passes each record to FillRow. UpdateFromTransaction
 * carries a changed sell into its matching row and redraws that row.
 */
#include "dialog/statistics/profitloss/GridCtrlProfitLoss.h"

#include "dialog/statistics/profitloss/LedgerGrid.h"

IMPLEMENT_DYNCREATE(CGridCtrlProfitLoss, CGridCtrl)

BEGIN_MESSAGE_MAP(CGridCtrlProfitLoss, CGridCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CGridCtrlProfitLoss::CGridCtrlProfitLoss() : CGridCtrl(0, 0, 0, 0)
{
    CModleProfitLoss Template;
    Template.InitTableHead();
    m_pTable = new CTableProfitLoss(Template);
}

CGridCtrlProfitLoss::~CGridCtrlProfitLoss()
{
    delete m_pTable;
    m_pTable = nullptr;
}

int CGridCtrlProfitLoss::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // MFC destroys the window when this returns -1; other results of the base become 0.
    return CGridCtrl::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

bool CGridCtrlProfitLoss::InitGrid()
{
    plgrid::InitGrid(*this, m_Font, TRUE, FALSE);
    return true;
}

bool CGridCtrlProfitLoss::InitColumns()
{
    return plgrid::InitColumns(*this, m_pTable, 1);  // the closing transaction's number has no column
}

bool CGridCtrlProfitLoss::RefreshRows(int first, int last)
{
    return plgrid::RefreshRows(*this, m_pTable, first, last,
                               [this](int iRecord, int iRow) { FillRow(m_pTable->GetRow(iRecord), iRow); });
}

void CGridCtrlProfitLoss::FillRow(const CModleProfitLoss* p, int iRow)
{
    if (!p)
        return;
    using namespace plgrid;
    CString StrNums;
    StrNums.Format(L"%d", p->GetStickNums());
    const CString aText[] = {
        p->GetProductCode(),
        StrNums,
        Fmt(L"%.3f", p->GetPayValue()),
        Fmt(L"%.2f", p->GetSellValue()),
        Fmt(L"%.2f", p->GetProfitlossValue()),
        Fmt(L"%.2f", p->GetBuyHandValue()),
        Fmt(L"%.2f", p->GetSellHandValue()),
        Fmt(L"%.2f", p->GetFlValue()),
        p->GetStrDateTime(),
    };
    // Nine cells for the ten heads less the hidden one, in the order of InitTableHead. The loop
    // stops at the first cell the grid lacks, as when InitColumns has not run and there is a
    // single column.
    for (int c = 0; c < 9; ++c)
        if (!SetCell(*this, iRow, c, aText[c], c == 0 ? kLeft : kRight))
            return;
}

// A row is identified by its product, ignoring case, together with its transaction number. The
// first match wins, and index is left untouched when there is none.
CModleProfitLoss* CGridCtrlProfitLoss::FindRecord(const CString& StrProduct, int iTrnsId, int& index) const
{
    if (!m_pTable)
        return nullptr;
    for (int i = 0; i < m_pTable->GetRowCount(); ++i) {
        CModleProfitLoss* p = m_pTable->GetRow(i);
        if (p->GetProductCode().CompareNoCase(StrProduct) == 0 && p->GetTrnsID() == iTrnsId) {
            index = i;
            return p;
        }
    }
    return nullptr;
}

bool CGridCtrlProfitLoss::UpdateFromTransaction(CModleTransaction before, CModleTransaction after)
{
    // 0 is a buy, which closes no row here. For other transactions the result is true even when no
    // row matches.
    if (before.GetBuyOrSell() == 0)
        return false;
    int k = -1;
    if (CModleProfitLoss* p = FindRecord(after.GetProductCode(), after.GetID(), k)) {
        p->SetProductCode(after.GetProductCode());
        p->SetStickNums(after.GetStickNums());
        p->SetSellValue(float(after.GetBuyValue()));
        p->SetProfitlossValue(float(after.GetPayValue()));
        p->SetSellHandValue(float(after.GetHandValue()));
        p->SetStrDateTime(after.GetStrDateTime());
        p->SetTrnsID(after.GetID());
        // k counts records from 0 and grid row 0 is the header, so record 4 is redrawn as row 5.
        RefreshRows(k + 1, k + 1);
    }
    return true;
}
