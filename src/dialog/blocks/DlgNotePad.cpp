#include "dialog/blocks/DlgNotePad.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/DlgNewNote.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kFollowMs = 300;
const int kTopButtons[] = {CDlgNotePad::IDC_TOGGLE, CDlgNotePad::IDC_WRITE, CDlgNotePad::IDC_MODIFY,
                           CDlgNotePad::IDC_DELETE, CDlgNotePad::IDC_CLEAR};

CMainFrame* NotePadFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

bool SameLocalDay(const CGmtTime& a, const CGmtTime& b)
{
    const CTime la = a.ToLocalTime(), lb = b.ToLocalTime();
    return la.GetYear() == lb.GetYear() && la.GetMonth() == lb.GetMonth() && la.GetDay() == lb.GetDay();
}

} // namespace

CDlgNotePad* GetNotePadDialog(bool bCreate)
{
    static std::unique_ptr<CDlgNotePad> s_pNotePad;
    if (!s_pNotePad && bCreate)
        s_pNotePad = std::make_unique<CDlgNotePad>();
    return s_pNotePad.get();
}

IMPLEMENT_DYNAMIC(CDlgNotePad, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNotePad, CDialogEx)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(IDC_TOGGLE, &CDlgNotePad::OnToggle)
    ON_BN_CLICKED(IDC_WRITE, &CDlgNotePad::OnWrite)
    ON_BN_CLICKED(IDC_MODIFY, &CDlgNotePad::OnModify)
    ON_BN_CLICKED(IDC_DELETE, &CDlgNotePad::OnDelete)
    ON_BN_CLICKED(IDC_CLEAR, &CDlgNotePad::OnClear)
    ON_BN_CLICKED(IDC_HIDE, &CDlgNotePad::OnHide)
    ON_LBN_DBLCLK(IDC_LIST, &CDlgNotePad::OnToggle)
    ON_LBN_SELCHANGE(IDC_LIST, &CDlgNotePad::OnListSelChange)
    ON_MESSAGE(UM_MerchChanged, &CDlgNotePad::OnMerchChanged)
END_MESSAGE_MAP()

CDlgNotePad::CDlgNotePad(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgNotePad::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_List.SubclassDlgItem(IDC_LIST, this);
    LOGFONTW lf{};
    if (CFont* pFont = GetDlgItem(IDC_LABEL) ? GetDlgItem(IDC_LABEL)->GetFont() : nullptr)
        pFont->GetLogFont(&lf);
    else
        wcscpy(lf.lfFaceName, L"宋体");
    if (std::abs(lf.lfHeight) < 15)
        lf.lfHeight = -15;
    m_Font.CreateFontIndirect(&lf);
    m_Reader.Create(WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE, CRect(0, 0, 10, 10), this,
                    IDC_READER);
    for (CWnd* p : {static_cast<CWnd*>(&m_List), static_cast<CWnd*>(&m_Reader), GetDlgItem(IDC_LABEL)})
        if (p && m_Font.GetSafeHandle())
            p->SetFont(&m_Font);
    if (CWnd* pLabel = GetDlgItem(IDC_LABEL))
        pLabel->ModifyStyle(0, SS_ENDELLIPSIS);
    RecalcLayout();
    SetTimer(kFollowTimer, kFollowMs, nullptr);
    UpdateButtons();
    return TRUE;
}

void CDlgNotePad::OnDestroy()
{
    KillTimer(kFollowTimer);
    CDialogEx::OnDestroy();
}

void CDlgNotePad::OnOK()
{
    // Enter belongs to the list and the reader.
}

void CDlgNotePad::OnCancel()
{
    OnHide();
}

void CDlgNotePad::OnHide()
{
    // Docked in the frame's bar, the bar goes; alone, the panel hides.
    CWnd* pParent = GetParent();
    auto* pBar = pParent ? DYNAMIC_DOWNCAST(CControlBar, pParent) : nullptr;
    CMainFrame* pMain = NotePadFrame();
    if (pBar && pMain)
        pMain->ShowControlBar(pBar, FALSE, FALSE);
    else
        ShowWindow(SW_HIDE);
}

void CDlgNotePad::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (::IsWindow(m_List.GetSafeHwnd()))
        RecalcLayout();
}

