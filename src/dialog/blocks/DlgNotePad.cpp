#include "dialog/blocks/DlgNotePad.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/DlgNewNote.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "toolbar/MyContainerBar.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace {

const int kNoteTopButtons[] = {CDlgNoteListBase::IDC_TOGGLE, CDlgNoteListBase::IDC_WRITE, CDlgNoteListBase::IDC_MODIFY,
                               CDlgNoteListBase::IDC_DELETE, CDlgNoteListBase::IDC_CLEAR};
// A mine content request names the mine by id with this count and list kind 0.
constexpr int kMineContentCount = 10000;

CMainFrame* NoteFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

CGmtTime NoteDay(CGmtTime t)
{
    SaveDay(t);
    return t;
}

CString NoteGmtText(const CGmtTime& t)
{
    return t.Format(L"%Y-%m-%d %H:%M:%S");
}

CMerch* FindNoteMerch(const CMerchKey& Key)
{
    CMerchManager* pMerchs = block_dialogs::AppMerchManager();
    CMerch* pMerch = nullptr;
    if (pMerchs && !Key.m_StrMerchCode.IsEmpty() && pMerchs->FindMerch(Key.m_StrMerchCode, Key.m_iMarketId, pMerch))
        return pMerch;
    return nullptr;
}

size_t MineCount(const LandMineMap& Mines)
{
    size_t n = 0;
    for (const auto& kv : Mines)
        n += kv.second.size();
    return n;
}

}  // namespace

// ---- the two objects ------------------------------------------------------------------------------

CDlgNotePad* GetNotePadDialog(bool bCreate)
{
    static std::unique_ptr<CDlgNotePad> s_pNotePad;
    if (!s_pNotePad && bCreate)
        s_pNotePad = std::make_unique<CDlgNotePad>();
    return s_pNotePad.get();
}

CDlgDialy* GetDialyDialog(bool bCreate)
{
    static std::unique_ptr<CDlgDialy> s_pDialy;
    if (!s_pDialy && bCreate)
        s_pDialy = std::make_unique<CDlgDialy>();
    return s_pDialy.get();
}

void ShowNotePadDialog(int iMode, const CGmtTime* pTime, CIoViewBase* pView)
{
    // The frame hosts the panel in its bottom bar.
    if (CMainFrame* pMain = NoteFrame())
        pMain->ShowNotePad(iMode, pTime, pView);
}

void ShowDialyDialog(int iMode, const CGmtTime* pTime, CIoViewBase* pView)
{
    CDlgDialy* pDlg = GetDialyDialog(true);
    CWnd* pOwner = AfxGetMainWnd();
    if (!::IsWindow(pDlg->GetSafeHwnd())) {
        if (!pDlg->Create(CDlgDialy::IDD, pOwner))
            return;
        pDlg->CenterWindow(pOwner);
    }
    pDlg->OpenDialy(iMode, pTime, pView);
    pDlg->ShowWindow(SW_SHOW);
    pDlg->SetForegroundWindow();
}

// ---- what both windows do ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgNoteListBase, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNoteListBase, CDialogEx)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_GETMINMAXINFO()
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(IDC_TOGGLE, &CDlgNoteListBase::OnToggle)
    ON_BN_CLICKED(IDC_WRITE, &CDlgNoteListBase::OnWrite)
    ON_BN_CLICKED(IDC_MODIFY, &CDlgNoteListBase::OnModify)
    ON_BN_CLICKED(IDC_DELETE, &CDlgNoteListBase::OnDelete)
    ON_BN_CLICKED(IDC_CLEAR, &CDlgNoteListBase::OnClear)
    ON_LBN_DBLCLK(IDC_LIST, &CDlgNoteListBase::OnToggle)
    ON_LBN_SELCHANGE(IDC_LIST, &CDlgNoteListBase::OnListSelChange)
    ON_MESSAGE(UM_LandMineUpdate, &CDlgNoteListBase::OnLandMineUpdate)
    ON_MESSAGE(UM_Reserved, &CDlgNoteListBase::OnReserved)
    ON_MESSAGE(UM_MerchChanged, &CDlgNoteListBase::OnMerchChanged)
    ON_MESSAGE(UM_ModeSwitch, &CDlgNoteListBase::OnModeSwitch)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CDlgNoteListBase::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CDlgNoteListBase::CDlgNoteListBase(UINT nIDTemplate, bool bPopup, CWnd* pParent)
    : CDialogEx(nIDTemplate, pParent), m_bPopup(bPopup), m_nTemplateId(nIDTemplate)
{
    m_iNewsListnerType = kNewsListnerType;
    m_aTopButtons.assign(std::begin(kNoteTopButtons), std::end(kNoteTopButtons));
}

