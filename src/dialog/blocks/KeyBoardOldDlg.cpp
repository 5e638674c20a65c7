/*
 * Turns the text an owner types into a ranked list of merchandise and indicators and hands the
 * chosen row to the frame. SetInputText stores the text and MatchInput rebuilds the results, the
 * row texts and the list box in the same order, so a row number is also an index into the results.
 * A choice runs from PreTranslateMessage through the UM_Choose message to PostHotKey. A close
 * request goes through OnClose, which can refuse it; otherwise the window is destroyed and the
 * object deletes itself. After a call that may close the dialog, the caller must not touch it
 * again.
 */
#include "dialog/blocks/KeyBoardOldDlg.h"

#include "app/MainFrm.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <set>

namespace {

constexpr COLORREF kRowBk = RGB(200, 200, 200);
constexpr COLORREF kMerchText = RGB(0, 0, 255);
constexpr COLORREF kIndexText = RGB(222, 75, 12);

// Indicators ranked by match position, then key text without regard to case; a second
// one with the same position and text is not kept.
struct T_IndexMatch {
    int m_iPos;
    CHotKey m_HotKey;
    bool operator<(const T_IndexMatch& o) const
    {
        if (m_iPos != o.m_iPos)
            return m_iPos < o.m_iPos;
        return m_HotKey.m_StrKey.CompareNoCase(o.m_HotKey.m_StrKey) < 0;
    }
};

} // namespace

IMPLEMENT_DYNAMIC(CKeyBoardOldDlg, CDialog)

BEGIN_MESSAGE_MAP(CKeyBoardOldDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_MESSAGE(UM_Choose, &CKeyBoardOldDlg::OnChooseMsg)
END_MESSAGE_MAP()

CKeyBoardOldDlg::CKeyBoardOldDlg(CArray<CHotKey, const CHotKey&>& aHotKeys, CWnd* pParent)
    : CDialog(IDD, pParent), m_aTable(aHotKeys)
{
}

// m_aTable is declared before m_aOwnTable, so the reference is bound to an array not yet
// constructed; that is allowed because nothing reads it before the body runs. Without a frame the
// table stays empty and a search lists nothing.
CKeyBoardOldDlg::CKeyBoardOldDlg(int iKind, CWnd* pParent) : CDialog(IDD, pParent), m_aTable(m_aOwnTable)
{
    CMainFrame* pFrame = MainFrame();
    if (!pFrame)
        return;
    const CArray<CHotKey, const CHotKey&>& aAll = pFrame->GetHotKeys();
    if (iKind < 0 || iKind > 5) {
        m_aOwnTable.Copy(aAll);
        return;
    }
    // Growing by 300 records at a time avoids a reallocation for each record added.
    m_aOwnTable.SetSize(0, 300);
    for (INT_PTR i = 0; i < aAll.GetSize(); ++i)
        if (int(aAll[i].m_eHotKeyType) == iKind)
            m_aOwnTable.Add(aAll[i]);
}

BOOL CKeyBoardOldDlg::Create(CWnd* pParent)
{
    return CDialog::Create(IDD, pParent);
}

CMainFrame* CKeyBoardOldDlg::MainFrame() const
{
    // Null when the main window is missing or of another class, so callers test the result.
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// Clears the frame's pointer only while it still points here, because another dialog may have
// taken the place since. Repeated calls therefore do no harm.
void CKeyBoardOldDlg::ForgetInFrame()
{
    if (CMainFrame* pFrame = MainFrame())
        if (pFrame->GetKeyBoardOldDlg() == this)
            pFrame->SetKeyBoardOldDlg(nullptr);
}

void CKeyBoardOldDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_RESULT, m_List);
}

BOOL CKeyBoardOldDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Placing comes first because the list takes its size from the final window: that rectangle
    // less one pixel on each side, converted to the client coordinates a child window is moved in.
    Place();
    CRect rc;
    GetWindowRect(&rc);
    rc.DeflateRect(1, 1);
    ScreenToClient(&rc);
    m_List.MoveWindow(&rc);
    m_List.SetBkColor(kRowBk);
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_iBusy = 0;
    return TRUE;
}

