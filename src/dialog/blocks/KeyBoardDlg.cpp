#include "dialog/blocks/KeyBoardDlg.h"

#include "app/MainFrm.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include <algorithm>

int CKeyBoardDlg::s_iSavedWidth = CKeyBoardDlg::kFirstWidth;
int CKeyBoardDlg::s_iSavedHeight = CKeyBoardDlg::kFirstHeight;

namespace {

bool AllDigits(const CString& s)
{
    if (s.IsEmpty())
        return false;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] < L'0' || s[i] > L'9')
            return false;
    return true;
}

CString Normalised(const CString& s)
{
    CString t(s);
    t.Trim();
    t.MakeUpper();
    return t;
}

// Text colours of the rows by kind (0 merchandise ... 4 block); the merchandise take the
// dialog's own text colour.
COLORREF KindTextColor(int iKind, COLORREF clrText)
{
    switch (iKind) {
    case EHKTShortCut: return RGB(214, 160, 32);
    case EHKTBlockName:
    case EHKTBlock: return RGB(64, 150, 255);
    case EHKTIndex: return RGB(222, 75, 12);
    default: return clrText;
    }
}

// The character a key press types as the first character of the input; 0 for none.
wchar_t CharOfKey(const MSG& Msg)
{
    if (Msg.message == WM_CHAR)
        return wchar_t(Msg.wParam);
    if (Msg.message != WM_KEYDOWN)
        return 0;
    const int vk = int(Msg.wParam);
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return wchar_t(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return wchar_t('0' + vk - VK_NUMPAD0);
    if (vk == VK_DECIMAL || vk == VK_OEM_PERIOD)
        return L'.';
    return 0;
}

} // namespace

bool T_HotKeyMatch::operator<(const T_HotKeyMatch& o) const
{
    if (m_iAllDigits) {
        if (m_HotKey.m_iShowId != o.m_HotKey.m_iShowId)
            return m_HotKey.m_iShowId < o.m_HotKey.m_iShowId;
        if (int c = m_HotKey.m_StrKey.CompareNoCase(o.m_HotKey.m_StrKey))
            return c < 0;
        return m_iTieSeq < o.m_iTieSeq;
    }
    if (m_iMatchType != o.m_iMatchType)
        return m_iMatchType < o.m_iMatchType;
    if (m_HotKey.m_iShowId != o.m_HotKey.m_iShowId)
        return m_HotKey.m_iShowId < o.m_HotKey.m_iShowId;
    if (m_iMatchPos != o.m_iMatchPos)
        return m_iMatchPos < o.m_iMatchPos;
    if (int c = m_HotKey.m_StrParam.CompareNoCase(o.m_HotKey.m_StrParam))
        return c < 0;
    return m_iTieSeq < o.m_iTieSeq;
}

IMPLEMENT_DYNAMIC(CKeyBoardDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CKeyBoardDlg, CDialogEx)
    ON_WM_NCCREATE()
    ON_EN_CHANGE(IDC_EDIT_INPUT, &CKeyBoardDlg::OnEnChangeInput)
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(UM_Choose, &CKeyBoardDlg::OnChooseMsg)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CKeyBoardDlg::CKeyBoardDlg(const CArray<CHotKey, const CHotKey&>& aHotKeys, CWnd* pParent, int iKind)
    : CDialogEx(IDD, pParent)
{
    CopyTable(aHotKeys, iKind);
}

CKeyBoardDlg::CKeyBoardDlg(int iKind, CWnd* pParent) : CDialogEx(IDD, pParent)
{
    if (!AfxGetApp())
        return;
    if (CMainFrame* pFrame = MainFrame())
        CopyTable(pFrame->GetHotKeys(), (iKind < 0 || iKind > 5) ? int(EHKTCount) : iKind);
}

CKeyBoardDlg::~CKeyBoardDlg()
{
    Unregister();
}