CDlgNoteListBase::~CDlgNoteListBase()
{
    if (m_bListening)
        if (CAbsCenterManager* pCenter = GetNewsCenter())
            pCenter->DelViewNewsListner(this);
}

BOOL CDlgNoteListBase::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, m_nTemplateId);
    SetNeedChangeColor(TRUE);  // list, reader and bar in the skin's colours
    m_iMode = kModeDiary;
    m_rcTopBar.SetRectEmpty();
    m_aNotes.clear();
    m_MerchKey = CMerchKey();
    m_pMerch = nullptr;
    m_List.SubclassDlgItem(IDC_LIST, this);
    LOGFONTW lf{};
    if (CFont* pFont = GetDlgItem(IDC_LABEL) ? GetDlgItem(IDC_LABEL)->GetFont() : nullptr)
        pFont->GetLogFont(&lf);
    else
        wcscpy(lf.lfFaceName, L"宋体");
    if (std::abs(lf.lfHeight) < 15)
        lf.lfHeight = -15;
    m_Font.CreateFontIndirect(&lf);
    m_Reader.CreateEx(m_bPopup ? WS_EX_CLIENTEDGE : 0, L"EDIT", L"",
                      WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE, CRect(0, 0, 10, 10), this,
                      IDC_READER);
    for (CWnd* p : {static_cast<CWnd*>(&m_List), static_cast<CWnd*>(&m_Reader), GetDlgItem(IDC_LABEL)})
        if (p && m_Font.GetSafeHandle())
            p->SetFont(&m_Font);
    if (CWnd* pLabel = GetDlgItem(IDC_LABEL))
        pLabel->ModifyStyle(0, SS_ENDELLIPSIS | SS_NOTIFY);
    RecalcLayout();
    if (CAbsCenterManager* pCenter = GetNewsCenter()) {
        pCenter->AddViewNewsListner(this);
        m_bListening = true;
    }
    UpdateButtons();
    return TRUE;
}

void CDlgNoteListBase::OnDestroy()
{
    if (m_bListening) {
        if (CAbsCenterManager* pCenter = GetNewsCenter())
            pCenter->DelViewNewsListner(this);
        m_bListening = false;
    }
    CDialogEx::OnDestroy();
}

void CDlgNoteListBase::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialogEx::OnGetMinMaxInfo(lpMMI);
    if (lpMMI) {
        lpMMI->ptMinTrackSize.x = m_sizeMinTrack.cx;
        lpMMI->ptMinTrackSize.y = m_sizeMinTrack.cy;
    }
}

void CDlgNoteListBase::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (::IsWindow(m_List.GetSafeHwnd()))
        RecalcLayout();
}

