#include "dialog/screening/SelectStockCenter.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/OffLineReadRun.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/TimeInterval.h"
#include "quotemodel/UtilTool.h"
#include "atltime.h"
#include "winuser.h"

#include <cfloat>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

CAbsCenterManager* BssAppCenterManager();

namespace {

// A formula point that carries no value.
bool SscNoValue(float v) { return v == FLT_MIN || v == FLT_MAX; }

// The finance file is read whole into a buffer of this size; a longer one is ignored.
constexpr int kSscFinanceBuffer = 5120;

// A finance file, read whole; false when it is missing, empty, too long or not read completely.
bool SscReadFinanceBytes(const std::string& strPathUtf8, std::vector<char>& aBytes)
{
    FILE* f = std::fopen(strPathUtf8.c_str(), "rb");
    if (!f)
        return false;
    std::fseek(f, 0, SEEK_END);
    const long iLen = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bool bOk = false;
    if (iLen > 0 && iLen <= kSscFinanceBuffer) {
        aBytes.resize(size_t(iLen));
        bOk = std::fread(aBytes.data(), 1, size_t(iLen), f) == size_t(iLen);
    }
    std::fclose(f);
    return bOk;
}

// The finance file of a merchandise, read whole (as above).
bool SscReadFinanceFile(CAbsCenterManager* pSource, const CMerch* pMerch, std::vector<char>& aBytes)
{
    CString StrPath;
    if (!pSource->GetOffLineFilePath(1, pMerch->GetMarketId(), pMerch->GetCode(), StrPath) || StrPath.IsEmpty())
        return false;
    return SscReadFinanceBytes(CStringA(CW2A(StrPath, CP_UTF8)).GetString(), aBytes);
}

// What each merchandise last took from its stored finance file: the file's folder, time and
// size, and the folder's run epoch then (0: none). While the folder keeps that epoch, its files
// are as they were, so the record needs neither the path nor the file looked at again.
struct SscFinanceTaken {
    std::string strFolderUtf8;  // with the trailing '/'
    int iMarketId = 0;
    std::wstring strCode;
    int64_t iModified = 0;
    int64_t iSize = -1;
    uint64_t iEpoch = 0;
    const CFinanceDataNew* pRecord = nullptr;
};
std::mutex g_SscFinanceLock;
std::unordered_map<const CMerch*, SscFinanceTaken> g_SscFinanceTaken;

std::string SscFolderOf(const std::string& strPath)
{
    const size_t iSlash = strPath.rfind('/');
    return iSlash == std::string::npos ? std::string() : strPath.substr(0, iSlash + 1);
}

bool SscSameCode(const std::wstring& strCode, const CString& StrCode)
{
    return std::wstring_view(StrCode.GetString(), size_t(StrCode.GetLength())) == strCode;
}

// The last point of a named output line of a formula over the day bars.
bool SscIndicatorValue(const wchar_t* pszFormula, const char* pszLine, const char* pszLineLower, const CKLineArray& aBars,
                       float& fValue)
{
    CFormularContent* pFormula = GetFomular(pszFormula);
    if (!pFormula || aBars.GetSize() == 0)
        return false;
    std::unique_ptr<T_IndexOutArray> pOut(formula_index(pFormula, aBars.GetData(), int(aBars.GetSize())));
    if (!pOut)
        return false;
    for (int i = 0; i < pOut->iIndexNum; ++i) {
        const T_IndexOut& Line = pOut->index[i];
        if (std::strcmp(Line.StrName, pszLine) != 0 && std::strcmp(Line.StrName, pszLineLower) != 0)
            continue;
        if (Line.iPointNum <= 0 || !Line.pPoint)
            return false;
        fValue = Line.pPoint[Line.iPointNum - 1];
        return true;
    }
    return false;
}

}  // namespace