void CDlgNotePad::RecalcLayout()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    int iBarHeight = 30;
    if (CWnd* pLine = GetDlgItem(IDC_SEPARATOR)) {
        CRect rcLine;
        pLine->GetWindowRect(&rcLine);
        ScreenToClient(&rcLine);
        iBarHeight = rcLine.top;
        pLine->MoveWindow(0, rcLine.top, rcClient.Width(), std::max(1, int(rcLine.Height())));
    }
    const CRect rcBody(0, iBarHeight + 1, rcClient.right, rcClient.bottom);
    m_List.MoveWindow(&rcBody);
    m_Reader.MoveWindow(&rcBody);
    CRect rcButton(0, 0, 60, 22);
    if (CWnd* pFirst = GetDlgItem(IDC_TOGGLE))
        pFirst->GetWindowRect(&rcButton);
    const int cx = rcButton.Width(), cy = rcButton.Height();
    const int y = std::max(0, (iBarHeight - cy) / 2);
    int x = rcClient.right - cx / 2 - cx;
    int iLeftmost = x;
    for (int i = int(std::size(kTopButtons)) - 1; i >= 0; --i) {
        if (CWnd* p = GetDlgItem(kTopButtons[i]))
            p->MoveWindow(x, y, cx, cy);
        iLeftmost = x;
        x -= cx + 4;
    }
    if (CWnd* pLabel = GetDlgItem(IDC_LABEL)) {
        CRect rcLabel;
        pLabel->GetWindowRect(&rcLabel);
        ScreenToClient(&rcLabel);
        pLabel->MoveWindow(rcLabel.left, rcLabel.top, std::max(10, int(iLeftmost - 8 - rcLabel.left)), rcLabel.Height());
    }
}

void CDlgNotePad::OpenDialy(int iMode, const CGmtTime* pTime, CIoViewBase* pView)
{
    m_iMode = iMode == kModeMines ? kModeMines : kModeDiary;
    ShowListView();
    if (pView && pView->GetMerchXml())
        SetMerch(pView->GetMerchXml());
    else
        UpdateMerch(false);
    RefreshDialy();
    if (pTime && m_iMode == kModeDiary) {
        // The newest note of that day.
        for (int i = 0; i < m_List.GetCount(); ++i) {
            const T_UserNoteInfo* pNote = FindNote(uint32_t(m_List.GetItemData(i)));
            if (pNote && SameLocalDay(pNote->m_Time, *pTime)) {
                m_List.SetCurSel(i);
                m_List.SetTopIndex(i);
                break;
            }
        }
    } else if (pTime) {
        const CTime Local = pTime->ToLocalTime();
        CString StrDay;
        StrDay.Format(L"%04d-%02d-%02d", Local.GetYear(), Local.GetMonth(), Local.GetDay());
        for (int i = 0; i < m_List.GetCount(); ++i) {
            CString StrLine;
            m_List.GetText(i, StrLine);
            if (StrLine.Left(StrDay.GetLength()) == StrDay) {
                m_List.SetCurSel(i);
                break;
            }
        }
    }
    UpdateButtons();
}

void CDlgNotePad::SetMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    const CMerchKey Key(pMerch->m_MerchInfo.m_iMarketId, pMerch->m_MerchInfo.m_StrMerchCode);
    m_pMerch = pMerch;
    if (Key.IsSameMerch(m_MerchKey))
        return;
    m_MerchKey = Key;
    if (::IsWindow(GetSafeHwnd()))
        RefreshDialy();
}

void CDlgNotePad::UpdateMerch(bool bPost)
{
    CMainFrame* pMain = NotePadFrame();
    CIoViewBase* pView = pMain ? pMain->GetActiveIoView() : nullptr;
    CMerch* pMerch = pView ? pView->GetMerchXml() : nullptr;
    if (!pMerch)
        return;
    const CMerchKey Key(pMerch->m_MerchInfo.m_iMarketId, pMerch->m_MerchInfo.m_StrMerchCode);
    if (Key.IsSameMerch(m_MerchKey))
        return;
    m_MerchKey = Key;
    m_pMerch = pMerch;
    if (bPost)
        PostMessage(UM_MerchChanged, 0, 0);
}

void CDlgNotePad::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFollowTimer) {
        CDialogEx::OnTimer(nIDEvent);
        return;
    }
    if (IsWindowVisible())
        UpdateMerch(true);
}