void CDlgNoteListBase::RecalcLayout()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    int iBarHeight = 30;
    if (CWnd* pLine = GetDlgItem(IDC_SEPARATOR)) {
        CRect rcLine;
        pLine->GetWindowRect(&rcLine);
        ScreenToClient(&rcLine);
        iBarHeight = rcLine.top;
        if (!m_bPopup)
            pLine->MoveWindow(0, rcLine.top, rcClient.Width(), std::max(1, int(rcLine.Height())));
    }
    m_rcTopBar.SetRect(0, 0, rcClient.right, iBarHeight);
    const CRect rcBody(0, iBarHeight + 1, rcClient.right, rcClient.bottom);
    m_List.MoveWindow(&rcBody);
    m_Reader.MoveWindow(&rcBody);
    CRect rcButton(0, 0, 60, 22);
    if (CWnd* pFirst = GetDlgItem(m_aTopButtons.front()))
        pFirst->GetWindowRect(&rcButton);
    const int cx = rcButton.Width(), cy = rcButton.Height();
    const int y = std::max(0, (iBarHeight - cy) / 2);
    int x = rcClient.right - cx / 2 - cx;
    int iLeftmost = x;
    for (auto it = m_aTopButtons.rbegin(); it != m_aTopButtons.rend(); ++it) {
        if (CWnd* p = GetDlgItem(*it))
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

CAbsCenterManager* CDlgNoteListBase::GetNewsCenter() const
{
    if (CMainFrame* pMain = NoteFrame())
        if (CAbsCenterManager* p = pMain->GetCenterManager())
            return p;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

CIoViewBase* CDlgNoteListBase::GetFrameActiveView() const
{
    CMainFrame* pMain = NoteFrame();
    return pMain ? pMain->GetActiveIoView() : nullptr;
}

void CDlgNoteListBase::SendLandMineRequest(const CMmiNewsReqLandMine& Req)
{
    if (CAbsCenterManager* pCenter = GetNewsCenter())
        pCenter->RequestData(Req, -1);
}

void CDlgNoteListBase::OpenDialy(int iMode, const CGmtTime* pTime, CIoViewBase* pView)
{
    m_iMode = iMode == kModeMines ? kModeMines : kModeDiary;
    if (m_iMode == kModeDiary) {
        ShowListView();
        if (pView && pView->GetMerchXml())
            SetMerch(pView->GetMerchXml());
        else
            UpdateMerch(false);
        RefreshDialy();
        if (pTime) {
            // The newest note of that day.
            const CGmtTime Day = NoteDay(*pTime);
            for (int i = 0; i < m_List.GetCount(); ++i) {
                const T_UserNoteInfo* pNote = FindNote(uint32_t(m_List.GetItemData(i)));
                if (pNote && NoteDay(pNote->m_Time) == Day) {
                    m_List.SetCurSel(i);
                    m_List.SetTopIndex(i);
                    break;
                }
            }
        }
    } else {
        m_bHistory = true;
        m_MineDay = CGmtTime(int64_t(0));
        CIoViewBase* pFor = pView ? pView : GetFrameActiveView();
        if (pFor) {
            auto* pTrend = DYNAMIC_DOWNCAST(CIoViewTrend, pFor);
            m_bHistory = m_bPopup || !pTrend;
            if (!m_bHistory) {
                if (pTime)
                    m_MineDay = *pTime;
                else if (!GetTrendDay(pTrend, m_MineDay))
                    m_bHistory = true;
            }
        }
        ShowListView();
        if (pView && pView->GetMerchXml())
            SetMerch(pView->GetMerchXml());
        else
            UpdateMerch(false);
        RefreshDialy();
        if (pTime) {
            const CTime Local = pTime->ToLocalTime();
            CString StrClock, StrDay;
            StrClock.Format(L"%02d:%02d:%02d", Local.GetHour(), Local.GetMinute(), Local.GetSecond());
            StrDay.Format(L"%04d-%02d-%02d", Local.GetYear(), Local.GetMonth(), Local.GetDay());
            int iFound = -1;
            for (const CString& StrHead : {StrClock, StrDay}) {
                for (int i = 0; i < m_List.GetCount() && iFound < 0; ++i) {
                    CString StrLine;
                    m_List.GetText(i, StrLine);
                    if (StrLine.Left(StrHead.GetLength()) == StrHead)
                        iFound = i;
                }
                if (iFound >= 0)
                    break;
            }
            if (iFound >= 0)
                m_List.SetCurSel(iFound);
        }
    }
    UpdateButtons();
}

void CDlgNoteListBase::SetMerch(CMerch* pMerch)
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

bool CDlgNoteListBase::GetTrendDay(CIoViewBase* pTrend, CGmtTime& Day) const
{
    auto* pView = DYNAMIC_DOWNCAST(CIoViewTrend, pTrend);
    CMarketIOCTimeInfo Info;
    if (!pView || !pView->GetCurrentIOCTime(Info))
        return false;
    Day = Info.m_TimeTradingDay;
    return true;
}

bool CDlgNoteListBase::MineModeMismatch(CIoViewBase* pView) const
{
    // The popup always lists every mine.
    if (m_bPopup || !pView)
        return false;
    if (!pView->IsKindOf(RUNTIME_CLASS(CIoViewTrend)))
        return !m_bHistory;
    // A trend view without its trading day yet cannot give one: the history stays until it can.
    CGmtTime Day;
    return m_bHistory && GetTrendDay(pView, Day);
}

void CDlgNoteListBase::UpdateMerch(bool bPost)
{
    CIoViewBase* pView = GetFrameActiveView();
    CMerch* pMerch = pView ? pView->GetMerchXml() : nullptr;
    if (!pMerch)
        return;
    const CMerchKey Key(pMerch->m_MerchInfo.m_iMarketId, pMerch->m_MerchInfo.m_StrMerchCode);
    const bool bChanged = !Key.IsSameMerch(m_MerchKey);
    // The view's object is the one to read, also for the same key (the market may have been
    // loaded anew).
    m_pMerch = pMerch;
    if (bChanged) {
        m_MerchKey = Key;
        if (bPost)
            PostMessage(UM_MerchChanged, 0, 0);
    }
    if (m_iMode == kModeMines && bPost && MineModeMismatch(pView))
        PostMessage(UM_ModeSwitch, 0, 0);
}

LRESULT CDlgNoteListBase::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (IsWindowVisible()) {
        UpdateMerch(true);
        UpdateButtons();
    }
    return 0;
}

LRESULT CDlgNoteListBase::OnMerchChanged(WPARAM, LPARAM)
{
    RefreshDialy();
    return 0;
}

LRESULT CDlgNoteListBase::OnModeSwitch(WPARAM, LPARAM)
{
    CIoViewBase* pView = GetFrameActiveView();
    if (m_iMode == kModeMines && MineModeMismatch(pView))
        OpenDialy(kModeMines, nullptr, pView);
    return 0;
}

LRESULT CDlgNoteListBase::OnReserved(WPARAM, LPARAM)
{
    return 0;
}

void CDlgNoteListBase::OnNewsResponse(int, const CMmiCommBase* pResp, CMerch* pMerch)
{
    // Only a message here: the work is done when the window gets to it.
    if (!pResp || pResp->GetCommType() != ECTRespNewsLandMine || !pMerch || !::IsWindow(GetSafeHwnd()) ||
        m_MerchKey.m_StrMerchCode.IsEmpty() || m_iMode != kModeMines)
        return;
    if (!CMerchKey(pMerch->m_MerchInfo.m_iMarketId, pMerch->m_MerchInfo.m_StrMerchCode).IsSameMerch(m_MerchKey))
        return;
    PostMessage(UM_LandMineUpdate, 0, 0);
}

const LandMineMap* CDlgNoteListBase::CurrentMines() const
{
    return m_pMerch ? &m_pMerch->m_mapLandMine : nullptr;
}

// ---- texts ---------------------------------------------------------------------------------------------

CString CDlgNoteListBase::GetTitleString() const
{
    const CMerch* pMerch = FindNoteMerch(m_MerchKey);
    if (!pMerch && m_pMerch && CMerchKey(m_pMerch->m_MerchInfo.m_iMarketId, m_pMerch->m_MerchInfo.m_StrMerchCode).IsSameMerch(m_MerchKey))
        pMerch = m_pMerch;
    const bool bSimplified = CLanguage::GetInistance().IsChinese();
    const CString& StrCode = m_MerchKey.m_StrMerchCode;
    CString StrTitle;
    if (m_iMode == kModeDiary) {
        const CString StrWord = bSimplified ? L"投资日记" : L"投資日記";
        if (pMerch)
            StrTitle.Format(L"%s [%s-%s]", StrWord.GetString(), LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName).GetString(),
                            StrCode.GetString());
        else
            StrTitle.Format(L"%s [%s]", StrWord.GetString(), StrCode.GetString());
        return StrTitle;
    }
    if (!pMerch) {
        StrTitle.Format(L"信息地雷 [%s]", StrCode.GetString());
        return StrTitle;
    }
    const CString& StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
    if (m_bPopup)
        StrTitle.Format(L"%s [%s-%s]", bSimplified ? L"资讯" : L"資訊", StrName.GetString(), StrCode.GetString());
    else
        StrTitle.Format(m_bHistory ? L"信息地雷 [%s-%s]" : L"实时信息地雷 [%s-%s]", StrName.GetString(), StrCode.GetString());
    return StrTitle;
}

