/*
 * Runs the dialog in which one buy or sell of the ledger is entered or changed. The working state
 * is m_Entry plus a few strings: SyncRead pulls the controls into it, CalcFeeAndTotal derives fee
 * and total, and SyncWrite shows the result. Code that sets a price or product does so after
 * SyncRead, which would otherwise replace it with the old text. The merchandise is picked in a
 * popup list and comes back through OnHotKeyChosen; a price not yet known is requested and arrives
 * through OnRealtimePriceNotify. A record to be changed must be set before the dialog opens, and
 * OnOK writes it back.
 */
#include "dialog/statistics/profitloss/DlgProfitLossAdd.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/HotKey.h"
#include "dialog/blocks/KeyBoardOldDlg.h"
#include "dialog/statistics/profitloss/RecordIo.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include "atltime.h"

#include <cwchar>
#include <memory>

// The exchange rate and the remark have no handler in the map below: neither enters the fee or the
// total, so the next SyncRead picks them up, at the latest the one in OnOK.
IMPLEMENT_DYNAMIC(CDlgProfitLossAdd, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgProfitLossAdd, CDialogEx)
    ON_EN_KILLFOCUS(CDlgProfitLossAdd::IDC_FEE_RATE, &CDlgProfitLossAdd::OnFieldChanged)
    ON_EN_KILLFOCUS(CDlgProfitLossAdd::IDC_MIN_FEE, &CDlgProfitLossAdd::OnFieldChanged)
    ON_EN_KILLFOCUS(CDlgProfitLossAdd::IDC_STAMP, &CDlgProfitLossAdd::OnFieldChanged)
    ON_EN_KILLFOCUS(CDlgProfitLossAdd::IDC_UNIT_FEE, &CDlgProfitLossAdd::OnFieldChanged)
    ON_EN_KILLFOCUS(CDlgProfitLossAdd::IDC_SHARES, &CDlgProfitLossAdd::OnFieldChanged)
    ON_EN_KILLFOCUS(CDlgProfitLossAdd::IDC_PRICE, &CDlgProfitLossAdd::OnFieldChanged)
    ON_BN_CLICKED(CDlgProfitLossAdd::IDC_BUY, &CDlgProfitLossAdd::OnFieldChanged)
    ON_BN_CLICKED(CDlgProfitLossAdd::IDC_SELL, &CDlgProfitLossAdd::OnFieldChanged)
    ON_BN_CLICKED(CDlgProfitLossAdd::IDC_MODE_RATE, &CDlgProfitLossAdd::OnFeeModeRate)
    ON_BN_CLICKED(CDlgProfitLossAdd::IDC_MODE_UNIT, &CDlgProfitLossAdd::OnFeeModeUnit)
    ON_BN_CLICKED(CDlgProfitLossAdd::IDC_PRICE_BUTTON, &CDlgProfitLossAdd::OnCurrentPrice)
    ON_EN_CHANGE(CDlgProfitLossAdd::IDC_PRODUCT, &CDlgProfitLossAdd::OnProductChange)
    ON_EN_KILLFOCUS(CDlgProfitLossAdd::IDC_PRODUCT, &CDlgProfitLossAdd::OnProductKillFocus)
    ON_WM_DESTROY()
    ON_WM_MOVING()
    ON_MESSAGE(CKeyBoardOldDlg::UM_HotKeyChosen, &CDlgProfitLossAdd::OnHotKeyChosen)
END_MESSAGE_MAP()