bool CSelectMerchLess::operator()(const CMerch* a, const CMerch* b) const
{
    if (!a || !b)
        return a < b;
    if (a->GetMarketId() != b->GetMarketId())
        return a->GetMarketId() < b->GetMarketId();
    return a->GetCode().CompareNoCase(b->GetCode()) < 0;
}

bool T_FormulaSelectRequest::IsValid() const
{
    if (m_aMerchs.empty() || m_aFormulas.empty() || m_iRecentBars < 0 || m_iCycle < 0 || m_iCycle > 13)
        return false;
    if (m_iUseDateRange)
        return m_iStartTime > 0 && m_iEndTime > 0 && m_iStartTime <= m_iEndTime;
    return true;
}

CSelectStockCenter::CSelectStockCenter(HWND hNotify) : CSelectStockCenter(hNotify, BssAppCenterManager()) {}

CSelectStockCenter::CSelectStockCenter(HWND hNotify, CAbsCenterManager* pDataSource)
    : m_pDataSource(pDataSource), m_hNotify(hNotify)
{
}

CSelectStockCenter::~CSelectStockCenter()
{
    // The owner stops the engine first; a run still going would outlive its requests.
    m_iStop.store(1);
    if (m_Thread.joinable())
        m_Thread.join();
}

void CSelectStockCenter::SetFormulaRequest(const T_FormulaSelectRequest& Req)
{
    if (!Req.IsValid())
        return;
    m_iMode = EMFormula;
    m_FormulaReq = Req;
}

void CSelectStockCenter::SetConditionRequest(const T_ConditionSelectRequest& Req)
{
    m_iMode = EMCondition;
    m_ConditionReq = Req;
}

void CSelectStockCenter::Start()
{
    Stop();
    // What the worker needs of the merchandise's shared data, copied here on the UI thread,
    // which writes it when replies arrive.
    m_mapRunMerchs.clear();
    if (m_iMode == EMFormula)
        for (const CMerch* pMerch : m_FormulaReq.m_aMerchs) {
            if (!pMerch)
                continue;
            T_RunMerch& Run = m_mapRunMerchs[pMerch];
            if (m_FormulaReq.m_iCycle == ENTIDay)
                Run.aWeights.Copy(pMerch->m_aWeightDatas);
            Run.pFinanceRecord = pMerch->m_pFinanceData;
        }
    m_iStop.store(0);
    m_bRunDone.store(false);
    m_Thread = std::thread([this] {
        SetThreadName("electStockCente");
        if (m_iMode == EMFormula)
            RunFormula();
        else if (m_iMode == EMCondition)
            RunCondition();
        m_bRunDone.store(true);
    });
}

void CSelectStockCenter::Stop()
{
    m_iStop.store(1);
    if (m_Thread.joinable())
        m_Thread.join();
    ApplyRunFinance();
}

void CSelectStockCenter::Wait()
{
    if (m_Thread.joinable())
        m_Thread.join();
    ApplyRunFinance();
}

void CSelectStockCenter::GetResult(CSelectMerchSet& aResult)
{
    {
        CLockSingleGuard Guard(m_ResultLock);
        aResult = m_aResult;
    }
    ApplyRunFinance();
}

void CSelectStockCenter::ApplyRunFinance()
{
    // The merchandise's records are the UI thread's: another thread leaves them for it.
    if (std::this_thread::get_id() != m_OwnerThread)
        return;
    std::vector<T_RunFinance> aTaken;
    {
        std::lock_guard<std::mutex> Guard(m_RunFinanceLock);
        aTaken.swap(m_aRunFinance);
    }
    for (T_RunFinance& f : aTaken) {
        CMerch* pMerch = f.pMerch;
        const CFinanceDataNew* pRecord = pMerch->m_pFinanceData;
        if (!f.bSameFile) {
            CFinanceDataNew* pNew = pMerch->GetOrCreateFinanceData();
            if (!pNew->ProcessData(f.aBytes.data(), int(f.aBytes.size())))
                continue;
            pRecord = pNew;
        }
        std::lock_guard<std::mutex> Guard(g_SscFinanceLock);
        g_SscFinanceTaken[pMerch] = SscFinanceTaken{std::move(f.strFolderUtf8), pMerch->GetMarketId(),
                                                    std::wstring(pMerch->GetCode().GetString()), f.iModified, f.iSize,
                                                    f.iEpoch, pRecord};
    }
}

