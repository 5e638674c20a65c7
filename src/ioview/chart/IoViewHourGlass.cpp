// The hourglass view: lifecycle, settings, requests, data check and the worker.
#include "ioview/chart/IoViewHourGlass.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HotKey.h"
#include "commonlib/NumberFormat.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/settings/DlgMarketProfile.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace hourclass {

IMPLEMENT_DYNCREATE(CIoViewHourGlass, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHourGlass, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(mprofile::kMsgCalcUpdate, &CIoViewHourGlass::OnCalcUpdate)
    ON_MESSAGE(mprofile::kMsgCalcEnableSettings, &CIoViewHourGlass::OnCalcEnableSettings)
    ON_MESSAGE(CIoViewHourGlass::kMsgSearchButton, &CIoViewHourGlass::OnSearchButtonClicked)
    ON_MESSAGE(0x600, &CIoViewHourGlass::OnKeyboardResult)
    ON_MESSAGE(0x642, &CIoViewHourGlass::OnKeyboardTargetEnd)
    ON_EN_CHANGE(CIoViewHourGlass::kSearchEditId, &CIoViewHourGlass::OnSearchEditChange)
END_MESSAGE_MAP()

namespace {

// The K-line request kinds of the data attention.
constexpr DWORD kHgAttendKinds = 10;
constexpr int64_t kHgDay = 86400;

}  // namespace

CIoViewHourGlass::CIoViewHourGlass()
    : m_Worker("HourGlass",
               [aLetters = [] {
                   std::vector<CString> a;
                   mprofile::InitPeriodLetters(a, true);
                   return a;
               }()](T_HourGlassInput& In, T_HourGlassResult& Out, const mprofile::CCalcStop& Stop) {
                   return CalcProfiles(In, aLetters, Out, &Stop);
               })
{
    LoadSearchBoxFace();
}

CIoViewHourGlass::~CIoViewHourGlass()
{
    // The worker first: its steps use only their own copies, and it must not post to a
    // window that is going.
    m_Worker.SetNotifyWindow(nullptr);
    m_Worker.Stop();
    RegisterHotKeyTarget(0, E_HotKeyType(6));
}

void CIoViewHourGlass::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

// ---- window -------------------------------------------------------------------------------------

int CIoViewHourGlass::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    ModifyStyle(0, WS_CLIPCHILDREN);
    mprofile::InitPeriodLetters(m_aLetters, true);
    CreateSettingsDialog();
    CreateSearchBox();
    ChangeFontToBold(TRUE);
    m_Worker.SetNotifyWindow(GetSafeHwnd());
    m_Worker.Start();
    return 1;
}

void CIoViewHourGlass::OnDestroy()
{
    m_Worker.SetNotifyWindow(nullptr);
    RegisterHotKeyTarget(0, E_HotKeyType(6));  // while the window is still there to compare
    CIoViewBase::OnDestroy();
}

void CIoViewHourGlass::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CIoViewHourGlass::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

BOOL CIoViewHourGlass::PreTranslateMessage(MSG* pMsg)
{
    if (m_bHostedInDialog && pMsg && pMsg->message == WM_RBUTTONDOWN)
        return TRUE;
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewHourGlass::CreateSettingsDialog()
{
    CDlgMarketProfile::CreateStrip(m_pDlgSettings, this, this, CDlgMarketProfile::kModeHourGlass, m_Settings.m_iPeriod,
                                   m_Settings.m_fInterval, m_Settings.m_iPercent, MerchDisplayName());
}

LRESULT CIoViewHourGlass::OnCalcEnableSettings(WPARAM wParam, LPARAM)
{
    if (!m_pDlgSettings || !m_pDlgSettings->GetSafeHwnd())
        return 0;
    m_pDlgSettings->EnableWindow(wParam ? TRUE : FALSE);
    return 1;
}

LRESULT CIoViewHourGlass::OnCalcUpdate(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 1) {
        if (m_Grid.GetSafeHwnd())
            m_Grid.Refresh();
        return 1;
    }
    T_HourGlassResult Result;
    if (lParam == 1 && m_Worker.TakeResult(Result)) {
        TakeCalcResult(Result);
    } else if (lParam == 0 && m_eState == ECSCalculating) {
        SetCalcState(ECSIdle);  // the step found nothing to show; the grid stays as it was
    }
    return 1;
}