void CKeyBoardDlg::CopyTable(const CArray<CHotKey, const CHotKey&>& aHotKeys, int iKind)
{
    if (iKind < 0)
        return;
    if (iKind >= int(EHKTCount)) {
        m_aHotKeys.Copy(aHotKeys);
        return;
    }
    m_aHotKeys.SetSize(0, 300);
    for (INT_PTR i = 0; i < aHotKeys.GetSize(); ++i)
        if (int(aHotKeys[i].m_eHotKeyType) == iKind)
            m_aHotKeys.Add(aHotKeys[i]);
}

BOOL CKeyBoardDlg::Create(CWnd* pParent)
{
    return CDialogEx::Create(IDD, pParent);
}

CMainFrame* CKeyBoardDlg::MainFrame() const
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

CSize CKeyBoardDlg::GetSavedSize()
{
    return CSize(s_iSavedWidth, s_iSavedHeight);
}

void CKeyBoardDlg::ResetSavedSize()
{
    s_iSavedWidth = kFirstWidth;
    s_iSavedHeight = kFirstHeight;
}

void CKeyBoardDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_INPUT, m_Edit);
    DDX_Control(pDX, IDC_LIST_RESULT, m_List);
}

// ---- opening ---------------------------------------------------------------------------------

BOOL CKeyBoardDlg::OnNcCreate(LPCREATESTRUCT lpcs)
{
    ReadColors();
    return CDialogEx::OnNcCreate(lpcs);
}

void CKeyBoardDlg::ReadColors()
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    m_clrText = pScheme->GetSysColor(ESCText);
    m_clrBk = pScheme->GetSysColor(ESCBackground);
}

BOOL CKeyBoardDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetIsNeedDragScale(FALSE);  // the controls follow the size themselves (OnSize)
    Place();

    CRect rcFormat;
    m_Edit.GetRect(&rcFormat);
    if (rcFormat.Width() > 20 && rcFormat.Height() > 20) {
        rcFormat.DeflateRect(8, 5);
        m_Edit.SetRect(&rcFormat);
    }

    // Opened for an edit that types into it (a place given, no key), that edit keeps the focus.
    if (m_msgPending.hwnd || m_rectShow.IsRectEmpty())
        m_Edit.SetFocus();
    m_List.SetBkColor(m_clrBk);
    m_List.SetTextColor(m_clrText);
    CUiNotifyCenter::GetInistance()->Register(this);
    m_bRegistered = true;

    // The key that opened the spirit becomes the first character of the input.
    if (m_msgPending.hwnd)
        if (const wchar_t ch = CharOfKey(m_msgPending))
            m_Edit.PostMessage(WM_CHAR, WPARAM(ch), m_msgPending.lParam);
    m_iClosing = 0;
    return FALSE;  // the focus is where it belongs
}

void CKeyBoardDlg::Place()
{
    CRect rcWindow;
    const int cxScreen = ::GetSystemMetrics(SM_CXFULLSCREEN);
    const int cyScreen = ::GetSystemMetrics(SM_CYFULLSCREEN);
    if (m_rectShow.IsRectEmpty()) {
        CRect rcBox;
        CMainFrame* pFrame = MainFrame();
        if (!pFrame || !pFrame->GetStatusMerchEditRect(rcBox))
            rcBox.SetRect(cxScreen - 150, cyScreen - 20, cxScreen, cyScreen);
        CRect rcClient;
        GetClientRect(&rcClient);
        rcWindow.left = rcBox.right - s_iSavedWidth;
        rcWindow.top = rcBox.bottom - rcClient.Height();
        rcWindow.right = rcWindow.left + s_iSavedWidth;
        rcWindow.bottom = rcWindow.top + s_iSavedHeight;
        // Kept on the screen: its caption adds to the client height above the box.
        if (rcWindow.bottom > cyScreen && cyScreen > 0)
            rcWindow.OffsetRect(0, std::max(-rcWindow.top, cyScreen - rcWindow.bottom));
    } else {
        rcWindow = CMainFrame::FitSpiritRect(m_rectShow);
    }
    MoveWindow(&rcWindow);
}

// ---- searching -------------------------------------------------------------------------------