CString CDlgNoteListBase::GetNoteString(const T_UserNoteInfo& Note)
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

CString CDlgNoteListBase::GetLandMineString(const T_LandMineTitle& Mine, bool bHistory)
{
    const CString& StrTime = Mine.m_StrUpdateTime;
    int f[6] = {0, 0, 0, 0, 0, 0};
    const int nRead = std::swscanf(StrTime.GetString(), L"%04d-%02d-%02d %02d:%02d:%02d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
    CString StrPart = StrTime;
    // A time of day is shown only when the text has one; a date is enough for the history.
    if (nRead >= 3 && (bHistory || nRead == 6)) {
        const CTime Local = CGmtTime(f[0], f[1], f[2], f[3], f[4], f[5]).ToLocalTime();
        if (bHistory)
            StrPart.Format(L"%04d-%02d-%02d", Local.GetYear(), Local.GetMonth(), Local.GetDay());
        else
            StrPart.Format(L"%02d:%02d:%02d", Local.GetHour(), Local.GetMinute(), Local.GetSecond());
    } else if (const int iSpace = StrTime.Find(L' '); iSpace >= 0) {
        if (bHistory)
            StrPart = StrTime.Left(iSpace);
        else if (iSpace + 1 < StrTime.GetLength())
            StrPart = StrTime.Mid(iSpace + 1);
    }
    CString StrLine;
    StrLine.Format(L"%s  %s (%dB)", StrPart.GetString(), Mine.m_StrTitle.GetString(), int(Mine.m_iConLen));
    return LgConvertTS(StrLine);
}

std::vector<T_LandMineTitle> CDlgNoteListBase::BuildLandMineArray(const LandMineMap& Mines, bool bHistory, const CGmtTime& Day)
{
    std::vector<T_LandMineTitle> aOut;
    CString StrStart, StrEnd;
    if (!bHistory) {
        CGmtTime Start, End;
        GetLocalDayGmtRange(Day, Start, End);
        StrStart = NoteGmtText(Start);
        StrEnd = NoteGmtText(End);
    }
    for (const auto& kv : Mines)
        for (const T_LandMineTitle& Mine : kv.second) {
            if (!bHistory && (Mine.m_StrUpdateTime.IsEmpty() || Mine.m_StrUpdateTime < StrStart || Mine.m_StrUpdateTime > StrEnd))
                continue;
            aOut.push_back(Mine);
        }
    return aOut;
}

CString CDlgNoteListBase::GetLabelText() const
{
    CString Str;
    if (CWnd* pLabel = GetDlgItem(IDC_LABEL))
        pLabel->GetWindowText(Str);
    return Str;
}

// ---- list and reader -------------------------------------------------------------------------------------

void CDlgNoteListBase::RefreshDialy()
{
    if (m_MerchKey.m_StrMerchCode.IsEmpty() || !::IsWindow(m_List.GetSafeHwnd()))
        return;
    if (!m_bPopup)
        SetWindowText(GetTitleString());
    ShowListView();
    FillList();
    if (m_bPopup)
        SetWindowText(GetTitleString());
    if (m_iMode == kModeMines && m_pMerch)
        RequestMineList();
}

void CDlgNoteListBase::RequestMineList()
{
    CAbsCenterManager* pCenter = GetNewsCenter();
    if (!pCenter)
        return;
    CMmiNewsReqLandMine Req;
    Req.m_iMarketId = m_MerchKey.m_iMarketId;
    Req.m_StrMerchCode = m_MerchKey.m_StrMerchCode;
    Req.m_iIndexInfo = 4;
    Req.m_iCount = 200;
    Req.m_iInfoType = 2;
    const CGmtTime Tomorrow = NoteDay(pCenter->GetServerTime() + CGmtTimeSpan(86400));
    Req.m_StrUpdateTime = Tomorrow.Format(L"%Y-%m-%d 00:00:00");
    SendLandMineRequest(Req);
}

void CDlgNoteListBase::RequestMineContent(const T_LandMineTitle& Mine)
{
    CAbsCenterManager* pCenter = GetNewsCenter();
    if (!pCenter)
        return;
    CMmiNewsReqLandMine Req;
    Req.m_iMarketId = m_MerchKey.m_iMarketId;
    Req.m_StrMerchCode = m_MerchKey.m_StrMerchCode;
    Req.m_iIndexInfo = Mine.m_iInfoIndex;
    Req.m_iCount = kMineContentCount;
    Req.m_iInfoType = 0;
    SendLandMineRequest(Req);
}

T_UserNoteInfo* CDlgNoteListBase::FindNote(uint32_t uId)
{
    for (T_UserNoteInfo& Note : m_aNotes)
        if (Note.m_uUniqueId == uId)
            return &Note;
    return nullptr;
}

bool CDlgNoteListBase::SelectedNoteId(uint32_t& uId) const
{
    const int iSel = m_List.GetCurSel();
    if (iSel < 0)
        return false;
    uId = uint32_t(m_List.GetItemData(iSel));
    return true;
}

void CDlgNoteListBase::FillList()
{
    if (m_iMode == kModeDiary) {
        CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(m_MerchKey, m_aNotes);
        uint32_t uKeep = 0;
        const bool bKeep = SelectedNoteId(uKeep);
        int iSelect = -1;
        {
            CAutoLockWindowUpdate Lock(&m_List);
            m_List.ResetContent();
            for (const T_UserNoteInfo& Note : m_aNotes) {
                const int i = m_List.AddString(GetNoteString(Note));
                m_List.SetItemData(i, DWORD_PTR(Note.m_uUniqueId));
                if (bKeep && Note.m_uUniqueId == uKeep)
                    iSelect = i;
            }
            if (iSelect < 0 && m_List.GetCount() > 0)
                iSelect = 0;
            m_List.SetCurSel(iSelect);
        }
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
        const LandMineMap* pMines = CurrentMines();
        m_mapMines = pMines ? *pMines : LandMineMap();
        m_aShownMines = BuildLandMineArray(m_mapMines, m_bHistory, m_MineDay);
        int iSelect = -1;
        {
            CAutoLockWindowUpdate Lock(&m_List);
            m_List.ResetContent();
            for (const T_LandMineTitle& Mine : m_aShownMines) {
                const CString StrLine = GetLandMineString(Mine, m_bHistory);
                const int i = m_List.AddString(StrLine);
                if (iSelect < 0 && !StrKeep.IsEmpty() && StrLine.Left(StrKeep.GetLength()) == StrKeep)
                    iSelect = i;
            }
            if (iSelect < 0 && m_List.GetCount() > 0)
                iSelect = 0;
            m_List.SetCurSel(iSelect);
        }
        m_List.Invalidate();
        if (IsReaderShown()) {
            if (iSelect >= 0)
                ShowMine(iSelect, false);
            else
                ShowListView();
        }
    }
    UpdateButtons();
}

bool CDlgNoteListBase::IsReaderShown() const
{
    return ::IsWindow(m_Reader.GetSafeHwnd()) && (m_Reader.GetStyle() & WS_VISIBLE) != 0;
}

void CDlgNoteListBase::ShowListView()
{
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return;
    const bool bReaderHadFocus = ::GetFocus() == m_Reader.GetSafeHwnd();
    m_Reader.ShowWindow(SW_HIDE);
    if (CWnd* pLabel = GetDlgItem(IDC_LABEL); pLabel && m_bPopup)
        pLabel->ShowWindow(SW_HIDE);
    m_List.ShowWindow(SW_SHOW);
    if (bReaderHadFocus)
        m_List.SetFocus();
    if (!m_bPopup) {
        CString StrText;
        GetWindowText(StrText);
        SetDlgItemText(IDC_LABEL, StrText);
    }
}

void CDlgNoteListBase::ShowNote(T_UserNoteInfo& Note, bool bLoad)
{
    const bool bListHadFocus = ::GetFocus() == m_List.GetSafeHwnd();
    m_List.ShowWindow(SW_HIDE);
    m_Reader.ShowWindow(SW_SHOW);
    if (CWnd* pLabel = GetDlgItem(IDC_LABEL))
        pLabel->ShowWindow(SW_SHOW);
    if (bListHadFocus)
        m_Reader.SetFocus();
    if (bLoad && Note.m_StrContent.IsEmpty())
        CUserNoteInfoManager::Instance().ReadUserNoteContent(Note);
    SetDlgItemText(IDC_LABEL, GetNoteString(Note));
    if (Note.m_StrContent.IsEmpty())
        m_Reader.SetWindowText(L"[无内容]");
    else
        m_Reader.SetWindowText(m_bPopup ? LgConvertTS(Note.m_StrContent) : Note.m_StrContent);
}

void CDlgNoteListBase::ShowMine(int iIndex, bool bForce)
{
    if (iIndex < 0 || iIndex >= int(m_aShownMines.size()))
        return;
    const bool bListHadFocus = ::GetFocus() == m_List.GetSafeHwnd();
    m_List.ShowWindow(SW_HIDE);
    m_Reader.ShowWindow(SW_SHOW);
    if (CWnd* pLabel = GetDlgItem(IDC_LABEL))
        pLabel->ShowWindow(SW_SHOW);
    if (bListHadFocus)
        m_Reader.SetFocus();
    const T_LandMineTitle& Mine = m_aShownMines[size_t(iIndex)];
    if (!Mine.m_bContent || bForce)
        RequestMineContent(Mine);
    SetDlgItemText(IDC_LABEL, GetLandMineString(Mine, m_bHistory));
    // Until the content is there the reader names the item.
    const CString& StrText = Mine.m_bContent ? Mine.m_StrContent : Mine.m_StrTitle;
    m_Reader.SetWindowText(m_bPopup ? LgConvertTS(StrText) : StrText);
}

LRESULT CDlgNoteListBase::OnLandMineUpdate(WPARAM, LPARAM)
{
    const LandMineMap* pMines = CurrentMines();
    if (m_iMode != kModeMines || !pMines || !::IsWindow(m_List.GetSafeHwnd()))
        return 0;
    bool bSame = MineCount(*pMines) == MineCount(m_mapMines);
    auto b = m_mapMines.cbegin();
    for (auto a = pMines->cbegin(); bSame && a != pMines->cend() && b != m_mapMines.cend(); ++a, ++b) {
        bSame = a->second.size() == b->second.size();
        for (size_t i = 0; bSame && i < a->second.size(); ++i) {
            const T_LandMineTitle &x = a->second[i], &y = b->second[i];
            bSame = x.m_iInfoIndex == y.m_iInfoIndex && x.m_StrUpdateTime == y.m_StrUpdateTime && x.m_StrTitle == y.m_StrTitle &&
                    x.m_iConLen == y.m_iConLen;
        }
    }
    if (!bSame) {
        FillList();
        return 0;
    }
    // The same mines: only what they carry changed (a content arrived).
    const int iSel = m_List.GetCurSel();
    const T_LandMineTitle Before = iSel >= 0 && iSel < int(m_aShownMines.size()) ? m_aShownMines[size_t(iSel)] : T_LandMineTitle();
    m_mapMines = *pMines;
    m_aShownMines = BuildLandMineArray(m_mapMines, m_bHistory, m_MineDay);
    if (IsReaderShown() && iSel >= 0 && iSel < int(m_aShownMines.size()) && !(m_aShownMines[size_t(iSel)] == Before)) {
        m_List.DeleteString(UINT(iSel));
        m_List.InsertString(iSel, GetLandMineString(m_aShownMines[size_t(iSel)], m_bHistory));
        m_List.SetCurSel(iSel);
        ShowMine(iSel, false);
    }
    return 0;
}

void CDlgNoteListBase::UpdateButtons()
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
    Enable(IDC_WRITE, bDiary);
    Enable(IDC_MODIFY, bDiary && bSelected);
    Enable(IDC_DELETE, bDiary && bSelected);
    Enable(IDC_CLEAR, bDiary && m_List.GetCount() > 0);
}