void CIoViewHourGlass::TakeCalcResult(T_HourGlassResult& Result)
{
    if (Result.m_bWaitingForInterval) {
        SetCalcState(ECSWaitingForInterval);
        return;
    }
    m_mapDays = std::move(Result.m_mapDays);
    m_aPriceLevels = std::move(Result.m_aPriceLevels);
    if (m_iDaysPerColumn > 1)
        m_aGroups = std::move(Result.m_aGroups);
    else
        m_aGroups.clear();
    SetCalcState(ECSDone);
    if (GetSafeHwnd()) {
        CreateGrid();
        FillGrid();
        RecalcLayout();
        Invalidate();
    }
}

// ---- merchandise and data -------------------------------------------------------------------------

CString CIoViewHourGlass::MerchDisplayName() const
{
    return m_pMerchXml ? CUtilTool::GetMerchNameUseLanguage(m_pMerchXml) : CString();
}

void CIoViewHourGlass::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId;
    (void)StrMerchCode;
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    m_bMerchChanging = TRUE;
    m_iRequestCount = 0;
    m_Worker.NewGeneration();  // a step of the former merchandise is dropped
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.DeleteAllItems();
        m_Grid.Refresh();
    }
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kHgAttendKinds));
    m_aPeriodKLines.RemoveAll();
    m_Settings.m_fInterval = mprofile::T_MarketProfileSettings::kIntervalUnset;
    m_iDaysPerColumn = 1;
    m_aGroups.clear();
    if (m_pDlgSettings) {
        m_pDlgSettings->SetInfoText(MerchDisplayName());
        m_pDlgSettings->SetPriceInterval(m_Settings.m_fInterval);
        m_pDlgSettings->SelectDays(1);
    }
    if (m_SearchBox.GetSafeHwnd()) {
        m_SearchBox.SetTipText(MerchDisplayName());
        m_SearchBox.Invalidate();
    }
    OnVDataForceUpdate();
}

void CIoViewHourGlass::ClearProfiles(bool bAll)
{
    (void)bAll;
    m_mapDays.clear();
    m_aGroups.clear();
    m_fBasePrice = 0.0f;
}

void CIoViewHourGlass::OnVDataForceUpdate()
{
    EnsurePriceInterval();
    SetCalcState(ECSIdle);
    ClearProfiles(true);
    m_iRequestCount = 0;
    RequestViewData();
    m_bMerchChanging = FALSE;
}

void CIoViewHourGlass::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (pMerch && pMerch == m_pMerchXml && pMerch->m_pRealtimePrice)
        EnsurePriceInterval();
}

void CIoViewHourGlass::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    (void)dwKLineTypeBase;
    if (!pMerch || pMerch != m_pMerchXml || m_eState != ECSRequested)
        return;
    EnsurePriceInterval();
    CGmtTime RefTime;
    if (CheckKLineData(RefTime) != 0) {
        RequestViewData();
    } else {
        m_iRequestCount = 0;
        SetCalcState(ECSDataComplete);
        StartCalculation();
    }
}

E_KLineTypeBase CIoViewHourGlass::GetPeriodKLineType() const
{
    return (m_Settings.m_iPeriod == 60 || m_Settings.m_iPeriod == 120) ? EKTBHour : EKTB5Min;
}

T_HgSessionTimes CIoViewHourGlass::GetSessionTimes() const
{
    T_HgSessionTimes s;
    if (m_pMerchXml) {
        const auto& a = m_pMerchXml->m_Market.m_MarketInfo.m_OpenCloseTimes;
        if (a.GetSize() > 0) {
            s.m_iFirstOpenMinute = a[0].m_iTimeOpen;
            s.m_iCloseMinute = a[a.GetSize() - 1].m_iTimeClose;
        }
    }
    return s;
}

bool CIoViewHourGlass::IsSameDay(const CGmtTime& a, const CGmtTime& b) const
{
    return m_pMerchXml && IsSameTradingDay(GetSessionTimes(), a, b);
}

