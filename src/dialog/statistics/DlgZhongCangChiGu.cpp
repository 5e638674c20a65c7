/*
 * Lists the funds that hold one merchandise and draws their shares as a pie. The rows come from
 * the center manager's plugin data store; a timer calls CheckData, which sends a request if the
 * store has no fund data and looks again at each tick until the data is there or the request has
 * failed. LoadData reads the rows, and ShowFundRows fills the list, the pie and the title from
 * them. The merchandise must be set before the dialog opens, or it ends at once.
 */
#include "dialog/statistics/DlgZhongCangChiGu.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/PluginDataStore.h"
#include "dialog/statistics/StatCenter.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

#include <cstdlib>
#include <ctime>
#include <iterator>

IMPLEMENT_DYNAMIC(CDlgZhongCangChiGu, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgZhongCangChiGu, CDialogEx)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgZhongCangChiGu::IDC_LIST, &CDlgZhongCangChiGu::OnColumnClick)
END_MESSAGE_MAP()

bool CDlgZhongCangChiGu::s_bRequested = false;

namespace {

const COLORREF kFundPieColors[CDlgZhongCangChiGu::kPieMax] = {
    RGB(230, 20, 20),  RGB(230, 175, 20), RGB(43, 61, 6),   RGB(54, 203, 39), RGB(39, 205, 164),
    RGB(39, 149, 205), RGB(27, 69, 228),  RGB(136, 20, 228), RGB(230, 20, 228), RGB(0, 0, 255),
};

CString FundNumber(double d)
{
    CString s;
    s.Format(L"%0.2f", d);
    return s;
}

}  // namespace

CDlgZhongCangChiGu::CDlgZhongCangChiGu(CWnd* pParent) : CDialogEx(IDD, pParent, FALSE, RGB(255, 255, 255)) {}

CDlgZhongCangChiGu::~CDlgZhongCangChiGu()
{
    // OnDestroy normally removes the listener and clears the flag; this catches a dialog that goes
    // without it, so that the center manager is not left with a pointer to a dead object.
    if (m_bListening)
        if (CAbsCenterManager* p = Center())
            p->DelDataListner(this);
}

COLORREF CDlgZhongCangChiGu::LegendColor(int i)
{
    return i >= 0 && i < kPieMax ? kFundPieColors[i] : RGB(0, 0, 0);
}

CAbsCenterManager* CDlgZhongCangChiGu::Center() const
{
    return StatCenterManager();
}

void CDlgZhongCangChiGu::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgZhongCangChiGu::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetTimer(kTimerCheck, kTimerCheckMs, nullptr);
    m_bPolling = true;
    m_Pie.SubclassDlgItem(IDC_PIE, this);
    // Ending the dialog leads to OnDestroy, which stops the timer and releases the pie, both
    // already set up at this point.
    if (!m_pMerch) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    std::srand(unsigned(std::time(nullptr)));
    if (CAbsCenterManager* p = Center()) {
        p->AddDataListner(this);
        m_bListening = true;
    }
    InitList();
    LoadData();
    CString StrCaption;
    GetWindowText(StrCaption);
    CString StrTitle;
    StrTitle.Format(L"[%s-%s] ", (LPCWSTR)m_pMerch->GetCode(),
                    (LPCWSTR)CUtilTool::GetMerchNameUseLanguage(m_pMerch, 0));
    SetWindowText(StrTitle + StrCaption);
    return TRUE;
}

void CDlgZhongCangChiGu::OnDestroy()
{
    KillTimer(kTimerCheck);
    m_bPolling = false;
    if (m_bListening) {
        if (CAbsCenterManager* p = Center())
            p->DelDataListner(this);
        m_bListening = false;
    }
    if (m_Pie.GetSafeHwnd())
        m_Pie.UnsubclassWindow();
    CDialogEx::OnDestroy();
}

void CDlgZhongCangChiGu::InitList()
{
    m_List.DeleteAllItems();
    while (m_List.DeleteColumn(0)) {
    }
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const struct {
        const wchar_t* text;
        int width;
    } kColumns[] = {{L"序号", 50},         {L"基金名称", 90},    {L"本期持股(万)", 100},
                    {L"占上市公司%", 90}, {L"占基金净值%", 90}, {L"上期持股(万)", 100}};
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        m_List.InsertColumn(i, LgConvertTS(kColumns[i].text), LVCFMT_LEFT, kColumns[i].width);
    // HDS_BUTTONS makes the headings clickable, which the sorting by LVN_COLUMNCLICK needs.
    if (CHeaderCtrl* pHeader = m_List.GetHeaderCtrl())
        pHeader->ModifyStyle(0, HDS_BUTTONS);
    // The legend controls are hidden; each pie piece is given its own label instead.
    for (int i = 0; i < kPieMax; ++i) {
        if (CWnd* p = GetDlgItem(IDC_LEGEND_FIRST + i))
            p->ShowWindow(SW_HIDE);
        if (CWnd* p = GetDlgItem(IDC_BOX_FIRST + i))
            p->ShowWindow(SW_HIDE);
    }
    m_Pie.Reset();
}

