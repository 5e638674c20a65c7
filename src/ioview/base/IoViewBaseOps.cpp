// What every view does with merchandise and trading times: market classes, the board index,
// key conversions, stepping, the server clock, trading periods, the local rights-adjustment
// file, and the keyboard spirit and Escape handling the views share.
#include "ioview/base/IoViewBase.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "common/BindKeySpiritEdit.h"
#include "commonlib/HotKey.h"
#include "commonlib/CodeFile.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewChart.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MerchManager.h"

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int VokCmdCloseActivePage = 34501;
// A local weight file longer than this is refused before a buffer is made for it.
constexpr long VokWeightFileMaxBytes = 102400;
constexpr int64_t VokAfterCloseSeconds = 120;  // a period counts until two minutes after its close

// Reaches the center through the application's document rather than through a view. The result is
// null when there is no document or it is of another class, and the callers here pass that null on
// or test for it.
CAbsCenterManager* VoDocumentCenter()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

// Null while there is no main window, or when it is of another class, so each caller tests the
// result before using it.
CMainFrame* VoMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// A null center or a center without a manager ends as "not found", which lets callers pass an
// unchecked center straight in.
CMerch* VoFindMerch(CAbsCenterManager* pCenter, const wchar_t* pszCode, int iMarketId)
{
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(pszCode, iMarketId) : nullptr;
}

// The index of a merchandise's board: Shenzhen's by its market, else Shanghai's composite.
CMerch* VoAccordExpMerch(CAbsCenterManager* pCenter, const CMerch* pMerch)
{
    if (!pCenter || !pMerch)
        return nullptr;
    CMerch* pFound = nullptr;
    // Breed 1 takes the Shenzhen branch. The index code follows the merchandise's own market, but
    // the index itself is always looked up under market 1000: a merchandise of market 1008 leads
    // to 399102 in market 1000, and a market other than 1004 and 1008 leads to 399001.
    if (pMerch->m_Market.m_Breed.m_iBreedId == 1) {
        const int iMarket = pMerch->GetMarketId();
        const wchar_t* pszCode = iMarket == 1004 ? L"399101" : iMarket == 1008 ? L"399102" : L"399001";
        pFound = VoFindMerch(pCenter, pszCode, 1000);
    }
    // Also the way out when the Shenzhen index is not found, so the result can be the Shanghai
    // composite even for breed 1. It is null only when that lookup fails too.
    return pFound ? pFound : VoFindMerch(pCenter, L"000001", 0);
}

using VoCGmtTimeArray = CArray<CGmtTime, const CGmtTime&>;

// Adds the open/close pairs of a trading day, merging a pair that overlaps one held already.
void VoMergePeriods(const VoCGmtTimeArray& aPairs, VoCGmtTimeArray& aPeriods)
{
    // The entries are read two by two as open, close; a last entry without a partner is ignored.
    for (INT_PTR i = 0; i + 1 < aPairs.GetSize(); i += 2) {
        const CGmtTime& Open = aPairs[i];
        const CGmtTime& Close = aPairs[i + 1];
        bool bMerged = false;
        for (INT_PTR j = 0; j + 1 < aPeriods.GetSize(); j += 2) {
            // A held end that lies strictly inside the new pair is moved out to the new pair's
            // end. With 9:30-11:30 held, the pair 9:15-10:00 moves the opening and gives
            // 9:15-11:30.
            if (aPeriods[j] > Open && aPeriods[j] < Close) {
                aPeriods[j] = Open;
                bMerged = true;
            }
            if (aPeriods[j + 1] > Open && aPeriods[j + 1] < Close) {
                aPeriods[j + 1] = Close;
                bMerged = true;
            }
        }
        // A pair that moved no held end is added as it is, even if it equals a held pair or lies
        // within one. The list may therefore hold overlapping periods, which does no harm to a
        // test that asks whether some period holds the time.
        if (!bMerged) {
            aPeriods.Add(Open);
            aPeriods.Add(Close);
        }
    }
}