void CKeyBoardDlg::MatchInput(const CString& StrInputText, std::vector<int>& aPositions)
{
    aPositions.clear();
    m_iTestedCount = 0;
    const CString StrInput = Normalised(StrInputText);
    const int n = StrInput.GetLength();
    if (n == 0)
        return;

    const std::vector<int>* pCandidates = nullptr;
    if (n >= 2) {
        auto it = m_mapPrefix.find(StrInput.Left(2));
        if (it != m_mapPrefix.end()) {
            if (n == 2) {
                aPositions = it->second;
                return;
            }
            pCandidates = &it->second;
        }
    }
    if (!pCandidates) {
        auto it = m_mapPrefix.find(StrInput.Left(1));
        if (it != m_mapPrefix.end()) {
            if (n == 1) {
                aPositions = it->second;
                return;
            }
            pCandidates = &it->second;
        }
    }
    const int iCount = int(m_aHotKeys.GetSize());
    if (iCount == 0)
        return;

    const int iAllDigits = AllDigits(StrInput) ? 1 : 0;
    std::vector<int> aOthersExact;  // other kinds, exact, front-inserted
    std::vector<int> aOthers;       // other kinds, not exact, in the order met
    std::vector<CHotKey> aA, aB;    // merchandise, exact: position not 0 / 0
    std::set<T_HotKeyMatch> setRanked;
    int iTieSeq = 0;

    auto test = [&](int p) {
        if (p < 0 || p >= iCount)
            return;
        CHotKey HotKey = m_aHotKeys[p];
        HotKey.m_iPos = p;
        ++m_iTestedCount;
        unsigned int uExact = 0;
        int iPos = 0;
        E_MatchSuccType eType = EMSTNone;
        if (!HotKey.IsMatchEx(StrInput, uExact, iPos, eType))
            return;
        if (HotKey.m_eHotKeyType != EHKTMerch) {
            if (uExact)
                aOthersExact.insert(aOthersExact.begin(), p);
            else
                aOthers.push_back(p);
            return;
        }
        if (uExact) {
            (iPos != 0 ? aA : aB).push_back(HotKey);
            return;
        }
        T_HotKeyMatch Match{iPos, int(eType), iAllDigits, HotKey, 0};
        if (setRanked.count(Match))
            Match.m_iTieSeq = ++iTieSeq;
        setRanked.insert(Match);
    };
    if (pCandidates) {
        for (int p : *pCandidates)
            test(p);
    } else {
        for (int p = 0; p < iCount; ++p)
            test(p);
    }

    // Exact records of other kinds, then the not exact ones, in front of the ranked set.
    std::vector<int> aOut = aOthersExact;
    aOut.insert(aOut.end(), aOthers.begin(), aOthers.end());
    std::stable_sort(aA.begin(), aA.end(), CompShowId);
    for (const CHotKey& k : aA)
        aOut.insert(aOut.begin(), k.m_iPos);
    for (auto it = aB.rbegin(); it != aB.rend(); ++it)
        aOut.insert(aOut.begin(), it->m_iPos);
    for (const T_HotKeyMatch& m : setRanked)
        aOut.push_back(m.m_HotKey.m_iPos);
    aPositions = aOut;

    if (n <= 2)
        m_mapPrefix[StrInput] = aPositions;
}

CString CKeyBoardDlg::PadColumns(const CString& StrText, int iWidth, bool bLeft)
{
    CString StrOut;
    int iCols = 0;
    for (int i = 0; i < StrText.GetLength(); ++i) {
        const int w = StrText[i] < 0x80 ? 1 : 2;
        if (iCols + w > 255)  // what a 256-byte row holds
            break;
        StrOut += StrText[i];
        iCols += w;
    }
    if (iCols < iWidth) {
        const CString StrPad(L' ', iWidth - iCols);
        StrOut = bLeft ? StrOut + StrPad : StrPad + StrOut;
    }
    return StrOut;
}