std::vector<_ZhongCangChiGuPseudo> CDlgZhongCangChiGu::ReadFundRows(CAbsCenterManager* pCenter, CMerch* pMerch)
{
    std::vector<_ZhongCangChiGuPseudo> aRows;
    const CPluginDataStore* pStore = pCenter && pMerch ? pCenter->GetPluginDataStore() : nullptr;
    const std::vector<T_FundHoldItem>* pFunds =
        pStore ? pStore->GetFundHold(CPluginMerchKey(pMerch->GetMarketId(), pMerch->GetCode())) : nullptr;
    if (!pFunds)
        return aRows;
    // The list shares are of the total of the listed funds, not of the company: holdings of 300
    // and 100 give 0.75 and 0.25. A total of 0 gives shares of 0 instead of a division by zero.
    double dSum = 0;
    for (const T_FundHoldItem& f : *pFunds)
        dSum += f.m_fHolding;
    for (const T_FundHoldItem& f : *pFunds) {
        _ZhongCangChiGuPseudo r;
        r.m_StrFundName = f.m_StrFundName;
        r.m_fHolding = f.m_fHolding;
        r.m_fCompanyShare = f.m_fCompanyShare;
        r.m_fFundShare = f.m_fFundShare;
        r.m_fPrevHolding = f.m_fPrevHolding;
        r.m_fListShare = dSum > 0 ? float(f.m_fHolding / dSum) : 0.f;
        // Inserting at the front reverses the store's order, so the store's last fund becomes row
        // 1 and gets the first colour.
        aRows.insert(aRows.begin(), r);
    }
    return aRows;
}

void CDlgZhongCangChiGu::LoadData()
{
    m_bDataShown = false;
    ShowFundRows(ReadFundRows(Center(), m_pMerch));
}

void CDlgZhongCangChiGu::ShowFundRows(const std::vector<_ZhongCangChiGuPseudo>& aRows)
{
    m_aRows = aRows;
    if (CHeaderCtrl* pHeader = m_List.GetSafeHwnd() ? m_List.GetHeaderCtrl() : nullptr) {
        for (int i = 0; i < pHeader->GetItemCount(); ++i) {
            HDITEM hd{};
            hd.mask = HDI_FORMAT;
            pHeader->GetItem(i, &hd);
            hd.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
            pHeader->SetItem(i, &hd);
        }
    }
    // No column counts as sorted any more, in step with the arrows cleared above; the next click
    // on a heading then starts descending.
    m_iSortColumn = -1;
    if (m_List.GetSafeHwnd())
        m_List.DeleteAllItems();
    m_Pie.Reset();
    for (int i = 0; i < int(m_aRows.size()); ++i) {
        const _ZhongCangChiGuPseudo& r = m_aRows[size_t(i)];
        if (!m_List.GetSafeHwnd())
            break;
        CString StrNo;
        StrNo.Format(L"%d", i + 1);
        const int iItem = m_List.InsertItem(i, StrNo);
        m_List.SetItemText(iItem, 1, r.m_StrFundName);
        // Holdings are shown in units of 万 (10000) and shares, kept as fractions, in percent:
        // 125000 becomes 12.50 and 0.034 becomes 3.40.
        m_List.SetItemText(iItem, 2, FundNumber(r.m_fHolding / 10000.0));
        m_List.SetItemText(iItem, 3, FundNumber(r.m_fCompanyShare * 100.0));
        m_List.SetItemText(iItem, 4, FundNumber(r.m_fFundShare * 100.0));
        m_List.SetItemText(iItem, 5, FundNumber(r.m_fPrevHolding / 10000.0));
    }
    // Ten pieces at most: past ten funds the tenth piece carries the rest.
    const int n = int(m_aRows.size());
    // Ten funds give ten pieces. Twelve give nine, and a tenth for the last three: with 0.82 in
    // the nine, it gets 1 - 0.82 = 0.18.
    const int iPieces = n <= kPieMax ? n : kPieMax - 1;
    double dSum = 0;
    for (int i = 0; i < iPieces; ++i) {
        const _ZhongCangChiGuPseudo& r = m_aRows[size_t(i)];
        CString StrLabel;
        StrLabel.Format(L"%s %0.2f%%", (LPCWSTR)r.m_StrFundName, r.m_fListShare * 100.0);
        m_Pie.AddPiece(kFundPieColors[i], RGB(255, 255, 255), r.m_fListShare, StrLabel);
        dSum += r.m_fListShare;
    }
    if (n > kPieMax) {
        const double dRest = 1.0 - dSum;
        CString StrLabel;
        StrLabel.Format(LgConvertTS(L"其它 %0.2f%%"), dRest * 100.0);
        m_Pie.AddPiece(kFundPieColors[kPieMax - 1], RGB(255, 255, 255), dRest, StrLabel);
    }
    m_bDataShown = true;
    UpdateTitleLabel();
    if (m_hWnd)
        Invalidate();
}