namespace {

CMainFrame* AddDlgFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// Null means that there is no main frame or no open popup. OnProductChange then tries to open one,
// and PreTranslateMessage leaves the keys to the dialog.
CKeyBoardOldDlg* AddDlgSpirit()
{
    CMainFrame* pFrame = AddDlgFrame();
    return pFrame ? dynamic_cast<CKeyBoardOldDlg*>(pFrame->GetKeyBoardOldDlg()) : nullptr;
}

// A number typed into an edit: empty reads as 0; anything but one whole number fails.
bool PlParseNumber(const CString& StrIn, double& f)
{
    CString Str = StrIn;
    Str.Trim();
    if (Str.IsEmpty()) {
        f = 0;
        return true;
    }
    wchar_t* pEnd = nullptr;
    const double v = std::wcstod(Str.GetString(), &pEnd);
    // wcstod stops at the first character it cannot use, so "12abc" leaves pEnd on the "a" and is
    // refused, as is "1 2". The test v != v holds for NaN alone. On refusal f keeps its old value.
    if (!pEnd || *pEnd != 0 || v != v)
        return false;
    f = v;
    return true;
}

CString PlDecimals(int d, double v)
{
    CString F, Str;
    F.Format(L"%%.%df", d);
    Str.Format(F, v);
    return Str;
}

// %g drops trailing zeros, so 5.50 shows as 5.5.
CString PlPlainNumber(double v)
{
    CString Str;
    Str.Format(L"%g", v);
    return Str;
}

}  // namespace

CDlgProfitLossAdd::CDlgProfitLossAdd(CWnd* pParent) : CDialogEx(IDD, pParent, FALSE, RGB(255, 255, 255)) {}

CDlgProfitLossAdd::~CDlgProfitLossAdd() = default;

// Rates are percentages, hence the division by 100. By rate, 1000 shares at 10 with 0.05 percent
// give a commission of 5; a minimum of 20 takes its place, a stamp duty of 0.1 percent adds 10,
// and the fee is 30. A buy then totals 10030, a sell 9970. Just fFee and fTotal are written, so
// repeated calls on the same inputs agree.
void CDlgProfitLossAdd::CalcFeeAndTotal(T_TradeEntry& e)
{
    const double n = e.iShares, p = e.fPrice;
    if (e.iFeeMode == 0) {
        const double fCommission = n * e.fFeeRate * p / 100;
        const double fFee = n * e.fStampDuty * p / 100 + (fCommission > e.fMinFee ? fCommission : e.fMinFee);
        e.fFee = plrecord::Round3(fFee, 0.00055);
    } else {
        // Minimum fee and stamp duty play no part in this mode: 3 units at 15 each cost 45.
        e.fFee = n * e.fUnitFee;
    }
    // The fee raises what a buy costs and lowers what a sell brings in.
    e.fTotal = e.iSide == 0 ? n * p + e.fFee : n * p - e.fFee;
}

// The first rule broken decides the text. The parsing in SyncRead lets zero and negative numbers
// through, so they are turned away here.
CString CDlgProfitLossAdd::CheckEntry(const T_TradeEntry& e, const CString& StrProduct)
{
    const CLanguage& Lang = CLanguage::GetInistance();
    if (StrProduct.IsEmpty())
        return Lang.TranslateText(L"DlgProfitLossAdd_186_0", L"尚未选择商品，请选择商品!");
    if (e.iShares <= 0)
        return Lang.TranslateText(L"DlgProfitLossAdd_193_0", L"交易股数尚未填写，请填写交易股数!");
    if (e.fPrice <= 0)
        return Lang.TranslateText(L"DlgProfitLossAdd_200_0", L"商品价格不能为0!");
    // The settings of both modes are tested whatever iFeeMode is, so a negative value in a
    // disabled field is refused too.
    if (e.fFeeRate < 0 || e.fMinFee < 0 || e.fStampDuty < 0 || e.fUnitFee < 0)
        return Lang.TranslateText(L"DlgProfitLossAdd_207_0", L"手续费率、最低消费、印花税和单张手续费不能为负数!");
    if (e.fExchangeRate <= 0)
        return Lang.TranslateText(L"DlgProfitLossAdd_214_0", L"兑换率必须大于0!");
    return CString();
}

