#include "dialog/options/DlgOptAlarm.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/GmtTime.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <cwchar>
#include <memory>
#include <mutex>
#include <set>

namespace {

const T_OptResultColumn kOptAlarmColumns[CDlgOptAlarm::kColumns] = {
    {"time", L"时间", true},      {"code", L"期权代码", true}, {"month", L"月份", true},
    {"type", L"call/put", false}, {"strike", L"行使价", true}, {"grossoi", L"未平仓", true},
    {"totalvol", L"总量", true},  {"vol", L"成交量", true},
};

// Pieces of a text split at a character, empty pieces dropped.
std::vector<CString> OptAlarmSplit(const CString& Str, wchar_t ch)
{
    std::vector<CString> a;
    int iStart = 0;
    for (int i = 0; i <= Str.GetLength(); ++i)
        if (i == Str.GetLength() || Str[i] == ch) {
            if (i > iStart)
                a.push_back(Str.Mid(iStart, i - iStart));
            iStart = i + 1;
        }
    return a;
}

CString OptAlarmQuantity(double f)
{
    return Float2DelvoString2(false, f, 0, false, false);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgOptAlarm, CDlgOptAlarmBase)
    ON_BN_CLICKED(CDlgOptAlarm::IDC_ALARM_PANEL, &CDlgOptAlarm::OnAlarmPanel)
    ON_BN_CLICKED(CDlgOptAlarm::IDC_SCOPE, &CDlgOptAlarm::OnScopeRadio)
END_MESSAGE_MAP()

CDlgOptAlarm::CDlgOptAlarm() : CDlgOptAlarmBase(IDD, kOptAlarmColumns, kColumns, true)
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (pDoc && pDoc->m_pAbsCenterManager) {
        m_pCenterManager = pDoc->m_pAbsCenterManager;
        m_pOptCentre = pDoc->m_pOptAlarmCenter;
        m_pCentre = m_pOptCentre;
        if (m_pOptCentre)
            m_pOptCentre->AddNotify(this);
    }
}

CDlgOptAlarm::~CDlgOptAlarm()
{
    // Returns once no delivery of the service to this window is under way.
    if (m_pOptCentre)
        m_pOptCentre->DelNotify(this);
}

void CDlgOptAlarm::ClearFramePointer()
{
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); pMain && pMain->m_pDlgOptAlarm == this)
        pMain->m_pDlgOptAlarm = nullptr;
}

CString CDlgOptAlarm::ResultFileFor(const CString& StrUser) const
{
    return CPathFactory::GetOptAlarmRetFileName(StrUser);
}

BOOL CDlgOptAlarm::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    InitSharedControls();
    if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_RULE_OPERATOR))) {
        pCombo->ResetContent();
        for (const wchar_t* psz : {L">", L">=", L"<", L"<="})
            pCombo->AddString(psz);
    }
    m_List.CreateResultGrid(this);
    LoadFlags();
    SetWindowPos(nullptr, 0, 0, 780, 640, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CenterWindow();
    LayoutControls();
    ApplyAlarmScope();
    ShowPanel(0);
    LoadResults();
    UpdateData(FALSE);
    m_hMainWnd = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    return TRUE;
}

void CDlgOptAlarm::ApplyAlarmScope()
{
    m_iScopeIndex = 0;
    CheckDlgButton(IDC_SCOPE, BST_CHECKED);
    ShowControls({IDC_SCOPE_TEXT}, true);
    CheckDlgButton(IDC_RULE, BST_CHECKED);
    CheckDlgButton(IDC_RULE_TOTAL, BST_CHECKED);
    if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_RULE_OPERATOR)))
        pCombo->SetCurSel(0);
    SetDlgItemText(IDC_RULE_VALUE, L"500");
    for (int iId = IDC_RULE; iId <= IDC_RULE_SAVE; ++iId)
        if (CWnd* p = GetDlgItem(iId))
            p->EnableWindow(FALSE);
}

void CDlgOptAlarm::OnScopeRadio()
{
    UpdateData(TRUE);
    if (m_pOptCentre)
        m_pOptCentre->SetAlarmRealType(m_iScopeIndex);
    ApplyAlarmScope();
    if (m_pOptCentre)
        m_pOptCentre->SynAlarmRealType();
}

void CDlgOptAlarm::ShowOwnPanel(int iPanel)
{
    ShowControls({IDC_SCOPE, IDC_SCOPE_TEXT, IDC_RULE, IDC_RULE_TOTAL, IDC_RULE_OPERATOR, IDC_RULE_VALUE, IDC_RULE_SAVE},
                 iPanel == 0);
}