CString CKeyBoardDlg::FormatRow(const CHotKey& HotKey, CMainFrame* pFrame)
{
    const CString StrBase = PadColumns(HotKey.m_StrKey, 6, true) + L"    " + HotKey.m_StrName;
    switch (HotKey.m_eHotKeyType) {
    case EHKTMerch: {
        if (!pFrame)
            return StrBase;
        CMerch* pMerch = pFrame->FindMerch(HotKey.m_StrParam, HotKey.m_iMarketId);
        if (!pMerch)
            return CString();  // the row stays and can be chosen
        return PadColumns(PadColumns(StrBase, 28, true) + PadColumns(pMerch->m_Market.m_MarketInfo.m_StrCnName, 12, false),
                          0, true);
    }
    case EHKTBlock:
        return PadColumns(HotKey.m_StrName, 28, true) + PadColumns(L"板块", 12, false);
    case EHKTIndex:
        return PadColumns(HotKey.m_StrName, 28, true) + PadColumns(L"指标", 12, false);
    case EHKTShortCut:
        return PadColumns(HotKey.m_StrName, 28, true) + PadColumns(L"功能键", 12, false);
    default:
        return StrBase;
    }
}

void CKeyBoardDlg::RefreshList(bool bReadEdit)
{
    if (bReadEdit && m_Edit.GetSafeHwnd())
        m_Edit.GetWindowText(m_StrInput);
    m_aResults.RemoveAll();
    m_aRowTexts.clear();
    if (m_List.GetSafeHwnd())
        m_List.ResetContent();

    CString StrInput = m_StrInput;
    StrInput.Trim();
    StrInput = CLanguage::ConvertTS(StrInput, TRUE);
    m_StrInput = StrInput;
    if (StrInput.IsEmpty())
        return;

    std::vector<int> aPositions;
    MatchInput(StrInput, aPositions);
    if (aPositions.empty())
        return;

    // The first match leads when it is exact; the others go by kind, each kind in its order.
    int iFirst = -1;
    std::vector<int> aGroups[5];
    const CString StrUpper = Normalised(StrInput);
    for (size_t i = 0; i < aPositions.size(); ++i) {
        const int p = aPositions[i];
        const CHotKey& HotKey = m_aHotKeys[p];
        if (i == 0) {
            unsigned int uExact = 0;
            int iPos = 0;
            E_MatchSuccType eType = EMSTNone;
            HotKey.IsMatchEx(StrUpper, uExact, iPos, eType);
            if (uExact) {
                iFirst = p;
                continue;
            }
        }
        const int iKind = int(HotKey.m_eHotKeyType);
        if (iKind >= 0 && iKind < 5)
            aGroups[iKind].push_back(p);
    }
    std::vector<int> aShown;
    if (iFirst >= 0)
        aShown.push_back(iFirst);
    const std::pair<int, size_t> kOrder[] = {
        {EHKTMerch, kMaxMerchRows},  {EHKTBlockName, kMaxBlockNameRows}, {EHKTBlock, kMaxBlockRows},
        {EHKTIndex, kMaxIndexRows}, {EHKTShortCut, kMaxShortcutRows},
    };
    for (const auto& [iKind, uMax] : kOrder)
        for (size_t i = 0; i < aGroups[iKind].size() && i < uMax; ++i)
            aShown.push_back(aGroups[iKind][i]);

    CMainFrame* pFrame = MainFrame();
    const bool bList = m_List.GetSafeHwnd() != nullptr;
    if (bList)
        m_List.SetRedraw(FALSE);
    for (int p : aShown) {
        const CHotKey& HotKey = m_aHotKeys[p];
        const int iRow = int(m_aResults.Add(HotKey));
        const CString StrRow = LgConvertTS(FormatRow(HotKey, pFrame));
        m_aRowTexts.push_back(StrRow);
        if (!bList)
            continue;
        m_List.InsertString(iRow, StrRow);
        const int iKind = int(HotKey.m_eHotKeyType);
        if (iKind >= 0 && iKind < 5)
            m_List.SetItemColor(iRow, KindTextColor(iKind, m_clrText), m_clrBk, iKind);
    }
    if (bList) {
        m_List.SetRedraw(TRUE);
        m_List.SetCurSel(0);
        m_List.Invalidate();
    }
}