// Markets are told apart by the address of the market object, not by their id. Null merchandise is
// passed over and the order of first appearance is kept.
std::vector<CMarket*> VoDistinctMarkets(const CArray<CMerch*, CMerch*>& aMerchs)
{
    std::vector<CMarket*> aMarkets;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        if (!aMerchs[i])
            continue;
        CMarket* pMarket = &aMerchs[i]->m_Market;
        bool bKnown = false;
        for (CMarket* p : aMarkets)
            bKnown = bKnown || p == pMarket;
        if (!bKnown)
            aMarkets.push_back(pMarket);
    }
    return aMarkets;
}

// True when the time lies within the recent trading day, both ends included, of one merchandise
// with its own hours or of one of the markets.
bool VoInTradingDay(const CArray<CMerch*, CMerch*>& aMerchs, const std::vector<CMarket*>& aMarkets, const CGmtTime& Now)
{
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* pMerch = aMerchs[i];
        if (!pMerch || !pMerch->HasOwnTradeTimes())
            continue;
        CMarketIOCTimeInfo Info;
        if (pMerch->m_Market.GetRecentTradingDay(Now, Info, pMerch) && Info.m_TimeOpen <= Now && Info.m_TimeClose >= Now)
            return true;
    }
    // Counts the markets whose day does not hold the time; a market that cannot name a recent day
    // counts as outside. One market inside is enough: with two markets and one outside, 1 < 2 is
    // true. An empty list gives 0 < 0, hence false.
    size_t iOutside = 0;
    for (CMarket* pMarket : aMarkets) {
        CMarketIOCTimeInfo Info;
        if (!pMarket->GetRecentTradingDay(Now, Info) || Info.m_TimeOpen > Now || Info.m_TimeClose < Now)
            ++iOutside;
    }
    return iOutside < aMarkets.size();
}

} // namespace

// ---- merchandise ---------------------------------------------------------------------------------

E_ReportType CIoViewBase::GetMerchKind(const CMerch* pMerch)
{
    // A null merchandise is reported as ERTStockHk, so callers cannot tell it from a real one of
    // that kind.
    return pMerch ? pMerch->m_Market.GetReportType() : ERTStockHk;
}

// Searches the center of the application's document, whatever center this view holds.
CMerch* CIoViewBase::GetMerchAccordExpMerch(CMerch* pMerch)
{
    return VoAccordExpMerch(VoDocumentCenter(), pMerch);
}

// The same choice of index as GetMerchAccordExpMerch, but searched in the view's own center; a
// view without one gets null.
CMerch* CIoViewBase::FindAccordExpMerch(CMerch* pMerch)
{
    return VoAccordExpMerch(m_pAbsCenterManager, pMerch);
}

void CIoViewBase::GetSpecialAccordExpMerch(CArray<CMerch*, CMerch*>& aMerchs)
{
    // The list is replaced, not extended. An index that is not found is left out, so an entry's
    // position does not tell which index it is.
    aMerchs.RemoveAll();
    CAbsCenterManager* pCenter = VoDocumentCenter();
    static const struct {
        const wchar_t* pszCode;
        int iMarketId;
    } kIndexes[] = {{L"000001", 0}, {L"399001", 1000}, {L"399102", 1000}, {L"399101", 1000}};
    for (const auto& Index : kIndexes)
        if (CMerch* pMerch = VoFindMerch(pCenter, Index.pszCode, Index.iMarketId))
            aMerchs.Add(pMerch);
}

CMerch* CIoViewBase::ConvertMerchKeyToMerch(int iMarketId, const CString& StrCode)
{
    return VoFindMerch(m_pAbsCenterManager, StrCode, iMarketId);
}

// Appends to aMerchs without clearing it and returns how many keys were found. With dwSkip zero an
// unknown key leaves a null entry, which keeps the new entries in step with the keys. Of three
// keys with the second unknown, dwSkip 0 adds three entries and dwSkip 1 adds two; both return 2.
int CIoViewBase::ConvertMerchKeysToMerchs(const CArray<CMerchKey, const CMerchKey&>& aKeys,
                                          CArray<CMerch*, CMerch*>& aMerchs, DWORD dwSkip)
{
    int iFound = 0;
    for (INT_PTR i = 0; i < aKeys.GetSize(); ++i) {
        CMerch* pMerch = ConvertMerchKeyToMerch(aKeys[i].m_iMarketId, aKeys[i].m_StrMerchCode);
        if (pMerch)
            ++iFound;
        if (pMerch || !dwSkip)
            aMerchs.Add(pMerch);
    }
    return iFound;
}