void CDlgOptAlarm::LayoutControls()
{
    if (!::IsWindow(m_hWnd))
        return;
    CRect rc;
    GetClientRect(&rc);
    if (rc.Height() < 0)
        return;
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    if (m_List.GetGrid().GetSafeHwnd()) {
        m_List.GetGrid().MoveWindow(l, t + 210, r - l, std::max(0, b - 36 - (t + 210)));
        m_List.GetGrid().AutoSizeAllColumns(0, 5);
        m_List.GetGrid().AutoSizeRows();
        m_List.GetGrid().Invalidate();
    }
    constexpr int kRow = 22;
    const int g = (210 - (t + 37) - 5 * kRow) / 6;
    auto Move = [this](int iId, int x, int y, int w, int h) {
        if (CWnd* p = GetDlgItem(iId))
            p->MoveWindow(x, y, w, h);
    };
    Move(IDC_ALARM_PANEL, l + 18, t + 10, 80, 27);
    Move(IDC_PROMPT_PANEL, l + 18 + 80 + 15, t + 10, 80, 27);
    int y = t + 37 + g;
    Move(IDC_SCOPE, l + 18, y, 100, kRow);
    y += kRow + g;
    Move(IDC_SCOPE_TEXT, l + 18, y, 400, kRow);
    y += kRow + g;
    Move(IDC_RULE, l + 18, y, 250, kRow);
    y += kRow + g;
    Move(IDC_RULE_TOTAL, l + 18, y, 70, kRow);
    Move(IDC_RULE_OPERATOR, l + 18 + 70 + 1, y, 65, kRow);
    Move(IDC_RULE_VALUE, l + 18 + 70 + 66 + 25, y, 65, kRow);
    y += kRow + g;
    Move(IDC_RULE_SAVE, l + 18, y, 80, 27);
    y = t + 37 + g;
    for (int iId : {int(IDC_SOUND_NONE), int(IDC_SOUND_SYSTEM), int(IDC_SOUND_CUSTOM), int(IDC_POPUP), int(IDC_STATUS_BAR)}) {
        Move(iId, l + 18, y, 150, kRow);
        y += kRow + g;
    }
    LayoutBottomBar(rc);
}

bool CDlgOptAlarm::IsCallType(const CString& StrKind)
{
    const long l = std::wcstol(StrKind.GetString(), nullptr, 10);
    return l == 6 || l == 22;
}

bool CDlgOptAlarm::ParseServiceTime(const CString& StrText, int64_t& tOut)
{
    const std::vector<CString> aPieces = OptAlarmSplit(StrText, L' ');
    if (aPieces.empty() || aPieces.size() > 3)
        return false;
    // Three fields of digits each: a date or a time of day that is not one fails.
    auto ReadFields = [](const CString& Str, wchar_t ch, int (&aOut)[3]) {
        const std::vector<CString> a = OptAlarmSplit(Str, ch);
        if (a.size() != 3)
            return false;
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < a[size_t(i)].GetLength(); ++k)
                if (a[size_t(i)][k] < L'0' || a[size_t(i)][k] > L'9')
                    return false;
            aOut[i] = int(std::wcstol(a[size_t(i)].GetString(), nullptr, 10));
        }
        return true;
    };
    int aDate[3] = {}, aTime[3] = {};
    if (!ReadFields(aPieces[0], L'-', aDate))
        return false;
    // The zone follows the time of day directly ("10:00:00+0800") or after a blank.
    CString StrZone;
    if (aPieces.size() > 1) {
        CString StrTime = aPieces[1];
        const int iSign = StrTime.FindOneOf(L"+-");
        if (iSign >= 0) {
            StrZone = StrTime.Mid(iSign);
            StrTime = StrTime.Left(iSign);
        }
        if (aPieces.size() > 2) {
            if (!StrZone.IsEmpty())
                return false;
            StrZone = aPieces[2];
        }
        if (!ReadFields(StrTime, L':', aTime))
            return false;
    }
    int64_t t = CGmtTime(aDate[0], aDate[1], aDate[2], aTime[0], aTime[1], aTime[2]).GetTime();
    if (!StrZone.IsEmpty()) {
        if (StrZone.GetLength() != 5)
            return false;
        for (int i = 1; i < 5; ++i)
            if (StrZone[i] < L'0' || StrZone[i] > L'9')
                return false;
        const int iOffset = ((StrZone[1] - L'0') * 10 + (StrZone[2] - L'0')) * 3600 +
                            ((StrZone[3] - L'0') * 10 + (StrZone[4] - L'0')) * 60;
        if (StrZone[0] == L'+')
            t -= iOffset;
        else if (StrZone[0] == L'-')
            t += iOffset;
        else
            return false;
    }
    tOut = t;
    return true;
}

std::vector<CString> CDlgOptAlarm::MerchRow(CMerch* pMerch, const CString& StrTime, float fHold, float fTotal,
                                            float fVolume) const
{
    const CMerchInfo& Info = pMerch->m_MerchInfo;
    CString StrMonth;
    StrMonth.Format(L"%d", Info.m_iExpiryDate / 100);
    return {StrTime,
            pMerch->GetCode(),
            StrMonth,
            IsCallType(Info.m_StrContractKind) ? L"call" : L"put",
            Float2String(Info.m_fStrikePrice, Info.m_iSaveDec, false, true, false),
            OptAlarmQuantity(fHold),
            OptAlarmQuantity(fTotal),
            OptAlarmQuantity(fVolume)};
}