// Only the controls used as objects are attached here; the texts and buttons go through SyncRead
// and SyncWrite by their ids.
void CDlgProfitLossAdd::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PRICE, m_EditPrice);
    DDX_Control(pDX, IDC_FEE_RATE_SPIN, m_SpinFeeRate);
    DDX_Control(pDX, IDC_DATE, m_Date);
}

// Looked up anew on each call from code and market, so no pointer has to be kept in step with
// them. The result can be null.
CMerch* CDlgProfitLossAdd::CurrentMerch() const
{
    return plrecord::FindMerchByKey(m_StrCode, m_iMarketId);
}

// Date, texts, side and fee mode are taken over even when a number fails. A field that cannot be
// parsed keeps its previous value in m_Entry while the others are still stored, so callers that
// ignore the result work on with the last good figures.
bool CDlgProfitLossAdd::SyncRead(CString* pStrBadField)
{
    CTime Day;
    if (::IsWindow(m_Date.GetSafeHwnd()) && m_Date.GetTime(Day) == GDT_VALID)
        m_StrDate = Day.Format(L"%Y-%m-%d");
    GetDlgItemText(IDC_PRODUCT, m_StrProduct);
    GetDlgItemText(IDC_REMARK, m_StrRemark);
    m_Entry.iSide = IsDlgButtonChecked(IDC_SELL) == BST_CHECKED ? 1 : 0;
    m_Entry.iFeeMode = IsDlgButtonChecked(IDC_MODE_UNIT) == BST_CHECKED ? 1 : 0;
    struct Field {
        int id;
        const wchar_t* pszName;
        double* p;
    };
    // Shares pass through a double so that the one loop can parse all the fields; they become an
    // int after it.
    double fShares = m_Entry.iShares;
    const Field aFields[] = {
        {IDC_SHARES, L"股数/张数", &fShares},  {IDC_PRICE, L"价位", &m_Entry.fPrice},
        {IDC_FEE_RATE, L"手续费率", &m_Entry.fFeeRate}, {IDC_MIN_FEE, L"最低消费", &m_Entry.fMinFee},
        {IDC_STAMP, L"印花税(%)", &m_Entry.fStampDuty}, {IDC_UNIT_FEE, L"单张手续费", &m_Entry.fUnitFee},
        {IDC_EXCHANGE, L"兑换率", &m_Entry.fExchangeRate},
    };
    bool bOk = true;
    for (const Field& f : aFields) {
        CString Str;
        GetDlgItemText(f.id, Str);
        double v = 0;
        // Shares must also be whole and within the upper limit of an int: 100.5 truncates to 100,
        // differs from itself and is refused.
        if (!PlParseNumber(Str, v) || (f.id == IDC_SHARES && (v != double(static_cast<long long>(v)) || v > 2147483647.0))) {
            // Only the first bad field is named; the loop goes on so that the later ones are still
            // read.
            if (bOk && pStrBadField)
                *pStrBadField = LgConvertTS(f.pszName);
            bOk = false;
            continue;
        }
        *f.p = v;
    }
    m_Entry.iShares = int(fShares);
    return bOk;
}