CMerch* CIoViewBase::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (!pMerch || !pMerchs)
        return nullptr;
    CMerch* pFound = nullptr;
    const BOOL bFound = dwPrev ? pMerchs->FindPrevMerch(pMerch, pFound) : pMerchs->FindNextMerch(pMerch, pFound);
    // The manager's answer decides, not the pointer it may have filled in; null means there is
    // nothing to step to.
    return bFound ? pFound : nullptr;
}

// ---- trading times ---------------------------------------------------------------------------------

BOOL CIoViewBase::GetNowServerTime(CGmtTime& Time)
{
    // The view's own center goes first and the document's stands in for it. When neither exists,
    // Time keeps its old value, so the return value has to be tested.
    CAbsCenterManager* pCenter = m_pAbsCenterManager ? m_pAbsCenterManager : VoDocumentCenter();
    if (!pCenter)
        return FALSE;
    Time = pCenter->GetServerTime();
    return TRUE;
}

BOOL CIoViewBase::IsNowInTradeTimes(const CArray<CMerch*, CMerch*>& aMerchs, DWORD dwCheckDay)
{
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        return FALSE;
    // With dwCheckDay set, a time outside every trading day ends the test here, before the single
    // periods are looked at.
    const std::vector<CMarket*> aMarkets = VoDistinctMarkets(aMerchs);
    if (dwCheckDay && !VoInTradingDay(aMerchs, aMarkets, Now))
        return FALSE;

    VoCGmtTimeArray aPeriods;
    // Collects the hours of merchandise that has its own, then the loop below adds those of the
    // markets. The answer covers both sets together.
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* pMerch = aMerchs[i];
        CMarketIOCTimeInfo Info;
        if (pMerch && pMerch->HasOwnTradeTimes() && pMerch->m_Market.GetSpecialTradingDayTime(Now, Info, pMerch))
            VoMergePeriods(Info.m_aOCTimes, aPeriods);
    }
    for (CMarket* pMarket : aMarkets) {
        CMarketIOCTimeInfo Info;
        if (pMarket->GetSpecialTradingDayTime(Now, Info))
            VoMergePeriods(Info.m_aOCTimes, aPeriods);
    }
    // Both ends count, and only the close is extended. With dwCheckDay zero, a period that closes
    // at 15:00:00 still counts at 15:02:00 and no longer at 15:02:01.
    for (INT_PTR i = 0; i + 1 < aPeriods.GetSize(); i += 2)
        if (Now >= aPeriods[i] && Now <= aPeriods[i + 1] + CGmtTimeSpan(VokAfterCloseSeconds))
            return TRUE;
    return FALSE;
}

BOOL CIoViewBase::IsNowInTradeTimes(CMerch* pMerch, DWORD dwCheckDay)
{
    if (!pMerch)
        return FALSE;
    CArray<CMerch*, CMerch*> aMerchs;
    aMerchs.Add(pMerch);
    return IsNowInTradeTimes(aMerchs, dwCheckDay);
}

BOOL CIoViewBase::BePassedCloseTime(CMerch* pMerch)
{
    return BePassedCloseTime(pMerch, nullptr);
}