void CDlgOptAlarm::OnAlarmChanged(void* pValue, int iCode, int)
{
    RemoveRowsOnChange(static_cast<CMerch*>(pValue), iCode);
}

void CDlgOptAlarm::OnMerchAlarm(CMerch* pMerch, const CString&, int, int)
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return;
    const CRealtimePrice& Price = *pMerch->m_pRealtimePrice;
    m_List.InsertRow(MerchRow(pMerch, GetNowText(), Price.m_fHoldTotal, Price.m_fVolumeTotal, Price.m_fVolumeCur), pMerch);
    m_List.Refresh();
    PopUpOnAlarm();
}

bool CDlgOptAlarm::RecordRow(const T_OptAlarmContract& Record, std::vector<CString>& aTexts, CMerch*& pMerch) const
{
    CMerchManager* pMerchs = m_pCenterManager ? m_pCenterManager->GetMerchManager() : nullptr;
    const std::string strCode(Record.m_szCode, strnlen(Record.m_szCode, sizeof(Record.m_szCode)));
    pMerch = pMerchs ? pMerchs->FindMerch(CString(CA2W(strCode.c_str(), CP_UTF8)), Record.m_iMarketId) : nullptr;
    if (!pMerch)
        return false;
    const CString StrTime(CA2W(std::string(Record.m_szTime, strnlen(Record.m_szTime, sizeof(Record.m_szTime))).c_str(), CP_UTF8));
    int64_t t = 0;
    const CString StrShown = ParseServiceTime(StrTime, t) ? FormatMarketTime(CGmtTime(t), L"%Y-%m-%d %H:%M:%S") : StrTime;
    aTexts = MerchRow(pMerch, StrShown, float(Record.m_iOpenInterest), float(Record.m_iTotalVolume), float(Record.m_iVolume));
    return true;
}

void CDlgOptAlarm::OptSysAlarm(const T_OptAlarmContract* pRecords, int iCount)
{
    if (!pRecords || iCount <= 0)
        return;
    for (int i = 0; i < iCount; ++i) {
        std::vector<CString> aTexts;
        CMerch* pMerch = nullptr;
        if (RecordRow(pRecords[i], aTexts, pMerch))
            m_List.InsertRow(aTexts, pMerch);  // an empty list sizes its columns at the first row
    }
    m_List.Refresh();
    PopUpOnAlarm();
}

void CDlgOptAlarm::OnServiceAlarmRecords(const T_OptAlarmContract* pRecords, int iCount)
{
    // The copy is the main window's once posted; it never waits for the UI thread, so the
    // service can be closed while a list is on its way.
    PostRecordList(m_hMainWnd.load(), pRecords, iCount);
}

namespace {

// The lists posted and not yet taken: a message dropped with its window, or still queued at
// the close, would otherwise never free its list.
struct T_OptAlarmPostedLists {
    std::mutex m;
    std::set<CDlgOptAlarm::T_PostedRecords*> lists;
};

T_OptAlarmPostedLists& OptAlarmPostedLists()
{
    static T_OptAlarmPostedLists s;
    return s;
}

}  // namespace

bool CDlgOptAlarm::PostRecordList(HWND hMain, const T_OptAlarmContract* pRecords, int iCount)
{
    if (!pRecords || iCount <= 0 || !hMain)
        return false;
    auto pCopy = std::make_unique<T_PostedRecords>(pRecords, pRecords + iCount);
    T_OptAlarmPostedLists& posted = OptAlarmPostedLists();
    std::lock_guard<std::mutex> lock(posted.m);  // held over the post: the receiver takes it only after
    if (!::PostMessage(hMain, UM_OptAlarmNotify, WPARAM(pCopy.get()), LPARAM(iCount)))
        return false;  // the window is gone: the copy goes with pCopy
    posted.lists.insert(pCopy.release());
    return true;
}

std::unique_ptr<CDlgOptAlarm::T_PostedRecords> CDlgOptAlarm::TakePostedRecordList(WPARAM wParam)
{
    auto* p = reinterpret_cast<T_PostedRecords*>(wParam);
    T_OptAlarmPostedLists& posted = OptAlarmPostedLists();
    std::lock_guard<std::mutex> lock(posted.m);
    if (!p || posted.lists.erase(p) == 0)
        return nullptr;
    return std::unique_ptr<T_PostedRecords>(p);
}

int CDlgOptAlarm::FreePostedRecordLists()
{
    std::set<T_PostedRecords*> lists;
    {
        T_OptAlarmPostedLists& posted = OptAlarmPostedLists();
        std::lock_guard<std::mutex> lock(posted.m);
        lists.swap(posted.lists);
    }
    for (T_PostedRecords* p : lists)
        delete p;
    return int(lists.size());
}

int CDlgOptAlarm::PostedRecordListsOnTheirWay()
{
    T_OptAlarmPostedLists& posted = OptAlarmPostedLists();
    std::lock_guard<std::mutex> lock(posted.m);
    return int(posted.lists.size());
}