// Reads the merchandise's stored finance file for its record (formula mode); nothing when the
// file is missing, empty, too long, unreadable, malformed, or the same the record took last.
// In a run, the record known is the one Start saw, and what was read waits for the UI thread.
void CSelectStockCenter::TakeFinanceFile(CMerch* pMerch)
{
    const std::string* pRunFolder = m_bInRun ? &m_strRunFinanceFolder : nullptr;
    const uint64_t iRunEpoch = m_bInRun ? m_iRunFinanceEpoch : 0;
    const void* pRecordNow = pMerch->m_pFinanceData;
    if (m_bInRun) {
        const auto it = m_mapRunMerchs.find(pMerch);
        pRecordNow = it == m_mapRunMerchs.end() ? nullptr : it->second.pFinanceRecord;
    }
    SscFinanceTaken Last;
    {
        std::lock_guard<std::mutex> Guard(g_SscFinanceLock);
        auto it = g_SscFinanceTaken.find(pMerch);
        if (it != g_SscFinanceTaken.end())
            Last = it->second;
    }
    const bool bSameRecord = Last.pRecord && Last.pRecord == pRecordNow && Last.iMarketId == pMerch->GetMarketId() &&
                             SscSameCode(Last.strCode, pMerch->GetCode());
    if (bSameRecord && iRunEpoch != 0 && Last.iEpoch == iRunEpoch && pRunFolder && *pRunFolder == Last.strFolderUtf8)
        return;
    CString StrPath;
    if (!m_pDataSource->GetOffLineFilePath(1, pMerch->GetMarketId(), pMerch->GetCode(), StrPath) || StrPath.IsEmpty())
        return;
    T_RunFinance Taken;
    Taken.pMerch = pMerch;
    const std::string strPathUtf8 = CStringA(CW2A(StrPath, CP_UTF8)).GetString();
    Taken.strFolderUtf8 = SscFolderOf(strPathUtf8);
    // The epoch first: the file looked at after its folder was (any later change moves it).
    Taken.iEpoch = COffLineReadRun::FolderEpoch(Taken.strFolderUtf8);
    if (!COffLineReadRun::FileStamp(strPathUtf8, Taken.iModified, Taken.iSize))
        return;
    Taken.bSameFile = bSameRecord && Last.strFolderUtf8 == Taken.strFolderUtf8 && Last.iModified == Taken.iModified &&
                      Last.iSize == Taken.iSize;  // kept for this epoch
    if (!Taken.bSameFile) {
        if (!SscReadFinanceBytes(strPathUtf8, Taken.aBytes))
            return;
        CFinanceDataNew Check;  // a file that does not read leaves the record as it is
        if (!Check.ProcessData(Taken.aBytes.data(), int(Taken.aBytes.size())))
            return;
    }
    {
        std::lock_guard<std::mutex> Guard(m_RunFinanceLock);
        m_aRunFinance.push_back(std::move(Taken));
    }
    if (!m_bInRun)
        ApplyRunFinance();  // a test of one merchandise on the requester's thread
}

void CSelectStockCenter::Post(const CString& StrText, int iKind)
{
    if (!m_hNotify)
        return;
    auto* pText = new CString(StrText);
    if (!::PostMessage(m_hNotify, UM_SELECT_STOCK, WPARAM(pText), LPARAM(iKind)))
        delete pText;  // the window is gone: nobody will free it
}

// ---- formula mode -----------------------------------------------------------------------------