void CDlgZhongCangChiGu::UpdateTitleLabel()
{
    CString StrTitle;
    if (m_bFailed)
        StrTitle = LgConvertTS(L"暂无数据");
    else if (m_bDataShown)
        StrTitle = LgConvertTS(L"重仓持股基金情况(以列表中列出的持仓总数为基准)");
    if (CWnd* p = GetDlgItem(IDC_TITLE))
        p->SetWindowText(StrTitle);
    m_Pie.SetTitle(StrTitle);
}

void CDlgZhongCangChiGu::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerCheck) {
        CheckData();
        return;
    }
    CDialogEx::OnTimer(nIDEvent);
}

void CDlgZhongCangChiGu::CheckData()
{
    CAbsCenterManager* pCenter = Center();
    const CPluginDataStore* pStore = pCenter ? pCenter->GetPluginDataStore() : nullptr;
    // Asks whether the store has fund data at all, not whether this merchandise has any; the list
    // can still be empty once the polling stops.
    m_bDataPresent = pStore && pStore->HasFundHoldData();
    if (!m_bDataPresent && !s_bRequested && pCenter) {
        CMmiReqFundHold Req;
        // Set before the request, so that a failure reported during the call can clear it through
        // Fail. The flag is shared by the dialogs of this class: while it is set, neither a later
        // tick nor a second dialog asks again.
        s_bRequested = true;
        if (pCenter->RequestPluginData(&Req, -1) < 0) {
            Fail();
            return;
        }
    }
    if (m_bDataPresent) {
        KillTimer(kTimerCheck);
        m_bPolling = false;
        LoadData();
    }
}

void CDlgZhongCangChiGu::OnDataRespPlugin(int, const CMmiQuotePluginBase* pResp)
{
    // Only a failed fund reply matters here; after a good one the next timer tick looks in the
    // store.
    if (!pResp || !CMmiRespFundHold::IsCommType(pResp->GetCommType()) || pResp->m_iErrorCode == EPENone)
        return;
    Fail();
}

void CDlgZhongCangChiGu::Fail()
{
    // The next opening asks again; this one stops looking and says so.
    s_bRequested = false;
    m_bFailed = true;
    // Needed because s_bRequested is clear again: a further tick would send the request once more.
    if (m_hWnd)
        KillTimer(kTimerCheck);
    m_bPolling = false;
    UpdateTitleLabel();
    if (m_hWnd)
        Invalidate();
}

// ---- sorting ---------------------------------------------------------------------------------------

int CDlgZhongCangChiGu::CompareCells(int iColumn, const CString& StrA, const CString& StrB)
{
    // Column 1 is the fund name. The others are compared as numbers, since as text "9.80" would
    // come after "12.50". The values are those displayed, so differences lost in rounding to two
    // decimals count as equal.
    if (iColumn == 1) {
        const int r = ::CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, StrA, StrA.GetLength(), StrB,
                                       StrB.GetLength());
        return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
    }
    const double a = std::wcstod(StrA, nullptr), b = std::wcstod(StrB, nullptr);
    return a < b ? -1 : a > b ? 1 : 0;
}

int CALLBACK CDlgZhongCangChiGu::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* pDlg = reinterpret_cast<CDlgZhongCangChiGu*>(lParamSort);
    const int c = pDlg->m_iSortColumn;
    // SortItemsEx passes item indexes, not item data, so they can go straight to GetItemText.
    const int r = CompareCells(c, pDlg->m_List.GetItemText(int(lParam1), c), pDlg->m_List.GetItemText(int(lParam2), c));
    return pDlg->m_bSortDesc ? -r : r;
}

void CDlgZhongCangChiGu::SortByColumn(int iColumn)
{
    CHeaderCtrl* pHeader = m_List.GetSafeHwnd() ? m_List.GetHeaderCtrl() : nullptr;
    if (iColumn == m_iSortColumn) {
        m_bSortDesc = !m_bSortDesc;
    } else {
        if (pHeader && m_iSortColumn >= 0) {
            HDITEM hd{};
            hd.mask = HDI_FORMAT;
            pHeader->GetItem(m_iSortColumn, &hd);
            hd.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
            pHeader->SetItem(m_iSortColumn, &hd);
        }
        m_iSortColumn = iColumn;
        // A new column starts descending and a second click turns it. Column 0 keeps the numbers
        // given at loading, so sorting it ascending brings back the loaded order.
        m_bSortDesc = true;
    }
    // Column and direction must be set by now, because CompareItems reads them from the dialog.
    m_List.SortItemsEx(&CDlgZhongCangChiGu::CompareItems, DWORD_PTR(this));
    if (pHeader) {
        HDITEM hd{};
        hd.mask = HDI_FORMAT;
        pHeader->GetItem(iColumn, &hd);
        hd.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        hd.fmt |= m_bSortDesc ? HDF_SORTDOWN : HDF_SORTUP;
        pHeader->SetItem(iColumn, &hd);
    }
}

void CDlgZhongCangChiGu::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    // For a click on a heading iSubItem holds the column; iItem is -1.
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 1;
}