void CKeyBoardDlg::OnEnChangeInput()
{
    if (!m_iClosing)
        RefreshList(true);
}

void CKeyBoardDlg::SetEditText(const CString& StrText)
{
    if (m_Edit.GetSafeHwnd()) {
        m_Edit.SetWindowText(StrText);
        m_Edit.SetSel(StrText.GetLength(), StrText.GetLength());
    }
}

void CKeyBoardDlg::SetInputText(const CString& StrText)
{
    m_StrInput = StrText;
    RefreshList(false);
}

int CKeyBoardDlg::GetCurSel() const
{
    return m_List.GetSafeHwnd() ? m_List.GetCurSel() : (m_aResults.IsEmpty() ? -1 : 0);
}

void CKeyBoardDlg::MoveListSel(bool bUp)
{
    if (!m_List.GetSafeHwnd())
        return;
    const int iSel = m_List.GetCurSel();
    if (bUp) {
        if (iSel > 0)
            m_List.SetCurSel(iSel - 1);
    } else if (iSel + 1 < m_List.GetCount()) {
        m_List.SetCurSel(iSel + 1);
    }
}

void CKeyBoardDlg::FocusInput()
{
    if (GetSafeHwnd() && IsWindowVisible() && m_Edit.GetSafeHwnd())
        m_Edit.SetFocus();
}

// ---- choosing ---------------------------------------------------------------------------------

int CKeyBoardDlg::ChooseCurSel()
{
    CMainFrame* pFrame = MainFrame();
    if (!pFrame)
        return 0;
    CWnd* pTarget = pFrame->GetHotKeyTarget();
    if (!pTarget || !::IsWindow(pTarget->GetSafeHwnd()))
        return 0;
    const int iSel = GetCurSel();
    if (iSel < 0 || iSel >= int(m_aResults.GetSize()))
        return 0;
    auto* pChosen = new CHotKey(m_aResults[iSel]);
    if (m_Edit.GetSafeHwnd())
        m_Edit.SetWindowText(L"");
    if (!pTarget->PostMessage(UM_HotKeyChosen, reinterpret_cast<WPARAM>(pChosen), 0))
        delete pChosen;  // nobody to take it
    if (m_iAutoClose)
        SendMessage(WM_CLOSE);  // may delete this
    return 1;
}

LRESULT CKeyBoardDlg::OnChooseMsg(WPARAM, LPARAM)
{
    if (GetSafeHwnd())
        ChooseCurSel();
    return 0;
}