void CIoViewHourGlass::RequestViewData()
{
    if (!m_pMerchXml)
        return;
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqPrice.m_StrMerchCode = m_pMerchXml->GetCode();
    DoRequestViewData(ReqPrice, 1);
    CMmiReqSpreatTable ReqSpread;
    ReqSpread.m_iMarketId = m_pMerchXml->GetMarketId();
    DoRequestViewData(ReqSpread, 1);

    CGmtTime RefTime;
    const int iMissing = CheckKLineData(RefTime);
    if (iMissing != 0 && m_iRequestCount < int(kMaxRequests)) {
        CMmiReqMerchKLine Req;
        Req.m_iMarketId = m_pMerchXml->GetMarketId();
        Req.m_StrMerchCode = m_pMerchXml->GetCode();
        Req.m_eReqTimeType = ERTYFrontCount;
        const CGmtTime Now = m_pAbsCenterManager ? m_pAbsCenterManager->GetServerTime() : CGmtTime();
        if (iMissing == 1) {
            CGmtTime Day = Now;
            SaveDay(Day);
            Req.m_eKLineTypeBase = EKTBDay;
            Req.m_TimeSpecify = Day;
            Req.m_iFrontCount = m_iDays + 5;
        } else {
            Req.m_eKLineTypeBase = GetPeriodKLineType();
            Req.m_TimeSpecify = RefTime.GetTime() != 0 ? RefTime : Now;
            Req.m_iFrontCount = 500;
        }
        Req.m_iCount = Req.m_iFrontCount;
        DoRequestViewData(Req, 1);
        SetCalcState(ECSRequested);
        ++m_iRequestCount;
    } else if (iMissing != 0) {
        m_iRequestCount = 0;
        ShowNoData();
    } else {
        m_iRequestCount = 0;
        SetCalcState(ECSDataComplete);
        StartCalculation();
    }
}

void CIoViewHourGlass::ShowNoData()
{
    SetCalcState(ECSNoData);
    if (m_Grid.GetSafeHwnd())
        m_Grid.ShowWindow(SW_HIDE);
    for (CXScrollBar* p : {&m_ScrollV, &m_ScrollH})
        if (p->GetSafeHwnd())
            p->ShowWindow(SW_HIDE);
    if (GetSafeHwnd()) {
        Invalidate();
        UpdateWindow();
    }
}

CString CIoViewHourGlass::GetNoDataText() const
{
    return CLanguage::GetInistance().TranslateText(L"IoViewHourGlass_0_0", L"没有数据");
}

CGmtTime CIoViewHourGlass::GetLastTradingDay()
{
    if (!m_pMerchXml || !m_pAbsCenterManager)
        return CGmtTime();
    CMerchKLineNode* pDay = m_pMerchXml->FindMerchKLineNode(EKTBDay);
    if (!pDay || pDay->m_KLines.GetSize() == 0)
        return CGmtTime();
    CMarketIOCTimeInfo Info;
    if (!m_pMerchXml->m_Market.GetRecentTradingDay(m_pAbsCenterManager->GetServerTime(), Info, m_pMerchXml))
        return CGmtTime();
    CGmtTime Day = Info.m_TimeTradingDay;
    SaveDay(Day);
    if (!BePassedCloseTime(m_pMerchXml, m_pAbsCenterManager)) {
        // The day still runs: the profile ends on the day before (Friday for a Monday).
        Day = CGmtTime(Day.GetTime() - kHgDay);
        if (Day.GetDayOfWeek() == 1)
            Day = CGmtTime(Day.GetTime() - 2 * kHgDay);
        else if (Day.GetDayOfWeek() == 7)
            Day = CGmtTime(Day.GetTime() - kHgDay);
    }
    const CKLineArray& a = pDay->m_KLines;
    for (int iTry = 0; iTry < 10; ++iTry) {
        for (INT_PTR i = a.GetSize() - 1; i >= 0; --i) {
            if (!IsSameDay(a[i].m_TimeCurrent, Day))
                continue;
            if (m_pMerchXml->GetMarketId() == 2015 && a[i].m_TimeCurrent.GetDayOfWeek() == 7 && i > 0)
                return a[i - 1].m_TimeCurrent;
            return a[i].m_TimeCurrent;
        }
        Day = CGmtTime(Day.GetTime() - kHgDay);
    }
    return CGmtTime();
}