BOOL CIoViewBase::BePassedCloseTime(CMerch* pMerch, CAbsCenterManager* pCenter)
{
    // A null center means the document's, which is what the overload with one parameter relies on.
    if (!pCenter)
        pCenter = VoDocumentCenter();
    if (!pCenter || !pMerch)
        return FALSE;
    const CGmtTime Now = pCenter->GetServerTime();
    CMarketIOCTimeInfo Info;
    // Without a known trading day nothing can be said to have closed, so the answer is FALSE, as
    // it is for a null merchandise.
    if (!pMerch->m_Market.GetRecentTradingDay(Now, Info, pMerch))
        return FALSE;
    // The trading day is kept as 00:00 UTC of its date; today is the market's date.
    const CTime Today = Now.ToLocalTime();
    // A recent trading day of another date than today counts as closed without a look at its
    // hours: if that day is a Friday and today is Saturday, the answer is TRUE.
    const CGmtTime& Day = Info.m_TimeTradingDay;
    if (Day.GetYear() != Today.GetYear() || Day.GetMonth() != Today.GetMonth() || Day.GetDay() != Today.GetDay())
        return TRUE;
    // On the trading day itself the close has to be a full minute past: after a close at 15:00:00
    // this turns TRUE at 15:01:00.
    return Now >= Info.m_TimeClose + CGmtTimeSpan(60) ? TRUE : FALSE;
}

// ---- rights adjustment -------------------------------------------------------------------------------

void CIoViewBase::SetWeightType(E_WeightType eType)
{
    // A value outside the enumeration's range becomes EWTNone. The test relies on EWTPre being the
    // lowest value and EWTNone the highest, so a new type has to go between them.
    m_eWeightType = (eType < EWTPre || eType > EWTNone) ? EWTNone : eType;
}

BOOL CIoViewBase::ReadWeightDataFromLocalFile(CMerch* pMerch, CArray<CWeightData, const CWeightData&>& aWeights,
                                              UINT& uiCrc)
{
    // Both results are reset before the first test, so a caller never sees the weights of an
    // earlier call after a failure.
    aWeights.RemoveAll();
    uiCrc = 0;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pMerch || !pDoc)
        return FALSE;
    CString StrPath;
    if (!pDoc->GetLocalDataFilePath(0, pMerch->GetMarketId(), pMerch->GetCode(), StrPath) || StrPath.IsEmpty())
        return FALSE;
    // The pointer owns the file and closes it on every return below; its deleter is not run for a
    // null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> pFile(_wfopen(StrPath, L"rb"), &fclose);
    if (!pFile)
        return FALSE;
    if (fseek(pFile.get(), 0, SEEK_END) != 0)
        return FALSE;
    const long lLength = ftell(pFile.get());
    // Refuses an empty file, one over the limit, and the -1 by which ftell reports failure. The
    // seek back is needed because measuring left the position at the end.
    if (lLength <= 0 || lLength > VokWeightFileMaxBytes || fseek(pFile.get(), 0, SEEK_SET) != 0)
        return FALSE;
    std::vector<char> aBytes(static_cast<size_t>(lLength));
    if (fread(aBytes.data(), 1, aBytes.size(), pFile.get()) != aBytes.size())
        return FALSE;
    // Taken over the raw bytes before they are parsed, so it is set even when parsing fails.
    // Callers should go by the return value.
    uiCrc = CCodeFile::crc_32(aBytes.data(), aBytes.size());
    if (!CMerch::ReadWeightDatasFromBuffer(aBytes.data(), int(aBytes.size()), aWeights)) {
        aWeights.RemoveAll();
        return FALSE;
    }
    return TRUE;
}

// ---- keyboard ----------------------------------------------------------------------------------------

int CIoViewBase::DisplayKeyboardDlg(const CRect& rc)
{
    // Returns 1 on every path, so the result does not tell whether the dialog was shown.
    CMainFrame* pMain = VoMainFrame();
    if (!pMain)
        return 1;
    pMain->CloseKeyBoardDlg();
    pMain->ShowKeyBoardDlg(nullptr, this, EHKTMerch);
    CWnd* pDlg = pMain->GetKeyBoardDlg();
    if (!pDlg || !::IsWindow(pDlg->GetSafeHwnd()))
        return 1;
    // The corner is in this view's client coordinates and is turned into screen coordinates;
    // without a window it is used as it stands. The zero width and height below are ignored
    // because of SWP_NOSIZE.
    CPoint pt = rc.TopLeft();
    if (m_hWnd)
        ClientToScreen(&pt);
    pDlg->SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    RegisterHotKeyTarget(1, EHKTMerch);
    return 1;
}