void CKeyBoardOldDlg::Place()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = rcClient.Width();
    const int h = rcClient.Height();
    CRect rc;
    if (m_rectShow.IsRectEmpty()) {
        CRect rcMain(0, 0, ::GetSystemMetrics(SM_CXFULLSCREEN), ::GetSystemMetrics(SM_CYFULLSCREEN));
        int iStatus = 0;
        if (CMainFrame* pFrame = MainFrame()) {
            pFrame->GetClientRect(&rcMain);
            pFrame->ClientToScreen(&rcMain);
            if (::IsWindow(pFrame->m_wndStatusBar.GetSafeHwnd())) {
                CRect rcStatus;
                pFrame->m_wndStatusBar.GetWindowRect(&rcStatus);
                iStatus = rcStatus.Height();
            }
        }
        // Bottom right corner of the frame, above the status bar. With right 1920, bottom 1080, w
        // 200, h 300 and a status bar of 22, left is 1718, top 740, right 1918 and bottom 1055.
        rc.left = rcMain.right - w - 2;
        rc.top = rcMain.bottom - h - iStatus - 18;
        rc.right = rc.left + w;
        rc.bottom = rc.top + h + 15;
    } else {
        rc = CMainFrame::FitSpiritRect(m_rectShow);
    }
    MoveWindow(&rc);

    // Kept on the screen.
    const int cx = ::GetSystemMetrics(SM_CXFULLSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYFULLSCREEN);
    // Remembered so that the window moves a second time only if a limit was crossed. With cx 1920,
    // w 200 and a right edge of 2000, left becomes 1720 and right 1918.
    const CRect rcBefore = rc;
    if (rc.top < 0)
        rc.top = 0;
    if (rc.left < 0) {
        rc.left = 0;
        rc.right = w;
    }
    if (rc.right > cx) {
        rc.left = cx - w;
        rc.right = cx - 2;
    }
    if (rc.bottom > cy) {
        rc.top = cy - h;
        rc.bottom = cy + 20;
    }
    if (rc != rcBefore)
        MoveWindow(&rc);
}

// ---- matching ---------------------------------------------------------------------------------

void CKeyBoardOldDlg::SetInputText(const CString& StrText)
{
    m_StrInput = StrText;
    // With close-on-select on, an empty text can destroy the dialog in this call, so the owner
    // must not use its pointer afterwards without checking.
    MatchInput();
}