CGmtTime CIoViewHourGlass::GetFirstDay()
{
    if (!m_pMerchXml)
        return CGmtTime();
    CMerchKLineNode* pDay = m_pMerchXml->FindMerchKLineNode(EKTBDay);
    const CGmtTime Last = GetLastTradingDay();
    if (!pDay || Last.GetTime() == 0)
        return CGmtTime();
    const CKLineArray& a = pDay->m_KLines;
    for (INT_PTR i = a.GetSize() - 1; i >= 0; --i) {
        if (a[i].m_TimeCurrent == Last) {
            const INT_PTR iFirst = i - m_iDays + 1;
            return iFirst < 0 ? CGmtTime() : a[iFirst].m_TimeCurrent;
        }
    }
    return CGmtTime();
}

int CIoViewHourGlass::CheckKLineData(CGmtTime& RefTime)
{
    RefTime = CGmtTime();
    if (!m_pMerchXml)
        return 1;
    CMerchKLineNode* pDay = m_pMerchXml->FindMerchKLineNode(EKTBDay);
    if (!pDay || pDay->m_KLines.GetSize() < m_iDays + 2)
        return 1;
    CGmtTime First = GetFirstDay();
    CGmtTime Last = GetLastTradingDay();
    SaveDay(First);
    SaveDay(Last);
    const T_HgSessionTimes s = GetSessionTimes();
    First = CGmtTime(First.GetTime() + int64_t(s.m_iFirstOpenMinute) * 60);
    Last = CGmtTime(Last.GetTime() + int64_t(s.m_iCloseMinute) * 60 - 10800);
    CMerchKLineNode* pMin = m_pMerchXml->FindMerchKLineNode(GetPeriodKLineType());
    if (!pMin)
        return 2;
    const CGmtTime Now = m_pAbsCenterManager ? m_pAbsCenterManager->GetServerTime() : CGmtTime();
    const CKLineArray& a = pMin->m_KLines;
    if (a.GetSize() == 0) {
        RefTime = Now;
        return 2;
    }
    if (a[a.GetSize() - 1].m_TimeCurrent < Last) {
        RefTime = Now;
        return 2;
    }
    if (CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(a, CGmtTime(First.GetTime() + 300)) >= 0)
        return 0;
    RefTime = a[0].m_TimeCurrent;
    return 2;
}

void CIoViewHourGlass::CollectDayKLines()
{
    if (!m_pMerchXml)
        return;
    CMerchKLineNode* pDay = m_pMerchXml->FindMerchKLineNode(EKTBDay);
    if (!pDay)
        return;
    m_aDayKLines.RemoveAll();
    const CGmtTime Last = GetLastTradingDay();
    if (Last.GetTime() == 0)
        return;
    hourclass::CollectDayKLines(pDay->m_KLines, Last, m_iDays, m_aDayKLines, m_fHighest, m_fLowest);
    m_fBasePrice = m_aDayKLines.GetSize() > 0 ? m_fLowest : 0.0f;
    BuildPriceLevels(m_fLowest, m_fHighest, m_Settings.m_fInterval, m_pMerchXml->m_MerchInfo.m_iSaveDec,
                     m_aPriceLevels);
}