void CSelectStockCenter::RunFormula()
{
    CLockSingleGuard Guard(m_ResultLock);
    E_NodeTimeInterval eBase = ENTIMinute;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 0;
    // A run that cannot start still ends: the requester is told, so no dialog stays "running".
    if (!m_pDataSource || !GetTimeIntervalInfo(0, 0, E_NodeTimeInterval(m_FormulaReq.m_iCycle), eBase, eType, iScale)) {
        m_iStop.store(1);
        Post(CLanguage::GetInistance().TranslateText(L"SelectStockCenter_355_0", L"选股完成"), ESSNEnd);
        return;
    }
    m_aResult.clear();
    // The store's folders are checked once for the whole run, not once per file; the markets'
    // trading days once for the run's server time.
    COffLineReadRun Run;
    m_mapRunTradingDays.clear();
    m_RunServerTime = m_pDataSource->GetServerTime();
    const CTime Now(m_RunServerTime.GetTime());
    m_iRunToday = Now.GetYear() * 10000 + Now.GetMonth() * 100 + Now.GetDay();
    // The store keeps every finance file in one folder: its epoch is asked once for the run.
    m_strRunFinanceFolder.clear();
    m_iRunFinanceEpoch = 0;
    if (CMerch* pFirst = m_FormulaReq.m_aMerchs.empty() ? nullptr : *m_FormulaReq.m_aMerchs.begin()) {
        CString StrPath;
        if (m_pDataSource->GetOffLineFilePath(1, pFirst->GetMarketId(), pFirst->GetCode(), StrPath) && !StrPath.IsEmpty()) {
            m_strRunFinanceFolder = SscFolderOf(CStringA(CW2A(StrPath, CP_UTF8)).GetString());
            m_iRunFinanceEpoch = COffLineReadRun::FolderEpoch(m_strRunFinanceFolder);
        }
    }
    m_mapRunRunners.clear();
    m_bInRun = true;
    for (CMerch* pMerch : m_FormulaReq.m_aMerchs) {
        if (m_iStop.load())
            break;
        if (TestFormulaMerch(pMerch))
            m_aResult.insert(m_aResult.end(), pMerch);  // in set order: each goes last
    }
    m_bInRun = false;
    m_mapRunTradingDays.clear();
    m_mapRunRunners.clear();
    m_iStop.store(1);
    Post(CLanguage::GetInistance().TranslateText(L"SelectStockCenter_355_0", L"选股完成"), ESSNEnd);
}