// Setting the text of an edit raises its change notice at once, so m_bWriting stays true
// throughout and the handlers return early. The numbers shown here are what the next SyncRead
// parses.
void CDlgProfitLossAdd::SyncWrite()
{
    m_bWriting = true;
    if (!m_StrDate.IsEmpty() && ::IsWindow(m_Date.GetSafeHwnd())) {
        const int i1 = m_StrDate.Find(L'-'), i2 = i1 >= 0 ? m_StrDate.Find(L'-', i1 + 1) : -1;
        if (i1 > 0 && i2 > i1) {
            // For "2024-03-05" the dashes are at 4 and 7, which gives 2024, 3 and 5. A date that
            // is malformed or out of range leaves the picker as it is.
            const int y = _wtoi(m_StrDate.Left(4)), m = _wtoi(m_StrDate.Mid(i1 + 1, i2 - i1 - 1)),
                      d = _wtoi(m_StrDate.Mid(i2 + 1));
            if (y >= 1971 && m >= 1 && m <= 12 && d >= 1 && d <= 31) {
                const CTime Day(y, m, d, 0, 0, 0);
                m_Date.SetTime(&Day);
            }
        }
    }
    const CMerch* pMerch = CurrentMerch();
    // Price and total take the decimals of the merchandise, or two when none is found.
    const int d = pMerch ? int(pMerch->m_MerchInfo.m_iSaveDec) : 2;
    SetDlgItemText(IDC_PRICE, PlDecimals(d, m_Entry.fPrice));
    SetDlgItemText(IDC_TOTAL, PlDecimals(d, m_Entry.fTotal));
    CString Str;
    Str.Format(L"%d", m_Entry.iShares);
    SetDlgItemText(IDC_SHARES, Str);
    SetDlgItemText(IDC_PRODUCT, m_StrProduct);
    SetDlgItemText(IDC_REMARK, m_StrRemark);
    SetDlgItemText(IDC_FEE, PlPlainNumber(m_Entry.fFee));
    SetDlgItemText(IDC_FEE_RATE, PlDecimals(3, m_Entry.fFeeRate));
    SetDlgItemText(IDC_MIN_FEE, PlPlainNumber(m_Entry.fMinFee));
    SetDlgItemText(IDC_STAMP, PlPlainNumber(m_Entry.fStampDuty));
    SetDlgItemText(IDC_UNIT_FEE, PlPlainNumber(m_Entry.fUnitFee));
    SetDlgItemText(IDC_EXCHANGE, PlPlainNumber(m_Entry.fExchangeRate));
    CheckRadioButton(IDC_BUY, IDC_SELL, m_Entry.iSide == 1 ? IDC_SELL : IDC_BUY);
    CheckDlgButton(IDC_MODE_RATE, m_Entry.iFeeMode == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MODE_UNIT, m_Entry.iFeeMode == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_bWriting = false;
}

// The exchange rate goes with the fee per unit: both are open to input in that mode alone. Call
// this after each change of iFeeMode.
void CDlgProfitLossAdd::EnableFeeFields()
{
    const BOOL bRate = m_Entry.iFeeMode == 0;
    for (int id : {IDC_FEE_RATE, IDC_MIN_FEE, IDC_STAMP, IDC_FEE_RATE_SPIN})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bRate);
    for (int id : {IDC_UNIT_FEE, IDC_EXCHANGE})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(!bRate);
}