bool CIoViewHourGlass::PrepareKLines()
{
    if (!m_pMerchXml)
        return false;
    CMerchKLineNode* pDay = m_pMerchXml->FindMerchKLineNode(EKTBDay);
    if (!pDay || pDay->m_KLines.GetSize() <= m_iDays)
        return false;
    CollectDayKLines();
    if (m_aDayKLines.GetSize() == 0)
        return false;
    const T_HgSessionTimes s = GetSessionTimes();
    CGmtTime Start = m_aDayKLines[0].m_TimeCurrent;
    SaveDay(Start);
    Start = CGmtTime(Start.GetTime() + int64_t(s.m_iFirstOpenMinute) * 60);
    CGmtTime End = m_aDayKLines[m_aDayKLines.GetSize() - 1].m_TimeCurrent;
    SaveDay(End);
    End = CGmtTime(End.GetTime() + int64_t(s.m_iCloseMinute) * 60);
    CMerchKLineNode* pMin = m_pMerchXml->FindMerchKLineNode(GetPeriodKLineType());
    if (!pMin)
        return false;
    const CKLineArray& a = pMin->m_KLines;
    const int n = int(a.GetSize());
    int i = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(a, Start);
    if (i < 0)
        i = 0;
    while (i < n && !IsSameDay(a[i].m_TimeCurrent, m_aDayKLines[0].m_TimeCurrent))
        ++i;
    int j = BePassedCloseTime(m_pMerchXml, m_pAbsCenterManager)
                ? n - 1
                : CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(a, End);
    while (j >= 0 && !IsSameDay(a[j].m_TimeCurrent, m_aDayKLines[m_aDayKLines.GetSize() - 1].m_TimeCurrent))
        --j;
    if (i < 0 || j < 0 || i >= n || i >= j)
        return false;
    CKLineArray aCopy;
    aCopy.SetSize(0, j - i + 1);
    for (int k = i; k <= j; ++k)
        aCopy.Add(a[k]);
    const int iPeriod = m_Settings.m_iPeriod;
    if (iPeriod == 15 || iPeriod == 30 || iPeriod == 120) {
        CKLineArray aCombined;
        if (!CMerchKLineNode::CombinMinuteN(m_pMerchXml, iPeriod, aCopy, aCombined))
            return false;
        m_aPeriodKLines = std::move(aCombined);
    } else {
        m_aPeriodKLines = std::move(aCopy);
    }
    SetCalcState(ECSPrepared);
    return true;
}

void CIoViewHourGlass::StartCalculation()
{
    if (!m_pMerchXml)
        return;
    if (m_eState == ECSDataComplete) {
        if (!PrepareKLines()) {
            SetCalcState(ECSIdle);
            return;
        }
    } else if (m_eState != ECSRecalculate && m_eState != ECSIntervalKnown && m_eState != ECSPrepared) {
        return;
    }
    if (!m_Settings.HasInterval()) {
        SetCalcState(ECSWaitingForInterval);
        return;
    }
    if (m_aPriceLevels.empty())
        BuildPriceLevels(m_fLowest, m_fHighest, m_Settings.m_fInterval, m_pMerchXml->m_MerchInfo.m_iSaveDec,
                         m_aPriceLevels);
    T_HourGlassInput In;
    In.m_aPeriodKLines.Copy(m_aPeriodKLines);
    In.m_aDayKLines.Copy(m_aDayKLines);
    if (CMerchKLineNode* pDay = m_pMerchXml->FindMerchKLineNode(EKTBDay))
        In.m_aAllDayKLines.Copy(pDay->m_KLines);
    In.m_aPriceLevels = m_aPriceLevels;
    In.m_fInterval = m_Settings.m_fInterval;
    In.m_fBase = m_fBasePrice;
    In.m_iPeriod = m_Settings.m_iPeriod;
    In.m_iDecimals = m_pMerchXml->m_MerchInfo.m_iSaveDec;
    In.m_iDaysPerColumn = m_iDaysPerColumn;
    In.m_iPercent = m_Settings.m_iPercent;
    In.m_iLetterTimeOffset = m_Settings.m_iPeriod * 60;
    In.m_Sessions = GetSessionTimes();
    SetCalcState(ECSCalculating);
    m_Worker.Submit(std::move(In));
}

// ---- price interval -------------------------------------------------------------------------------