LRESULT CDlgNotePad::OnMerchChanged(WPARAM, LPARAM)
{
    RefreshDialy();
    return 0;
}

CString CDlgNotePad::GetTitleString() const
{
    const bool bKnown = m_pMerch && m_pMerch->m_MerchInfo.m_StrMerchCode == m_MerchKey.m_StrMerchCode;
    CString StrTitle;
    if (m_iMode == kModeDiary) {
        const CString StrWord = CLanguage::GetInistance().IsChinese() ? L"投资日记" : L"投資日記";
        if (bKnown)
            StrTitle.Format(L"%s [%s-%s]", StrWord.GetString(), LgConvertTS(m_pMerch->m_MerchInfo.m_StrMerchCnName).GetString(),
                            m_MerchKey.m_StrMerchCode.GetString());
        else
            StrTitle.Format(L"%s [%s]", StrWord.GetString(), m_MerchKey.m_StrMerchCode.GetString());
        return StrTitle;
    }
    if (bKnown)
        StrTitle.Format(L"信息地雷 [%s-%s]", m_pMerch->m_MerchInfo.m_StrMerchCnName.GetString(), m_MerchKey.m_StrMerchCode.GetString());
    else
        StrTitle.Format(L"信息地雷 [%s]", m_MerchKey.m_StrMerchCode.GetString());
    return LgConvertTS(StrTitle);
}

CString CDlgNotePad::GetNoteString(const T_UserNoteInfo& Note)
{
    static const wchar_t* const kWeekdays[] = {L"星期日", L"星期一", L"星期二", L"星期三", L"星期四", L"星期五", L"星期六"};
    const CTime Local = Note.m_Time.ToLocalTime();
    const int iWeekday = std::clamp(Local.GetDayOfWeek() - 1, 0, 6);
    CString StrLine;
    StrLine.Format(L"%04d.%02d.%02d %02d:%02d:%02d [%s %s]  %s", Local.GetYear(), Local.GetMonth(), Local.GetDay(), Local.GetHour(),
                   Local.GetMinute(), Local.GetSecond(), kWeekdays[iWeekday], GetUserNoteWeatherString(Note.m_eWeather).GetString(),
                   Note.m_StrTitle.GetString());
    return LgConvertTS(StrLine);
}

void CDlgNotePad::RefreshDialy()
{
    if (m_MerchKey.m_StrMerchCode.IsEmpty())
        return;
    ShowListView();
    FillList();
    SetWindowText(GetTitleString());
    SetDlgItemText(IDC_LABEL, GetTitleString());
}

T_UserNoteInfo* CDlgNotePad::FindNote(uint32_t uId)
{
    for (T_UserNoteInfo& Note : m_aNotes)
        if (Note.m_uUniqueId == uId)
            return &Note;
    return nullptr;
}

bool CDlgNotePad::SelectedNoteId(uint32_t& uId) const
{
    const int iSel = m_List.GetCurSel();
    if (iSel < 0)
        return false;
    uId = uint32_t(m_List.GetItemData(iSel));
    return true;
}

void CDlgNotePad::FillList()
{
    if (m_iMode == kModeDiary) {
        CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(m_MerchKey, m_aNotes);
        uint32_t uKeep = 0;
        const bool bKeep = SelectedNoteId(uKeep);
        m_List.SetRedraw(FALSE);
        m_List.ResetContent();
        int iSelect = -1;
        for (const T_UserNoteInfo& Note : m_aNotes) {
            const int i = m_List.AddString(GetNoteString(Note));
            m_List.SetItemData(i, DWORD_PTR(Note.m_uUniqueId));
            if (bKeep && Note.m_uUniqueId == uKeep)
                iSelect = i;
        }
        if (iSelect < 0 && m_List.GetCount() > 0)
            iSelect = 0;
        m_List.SetCurSel(iSelect);
        m_List.SetRedraw(TRUE);
        m_List.Invalidate();
        if (IsReaderShown()) {
            if (T_UserNoteInfo* pNote = iSelect >= 0 ? FindNote(uint32_t(m_List.GetItemData(iSelect))) : nullptr)
                ShowNote(*pNote, true);
            else
                ShowListView();
        }
    } else {
        CString StrKeep;
        if (m_List.GetCurSel() >= 0)
            m_List.GetText(m_List.GetCurSel(), StrKeep);
        m_aMines.clear();
        if (m_pMerch)
            for (const auto& [iDay, aTitles] : m_pMerch->m_mapLandMine)
                for (const T_LandMineTitle& Title : aTitles)
                    m_aMines.push_back({iDay, Title.m_StrTitle, Title.m_StrUrl});
        m_List.ResetContent();
        int iSelect = -1;
        for (const T_Mine& Mine : m_aMines) {
            const CGmtTime Day(Mine.m_iDay);
            CString StrLine;
            StrLine.Format(L"%04d-%02d-%02d  %s", Day.GetYear(), Day.GetMonth(), Day.GetDay(), Mine.m_StrTitle.GetString());
            const int i = m_List.AddString(LgConvertTS(StrLine));
            if (iSelect < 0 && !StrKeep.IsEmpty() && StrLine.Left(StrKeep.GetLength()) == StrKeep)
                iSelect = i;
        }
        if (iSelect < 0 && m_List.GetCount() > 0)
            iSelect = 0;
        m_List.SetCurSel(iSelect);
        if (IsReaderShown()) {
            if (iSelect >= 0)
                ShowMine(iSelect);
            else
                ShowListView();
        }
    }
    UpdateButtons();
}