void CDlgNoteListBase::OnListSelChange()
{
    UpdateButtons();
}

void CDlgNoteListBase::OnToggle()
{
    if (IsReaderShown() && !m_List.IsWindowVisible()) {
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
        ShowMine(iSel, false);
    }
}

// ---- diary changes -----------------------------------------------------------------------------------------

bool CDlgNoteListBase::EditNote(T_UserNoteInfo& Note)
{
    return CDlgNewNote::EditNote(Note);
}

int CDlgNoteListBase::Ask(const CString& StrText)
{
    return TipsMessage(StrText, MB_YESNO | MB_ICONQUESTION);
}

void CDlgNoteListBase::RefreshActiveView()
{
    if (CIoViewBase* pView = GetFrameActiveView())
        pView->RefreshRegion();
}

void CDlgNoteListBase::OnWrite()
{
    if (m_iMode != kModeDiary)
        return;
    T_UserNoteInfo Note;
    CUserNoteInfoManager::InitNewUserNote(Note);
    // Dated by the market's clock, as the charts the note is marked on are, not the computer's.
    if (CAbsCenterManager* pCenter = GetNewsCenter())
        if (const CGmtTime Now = pCenter->GetServerTime(); Now.GetTime() > 0)
            Note.m_Time = Now;
    Note.m_MerchKey = m_MerchKey;
    if (!EditNote(Note))
        return;
    if (!CUserNoteInfoManager::Instance().NewUserNote(Note)) {
        ShowToastMessage(LgConvertTS(L"添加投资日记失败！"), 0, 2000);
        return;
    }
    CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(m_MerchKey, m_aNotes);
    // The new line goes where the list first differs from the store's order; the selection
    // stays where it was.
    int iAt = -1;
    for (int i = 0; i < int(m_aNotes.size()); ++i)
        if (i >= m_List.GetCount() || uint32_t(m_List.GetItemData(i)) != m_aNotes[size_t(i)].m_uUniqueId) {
            iAt = i;
            break;
        }
    int iInserted = iAt >= 0 && m_aNotes[size_t(iAt)].m_uUniqueId == Note.m_uUniqueId
                        ? m_List.InsertString(iAt, GetNoteString(m_aNotes[size_t(iAt)]))
                        : LB_ERR;
    if (iInserted >= 0)
        m_List.SetItemData(iInserted, DWORD_PTR(Note.m_uUniqueId));
    if (iInserted < 0 || m_List.GetCount() != int(m_aNotes.size()))
        FillList();
    UpdateButtons();
    RefreshActiveView();
    ShowToastMessage(LgConvertTS(L"添加投资日记成功"), 0, 2000);
}