// The base call comes first because it attaches the controls, which the spin settings below need.
// Defaults are set next, then overlaid by the record, and SyncWrite shows the outcome.
BOOL CDlgProfitLossAdd::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // Today by the market's clock (the embedded market's may run on another day than the machine).
    CAbsCenterManager* pCenter = plrecord::Center();
    const CTime Today(pCenter ? CTime(pCenter->GetServerTime().GetTime()) : CTime::GetCurrentTime());
    m_StrDate = Today.Format(L"%Y-%m-%d");
    m_SpinFeeRate.SetBuddy(GetDlgItem(IDC_FEE_RATE));
    // Three decimals match the step of 0.001 set below; with fewer, a single step would not be
    // visible.
    m_SpinFeeRate.SetDecimals(3);
    m_SpinFeeRate.SetTrimTrailingZeros(FALSE);
    m_SpinFeeRate.SetRangeAndDelta(0, 1000, 0.001);
    m_SpinFeeRate.SetValue(0.05);
    m_Entry.fFeeRate = 0.05;
    if (m_pRecord) {
        const CModleTransaction& r = *m_pRecord;
        if (!r.GetStrDateTime().IsEmpty())
            m_StrDate = r.GetStrDateTime();
        m_StrProduct = r.GetProductCode();
        m_StrCode = plrecord::CodeOfProduct(m_StrProduct);
        m_Entry.iFeeMode = r.GetHandMode() == 1 ? 1 : 0;
        // Only the settings of the record's own mode are loaded; those of the other mode keep
        // their defaults.
        if (m_Entry.iFeeMode == 1) {
            m_Entry.fUnitFee = r.GetUnitHandValue();
            m_Entry.fExchangeRate = r.GetExchangeRate();
        } else {
            m_Entry.fFeeRate = r.GetHandLV();
            m_Entry.fMinFee = r.GetMinHandValue();
            m_Entry.fStampDuty = r.GetStampTaxLV();
        }
        m_Entry.iShares = r.GetStickNums();
        m_StrRemark = r.GetDesText();
        m_Entry.fFee = r.GetHandValue();
        m_Entry.fPrice = r.GetBuyValue();
        m_Entry.iSide = r.GetBuyOrSell() == 1 ? 1 : 0;
        // A record keeps its total in one of two places: the amount received for a sell, the
        // amount paid for a buy.
        m_Entry.fTotal = m_Entry.iSide == 1 ? r.GetGetValue() : r.GetPayValue();
    }
    SyncWrite();
    // Price and total of a record are shown with two decimals, over what SyncWrite has just put
    // there.
    if (m_pRecord) {
        m_bWriting = true;
        SetDlgItemText(IDC_PRICE, PlDecimals(2, m_Entry.fPrice));
        SetDlgItemText(IDC_TOTAL, PlDecimals(2, m_Entry.fTotal));
        m_bWriting = false;
        if (CWnd* p = GetDlgItem(IDC_PRODUCT))
            p->EnableWindow(FALSE);  // a record's merchandise does not change
    }
    EnableFeeFields();
    // The button merely borrows the bitmap handle, so the bitmap is a member and lives as long as
    // the dialog.
    if (m_bmpPrice.LoadBitmap(657))
        if (CWnd* p = GetDlgItem(IDC_PRICE_BUTTON))
            p->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, LPARAM(m_bmpPrice.GetSafeHandle()));
    m_bModified = false;
    return TRUE;
}

void CDlgProfitLossAdd::OnFieldChanged()
{
    if (m_bWriting)
        return;
    if (!SyncRead())
        return;  // told on OK; the figures stay as they were
    CalcFeeAndTotal(m_Entry);
    SyncWrite();
}

void CDlgProfitLossAdd::OnFeeModeRate()
{
    // The buttons have to be switched before OnFieldChanged, because SyncRead takes the mode from
    // IDC_MODE_UNIT and would undo the assignment.
    m_Entry.iFeeMode = 0;
    CheckDlgButton(IDC_MODE_RATE, BST_CHECKED);
    CheckDlgButton(IDC_MODE_UNIT, BST_UNCHECKED);
    EnableFeeFields();
    OnFieldChanged();
}

void CDlgProfitLossAdd::OnFeeModeUnit()
{
    m_Entry.iFeeMode = 1;
    CheckDlgButton(IDC_MODE_UNIT, BST_CHECKED);
    CheckDlgButton(IDC_MODE_RATE, BST_UNCHECKED);
    EnableFeeFields();
    OnFieldChanged();
}

void CDlgProfitLossAdd::OnCurrentPrice()
{
    // Keeps what has been typed in the other fields, since SyncWrite rewrites them all. It must
    // run before the new price is set.
    SyncRead();
    // Searched by code alone: a dialog opened on a record has a code but no market id.
    const CMerch* pMerch = plrecord::FindMerchByCode(m_StrCode);
    if (!pMerch)
        return;
    if (pMerch->m_pRealtimePrice && pMerch->m_pRealtimePrice->m_fPriceNew > 0) {
        m_Entry.fPrice = plrecord::Round3(pMerch->m_pRealtimePrice->m_fPriceNew, 0.0005);
        CalcFeeAndTotal(m_Entry);
        SyncWrite();
    } else {
        RequestPrice();
    }
}