bool CIoViewHourGlass::EnsurePriceInterval()
{
    if (m_Settings.HasInterval())
        return true;
    if (!m_pMerchXml || !m_pMerchXml->m_pRealtimePrice)
        return false;
    if (m_pAbsCenterManager) {
        const CRealtimePrice& Price = *m_pMerchXml->m_pRealtimePrice;
        const float fUp = m_pAbsCenterManager->GetSpreadStep(m_pMerchXml->GetMarketId(), 0, Price.GetBuyPrice(), FALSE);
        const float fDown =
            m_pAbsCenterManager->GetSpreadStep(m_pMerchXml->GetMarketId(), 0, Price.GetSellPrice(), TRUE);
        const float fStep = std::min(fUp, fDown);
        if (fStep > 0.0f) {
            m_Settings.SetInterval(fStep);
            if (m_pDlgSettings)
                m_pDlgSettings->SetPriceInterval(fStep);
            if (m_eState == ECSWaitingForInterval) {
                SetCalcState(ECSIntervalKnown);
                CollectDayKLines();
                StartCalculation();
            }
            return true;
        }
    }
    CalcDefaultPriceInterval();
    if (!m_Settings.HasInterval() || !m_pDlgSettings)
        return m_Settings.HasInterval();
    m_pDlgSettings->SetPriceInterval(m_Settings.m_fInterval);
    return true;
}

void CIoViewHourGlass::CalcDefaultPriceInterval()
{
    if (!m_pMerchXml || m_Settings.HasInterval())
        return;
    const E_ReportType eKind = GetMerchKind(m_pMerchXml);
    float fHigh = 0.0f, fLow = 0.0f;
    if (CMerchKLineNode* pDay = m_pMerchXml->FindMerchKLineNode(EKTBDay); pDay && pDay->m_KLines.GetSize() > 1) {
        const CKLine& K = pDay->m_KLines[pDay->m_KLines.GetSize() - 2];
        fHigh = K.m_fPriceHigh;
        fLow = K.m_fPriceLow;
    }
    if ((fHigh == 0.0f || fLow == 0.0f) && m_pMerchXml->m_pRealtimePrice) {
        fHigh = m_pMerchXml->m_pRealtimePrice->m_fPriceHigh;
        fLow = m_pMerchXml->m_pRealtimePrice->m_fPriceLow;
    }
    const float f = mprofile::CalcDefaultPriceInterval(fHigh, fLow, m_pMerchXml->m_MerchInfo.m_iSaveDec,
                                                       eKind == ERTExp || eKind == ERTExpForeign);
    if (!m_Settings.SetInterval(f))
        return;
    if (m_pDlgSettings)
        m_pDlgSettings->SetPriceInterval(f);
    if (m_eState == ECSWaitingForInterval) {
        SetCalcState(ECSIntervalKnown);
        CollectDayKLines();
        StartCalculation();
    }
}

float CIoViewHourGlass::GetMinPriceStep()
{
    if (!m_pMerchXml || !m_pMerchXml->m_pRealtimePrice)
        return 0.0f;
    if (!m_pAbsCenterManager)
        return -0.1f;
    const CRealtimePrice& Price = *m_pMerchXml->m_pRealtimePrice;
    return std::min(m_pAbsCenterManager->GetSpreadStep(m_pMerchXml->GetMarketId(), 0, Price.GetBuyPrice(), FALSE),
                    m_pAbsCenterManager->GetSpreadStep(m_pMerchXml->GetMarketId(), 0, Price.GetSellPrice(), TRUE));
}

// ---- settings -------------------------------------------------------------------------------------

void CIoViewHourGlass::OnPriceIntervalChange(float fInterval)
{
    if (fInterval == m_Settings.m_fInterval || !m_Settings.SetInterval(fInterval))
        return;
    m_Worker.NewGeneration();
    ClearProfiles(false);
    CollectDayKLines();
    SetCalcState(ECSRecalculate);
    StartCalculation();
}

void CIoViewHourGlass::OnCycleChange(int iMinutes)
{
    if (iMinutes == m_Settings.m_iPeriod || !m_Settings.SetPeriod(iMinutes))
        return;
    m_Worker.NewGeneration();
    ClearProfiles(false);
    m_aPeriodKLines.RemoveAll();
    SetCalcState(ECSReRequest);
    m_iRequestCount = 0;
    RequestViewData();
}

void CIoViewHourGlass::OnVolumeRangeChange(int iPercent)
{
    if (iPercent == m_Settings.m_iPercent || !m_Settings.SetPercent(iPercent))
        return;
    if (m_pDlgSettings)
        m_pDlgSettings->SetVolumeRange(iPercent);
    CalcValueArea(m_mapDays, m_aGroups, m_iDaysPerColumn, m_Settings.m_iPercent, 2, true);
    FillGrid();
    if (m_Grid.GetSafeHwnd())
        m_Grid.AutoSize();
}