bool CDlgNotePad::IsReaderShown() const
{
    return ::IsWindow(m_Reader.GetSafeHwnd()) && (m_Reader.GetStyle() & WS_VISIBLE) != 0;
}

void CDlgNotePad::ShowListView()
{
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return;
    const bool bReaderHadFocus = ::GetFocus() == m_Reader.GetSafeHwnd();
    m_Reader.ShowWindow(SW_HIDE);
    m_List.ShowWindow(SW_SHOW);
    if (bReaderHadFocus)
        m_List.SetFocus();
    SetDlgItemText(IDC_LABEL, GetTitleString());
}

void CDlgNotePad::ShowNote(T_UserNoteInfo& Note, bool bLoad)
{
    const bool bListHadFocus = ::GetFocus() == m_List.GetSafeHwnd();
    m_List.ShowWindow(SW_HIDE);
    m_Reader.ShowWindow(SW_SHOW);
    if (bListHadFocus)
        m_Reader.SetFocus();
    if (bLoad && Note.m_StrContent.IsEmpty())
        CUserNoteInfoManager::Instance().ReadUserNoteContent(Note);
    SetDlgItemText(IDC_LABEL, GetNoteString(Note));
    m_Reader.SetWindowText(Note.m_StrContent.IsEmpty() ? CString(L"[无内容]") : LgConvertTS(Note.m_StrContent));
}

void CDlgNotePad::ShowMine(int iIndex)
{
    if (iIndex < 0 || iIndex >= int(m_aMines.size()))
        return;
    m_List.ShowWindow(SW_HIDE);
    m_Reader.ShowWindow(SW_SHOW);
    CString StrLine;
    m_List.GetText(iIndex, StrLine);
    SetDlgItemText(IDC_LABEL, StrLine);
    const T_Mine& Mine = m_aMines[size_t(iIndex)];
    CString StrText = Mine.m_StrTitle;
    if (!Mine.m_StrUrl.IsEmpty())
        StrText += L"\r\n" + Mine.m_StrUrl;
    m_Reader.SetWindowText(LgConvertTS(StrText));
}

void CDlgNotePad::UpdateButtons()
{
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return;
    const bool bSelected = m_List.GetCurSel() >= 0;
    const bool bDiary = m_iMode == kModeDiary;
    auto Enable = [this](int iId, bool bOn) {
        if (CWnd* p = GetDlgItem(iId))
            p->EnableWindow(bOn ? TRUE : FALSE);
    };
    Enable(IDC_TOGGLE, bSelected);
    Enable(IDC_WRITE, bDiary && !m_MerchKey.m_StrMerchCode.IsEmpty());
    Enable(IDC_MODIFY, bDiary && bSelected);
    Enable(IDC_DELETE, bDiary && bSelected);
    Enable(IDC_CLEAR, bDiary && m_List.GetCount() > 0);
}

void CDlgNotePad::OnListSelChange()
{
    UpdateButtons();
}

void CDlgNotePad::OnToggle()
{
    if (IsReaderShown()) {
        ShowListView();
        return;
    }
    const int iSel = m_List.GetCurSel();
    if (iSel < 0)
        return;
    if (m_iMode == kModeDiary) {
        if (T_UserNoteInfo* pNote = FindNote(uint32_t(m_List.GetItemData(iSel))))
            ShowNote(*pNote, true);
    } else {
        ShowMine(iSel);
    }
}