void CDlgProfitLossAdd::RequestPrice()
{
    if (m_StrCode.IsEmpty())
        return;
    CAbsCenterManager* pCenter = plrecord::Center();
    if (!pCenter)
        return;
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = m_iMarketId;
    Req.m_StrMerchCode = m_StrCode;
    // The market of the merchandise found takes precedence over the stored one.
    if (CMerch* pMerch = CurrentMerch())
        Req.m_iMarketId = pMerch->GetMarketId();
    pCenter->RequestData(Req, -1, 0);
    m_Attend.m_iDataServiceTypes = 8;
    // OnRealtimePriceNotify compares against this pointer. While it is null no notice matches, as
    // null is refused there.
    m_Attend.m_pMerch = CurrentMerch();
    if (m_Attend.m_pMerch) {
        CArray<CMerch*, CMerch*> aOne;
        aOne.Add(m_Attend.m_pMerch);
        SetAttachMerchs(aOne);
    }
    // Arms OnPriceArrived for one price.
    m_bWaiting = true;
}

// True says that the notice was for this dialog's merchandise, even if OnPriceArrived had no use
// for it.
bool CDlgProfitLossAdd::OnRealtimePriceNotify(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_Attend.m_pMerch)
        return false;
    OnPriceArrived();
    return true;
}

void CDlgProfitLossAdd::OnPriceArrived()
{
    if (m_iMarketId <= 0 || m_StrCode.IsEmpty() || !m_bWaiting)
        return;
    const CMerch* pMerch = plrecord::FindMerchByKey(m_StrCode, m_iMarketId);
    // Written as a negated comparison so that NaN is turned away along with zero. m_bWaiting stays
    // set, and a later notice can still deliver the price.
    if (!pMerch || !pMerch->m_pRealtimePrice || !(pMerch->m_pRealtimePrice->m_fPriceNew > 0))
        return;
    m_Entry.fPrice = pMerch->m_pRealtimePrice->m_fPriceNew;
    m_StrProduct = plrecord::ProductText(pMerch);
    // Later ticks are ignored from here on, so they do not overwrite a price typed by the user.
    m_bWaiting = false;
    CalcFeeAndTotal(m_Entry);
    SyncWrite();
}

void CDlgProfitLossAdd::OnProductChange()
{
    if (m_bWriting)
        return;
    // Typing changes the product text alone; m_StrCode and m_iMarketId wait for a choice in
    // OnHotKeyChosen.
    GetDlgItemText(IDC_PRODUCT, m_StrProduct);
    CMainFrame* pFrame = AddDlgFrame();
    CWnd* pEdit = GetDlgItem(IDC_PRODUCT);
    if (!pFrame || !pEdit)
        return;
    CKeyBoardOldDlg* pSpirit = AddDlgSpirit();
    if (!pSpirit) {
        CRect rc;
        pEdit->GetWindowRect(&rc);
        // Placed right under the edit, in screen coordinates and at its width.
        const CRect rcSpirit(rc.left, rc.bottom, rc.right, rc.bottom + 200);
        pSpirit = dynamic_cast<CKeyBoardOldDlg*>(pFrame->ShowKeyBoardOldDlg(rcSpirit, nullptr, this, 0));
        if (pSpirit)
            pSpirit->SetCloseOnSelect(1);
    }
    if (pSpirit)
        pSpirit->SetInputText(m_StrProduct);
    // Hands the focus back to the edit so that typing continues there.
    pEdit->SetFocus();
}

void CDlgProfitLossAdd::CloseSpirit()
{
    if (CMainFrame* pFrame = AddDlgFrame())
        pFrame->CloseKeyBoardOldDlg();
}

void CDlgProfitLossAdd::OnProductKillFocus()
{
    CloseSpirit();
}

void CDlgProfitLossAdd::OnMoving(UINT nSide, LPRECT lpRect)
{
    // The popup was placed at a fixed screen position and would be left behind by the moving
    // dialog.
    CloseSpirit();
    CDialogEx::OnMoving(nSide, lpRect);
}