void CIoViewHourGlass::OnDaysChange(int iDays)
{
    if (iDays == m_iDays || iDays < 1)
        return;
    m_iDaysPerColumn = 1;
    m_aGroups.clear();
    if (m_pDlgSettings)
        m_pDlgSettings->SelectDays(1);
    m_iDays = iDays;
    m_Worker.NewGeneration();
    if (m_Grid.GetSafeHwnd())
        m_Grid.SetFocus();
    m_iRequestCount = 0;
    RequestViewData();
}

void CIoViewHourGlass::OnMergeDaysChange(int iDays)
{
    if (iDays == m_iDaysPerColumn || iDays < 1)
        return;
    m_iDaysPerColumn = iDays;
    if (m_pDlgSettings)
        m_pDlgSettings->SelectDays(iDays);
    BuildDayGroups(m_mapDays, m_aDayKLines, m_iDaysPerColumn, m_aGroups);
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.SetFocus();
        FillGrid();
        m_Grid.AutoSize();
    }
}

// ---- persistence ------------------------------------------------------------------------------------

bool CIoViewHourGlass::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(Utf8ToUnicode(pszType).c_str()) != CString(kXmlName))
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const CString StrCode = pszCode ? CString(Utf8ToUnicode(pszCode).c_str()) : CString();
    // Values out of range are refused: the defaults stay.
    m_Settings.ReadXml(*pElement);
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager() && !StrCode.IsEmpty())
        m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch);
    if (m_pDlgSettings) {
        if (m_Settings.HasInterval())
            m_pDlgSettings->SetPriceInterval(m_Settings.m_fInterval);
        m_pDlgSettings->SelectCycle(m_Settings.m_iPeriod);
        m_pDlgSettings->SetVolumeRange(m_Settings.m_iPercent);
    }
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}

CString CIoViewHourGlass::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), UnicodeToUtf8(kXmlName).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(),
                         m_pMerchXml ? UnicodeToUtf8(m_pMerchXml->GetCode().GetString()).c_str() : "");
    if (m_pMerchXml)
        Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml->GetMarketId());
    else
        Element.SetAttribute(GetXmlElementAttrMarketId(), "");
    m_Settings.WriteXml(Element);
    return FinishIoViewXml(Element);
}

// ---- search box and keyboard spirit ------------------------------------------------------------------

LRESULT CIoViewHourGlass::OnSearchButtonClicked(WPARAM, LPARAM)
{
    if (m_SearchBox.GetSafeHwnd())
        m_SearchBox.SetWindowText(L"");
    DisplayKeyboardDlg(m_rcSearch);
    return 0;
}

void CIoViewHourGlass::OnSearchEditChange()
{
    // Typing opens the keyboard spirit, which takes the text over.
    CString StrText;
    if (m_SearchBox.GetSafeHwnd())
        m_SearchBox.GetWindowText(StrText);
    if (StrText.IsEmpty())
        return;
    m_SearchBox.SetWindowText(L"");
    DisplayKeyboardDlg(m_rcSearch);
}

LRESULT CIoViewHourGlass::OnKeyboardResult(WPARAM wParam, LPARAM)
{
    CMerch* pMerch = TakeSpiritMerch(wParam);
    if (!pMerch)
        return 0;
    OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    return 1;
}

LRESULT CIoViewHourGlass::OnKeyboardTargetEnd(WPARAM, LPARAM)
{
    RegisterHotKeyTarget(0, E_HotKeyType(6));
    return 1;
}

bool CIoViewHourGlass::UiNotifyUpdate()
{
    const CString StrName = m_pDlgSettings ? MerchDisplayName() : CString();
    if (m_pDlgSettings) {
        m_pDlgSettings->SetInfoText(StrName);
        m_pDlgSettings->ApplyLanguage();
        if (IsWindowVisible())
            m_pDlgSettings->Invalidate();
    }
    if (m_SearchBox.GetSafeHwnd()) {
        m_SearchBox.SetTipText(StrName);
        m_SearchBox.Invalidate();
    }
    return true;
}

}  // namespace hourclass