bool CSelectStockCenter::TestFormulaMerch(CMerch* pMerch)
{
    if (!pMerch || m_iStop.load() || !m_pDataSource)
        return false;
    if (m_hNotify)  // the name is only made for someone to show it
        Post(CUtilTool::GetMerchNameUseLanguage(pMerch, 0), ESSNProgress);

    const T_FormulaSelectRequest& Req = m_FormulaReq;
    E_NodeTimeInterval eBase = ENTIMinute;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 0;
    if (!GetTimeIntervalInfo(0, 0, E_NodeTimeInterval(Req.m_iCycle), eBase, eType, iScale))
        return false;
    // The local store keeps no hour bars: the hour cycles are built from its 5-minute bars.
    const E_KLineTypeBase eRead = eType == EKTBHour ? EKTB5Min : eType;
    // The store's own bars, shared and read only: no copy per merchandise.
    const std::shared_ptr<const CKLineArray> pStored =
        m_pDataSource->ReadOffLineKLinesShared(pMerch->GetMarketId(), pMerch->GetCode(), eRead);
    if (!pStored || pStored->GetSize() == 0)
        return false;
    const CKLineArray& aBars = *pStored;
    // The day cycle is screened on the adjusted bars themselves; the others on bars merged
    // from them (no copies of a merchandise's whole history on the way).
    CKLineArray aAdjusted;
    const CKLineArray* pBars = &aBars;
    // In a run, the rights as Start copied them (the UI thread writes the merchandise's own).
    static const CWeightDataArray s_aNoWeights;
    const CWeightDataArray* pWeights = &pMerch->m_aWeightDatas;
    if (m_bInRun) {
        const auto it = m_mapRunMerchs.find(pMerch);
        pWeights = it == m_mapRunMerchs.end() ? &s_aNoWeights : &it->second.aWeights;
    }
    if (Req.m_iCycle == ENTIDay && pWeights->GetSize() > 0 &&
        CMerchKLineNode::WeightKLine(pMerch, aBars, *pWeights, EKTBDay, true, aAdjusted))
        pBars = &aAdjusted;
    TakeFinanceFile(pMerch);

    if (!HasRecentTradingDay(pMerch))
        return false;

    CKLineArray aMerged;
    const CKLineArray* pCycle = &aMerged;
    switch (Req.m_iCycle) {
    case ENTIMinute15: CMerchKLineNode::CombinMinuteN(pMerch, 15, *pBars, aMerged); break;
    case ENTIMinute30: CMerchKLineNode::CombinMinuteN(pMerch, 30, *pBars, aMerged); break;
    // Month, 60, 180 and 240 minutes come from day and 5-minute bars too, so they are merged
    // like the others rather than screened on their base bars.
    case ENTIMinute60: CMerchKLineNode::CombinMinuteN(pMerch, 60, *pBars, aMerged); break;
    case ENTIMinute180: CMerchKLineNode::CombinMinuteN(pMerch, 180, *pBars, aMerged); break;
    case ENTIMinute240: CMerchKLineNode::CombinMinuteN(pMerch, 240, *pBars, aMerged); break;
    case ENTIMonth: CMerchKLineNode::CombinMonthN(*pBars, 1, aMerged); break;
    case ENTIWeek: CMerchKLineNode::CombinWeek(*pBars, aMerged); break;
    case ENTIQuarter: CMerchKLineNode::CombinMonthN(*pBars, 3, aMerged); break;
    case ENTIYear: CMerchKLineNode::CombinMonthN(*pBars, 12, aMerged); break;
    default: pCycle = pBars; break;
    }
    const CKLineArray& aCycle = *pCycle;
    const int iCount = int(aCycle.GetSize());
    if (iCount == 0)
        return false;

    // Only the bars of the window can select the merchandise: signals are folded there alone.
    int iFirst = 0, iLast = 0;
    if (!GetWindow(aCycle, Req, iFirst, iLast))
        return false;
    const int iWindow = iLast - iFirst + 1;
    CArray<int, int>& aFlags = m_aRunFlags;
    aFlags.SetSize(iWindow);
    for (int i = 0; i < iWindow; ++i)
        aFlags[i] = 0;
    m_aRunPoints.resize(size_t(iWindow));
    const bool bAnd = Req.m_iAllFormulas != 0;
    bool bFirst = true;
    for (CFormularContent* pFormula : Req.m_aFormulas) {
        // The formula's points of the window alone, as formula_index gives them.
        CFormulaSeriesRunner* pRunner = pFormula ? RunnerFor(pFormula) : nullptr;
        const bool bUsable = pRunner && pRunner->Run(aCycle.GetData(), iCount) && pRunner->GetLineCount() == 1 &&
                             pRunner->GetPoints(0, iFirst, iWindow, m_aRunPoints.data());
        if (!bUsable) {
            if (bAnd)
                return false;
            continue;
        }
        FoldSignals(m_aRunPoints.data(), iWindow, bFirst, bAnd, aFlags);
        bFirst = false;
    }

    for (int i = 0; i < iWindow; ++i) {
        if (!aFlags[i])
            continue;
        int iToday = m_iRunToday;
        if (!m_bInRun) {
            const CTime Now(m_pDataSource->GetServerTime().GetTime());
            iToday = Now.GetYear() * 10000 + Now.GetMonth() * 100 + Now.GetDay();
        }
        const int iEnd = pMerch->m_MerchInfo.m_iExpiryDate;
        return !(iEnd > 0 && iEnd < iToday);
    }
    return false;
}