void CDlgNoteListBase::OnModify()
{
    uint32_t uId = 0;
    T_UserNoteInfo* pNote = m_iMode == kModeDiary && SelectedNoteId(uId) ? FindNote(uId) : nullptr;
    if (!pNote)
        return;
    ShowNote(*pNote, true);
    T_UserNoteInfo Note = *pNote;
    if (!EditNote(Note))
        return;
    const bool bTimeChanged = Note.m_Time.GetTime() != pNote->m_Time.GetTime();
    if (!CUserNoteInfoManager::Instance().ModifyUserNote(Note)) {
        // Nothing is lost: the store keeps the note as it was on disk.
        ShowToastMessage(LgConvertTS(L"修改投资日记失败！"), 0, 2000);
        FillList();
        return;
    }
    const bool bReader = IsReaderShown();
    CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(m_MerchKey, m_aNotes);
    if (bTimeChanged) {
        FillList();
    } else {
        const int iSel = m_List.GetCurSel();
        if (T_UserNoteInfo* pShown = FindNote(Note.m_uUniqueId); pShown && iSel >= 0) {
            m_List.DeleteString(UINT(iSel));
            m_List.InsertString(iSel, GetNoteString(*pShown));
            m_List.SetItemData(iSel, DWORD_PTR(Note.m_uUniqueId));
            m_List.SetCurSel(iSel);
            if (bReader)
                ShowNote(*pShown, true);
        } else {
            FillList();
        }
    }
    RefreshActiveView();
    ShowToastMessage(LgConvertTS(L"修改投资日记成功"), 0, 2000);
}