BOOL CKeyBoardDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_UP:
            MoveListSel(true);
            if (m_Edit.GetSafeHwnd())
                m_Edit.PostMessage(WM_KEYDOWN, VK_RIGHT, 0);
            break;
        case VK_DOWN:
            MoveListSel(false);
            break;
        case VK_ESCAPE: {
            CWnd* pMain = AfxGetMainWnd();
            SendMessage(WM_CLOSE);  // deletes this
            if (pMain && ::IsWindow(pMain->GetSafeHwnd()))
                pMain->SetFocus();
            return TRUE;
        }
        case VK_RETURN:
            if (ChooseCurSel())
                return TRUE;
            break;
        default:
            break;
        }
    } else if (pMsg->message == WM_MOUSEWHEEL) {
        MoveListSel(short(HIWORD(pMsg->wParam)) >= 0);
    } else if (pMsg->message == WM_LBUTTONDBLCLK && m_List.GetSafeHwnd() && pMsg->hwnd == m_List.GetSafeHwnd()) {
        if (ChooseCurSel())
            return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

// ---- closing ---------------------------------------------------------------------------------

void CKeyBoardDlg::Unregister()
{
    if (m_bRegistered) {
        CUiNotifyCenter::GetInistance()->UnRegister(this);
        m_bRegistered = false;
    }
}

void CKeyBoardDlg::OnClose()
{
    if (m_iClosing)
        return;
    Unregister();
    FreePrefixIndex();

    HWND hTarget = nullptr;
    if (CMainFrame* pFrame = MainFrame()) {
        if (pFrame->GetKeyBoardDlg() == this)
            pFrame->SetKeyBoardDlg(nullptr);
        pFrame->SetStatusMerchEditText(CString());
        if (pFrame->GetHotKeyTarget() == this)
            pFrame->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
        hTarget = pFrame->GetHotKeyTarget()->GetSafeHwnd();
    }
    if (hTarget)
        ::PostMessageW(hTarget, UM_SpiritClosed, 0, 0);

    m_iClosing = 1;  // before the edit is cleared: its change must not refill the list
    if (m_Edit.GetSafeHwnd())
        m_Edit.SetWindowText(L"");
    if (m_List.GetSafeHwnd())
        m_List.ResetContent();
    CRect rc;
    GetWindowRect(&rc);
    if (rc.Width() > 0 && rc.Height() > 0) {
        s_iSavedWidth = rc.Width();
        s_iSavedHeight = rc.Height();
    }
    DestroyWindow();  // deletes this
    if (hTarget && ::IsWindow(hTarget))
        ::PostMessageW(hTarget, WM_SETFOCUS, 0, 0);
}

void CKeyBoardDlg::OnOK()
{
    Unregister();
    const HWND hWnd = GetSafeHwnd();
    ChooseCurSel();
    if (::IsWindow(hWnd))  // the choice did not close it
        DestroyWindow();
}

void CKeyBoardDlg::OnCancel()
{
    Unregister();
    DestroyWindow();
}

void CKeyBoardDlg::PostNcDestroy()
{
    Unregister();
    CDialogEx::PostNcDestroy();
    if (CMainFrame* pFrame = MainFrame())
        if (pFrame->GetKeyBoardDlg() == this)
            pFrame->SetKeyBoardDlg(nullptr);
    delete this;
}

void CKeyBoardDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialogEx::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE && !m_iClosing)
        SendMessage(WM_CLOSE);
}

void CKeyBoardDlg::OnKillFocus(CWnd* pNewWnd)
{
    CDialogEx::OnKillFocus(pNewWnd);
    // The focus going to one of its own controls is no leaving.
    if (pNewWnd && (pNewWnd == this || ::IsChild(GetSafeHwnd(), pNewWnd->GetSafeHwnd())))
        return;
    if (!m_iClosing)
        SendMessage(WM_CLOSE);
}

// ---- colours, skin, language, size -----------------------------------------------------------

HBRUSH CKeyBoardDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (!m_brush.GetSafeHandle())
        m_brush.CreateSolidBrush(m_clrBk);
    if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX || nCtlColor == CTLCOLOR_DLG) {
        pDC->SetTextColor(m_clrText);
        pDC->SetBkColor(m_clrBk);
    }
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

void CKeyBoardDlg::OnPaint()
{
    CPaintDC dc(this);
    if (CSkinManager::HasInstance()) {
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(rc, CSkinManager::Ins()->GetOneColor(10));
    }
}

void CKeyBoardDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (cx <= 0 || cy <= 0 || !m_Edit.GetSafeHwnd() || !m_List.GetSafeHwnd())
        return;
    CRect rc;
    m_Edit.GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.right = cx;
    m_Edit.MoveWindow(&rc);
    m_List.GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.right = cx;
    rc.bottom = cy;
    m_List.MoveWindow(&rc);
}

bool CKeyBoardDlg::UiNotifyUpdate()
{
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    RefreshList(true);
    return true;
}

void CKeyBoardDlg::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate != ESFUSkin)
        return;
    ReadColors();
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(m_clrBk);
    if (m_List.GetSafeHwnd()) {
        m_List.SetBkColor(m_clrBk);
        m_List.SetTextColor(m_clrText);
    }
    if (GetSafeHwnd())
        Invalidate();
    ResetSkin(0);
}