CFormulaSeriesRunner* CSelectStockCenter::RunnerFor(const CFormularContent* pFormula)
{
    // One per formula for the run, made at its first merchandise; a run starts them anew, as
    // a formula may have changed since the last.
    std::unique_ptr<CFormulaSeriesRunner>& pRunner = m_mapRunRunners[pFormula];
    if (!pRunner)
        pRunner = std::make_unique<CFormulaSeriesRunner>(pFormula);
    return pRunner.get();
}

bool CSelectStockCenter::HasRecentTradingDay(const CMerch* pMerch)
{
    CMarketIOCTimeInfo TimeInfo;
    if (!m_bInRun)
        return pMerch->m_Market.GetRecentTradingDay(m_pDataSource->GetServerTime(), TimeInfo, pMerch, 0);
    // The answer depends on the market and the merchandise's trading times alone.
    const auto key = std::make_tuple(&pMerch->m_Market, pMerch->m_MerchInfo.m_iTradeTimeType, pMerch->m_MerchInfo.m_iTradeTimeID);
    auto it = m_mapRunTradingDays.find(key);
    if (it == m_mapRunTradingDays.end())
        it = m_mapRunTradingDays
                 .emplace(key, pMerch->m_Market.GetRecentTradingDay(m_RunServerTime, TimeInfo, pMerch, 0) != FALSE)
                 .first;
    return it->second;
}

void CSelectStockCenter::FoldSignals(const float* pValues, int iCount, bool bFirst, bool bAnd, CArray<int, int>& aFlags)
{
    for (int i = 0; i < iCount && i < aFlags.GetSize(); ++i) {
        const float v = pValues[i];
        const bool bNone = SscNoValue(v);
        const bool bSignal = !bNone && v >= 1.0f;
        if (bFirst)
            aFlags[i] = bSignal ? 1 : 0;
        else if (bAnd)
            aFlags[i] = aFlags[i] && bSignal ? 1 : 0;
        else if (bSignal)
            aFlags[i] = 1;
    }
}

bool CSelectStockCenter::GetWindow(const CKLineArray& aBars, const T_FormulaSelectRequest& Req, int& iFirst, int& iLast)
{
    const int iCount = int(aBars.GetSize());
    if (iCount == 0)
        return false;
    if (Req.m_iUseDateRange) {
        iFirst = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(aBars, CGmtTime(Req.m_iStartTime));
        iLast = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(aBars, CGmtTime(Req.m_iEndTime));
        return iFirst >= 0 && iFirst < iCount && iLast >= 0 && iLast < iCount && iFirst <= iLast;
    }
    iLast = iCount - 1;
    if (Req.m_iRecentBars == 0) {
        iFirst = 0;
    } else {
        iFirst = iCount - Req.m_iRecentBars;
        if (iFirst < 0)
            iFirst = 0;
        if (iFirst > iLast)
            iFirst = iLast;
    }
    return true;
}

// ---- condition mode ---------------------------------------------------------------------------

void CSelectStockCenter::RunCondition()
{
    CLockSingleGuard Guard(m_ResultLock);
    m_aResult.clear();
    COffLineReadRun Run;
    for (CMerch* pMerch : m_ConditionReq.m_aMerchs) {
        if (m_iStop.load())
            break;
        if (TestConditionMerch(pMerch))
            m_aResult.insert(pMerch);
    }
    Post(CLanguage::GetInistance().TranslateText(L"SelectStockCenter_355_0", L"选股完成"), ESSNEnd);
}