void CDlgNoteListBase::OnDelete()
{
    uint32_t uId = 0;
    const T_UserNoteInfo* pNote = m_iMode == kModeDiary && SelectedNoteId(uId) ? FindNote(uId) : nullptr;
    if (!pNote || Ask(LgConvertTS(L"您确定删除该投资日记吗？")) != IDYES)
        return;
    const T_UserNoteInfo Note = *pNote;
    m_List.DeleteString(UINT(m_List.GetCurSel()));
    const bool bDone = CUserNoteInfoManager::Instance().DelUserNote(Note);
    FillList();
    ShowListView();
    RefreshActiveView();
    if (!bDone)
        ShowToastMessage(LgConvertTS(L"删除投资日记失败！"), 0, 2000);
}

void CDlgNoteListBase::OnClear()
{
    if (m_iMode != kModeDiary || Ask(LgConvertTS(L"您确定清除该商品的所有投资日记吗？")) != IDYES)
        return;
    m_List.ResetContent();
    m_aNotes.clear();
    CUserNoteInfoManager::Instance().ClearUserAllNote(m_MerchKey);
    const bool bDone = !CUserNoteInfoManager::HasUserNoteFiles(m_MerchKey);
    if (!bDone)
        FillList();
    ShowListView();
    UpdateButtons();
    RefreshActiveView();
    if (!bDone)
        ShowToastMessage(LgConvertTS(L"清空投资日记失败！"), 0, 2000);
}