BOOL CDlgProfitLossAdd::PreTranslateMessage(MSG* pMsg)
{
    // While the popup is open it gets the arrows, Return and Escape first. Otherwise Return would
    // press OK and Escape would cancel the whole dialog. Other keys go on to the base as usual.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        if (CKeyBoardOldDlg* pSpirit = AddDlgSpirit()) {
            switch (pMsg->wParam) {
            case VK_UP:
            case VK_DOWN: pSpirit->MoveListSel(pMsg->wParam == VK_UP); return TRUE;
            case VK_RETURN: return pSpirit->PreTranslateMessage(pMsg);
            case VK_ESCAPE:
                if (::IsWindow(pSpirit->GetSafeHwnd()))
                    pSpirit->SendMessage(WM_CLOSE);
                return TRUE;
            default: break;
            }
        }
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

LRESULT CDlgProfitLossAdd::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    // The message hands over ownership of the hot key, which is freed on every way out of this
    // method.
    std::unique_ptr<CHotKey> pHotKey(reinterpret_cast<CHotKey*>(wParam));
    CMainFrame* pFrame = AddDlgFrame();
    // Released only if still ours, so that a target set by someone else in the meantime stays.
    if (pFrame && pFrame->GetHotKeyTarget() == this)
        pFrame->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
    if (!pHotKey || pHotKey->m_eHotKeyType != EHKTMerch)
        return 0;
    m_StrCode = pHotKey->m_StrParam;
    m_iMarketId = pHotKey->m_iMarketId;
    CMerch* pMerch = plrecord::FindMerchByKey(m_StrCode, m_iMarketId);
    if (!pMerch)
        return 0;
    // Must come before price and product text are assigned, since it reloads both from the
    // controls.
    SyncRead();
    m_aChosen.RemoveAll();
    m_aChosen.Add(pMerch);
    // Without a known price the old one stays in the field until OnPriceArrived replaces it.
    if (pMerch->m_pRealtimePrice && pMerch->m_pRealtimePrice->m_fPriceNew > 0)
        m_Entry.fPrice = pMerch->m_pRealtimePrice->m_fPriceNew;
    else
        RequestPrice();
    m_StrProduct = plrecord::ProductText(pMerch);
    CalcFeeAndTotal(m_Entry);
    SyncWrite();
    return 0;
}

// A new entry always counts as modified. Fee settings are compared only for the mode in use.
// Doubles are compared exactly, so a fee or total that was merely recomputed would count as a
// change; OnOK puts the record's own figures in for this reason.
bool CDlgProfitLossAdd::CheckModified() const
{
    if (!m_pRecord)
        return true;
    const CModleTransaction& r = *m_pRecord;
    const double fTotal = m_Entry.iSide == 1 ? r.GetGetValue() : r.GetPayValue();
    return m_StrDate.CompareNoCase(r.GetStrDateTime()) != 0 || m_StrProduct != r.GetProductCode() ||
           m_Entry.iShares != r.GetStickNums() || m_StrRemark != r.GetDesText() ||
           (m_Entry.iFeeMode == 0 && m_Entry.fFeeRate != r.GetHandLV()) || m_Entry.fFee != r.GetHandValue() ||
           m_Entry.fPrice != r.GetBuyValue() ||
           (m_Entry.iFeeMode == 1 && m_Entry.fExchangeRate != r.GetExchangeRate()) ||
           (m_Entry.iFeeMode == 0 && m_Entry.fMinFee != r.GetMinHandValue()) ||
           (m_Entry.iFeeMode == 0 && m_Entry.fStampDuty != r.GetStampTaxLV()) ||
           (m_Entry.iFeeMode == 1 && m_Entry.fUnitFee != r.GetUnitHandValue()) ||
           m_Entry.iSide != (r.GetBuyOrSell() == 1 ? 1 : 0) || m_Entry.fTotal != fTotal ||
           m_Entry.iFeeMode != (r.GetHandMode() == 1 ? 1 : 0);
}

