/*
 * Shows the transaction table as ten columns and takes in new transactions. The constructor builds
 * the table and the destructor frees it; in between, the grid draws from it through RefreshRows
 * and FillRow. AddRecord puts a record in the table, gives it an identity text when it has no
 * number yet, and then redraws.
 */
#include "dialog/statistics/profitloss/GridCtrlTransaction.h"

#include "dialog/statistics/profitloss/LedgerGrid.h"
#include "objbase.h"
#include "quotemodel/Language.h"

#include <cstdio>

IMPLEMENT_DYNCREATE(CGridCtrlTransaction, CGridCtrl)

BEGIN_MESSAGE_MAP(CGridCtrlTransaction, CGridCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CGridCtrlTransaction::CGridCtrlTransaction() : CGridCtrl(0, 0, 0, 0)
{
    CModleTransaction Template;
    Template.InitTableHead();
    m_pTable = new CTableTransaction(Template);
}

CGridCtrlTransaction::~CGridCtrlTransaction()
{
    // The table dies with this grid, so a pointer obtained from GetTable must not be used after
    // it.
    delete m_pTable;
    m_pTable = nullptr;
}

int CGridCtrlTransaction::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CGridCtrl::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

bool CGridCtrlTransaction::InitGrid()
{
    plgrid::InitGrid(*this, m_Font, FALSE, TRUE);
    return true;
}

bool CGridCtrlTransaction::InitColumns()
{
    return plgrid::InitColumns(*this, m_pTable);
}

bool CGridCtrlTransaction::RefreshRows(int first, int last)
{
    return plgrid::RefreshRows(*this, m_pTable, first, last,
                               [this](int iRecord, int iRow) { FillRow(m_pTable->GetRow(iRecord), iRow); });
}

void CGridCtrlTransaction::FillRow(const CModleTransaction* p, int iRow)
{
    if (!p)
        return;
    using namespace plgrid;
    // Decimals follow the product of the row, so two rows of one column can show different
    // precision.
    const CString F = PriceFormat(p->GetProductCode());
    // Hand mode 1 charges per unit: the sixth column then shows the unit amount instead of the
    // rate, and both amount columns stay blank. Otherwise a buy fills the pay column and a sell
    // the get column, with the other one blank.
    const bool bSell = p->GetBuyOrSell() == 1, bUnit = p->GetHandMode() == 1;
    const CLanguage& Lang = CLanguage::GetInistance();
    CString StrNums;
    StrNums.Format(L"%d", p->GetStickNums());
    struct Cell {
        CString text;
        UINT format;
        bool write;
    };
    const Cell aCells[] = {
        {p->GetProductCode(), kLeft, true},
        {p->GetStrDateTime(), kLeft, true},
        {bSell ? Lang.TranslateText(L"GridCtrlTransaction_246_0", L"卖出")
               : Lang.TranslateText(L"GridCtrlTransaction_248_0", L"买入"),
         kRight, true},
        {StrNums, kRight, true},
        {Fmt(F, p->GetBuyValue()), kRight, true},
        {Fmt(F, bUnit ? p->GetUnitHandValue() : p->GetHandLV()), kRight, true},
        {Fmt(F, p->GetHandValue()), kRight, true},
        // Per unit the amounts never show.
        {!bUnit && !bSell ? Fmt(F, p->GetPayValue()) : CString(), kRight, true},
        {!bUnit && bSell ? Fmt(F, p->GetGetValue()) : CString(), kRight, true},
        {p->GetDesText(), kLeft, true},
    };
    // Blank cells are written too, so that text from an earlier drawing of the row does not
    // remain.
    for (int c = 0; c < 10; ++c)
        if (aCells[c].write && !SetCell(*this, iRow, c, aCells[c].text, aCells[c].format))
            return;
}

CString CGridCtrlTransaction::NewTrnsGuid()
{
    // Callers must expect an empty text: AddRecord then leaves the record's identity text as it
    // was.
    GUID g{};
    if (CoCreateGuid(&g) != S_OK)
        return CString();
    char sz[64];
    // Data3 is printed in lower case, unlike the rest: 0x4ABC gives 4abc. The text has 38
    // characters, so the buffer has room to spare.
    std::snprintf(sz, sizeof sz, "{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                  unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return CString(sz);
}

bool CGridCtrlTransaction::AddRecord(CModleTransaction* pRecord)
{
    if (!m_pTable)
        return false;
    int row = -1;
    if (pRecord) {
        row = m_pTable->AddRow(pRecord);
        // An ID of -1 marks a transaction not numbered yet. A record with another ID keeps the
        // identity text it came with.
        if (pRecord->GetID() == -1) {
            const CString Str = NewTrnsGuid();
            if (!Str.IsEmpty())
                pRecord->SetTrnsGuid(Str);
        }
    }
    if (row > 0)
        RefreshRows(row, row);
    return true;
}
