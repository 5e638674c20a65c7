/*
 * Keeps and draws the holdings, one row per product, as they follow from the transaction table.
 * ApplyTransaction folds one transaction into its holding: quantity and money are added up step by
 * step, while averages and profit come from scans of m_pTransactions. A transaction must therefore
 * be in that table before it is applied. After a change or removal the holding is reset and the
 * product's transactions are replayed in table order. New market prices touch only price, market
 * value and unrealised profit.
 */
#include "dialog/statistics/profitloss/GridCtrlHoldings.h"

#include "dialog/statistics/profitloss/LedgerGrid.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CGridCtrlHoldings, CGridCtrl)

BEGIN_MESSAGE_MAP(CGridCtrlHoldings, CGridCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// Product texts are matched without regard to case; every lookup and scan here uses this one rule.
bool PlSameProduct(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

}  // namespace

// The holdings table is owned by the grid, made here and deleted in the destructor.
// m_pTransactions is not deleted there.
CGridCtrlHoldings::CGridCtrlHoldings() : CGridCtrl(0, 0, 0, 0)
{
    CModleHoldings Template;
    Template.InitTableHead();
    m_pTable = new CTableHoldings(Template);
}

CGridCtrlHoldings::~CGridCtrlHoldings()
{
    delete m_pTable;
    m_pTable = nullptr;
}

int CGridCtrlHoldings::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CGridCtrl::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

bool CGridCtrlHoldings::InitGrid()
{
    plgrid::InitGrid(*this, m_Font, TRUE, FALSE);
    return true;
}

bool CGridCtrlHoldings::InitColumns()
{
    return plgrid::InitColumns(*this, m_pTable);
}

bool CGridCtrlHoldings::RefreshRows(int first, int last)
{
    // The callback gets two numbers: the index of the record, from 0, and the grid row it is drawn
    // in.
    return plgrid::RefreshRows(*this, m_pTable, first, last,
                               [this](int iRecord, int iRow) { FillRow(m_pTable->GetRow(iRecord), iRow); });
}

// Paid amount and market value stay blank for holdings charged per unit, and the market value for
// short ones too. A long position of 300 reads +300, while a short one of 200 brings its own sign
// as -200.
void CGridCtrlHoldings::FillRow(const CModleHoldings* p, int iRow)
{
    if (!p)
        return;
    using namespace plgrid;
    const CString F = PriceFormat(p->GetProductCode());
    CString StrNums;
    StrNums.Format(p->GetStickNums() > 0 ? L"+%d" : L"%d", p->GetStickNums());
    const bool bUnit = p->GetHandMode();
    const CString aText[] = {
        p->GetProductCode(),
        StrNums,
        bUnit ? CString() : Fmt(F, p->GetPayValue()),
        Fmt(F, p->GetBlanValue()),
        Fmt(F, p->GetBuyValue()),
        bUnit || p->GetStickNums() < 0 ? CString() : Fmt(F, p->GetMarkValue()),
        Fmt(F, p->GetWinValue()),
        Fmt(F, p->GetBadValue()),
    };
    for (int c = 0; c < 8; ++c)
        if (!SetCell(*this, iRow, c, aText[c], c >= 6 ? kLeft : kRight))
            return;
}

// index is written only on a match, so callers set it beforehand.
CModleHoldings* CGridCtrlHoldings::FindRecord(const CString& StrProduct, int& index) const
{
    if (!m_pTable)
        return nullptr;
    for (int i = 0; i < m_pTable->GetRowCount(); ++i)
        if (PlSameProduct(m_pTable->GetRow(i)->GetProductCode(), StrProduct)) {
            index = i;
            return m_pTable->GetRow(i);
        }
    return nullptr;
}

// ---- scans of the transaction table ----------------------------------------------------------

double CGridCtrlHoldings::GetAveragePrice(const CModleTransaction& tx, bool bSells)
{
    // A by-product of the buy scan that Realised in ApplyTransaction relies on. Each call starts
    // it from 0, and a sell scan leaves it there.
    m_iBoughtNums = 0;
    if (!m_pTransactions)
        return 0;
    double fAmount = 0, fQuantity = 0;
    for (int i = 0; i < m_pTransactions->GetRowCount(); ++i) {
        const CModleTransaction* t = m_pTransactions->GetRow(i);
        if (!PlSameProduct(t->GetProductCode(), tx.GetProductCode()) || (t->GetBuyOrSell() == 1) != bSells ||
            IsLeftOut(*t))
            continue;
        const double n = t->GetStickNums(), p = t->GetBuyValue(), f = t->GetHandValue(), r = t->GetExchangeRate();
        // Fees raise the average paid and lower the average received. Buys of 100 at 10 and 100 at
        // 12, each with a fee of 5 and a rate of 1, give 2210 / 200 = 11.05.
        fAmount += bSells ? n * p * r - f : n * p * r + f;
        fQuantity += n * r;
        if (!bSells)
            m_iBoughtNums += t->GetStickNums();
        if (t->GetTrnsGuid() == tx.GetTrnsGuid())
            break;
    }
    return fQuantity > 0 ? fAmount / fQuantity : 0;
}

// Adds up both sides from the first row through tx itself: B and V are the money paid and received
// with fees, BQ and VQ the quantities weighted by the exchange rate. Later rows do not count, so a
// replay sees the position as it was at tx.
void CGridCtrlHoldings::PositionSums(const CModleTransaction& tx, double& B, double& BQ, double& V, double& VQ) const
{
    B = BQ = V = VQ = 0;
    if (!m_pTransactions)
        return;
    for (int i = 0; i < m_pTransactions->GetRowCount(); ++i) {
        const CModleTransaction* t = m_pTransactions->GetRow(i);
        if (!PlSameProduct(t->GetProductCode(), tx.GetProductCode()) || IsLeftOut(*t))
            continue;
        const double n = t->GetStickNums(), p = t->GetBuyValue(), f = t->GetHandValue(), r = t->GetExchangeRate();
        if (t->GetBuyOrSell() == 1) {
            V += n * p * r - f;
            VQ += n * r;
        } else {
            B += n * p * r + f;
            BQ += n * r;
        }
        if (t->GetTrnsGuid() == tx.GetTrnsGuid())
            break;
    }
}

double CGridCtrlHoldings::GetLongAverageCost(const CModleTransaction& tx) const
{
    double B, BQ, V, VQ;
    PositionSums(tx, B, BQ, V, VQ);
    // What sales brought in is set against the cost of the rest. Buying 100 at 10 and selling 40
    // at 12, each with a fee of 5, gives (1005 - 475) / 60, about 8.83. Equal quantities would
    // divide by zero and yield 0.
    return BQ == VQ ? 0 : (B - V) / (BQ - VQ);
}

// The mirror image for a position sold beyond what was bought: net proceeds per unit still owed.
double CGridCtrlHoldings::GetShortAverageCost(const CModleTransaction& tx) const
{
    double B, BQ, V, VQ;
    PositionSums(tx, B, BQ, V, VQ);
    return VQ == BQ ? 0 : (V - B) / (VQ - BQ);
}

double CGridCtrlHoldings::GetNetPaid(const CModleTransaction& tx) const
{
    if (!m_pTransactions)
        return 0;
    double fNet = 0;
    for (int i = 0; i < m_pTransactions->GetRowCount(); ++i) {
        const CModleTransaction* t = m_pTransactions->GetRow(i);
        if (!PlSameProduct(t->GetProductCode(), tx.GetProductCode()) || IsLeftOut(*t))
            continue;
        // The stored totals already include the fees. Paying 1005 and receiving 475 leaves 530 net
        // paid.
        fNet += t->GetBuyOrSell() == 1 ? -t->GetGetValue() : t->GetPayValue();
        if (t->GetTrnsGuid() == tx.GetTrnsGuid())
            break;
    }
    return fNet;
}

// ---- applying transactions --------------------------------------------------------------------

double CGridCtrlHoldings::MarketPrice(const CModleTransaction& tx) const
{
    const double p = plrecord::Round3(CTableBase::GetLatestPrice(plrecord::CodeOfProduct(tx.GetProductCode())), 0.0005);
    // Without a latest price the transaction's own price stands in, so a new holding does not
    // start at 0.
    return p > 0 ? p : tx.GetBuyValue();
}

double CGridCtrlHoldings::PositionCost(int S, const CModleTransaction& tx) const
{
    if (S >= 1)
        return GetLongAverageCost(tx);
    return S < 0 ? GetShortAverageCost(tx) : 0;
}

// Uses the holding's quantity, price and, by rate, its cost, so these must be set first. S carries
// the sign: short 100 at 10 with the price now 9 gives (9 - 10) * -100, a gain of 100.
double CGridCtrlHoldings::Unrealised(const CModleHoldings& h, const CModleTransaction& tx) const
{
    const int S = h.GetStickNums();
    if (tx.GetHandMode() == 1) {
        const double A = S >= 1 ? GetLongAverageCost(tx) : GetShortAverageCost(tx);
        return (h.GetBuyValue() - A) * S * tx.GetExchangeRate();
    }
    return (h.GetBuyValue() - h.GetBlanValue()) * S;
}

// Returns null without a table, or when the product has no holding and create is false. row
// receives the grid row of the holding, which callers use for redrawing.
CModleHoldings* CGridCtrlHoldings::ApplyTransaction(const CModleTransaction& tx, int& row, bool create, bool redraw)
{
    row = -1;
    if (!m_pTable)
        return nullptr;
    const bool bSell = tx.GetBuyOrSell() == 1, bUnit = tx.GetHandMode() == 1;
    const int q = tx.GetStickNums();
    // R: realised on the units bought; the buy scan runs last so its bought count is used.
    auto Realised = [&] {
        const double fSell = GetAveragePrice(tx, true);
        const double fBuy = GetAveragePrice(tx, false);
        // An average of 12 received against 10 paid for 100 units bought gives 200. With nothing
        // bought the count is 0, and so is the result.
        return (fSell - fBuy) * m_iBoughtNums;
    };
    int k = -1;
    CModleHoldings* h = FindRecord(tx.GetProductCode(), k);
    if (!h) {
        if (!create)
            return nullptr;
        h = new CModleHoldings;
        h->SetHandMode(bUnit);
        h->SetExchangeRate(tx.GetExchangeRate());
        h->SetProductCode(tx.GetProductCode());
        // A sell without a holding opens a short position: the quantity is negative, and so is the
        // paid amount, as money came in.
        h->SetStickNums(bSell ? -q : q);
        h->SetPayValue(bSell ? -tx.GetGetValue() : tx.GetPayValue());
        const int S = h->GetStickNums();
        h->SetBlanValue(bUnit ? PositionCost(S, tx) : GetAveragePrice(tx, bSell));
        h->SetBuyValue(MarketPrice(tx));
        h->SetMarkValue(bSell ? 0 : q * h->GetBuyValue());
        double fWin = 0;
        if (bSell && !bUnit)
            fWin = Realised();
        else if (bUnit && S == 0)
            fWin = Realised() * tx.GetExchangeRate();
        h->SetWinValue(fWin);
        h->SetBadValue(Unrealised(*h, tx));
        row = m_pTable->AddRow(h);
    } else {
        h->SetHandMode(bUnit);
        h->SetExchangeRate(tx.GetExchangeRate());
        if (bSell) {
            h->SetStickNums(h->GetStickNums() - q);
            h->SetPayValue(h->GetPayValue() - tx.GetGetValue());
        } else {
            h->SetStickNums(h->GetStickNums() + q);
            h->SetPayValue(h->GetPayValue() + tx.GetPayValue());
        }
        const int S = h->GetStickNums();
        if (bUnit)
            h->SetBlanValue(PositionCost(S, tx));
        else
            h->SetBlanValue(S >= 1 ? GetAveragePrice(tx, false) : S < 0 ? GetAveragePrice(tx, true) : 0);
        h->SetBuyValue(MarketPrice(tx));
        // Short and flat positions carry no market value.
        if (S <= 0)
            h->SetMarkValue(0);
        else
            h->SetMarkValue(S * (bSell ? h->GetBuyValue() : tx.GetBuyValue()));
        // A sell that leaves a long position realises the cost of the rest less the net paid. Buy
        // 100 at 10, sell 40 at 12, each with a fee of 5: 60 * 10.05 - 530 = 73, which equals 475
        // received less 40 * 10.05. Per unit, profit appears once the position is flat. A buy that
        // leaves the position long does not touch the figure.
        if (bSell) {
            if (!bUnit)
                h->SetWinValue(S < 1 ? Realised() : S * GetAveragePrice(tx, false) - GetNetPaid(tx));
            else
                h->SetWinValue(S == 0 ? Realised() * tx.GetExchangeRate() : 0);
        } else if (!bUnit && S < 1) {
            h->SetWinValue(Realised());
        } else if (bUnit && S == 0) {
            h->SetWinValue(Realised() * tx.GetExchangeRate());
        }
        // Comes last because it reads the quantity, price and cost set above.
        h->SetBadValue(Unrealised(*h, tx));
        // Records count from 0, grid rows from 1.
        row = k + 1;
    }
    // The replays pass redraw as false and refresh once at their end instead of after every
    // transaction.
    if (row > 0 && redraw)
        RefreshRows(row, row);
    return h;
}

CModleHoldings* CGridCtrlHoldings::AddTransaction(CModleTransaction tx)
{
    if (!m_pTable)
        return nullptr;
    int row = -1;
    return ApplyTransaction(tx, row, true, true);
}

// Rebuilds one holding from all transactions of its product; the state before the change is not
// needed for this. The table must already hold the changed transaction. Null comes back when no
// transaction of the product is left.
CModleHoldings* CGridCtrlHoldings::RecalcHoldings(CModleTransaction /*before*/, CModleTransaction after)
{
    if (!m_pTransactions || !m_pTable)
        return nullptr;
    int k = -1;
    // ApplyTransaction adds to what the holding contains, so it has to be reset before the replay
    // or the quantities would count twice.
    if (CModleHoldings* h = FindRecord(after.GetProductCode(), k))
        h->ResetValues();
    CModleHoldings* pKept = nullptr;
    int row = 0;
    for (int i = 0; i < m_pTransactions->GetRowCount(); ++i) {
        const CModleTransaction t = *m_pTransactions->GetRow(i);
        if (!PlSameProduct(t.GetProductCode(), after.GetProductCode()))
            continue;
        int r = -1;
        if (CModleHoldings* h = ApplyTransaction(t, r, true, false)) {
            pKept = h;
            row = r;
        }
    }
    RefreshRows(row, row);
    return pKept;
}

// Rebuilds the holding as if tx were gone. Call it before the row is deleted from the transaction
// table, as it looks the row up there.
CModleHoldings* CGridCtrlHoldings::RemoveTransaction(CModleTransaction tx)
{
    if (!m_pTransactions || !m_pTable)
        return nullptr;
    int k = -1;
    CModleHoldings* pHolding = FindRecord(tx.GetProductCode(), k);
    if (pHolding)
        pHolding->ResetValues();
    // The transaction is still in the table: the averages of the others leave it out.
    m_pLeftOut = nullptr;
    // Found by its identity text; one read without it, by its values.
    for (int i = 0; i < m_pTransactions->GetRowCount() && !m_pLeftOut; ++i) {
        const CModleTransaction* t = m_pTransactions->GetRow(i);
        if (t->GetTrnsGuid() != tx.GetTrnsGuid() || !PlSameProduct(t->GetProductCode(), tx.GetProductCode()))
            continue;
        // Rows without an identity text can be equal in all these values; the loop stops at the
        // first match, so just one of them is left out.
        if (!tx.GetTrnsGuid().IsEmpty() ||
            (t->GetStrDateTime() == tx.GetStrDateTime() && t->GetBuyOrSell() == tx.GetBuyOrSell() &&
             t->GetStickNums() == tx.GetStickNums() && t->GetBuyValue() == tx.GetBuyValue() &&
             t->GetHandValue() == tx.GetHandValue() && t->GetID() == tx.GetID()))
            m_pLeftOut = t;
    }
    CModleHoldings* pKept = nullptr;
    int row = 0;
    for (int i = 0; i < m_pTransactions->GetRowCount(); ++i) {
        const CModleTransaction t = *m_pTransactions->GetRow(i);
        // The row is compared by address, since t is a copy.
        if (!PlSameProduct(t.GetProductCode(), tx.GetProductCode()) || m_pTransactions->GetRow(i) == m_pLeftOut)
            continue;
        int r = -1;
        if (CModleHoldings* h = ApplyTransaction(t, r, true, false)) {
            pKept = h;
            row = r;
        }
    }
    // Must be cleared again, or later scans would go on skipping this row.
    m_pLeftOut = nullptr;
    if (row > 0 && pKept) {
        RefreshAll();
    } else if (pHolding) {
        // Nothing was replayed, so the reset holding is empty and its row goes. k is still its
        // index, as no row was added or removed meanwhile.
        if (pHolding->GetStickNums() == 0)
            DeleteRecord(k);
        RefreshAll();
    }
    return pKept;
}

// ---- prices and totals ------------------------------------------------------------------------

void CGridCtrlHoldings::UpdateRealtimePrices()
{
    if (!m_pTable)
        return;
    // First and last changed record, so that one refresh covers them all: changes in records 2 and
    // 5 redraw grid rows 3 to 6.
    int first = -1, last = -1;
    for (int i = 0; i < m_pTable->GetRowCount(); ++i) {
        CModleHoldings* h = m_pTable->GetRow(i);
        const float p = CTableBase::GetLatestPrice(plrecord::CodeOfProduct(h->GetProductCode()));
        // Skips products without a price and those whose price has not moved, which keeps the
        // stored figures and saves the redraw.
        if (!(p > 0) || double(p) == h->GetBuyValue())
            continue;
        const int S = h->GetStickNums();
        h->SetBuyValue(p);
        // Profit uses the rounded price, while price and market value keep the one delivered.
        const double p3 = plrecord::Round3(p, 0.0005);
        if (h->GetHandMode()) {
            h->SetMarkValue(S * double(p));
            h->SetBadValue((p3 - h->GetBlanValue()) * S * h->GetExchangeRate());
        } else {
            h->SetMarkValue(S > 0 ? S * double(p) : 0);
            h->SetBadValue((p3 - h->GetBlanValue()) * S);
        }
        if (first < 0)
            first = i;
        last = i;
    }
    if (first >= 0)
        RefreshRows(first + 1, last + 1);
}

// Adds the figures of all holdings as they stand, without conversion between them. Market values
// that FillRow leaves blank are included.
void CGridCtrlHoldings::GetTotals(double& fMarketValue, double& fRealised, double& fUnrealised) const
{
    fMarketValue = fRealised = fUnrealised = 0;
    if (!m_pTable)
        return;
    for (int i = 0; i < m_pTable->GetRowCount(); ++i) {
        const CModleHoldings* h = m_pTable->GetRow(i);
        fMarketValue += h->GetMarkValue();
        fRealised += h->GetWinValue();
        fUnrealised += h->GetBadValue();
    }
}

// Drops the flat holdings together with all their transactions, so their realised profit leaves
// GetTotals as well. The result counts removed transactions, not holdings.
int CGridCtrlHoldings::TidyRecords()
{
    if (!m_pTable)
        return 0;
    int iRemoved = 0;
    // Both loops run backwards, so that a removal does not shift the rows still to be visited.
    for (int i = m_pTable->GetRowCount() - 1; i >= 0; --i) {
        const CModleHoldings* h = m_pTable->GetRow(i);
        if (h->GetStickNums() != 0)
            continue;
        const CString StrProduct = h->GetProductCode();
        for (int t = m_pTransactions ? m_pTransactions->GetRowCount() - 1 : -1; t >= 0; --t)
            if (PlSameProduct(m_pTransactions->GetRow(t)->GetProductCode(), StrProduct)) {
                m_pTransactions->RemoveRow(t);
                ++iRemoved;
            }
        m_pTable->RemoveRow(i);
    }
    RefreshAll();
    return iRemoved;
}