void CKeyBoardOldDlg::MatchInput()
{
    m_aResults.RemoveAll();
    m_aRowTexts.clear();
    // Tested before trimming: a text of blanks does not close the dialog, it only leaves the list
    // empty further down.
    if (m_iCloseOnSelect && m_StrInput.IsEmpty()) {
        if (GetSafeHwnd())
            SendMessage(WM_CLOSE);  // may delete this
        return;
    }
    CString StrInput = m_StrInput;
    StrInput.Trim();
    StrInput.MakeUpper();
    StrInput = CLanguage::ConvertTS(StrInput, TRUE);
    // The normalised text replaces what the owner passed, so GetInput returns the text searched
    // for: " abc " is held as "ABC".
    m_StrInput = StrInput;
    const bool bList = m_List.GetSafeHwnd() != nullptr;
    // Rows go from the last to the first, so the indexes of those still to be deleted do not
    // shift.
    if (bList)
        for (int i = m_List.GetCount() - 1; i >= 0; --i)
            m_List.DeleteString(UINT(i));
    if (StrInput.IsEmpty() || m_aTable.GetSize() == 0)
        return;

    bool bAllDigits = true;
    for (int i = 0; i < StrInput.GetLength(); ++i)
        bAllDigits = bAllDigits && StrInput[i] >= L'0' && StrInput[i] <= L'9';

    std::vector<CHotKey> aA, aB;
    std::set<T_IndexMatch> setIndex;
    std::set<T_HotKeyMatch> setRanked;
    int iTieSeq = 0;
    for (INT_PTR p = 0; p < m_aTable.GetSize(); ++p) {
        // Works on a copy because the table may be the caller's own; the copy records its table
        // position in m_iPos.
        CHotKey HotKey = m_aTable[p];
        HotKey.m_iPos = int(p);
        unsigned int uExact = 0;
        int iPos = 0;
        E_MatchSuccType eType = EMSTNone;
        if (!HotKey.IsMatchEx(StrInput, uExact, iPos, eType))
            continue;
        // An indicator that matches only in part is dropped when the input is all digits. Records
        // that are neither indicators nor merchandise are dropped even when they match.
        if (HotKey.m_eHotKeyType == EHKTIndex) {
            if (uExact)
                aA.push_back(HotKey);
            else if (!bAllDigits && iPos >= 0)
                setIndex.insert(T_IndexMatch{iPos, HotKey});
        } else if (HotKey.m_eHotKeyType == EHKTMerch) {
            if (uExact)
                (iPos == 0 ? aB : aA).push_back(HotKey);
            else {
                // A set would lose a match that ranks equal to an earlier one. The first keeps
                // sequence 0 and later equals get 1, 2 and so on, so all of them stay.
                T_HotKeyMatch Match{iPos, int(eType), bAllDigits ? 1 : 0, HotKey, 0};
                if (setRanked.count(Match))
                    Match.m_iTieSeq = ++iTieSeq;
                setRanked.insert(Match);
            }
        }
    }
    // Each insertion at the front reverses the order, so the sorted aA ends up backwards while aB,
    // walked from its end, keeps table order. With aA sorted as a, b, c and aB as x, y the results
    // read x, y, c, b, a.
    std::stable_sort(aA.begin(), aA.end(), CompShowId);
    for (const CHotKey& k : aA)
        m_aResults.InsertAt(0, k);
    for (auto it = aB.rbegin(); it != aB.rend(); ++it)
        m_aResults.InsertAt(0, *it);
    // Partial indicator matches are added before ranked merchandise, so they take the remaining
    // room first.
    for (const T_IndexMatch& m : setIndex) {
        if (m_aResults.GetSize() > kMaxResults)
            break;
        m_aResults.Add(m.m_HotKey);
    }
    for (const T_HotKeyMatch& m : setRanked) {
        if (m_aResults.GetSize() > kMaxResults)
            break;
        m_aResults.Add(m.m_HotKey);
    }

    if (bList)
        m_List.SetRedraw(FALSE);
    // Only the first 60 results become rows, though more may be held. Row texts are built even
    // without a list window.
    for (int i = 0; i < int(m_aResults.GetSize()) && i < kMaxRows; ++i) {
        const CHotKey& HotKey = m_aResults[i];
        const CString StrRow = LgConvertTS(CKeyBoardDlg::PadColumns(HotKey.m_StrKey, 6, true) + L"  " + HotKey.m_StrName);
        m_aRowTexts.push_back(StrRow);
        if (!bList)
            continue;
        m_List.InsertString(i, StrRow);
        if (HotKey.m_eHotKeyType == EHKTMerch)
            m_List.SetItemColor(i, kMerchText, kRowBk, EHKTMerch);
        else if (HotKey.m_eHotKeyType == EHKTIndex)
            m_List.SetItemColor(i, kIndexText, kRowBk, EHKTIndex);
    }
    if (bList) {
        // Preselects the best match, so Enter works at once. With no rows the selection stays at
        // -1 and choosing does nothing.
        m_List.SetCurSel(0);
        m_List.SetRedraw(TRUE);
        m_List.Invalidate();
    }
}

void CKeyBoardOldDlg::MoveListSel(bool bUp)
{
    if (!m_List.GetSafeHwnd())
        return;
    // The selection stops at both ends instead of wrapping. From no selection (-1), moving down
    // selects row 0.
    const int iSel = m_List.GetCurSel();
    if (bUp) {
        if (iSel > 0)
            m_List.SetCurSel(iSel - 1);
    } else if (iSel + 1 < m_List.GetCount()) {
        m_List.SetCurSel(iSel + 1);
    }
}

// ---- choosing and closing ----------------------------------------------------------------------