bool CDlgNotePad::EditNote(T_UserNoteInfo& Note)
{
    return CDlgNewNote::EditNote(Note);
}

int CDlgNotePad::Ask(const CString& StrText)
{
    return TipsMessage(StrText, MB_YESNO);
}

void CDlgNotePad::RefreshActiveView()
{
    if (CMainFrame* pMain = NotePadFrame())
        if (CIoViewBase* pView = pMain->GetActiveIoView())
            pView->RefreshRegion();
}

void CDlgNotePad::OnWrite()
{
    if (m_iMode != kModeDiary || m_MerchKey.m_StrMerchCode.IsEmpty())
        return;
    T_UserNoteInfo Note;
    CUserNoteInfoManager::InitNewUserNote(Note);
    Note.m_MerchKey = m_MerchKey;
    if (!EditNote(Note))
        return;
    if (!CUserNoteInfoManager::Instance().NewUserNote(Note)) {
        ShowToastMessage(LgConvertTS(L"添加投资日记失败！"), 0, 2000);
        return;
    }
    FillList();
    RefreshActiveView();
    ShowToastMessage(LgConvertTS(L"添加投资日记成功"), 0, 2000);
}

void CDlgNotePad::OnModify()
{
    uint32_t uId = 0;
    T_UserNoteInfo* pNote = m_iMode == kModeDiary && SelectedNoteId(uId) ? FindNote(uId) : nullptr;
    if (!pNote)
        return;
    if (pNote->m_StrContent.IsEmpty())
        CUserNoteInfoManager::Instance().ReadUserNoteContent(*pNote);
    T_UserNoteInfo Note = *pNote;
    if (!EditNote(Note) || !CUserNoteInfoManager::Instance().ModifyUserNote(Note))
        return;
    const bool bReader = IsReaderShown();
    FillList();
    if (bReader)
        if (T_UserNoteInfo* pShown = FindNote(Note.m_uUniqueId)) {
            pShown->m_StrContent = Note.m_StrContent;
            ShowNote(*pShown, false);
        }
    RefreshActiveView();
    ShowToastMessage(LgConvertTS(L"修改投资日记成功"), 0, 2000);
}

void CDlgNotePad::OnDelete()
{
    uint32_t uId = 0;
    const T_UserNoteInfo* pNote = m_iMode == kModeDiary && SelectedNoteId(uId) ? FindNote(uId) : nullptr;
    if (!pNote || Ask(LgConvertTS(L"您确定删除该投资日记吗？")) != IDYES)
        return;
    const T_UserNoteInfo Note = *pNote;
    CUserNoteInfoManager::Instance().DelUserNote(Note);
    FillList();
    ShowListView();
    RefreshActiveView();
}

void CDlgNotePad::OnClear()
{
    if (m_iMode != kModeDiary || m_List.GetCount() == 0 || Ask(LgConvertTS(L"您确定清除该商品的所有投资日记吗？")) != IDYES)
        return;
    m_List.ResetContent();
    m_aNotes.clear();
    CUserNoteInfoManager::Instance().ClearUserAllNote(m_MerchKey);
    ShowListView();
    UpdateButtons();
    RefreshActiveView();
}

void CDlgNotePad::OnContextMenu(CWnd*, CPoint point)
{
    CRect rcList;
    m_List.GetWindowRect(&rcList);
    if (point.x == -1 && point.y == -1)
        point = rcList.TopLeft();
    else if (!rcList.PtInRect(point))
        return;
    CMenu Menu;
    if (!Menu.CreatePopupMenu())
        return;
    for (size_t i = 0; i < std::size(kTopButtons); ++i) {
        CWnd* pButton = GetDlgItem(kTopButtons[i]);
        if (!pButton)
            continue;
        CString StrText;
        pButton->GetWindowText(StrText);
        Menu.AppendMenu(MF_STRING | (pButton->IsWindowEnabled() ? 0u : UINT(MF_GRAYED)), kTopButtons[i], StrText);
        if (i == 0)
            Menu.AppendMenu(MF_SEPARATOR);
    }
    Menu.SetDefaultItem(IDC_TOGGLE);
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}
