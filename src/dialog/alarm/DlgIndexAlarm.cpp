/*
 * Shows a chart centred on the moment an alarm fired. SetAlarmInfo must run before the dialog is
 * opened, because OnInitDialog reads the stored fields once to choose the merchandise, bar
 * interval, time window and indicators. The view's window is destroyed in OnDestroy and its C++
 * object in the destructor; later language and skin notices restyle the open dialog.
 */
#include "dialog/alarm/DlgIndexAlarm.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/kline/IoViewIndexAlarmKline.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

IMPLEMENT_DYNAMIC(CDlgIndexAlarm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgIndexAlarm, CDialogEx)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgIndexAlarm::CDlgIndexAlarm(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgIndexAlarm::~CDlgIndexAlarm() { delete m_pView; }

// The merchandise pointer is kept, not owned; null leaves the choice to OnInitDialog.
void CDlgIndexAlarm::SetAlarmInfo(CMerch* pMerch, const CString& StrMainIndex, const CString& StrSubIndex,
                                  int iCycleKind, const CGmtTime& AlarmTime, bool bFlag1, bool bFlag2)
{
    m_pMerch = pMerch;
    m_StrMainIndex = StrMainIndex;
    m_StrSubIndex = StrSubIndex;
    m_iCycleKind = iCycleKind;
    m_AlarmTime = AlarmTime;
    m_bFlag1 = bFlag1;
    m_bFlag2 = bFlag2;
}

// The kind less one indexes the table of hours: kind 1 gives 2 * 3600 = 7200 and kind 4 gives 30 *
// 3600 = 108000.
long long CDlgIndexAlarm::HalfWidthOfCycle(int iCycleKind)
{
    static const long long kHours[4] = {2, 6, 10, 30};
    return iCycleKind >= 1 && iCycleKind <= 4 ? kHours[iCycleKind - 1] * 3600 : 0;
}

BOOL CDlgIndexAlarm::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetIsNeedDragScale(FALSE);
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    m_pView = new CIoViewIndexAlarmKline;
    m_pView->SetCenterManager(pCenter);
    if (!m_pView->Create(AfxRegisterWndClass(0), L"", 0x50000100, CRect(0, 0, 0, 0), this, kViewId)) {
        // The dialog still opens, but empty; returning here keeps the calls below from using a
        // null view.
        delete m_pView;
        m_pView = nullptr;
        return TRUE;
    }
    m_pView->SetHideMenuR(1);
    m_pView->SetBeShowTopToolBar(false);
    m_pView->InitialIoViewFace(m_pView);
    if (!m_pMerch && pCenter && pCenter->GetMerchManager())
        m_pMerch = pCenter->GetMerchManager()->FindMerch(L"600000", 1);
    SetWindowPos(nullptr, 0, 0, 855, 520, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    CRect rc;
    GetClientRect(&rc);
    m_pView->MoveWindow(&rc);
    m_pView->ShowWindow(SW_SHOW);
    if (m_pMerch)
        m_pView->OnVDataMerchChanged(m_pMerch->GetMarketId(), m_pMerch->GetCode(), m_pMerch);
    // The rest works on the first chart node, so the set-up ends here if there is none.
    if (m_pView->m_MerchParamArray.GetSize() == 0)
        return TRUE;
    T_MerchNodeUserData* pNode = m_pView->m_MerchParamArray[0];
    static const E_NodeTimeInterval kTypes[4] = {ENTIMinute, ENTIMinuteUser, ENTIMinute5, ENTIMinute15};
    // Kind 2 picks ENTIMinuteUser, so its count of 3 minutes is put in place before the interval
    // is set.
    if (m_iCycleKind == 2)
        m_pView->m_iUserMinutes = 3;
    m_pView->SetTimeInterval(pNode, m_iCycleKind >= 1 && m_iCycleKind <= 4 ? kTypes[m_iCycleKind - 1] : ENTIMinute);
    const long long iHalf = HalfWidthOfCycle(m_iCycleKind);
    // For kind 1 and an alarm at 10:00 the range is 08:00 to 12:00. A kind outside 1 to 4 sets no
    // range.
    if (iHalf > 0)
        m_pView->SetTimeRange(CGmtTime(m_AlarmTime.GetTime() - iHalf), CGmtTime(m_AlarmTime.GetTime() + iHalf));
    m_pView->SetRecordInfo(m_AlarmTime, m_bFlag1, m_bFlag2);
    m_pView->SetCurveTitle(pNode);
    m_pView->ReDrawAysnc();
    m_pView->RequestViewData();
    m_pView->SetNeedDrawRiseFallSign(CLanguage::ConvertTS(m_StrMainIndex, TRUE) != L"Brisca");
    if (m_StrMainIndex == L"Stelmar指标")
        m_pView->ShowSaneIndexOrFalcor(true, false);
    else if (m_StrMainIndex == L"Falcor")
        m_pView->ShowSaneIndexOrFalcor(false, true);
    else
        m_pView->AddShowIndex(m_StrMainIndex, 0, 0, 0);
    // The second indicator goes into region 1, so it is added once AddSubRegion has returned
    // non-zero.
    if (m_pView->AddSubRegion(1, 0, 0, 0) != 0)
        m_pView->AddShowIndex(m_StrSubIndex, 1, 0, 0);
    m_pView->SetFocus();
    // FALSE tells the dialog manager that the focus was already set here.
    return FALSE;
}

BOOL CDlgIndexAlarm::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd && CWnd::FromHandlePermanent(pMsg->hwnd))
        ::SetFocus(pMsg->hwnd);
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgIndexAlarm::OnDestroy()
{
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->DestroyWindow();
    CDialogEx::OnDestroy();
}

bool CDlgIndexAlarm::UiNotifyUpdate()
{
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    return true;
}

void CDlgIndexAlarm::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (int(eUpdate) != 2)
        return;
    ResetSkin(0);
    // krvnmain's chart follows the dialog's skin at once.
    if (IsLine5Program() && m_pView)
        m_pView->SkinNotifyUpdate(eUpdate);
}