int CKeyBoardOldDlg::PostHotKey(const CHotKey& HotKey)
{
    CMainFrame* pFrame = MainFrame();
    CWnd* pTarget = pFrame ? pFrame->GetHotKeyTarget() : nullptr;
    if (!pTarget || !::IsWindow(pTarget->GetSafeHwnd()))
        return 0;
    // Once posted, the copy belongs to the receiver; if posting fails nobody will get it, so it is
    // deleted here.
    auto* pCopy = new CHotKey(HotKey);
    if (!pTarget->PostMessage(UM_HotKeyChosen, reinterpret_cast<WPARAM>(pCopy), 0)) {
        delete pCopy;
        return 0;
    }
    return 1;
}

LRESULT CKeyBoardOldDlg::OnChooseMsg(WPARAM, LPARAM)
{
    const int iSel = m_List.GetSafeHwnd() ? m_List.GetCurSel() : -1;
    if (iSel < 0 || iSel >= int(m_aResults.GetSize()))
        return 0;
    if (m_iCloseOnSelect)
        ShowWindow(SW_HIDE);
    PostHotKey(m_aResults[iSel]);
    m_StrInput.Empty();
    if (m_iCloseOnSelect)
        OnClose();  // may delete this
    return 0;
}

void CKeyBoardOldDlg::Finish()
{
    // Hiding can deactivate the window, and OnActivate then asks for a close. The busy flag makes
    // OnClose refuse that one, so the object still exists for the lines below.
    m_iBusy = 1;
    if (m_iCloseOnSelect)
        ShowWindow(SW_HIDE);
    m_StrInput.Empty();
    m_iBusy = 0;
    if (m_iCloseOnSelect)
        OnClose();
}

bool CKeyBoardOldDlg::IsCursorOver() const
{
    CPoint pt;
    // An unknown cursor position counts as outside, so it does not hold the dialog open.
    if (!::GetCursorPos(&pt))
        return false;
    CRect rc;
    GetWindowRect(&rc);
    return rc.PtInRect(pt) != FALSE;
}

void CKeyBoardOldDlg::OnClose()
{
    if (m_iBusy || IsCursorOver())
        return;
    // The frame forgets the dialog before it is destroyed. The parent's message is posted, not
    // sent, so it is not handled in the middle of the closing.
    ForgetInFrame();
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(UM_SpiritClosed, 0, 0);
    DestroyWindow();  // deletes this
}

void CKeyBoardOldDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    // Must stay the last statement, since the close may delete the object.
    if (nState == WA_INACTIVE)
        SendMessage(WM_CLOSE);
}

void CKeyBoardOldDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Repeated here for windows destroyed without OnClose, for example together with their parent.
    ForgetInFrame();
    delete this;
}

BOOL CKeyBoardOldDlg::PreTranslateMessage(MSG* pMsg)
{
    // Every key press that arrives here is consumed, including keys without an action, so the base
    // dialog does not see them. The branches that may close the dialog return without touching a
    // member.
    switch (pMsg->message) {
    case WM_KEYDOWN:
        if (pMsg->wParam == VK_UP)
            MoveListSel(true);
        else if (pMsg->wParam == VK_DOWN)
            MoveListSel(false);
        else if (pMsg->wParam == VK_RETURN)
            SendMessage(UM_Choose);
        return TRUE;
    case WM_LBUTTONUP:
        // A click on the top visible row scrolls the list by one row.
        if (m_List.GetSafeHwnd() && m_List.GetCurSel() >= 0 && m_List.GetTopIndex() == m_List.GetCurSel()) {
            MoveListSel(true);
            MoveListSel(false);
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (!m_List.GetSafeHwnd() || m_List.GetCurSel() < 0) {
            SendMessage(WM_CLOSE);
        } else {
            // Done before choosing, so the frame no longer refers to this dialog when the chosen
            // record is posted.
            ForgetInFrame();
            SendMessage(UM_Choose);
        }
        return TRUE;
    case WM_MOUSEWHEEL:
        // The cast restores the sign: a backward notch of -120 arrives as 65416 and would
        // otherwise count as upward.
        MoveListSel(short(HIWORD(pMsg->wParam)) >= 0);
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