// Bad input leaves the dialog open with a short message. The entry is then recomputed, checked
// and, in change mode, compared with the record before the dialog closes.
void CDlgProfitLossAdd::OnOK()
{
    CString StrBad;
    if (!SyncRead(&StrBad)) {
        CString Str;
        Str.Format(CLanguage::GetInistance().TranslateText(L"DlgProfitLossAdd_179_0", L"%s：请输入正确的数字!"),
                   StrBad.GetString());
        ShowToastMessage(Str, 0, 2000);
        return;
    }
    // The figures shown in change mode stay the record's until a field is changed.
    const T_TradeEntry Before = m_Entry;
    CalcFeeAndTotal(m_Entry);
    const CString StrRefusal = CheckEntry(m_Entry, m_StrProduct);
    if (!StrRefusal.IsEmpty()) {
        SyncWrite();
        ShowToastMessage(StrRefusal, 0, 2000);
        return;
    }
    if (m_pRecord) {
        // Unchanged when nothing but the recomputation differs.
        T_TradeEntry Unchanged = Before;
        // The trial entry has the inputs as read but the record's stored fee and total. If a
        // record stored a fee of 5 and its inputs now compute to 5.001, it still counts as
        // unchanged.
        Unchanged.fFee = m_pRecord->GetHandValue();
        Unchanged.fTotal = Before.iSide == 1 ? m_pRecord->GetGetValue() : m_pRecord->GetPayValue();
        const T_TradeEntry Computed = m_Entry;
        // CheckModified reads m_Entry, so the trial entry is swapped in for the call. Afterwards
        // m_Entry holds the record's figures if nothing changed, or else the computed ones.
        m_Entry = Unchanged;
        const bool bSame = !CheckModified();
        m_Entry = bSame ? Unchanged : Computed;
        m_bModified = !bSame;
        if (m_bModified)
            FillRecord(m_pRecord);
    }
    SyncWrite();
    EndDialog(IDOK);
}

// Copies the state as it stands, without reading the controls or recomputing. The settings of both
// fee modes are stored. The record's identity is not touched.
void CDlgProfitLossAdd::FillRecord(CModleTransaction* p) const
{
    if (!p)
        return;
    p->SetStrDateTime(m_StrDate);
    p->SetProductCode(m_StrProduct);
    p->SetStickNums(m_Entry.iShares);
    p->SetDesText(m_StrRemark);
    p->SetHandLV(m_Entry.fFeeRate);
    p->SetHandValue(m_Entry.fFee);
    p->SetBuyValue(m_Entry.fPrice);
    p->SetExchangeRate(m_Entry.fExchangeRate);
    p->SetUnitHandValue(m_Entry.fUnitFee);
    p->SetMinHandValue(m_Entry.fMinFee);
    p->SetStampTaxLV(m_Entry.fStampDuty);
    p->SetHandMode(m_Entry.iFeeMode == 1 ? 1 : 0);
    p->SetBuyOrSell(m_Entry.iSide == 1 ? 1 : 0);
    // Only the amount that belongs to the side is set; the other one in the record stays as it
    // was.
    if (m_Entry.iSide == 1)
        p->SetGetValue(m_Entry.fTotal);
    else
        p->SetPayValue(m_Entry.fTotal);
}

void CDlgProfitLossAdd::OnDestroy()
{
    if (plrecord::Center()) {
        // Clears the awaited merchandise and attaches an empty list, so that no price notice
        // matches a dialog that is going away.
        m_Attend = CSmartAttendMerch();
        SetAttachMerchs(CArray<CMerch*, CMerch*>());
    }
    // The popup reports to this window and must not outlive it.
    CloseSpirit();
    CDialogEx::OnDestroy();
}