void CDlgNoteListBase::OnContextMenu(CWnd*, CPoint point)
{
    CRect rcList;
    m_List.GetWindowRect(&rcList);
    if (point.x == -1 && point.y == -1)
        point = rcList.TopLeft();
    else if (!m_List.IsWindowVisible() || !rcList.PtInRect(point))
        return;
    CMenu Menu;
    if (!Menu.CreatePopupMenu())
        return;
    for (size_t i = 0; i < m_aTopButtons.size(); ++i) {
        CWnd* pButton = GetDlgItem(m_aTopButtons[i]);
        if (!pButton)
            continue;
        CString StrText;
        pButton->GetWindowText(StrText);
        Menu.AppendMenu(MF_STRING | (pButton->IsWindowEnabled() ? 0u : UINT(MF_GRAYED)), UINT_PTR(m_aTopButtons[i]), StrText);
        if (i == 0)
            Menu.AppendMenu(MF_SEPARATOR);
    }
    Menu.SetDefaultItem(IDC_TOGGLE);
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---- the docked panel -----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgNotePad, CDlgNoteListBase)

BEGIN_MESSAGE_MAP(CDlgNotePad, CDlgNoteListBase)
    ON_BN_CLICKED(IDC_FLOAT, &CDlgNotePad::OnFloat)
    ON_BN_CLICKED(IDC_HIDE, &CDlgNotePad::OnHide)
    ON_STN_DBLCLK(IDC_LABEL, &CDlgNotePad::OnLabelDblClk)
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CDlgNotePad::CDlgNotePad(CWnd* pParent) : CDlgNoteListBase(IDD, false, pParent) {}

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
    CMainFrame* pMain = NoteFrame();
    if (pBar && pMain && (GetStyle() & WS_CHILD))
        pMain->ShowControlBar(pBar, FALSE, FALSE);
    else
        ShowWindow(SW_HIDE);
}

void CDlgNotePad::OnFloat()
{
    CWnd* pParent = GetParent();
    if (auto* pBar = pParent ? DYNAMIC_DOWNCAST(CMyContainerBar, pParent) : nullptr)
        pBar->ToggleMyDock();
}

void CDlgNotePad::OnLabelDblClk()
{
    OnFloat();
}

void CDlgNotePad::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click on an empty spot of the top bar docks or floats the bar.
    CDlgNoteListBase::OnLButtonDblClk(nFlags, point);
    OnFloat();
}

LRESULT CDlgNotePad::OnNcHitTest(CPoint point)
{
    // Not dragged by a caption.
    const LRESULT lHit = CDlgNoteListBase::OnNcHitTest(point);
    return lHit == HTCAPTION ? HTCLIENT : lHit;
}

// ---- the popup ---------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgDialy, CDlgNoteListBase)

BEGIN_MESSAGE_MAP(CDlgDialy, CDlgNoteListBase)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgDialy::CDlgDialy(CWnd* pParent) : CDlgNoteListBase(IDD, true, pParent) {}

void CDlgDialy::OnOK()
{
    // Enter does nothing.
}

void CDlgDialy::OnCancel()
{
    // The object stays; the next show makes a new window.
    m_aNotes.clear();
    DestroyWindow();
}

void CDlgDialy::OnClose()
{
    OnCancel();
}