void CIoViewBase::RegisterHotKeyTarget(DWORD dwOn, E_HotKeyType eKind)
{
    CMainFrame* pMain = VoMainFrame();
    if (!pMain)
        return;
    // Switching off gives the keys back to the frame only while this view still holds them, so a
    // view that lets go late does not take them from one that registered after it.
    if (dwOn)
        pMain->SetHotKeyTarget(this, int(eKind));
    else if (m_hWnd && pMain->GetHotKeyTarget() == this)
        pMain->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
}

CMerch* CIoViewBase::TakeSpiritMerch(WPARAM wParam)
{
    // The message parameter carries a CHotKey made with new, and this call takes it over and
    // deletes it on return, whatever the outcome. Call it once for a message and do not touch the
    // parameter afterwards.
    std::unique_ptr<CHotKey> pKey(reinterpret_cast<CHotKey*>(wParam));
    if (CMainFrame* pMain = VoMainFrame())
        if (auto* pSpirit = dynamic_cast<IKeySpiritDlg*>(pMain->GetKeyBoardDlg()))
            pSpirit->SetInputFlag(1);
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    return pKey && pMerchs ? pMerchs->FindMerch(pKey->m_StrParam, pKey->m_iMarketId) : nullptr;
}

int CIoViewBase::DealEscKey(DWORD dwChartFirst)
{
    if (auto* pChart = dynamic_cast<CIoViewChart*>(this)) {
        // The cross cursor or a chosen drawing tool: the key is the chart's.
        if (dwChartFirst && pChart->HasEscapeState())
            return 0;
        // A false answer means the chart has used the key up, and handling ends with 1. Otherwise
        // Escape goes on to close the page, as it does for views that are no charts.
        if (!pChart->OnSpecialEsc())
            return 1;
    }
    return DealEscKeyReturnToReport();
}

int CIoViewBase::DealEscKeyReturnToReport()
{
    CMainFrame* pMain = VoMainFrame();
    if (!pMain)
        return 0;
    // Posted rather than sent, so the key handler returns before the command runs; closing the
    // page from inside it could destroy the view whose method is still running.
    pMain->PostMessage(WM_COMMAND, MAKEWPARAM(VokCmdCloseActivePage, 0), 0);
    return 1;
}

BOOL CIoViewBase::IsLockedSplit()
{
    auto* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr;
    // A view without a window, or in another kind of frame, counts as locked.
    return pFrame ? pFrame->IsLockedSplit() : TRUE;
}

// ---- the extended Hong Kong panel of the page ------------------------------------------------

namespace {

bool& VoSyncSingleReportEx()
{
    // One setting shared by all views, on until SetSyncSingleReportEx changes it.
    static bool s_bOn = true;
    return s_bOn;
}

constexpr int VokSingleReportExType = 33361;

} // namespace

void CIoViewBase::SetSyncSingleReportEx(bool bOn)
{
    VoSyncSingleReportEx() = bOn;
}

bool CIoViewBase::IsSyncSingleReportEx()
{
    return VoSyncSingleReportEx();
}

void CIoViewBase::SyncMerchToSingleReportEx(CMerch* pMerch)
{
    // Only the visible, active view leads the panel, so views in the background cannot change what
    // it shows. The window handle is tested before the visibility call, which needs a window.
    if (!pMerch || !VoSyncSingleReportEx() || !m_hWnd || !IsWindowVisible() || !IsActiveInFrame())
        return;
    CMainFrame* pMain = VoMainFrame();
    auto* pFrame = DYNAMIC_DOWNCAST(CMDIChildWnd, GetParentFrame());
    if (!pMain || !pFrame)
        return;
    CIoViewBase* pPanel = pMain->FindIoViewInFrame(VokSingleReportExType, pFrame, false, false);
    // The panel does not notify itself when it is the active view, and the frame is compared again
    // so that a panel of another page is left alone.
    if (pPanel && pPanel != this && pPanel->GetParentFrame() == pFrame)
        pPanel->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
}