bool CSelectStockCenter::TestConditionMerch(CMerch* pMerch)
{
    if (!pMerch)
        return false;
    Post(CUtilTool::GetMerchNameUseLanguage(pMerch, 0), ESSNProgress);
    if (!m_pDataSource)
        return false;
    const CCustomCdtCellArray& aConds = m_ConditionReq.m_aConditions;
    if (aConds.GetSize() == 0)
        return false;

    CRealtimePrice Price;
    const bool bPrice = m_pDataSource->ReadOffLineRealtimePrice(pMerch->GetMarketId(), pMerch->GetCode(), Price);
    CFinanceData Finance;
    bool bFinance = false;
    std::vector<char> aBytes;
    if (SscReadFinanceFile(m_pDataSource, pMerch, aBytes))
        bFinance = Finance.FromFileData(aBytes.data(), int(aBytes.size()));
    CKLineArray aDay;
    m_pDataSource->ReadOffLineKLines(pMerch->GetMarketId(), pMerch->GetCode(), EKTBDay, 2, CGmtTime(0), -1, 0, aDay);

    const bool bAnd = m_ConditionReq.m_iAllConditions != 0;
    bool bResult = false;
    for (INT_PTR i = 0; i < aConds.GetSize(); ++i) {
        const T_CustomCdtCell& Cell = aConds[i];
        float fValue = 0.0f;
        bool bHolds = GetConditionValue(Cell.m_iFieldId, bPrice ? &Price : nullptr, bFinance ? Finance.m_afValues : nullptr,
                                        aDay, fValue);
        if (bHolds) {
            if (Cell.m_iCmp == -1)
                bHolds = fValue < Cell.m_fValue;
            else if (Cell.m_iCmp == 0)
                bHolds = fValue == Cell.m_fValue;
            else if (Cell.m_iCmp == 1)
                bHolds = fValue > Cell.m_fValue;
            else
                bHolds = false;
        }
        if (i == 0) {
            bResult = bHolds;
        } else if (bAnd) {
            bResult = bResult && bHolds;
        } else {
            bResult = bResult || bHolds;
        }
        if (bAnd && !bResult)
            break;
    }
    return bResult;
}

bool CSelectStockCenter::GetConditionValue(int iFieldId, const CRealtimePrice* pPrice, const float* pFinance,
                                           const CKLineArray& aDayBars, float& fValue)
{
    auto Price = [&](float v) {
        fValue = v;
        return pPrice != nullptr && v != 0.0f;
    };
    switch (iFieldId) {
    case 1000: return SscIndicatorValue(L"KDJ", "J", "j", aDayBars, fValue);
    case 1001: return SscIndicatorValue(L"RSI", "RSI2", "rsi2", aDayBars, fValue);
    case 1002: return SscIndicatorValue(L"DMI", "ADX", "adx", aDayBars, fValue);
    default: break;
    }
    if (iFieldId >= 76 && iFieldId <= 86) {
        if (!pFinance)
            return false;
        const int k = iFieldId - 76;
        const bool bTenThousands = iFieldId <= 79 || iFieldId == 81;
        fValue = bTenThousands ? pFinance[k] / 10000.0f : pFinance[k];
        return true;
    }
    if (!pPrice)
        return false;
    const CRealtimePrice& p = *pPrice;
    switch (iFieldId) {
    case 3: return Price(p.m_fPricePrevClose);
    case 5: return Price(p.m_fPriceOpen);
    case 6: return Price(p.m_fPriceNew);
    case 8: return Price(p.m_fPriceHigh);
    case 9: return Price(p.m_fPriceLow);
    case 11: return Price(p.m_fVolumeTotal);
    case 12: return Price(p.m_fAmountTotal);
    case 15:
        if (p.m_fPricePrevClose == 0.0f || p.m_fPriceNew == 0.0f)
            return false;
        fValue = (p.m_fPriceNew - p.m_fPricePrevClose) * 100.0f / p.m_fPricePrevClose;
        return true;
    case 16:
        if (p.m_fPricePrevClose == 0.0f || p.m_fPriceHigh == 0.0f)
            return false;
        fValue = (p.m_fPriceHigh - p.m_fPriceLow) * 100.0f / p.m_fPricePrevClose;
        return true;
    case 17: return Price(p.m_fVolumeRate);
    case 26: return Price(p.m_fTradeRate);
    case 27: return Price(p.m_fPeRate);
    default: return false;
    }
}
