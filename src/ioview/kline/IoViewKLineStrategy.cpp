// The K-line view's trading signals: expert trading, the special-signal menu, the market
// strategy buttons, strategy records from the strategy service, the main-force alarm.
#include "ioview/kline/IoViewKLine.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "common/BalloonMsg.h"
#include "dialog/statistics/DlgStrategyInfomation.h"
#include "commonlib/Json.h"
#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cstdio>

namespace {

void LogStrategy(const char* pszText)
{
    std::fprintf(stderr, "[vexa] %s\n", pszText);
    // Flushed at once so the line is out before the caller goes on, for instance to rethrow an
    // exception.
    std::fflush(stderr);
}

// The converted UTF-8 buffer is a temporary that lives until the end of the full expression, long
// enough for the inner call.
void LogStrategy(const CString& StrText) { LogStrategy(static_cast<const char*>(CW2A(StrText, CP_UTF8))); }

CString Utf8ToWide(const Json::Value& v)
{
    // A value of another type gives an empty string instead of a conversion, so a code sent as the
    // number 600000 is read as empty.
    if (!v.isString())
        return CString();
    return CString(CA2W(v.asString().c_str(), CP_UTF8));
}

// Days since the epoch of the market-zone date.
int64_t MarketDayNumber(int64_t iSeconds)
{
    // The market zone is eight hours ahead of UTC, so second 57600 (16:00 UTC) already belongs to
    // day 1.
    const int64_t t = iSeconds + 8 * 3600;
    // Integer division rounds towards zero, so negative times are shifted to round down. For t =
    // -1 the result is day -1, where plain division would give 0.
    return t >= 0 ? t / 86400 : (t - 86399) / 86400;
}

// Both ends of the id range are usable, hence the + 1.
constexpr int kMaxSpecialSignals = CIoViewKLine::kCmdSpecialSignalLast - CIoViewKLine::kCmdSpecialSignalFirst + 1;

}  // namespace

// ---- strategy records ----------------------------------------------------------------------

StrategyRecordMap ParseFiveAgoStrategyRecords(const std::string& StrJson, const CGmtTime& Now, bool* pUnparsable)
{
    // There are two kinds of failure. Text that is not JSON gives an empty map and sets
    // *pUnparsable, while JSON of the wrong shape throws CStrategyReplyError. A single bad record
    // inside a good reply is only skipped.
    StrategyRecordMap mapOut;
    Json::Value Root;
    Json::Reader Reader;
    if (pUnparsable)
        *pUnparsable = false;
    if (!Reader.parse(StrJson, Root, false)) {
        if (pUnparsable)
            *pUnparsable = true;
        return mapOut;
    }
    // isObject is tested first because isMember may be called only on an object or a null value.
    if (!Root.isObject() || !Root.isMember("code") || !Root.isMember("message") || !Root.isMember("result"))
        throw CStrategyReplyError("GetFiveAgoStrategyRecords:: json no have standard key");
    const Json::Value& Code = Root["code"];
    // The type is checked before the conversion, so a code sent as the text "0" is refused too.
    if (!Code.isNumeric() || Code.asDouble() != 0)
        throw CStrategyReplyError("GetFiveAgoStrategyRecords:: json code is no equal 0");
    const Json::Value& Result = Root["result"];
    if (!Result.isObject() || !Result.isMember("trade_record"))
        throw CStrategyReplyError("GetFiveAgoStrategyRecords:: json no have trade_record key");
    const Json::Value& aRecords = Result["trade_record"];
    if (!aRecords.isArray())
        throw CStrategyReplyError("GetFiveAgoStrategyRecords:: json trade_record key is not array");

    // Ages are measured in whole market days, so the time of day at which the reply arrives does
    // not matter.
    const int64_t iToday = MarketDayNumber(Now.GetTime());
    for (Json::ArrayIndex i = 0; i < aRecords.size(); ++i) {
        const Json::Value& e = aRecords[i];
        if (!e.isObject())
            continue;
        // A record needs all six keys. The types are checked one by one below, where a wrong type
        // for the market or the price becomes 0 and a wrong text type becomes empty.
        static const char* const kKeys[] = {"market_id", "code", "strategy_name", "price", "director", "time"};
        if (!std::all_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return e.isMember(k); }))
            continue;
        T_StrategyRecord r;
        const Json::Value& Market = e["market_id"];
        r.m_iMarketId = Market.isIntegral() ? int32_t(Market.asInt64()) : 0;
        r.m_StrCode = Utf8ToWide(e["code"]);
        r.m_StrStrategyName = Utf8ToWide(e["strategy_name"]);
        r.m_fPrice = e["price"].isDouble() ? float(e["price"].asDouble()) : 0.f;
        const CString StrDir = Utf8ToWide(e["director"]);
        // Only S or s gives 0. Any other text, an empty one included, gives 1.
        r.m_iDirector = (StrDir == L"S" || StrDir == L"s") ? 0 : 1;
        // A time that does not read as one is no trade point (it would land on 1970).
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        const std::string StrTime = e["time"].isString() ? e["time"].asString() : std::string();
        // All six numbers must be read, so a date without a time yields three and the record is
        // skipped. The blanks in the format match any run of white space.
        if (std::sscanf(StrTime.c_str(), "%d-%d-%d   %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 || mo < 1 || mo > 12 ||
            d < 1 || d > 31)
            continue;
        r.m_iTradeTime = GmtTimeFromMarketTime(y, mo, d, h, mi, s).GetTime();
        // Only records at least six calendar days old are kept. If today is day 100, a trade on
        // day 94 stays and one on day 95 is dropped.
        if (iToday - MarketDayNumber(r.m_iTradeTime) < 6)
            continue;
        // The map is keyed by trade time, and several records may share one key.
        // ShowStrategyInfoAtPoint counts on that.
        mapOut.emplace(r.m_iTradeTime, r);
    }
    return mapOut;
}

// Callers must be ready for CStrategyReplyError, which is logged here and passed on. Text that
// cannot be parsed is logged too, but returns an empty map.
StrategyRecordMap CIoViewKLine::GetFiveAgoStrategyRecords(const std::string& StrJson)
{
    try {
        CGmtTime Now;
        // The age filter needs the server's date, so no reply is read without it.
        if (!GetNowServerTime(Now))
            throw CStrategyReplyError("GetFiveAgoStrategyRecords:: no server time");
        bool bUnparsable = false;
        StrategyRecordMap mapOut = ParseFiveAgoStrategyRecords(StrJson, Now, &bUnparsable);
        if (bUnparsable)
            LogStrategy("GetFiveAgoStrategyRecords:: json parse failed");
        return mapOut;
    } catch (const CStrategyReplyError& e) {
        // The reply is dropped whole; say why.
        LogStrategy(e.what());
        // A bare throw passes on the same exception object, with its type and message intact.
        throw;
    }
}

// ---- expert trading ------------------------------------------------------------------------

void CIoViewKLine::SetExpertTrade(int iType, bool bRedraw)
{
    if (!m_pMerchXml || m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return;
    if (m_pExpertTrade) {
        // Choosing the type already in use does nothing, not even a redraw.
        if (m_pExpertTrade->GetTradeType() == iType)
            return;
        // An existing object only takes the new type. The K-line is rebuilt only when the object
        // is first created.
        m_pExpertTrade->UpdateAll(iType);
    } else {
        // Without finance data the circulating shares are passed as 0.
        float fCirc = 0;
        if (m_pMerchXml->m_pFinanceData)
            fCirc = m_pMerchXml->m_pFinanceData->GetWord(CFinanceDataNew::EFWCircShares);
        // The object is stored before the rebuild because FeedExpertTrade ignores bars while there
        // is none.
        m_pExpertTrade = std::make_unique<CExpertTrade>(iType, fCirc);
        RebuildMainKLineForStrategy(m_MerchParamArray[0], 1);
        // The first creation redraws whatever bRedraw says.
        ReDrawAysnc();
    }
    if (bRedraw)
        ReDrawAysnc();
}

void CIoViewKLine::OnExpertTradeMenu(UINT nId)
{
    if (nId >= UINT(kCmdExpertTradeFirst) && nId <= UINT(kCmdExpertTradeLast))
        SetExpertTrade(int(nId) - kCmdExpertTradeFirst, true);
}

void CIoViewKLine::ClearExpertTrade()
{
    // The object goes together with what it left on the chart, the bar colors and the trade
    // formula. ClearStrategyCurves takes the same three steps.
    m_pExpertTrade.reset();
    ClearColorKLineForStrategy();
    ClearTradeFormulaForStrategy();
}

void CIoViewKLine::FeedExpertTrade(T_MerchNodeUserData* pData)
{
    if (!m_pExpertTrade || !pData)
        return;
    // The bars are copied into an array of their own, and the trade object is given that copy
    // instead of the record's array.
    CArray<CKLine, CKLine&> aBars;
    aBars.SetSize(pData->m_aKLinesFull.GetSize());
    for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); ++i)
        aBars[i] = pData->m_aKLinesFull[i];
    m_pExpertTrade->UpdateAll(aBars);
}

// ---- the special-signal menu --------------------------------------------------------------

int CIoViewKLine::BuildSpecialSignalMenu(CNewMenu* pMenu)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pMenu || !m_pRegionCurrent || !pLib || !AfxGetApp())
        return 0;
    m_aSpecialSignalNames.RemoveAll();
    int iCount = 0;
    const CString StrStelmar = LgConvertTS(L"Stelmar指标");
    if (m_pRegionCurrent == m_pRegionMain && !m_bShowSaneIndex)
        pMenu->AppendMenu(MF_STRING, UINT_PTR(kCmdStelmarItem), StrStelmar);

    // 1 stands for an index, 2 for any other merchandise and 0 for no merchandise. The formula's
    // own stock-type test takes this value.
    const int iStockType = m_pMerchXml ? (IsIndexReportType(int(m_pMerchXml->GetReportType())) ? 1 : 2) : 0;
    auto fits = [&](CFormularContent* p) {
        // The null test comes first because names in a group need not have a formula in the
        // library.
        return p && p->m_eFormularType == EFTNormal && (p->flag & (EFFMainChart | EFFSubChart)) &&
               p->IsIndexStockTypeMatched(iStockType) && pLib->BeIndexShow(p->name);
    };
    auto add = [&](CNewMenu* pSub, const CString& StrName, const CString& StrText, UINT uFlags) {
        // Signals beyond the reserved id range are left out, since their ids would run into other
        // commands.
        if (iCount >= kMaxSpecialSignals)
            return;
        pSub->AppendMenu(MF_STRING | uFlags, UINT_PTR(kCmdSpecialSignalFirst + iCount), LgConvertTS(StrText));
        // The counter and the name list must grow together. If only one of them did, all later ids
        // would open the wrong signal.
        ++iCount;
        m_aSpecialSignalNames.Add(StrName);
    };
    auto dropIfEmpty = [&](CNewMenu* pSub) {
        // The popup is found as the last item of the menu, so this must be called right after
        // filling it, before another popup is appended.
        if (pSub->GetMenuItemCount() == 0)
            pMenu->DeleteMenu(UINT(pMenu->GetMenuItemCount() - 1), MF_BYPOSITION);
    };
    // Returns a copy of the subgroups, which is empty when the store or its group of normal
    // formulas is missing. The loops below then simply do not run.
    auto subgroups = [](CIndexContentXml* pStore) {
        std::vector<CIndexGroup::Sub> a;
        if (CIndexGroup* g = pStore ? pStore->GetGroup(EFTNormal) : nullptr)
            a = g->subs;
        return a;
    };

    for (const CIndexGroup::Sub& sub : subgroups(pLib->m_pSysIndex)) {
        if (sub.name == L"Korvane特色型") {
            std::vector<std::pair<CString, std::vector<CString>>> aFeatures;
            // This group is driven by the feature list. An empty list skips it before a popup is
            // appended.
            GetAuthFeatureList(aFeatures);
            if (aFeatures.empty())
                continue;
            CNewMenu* pSub = pMenu->AppendODPopupMenu(LgConvertTS(sub.name));
            auto it = std::find_if(aFeatures.begin(), aFeatures.end(), [&](const auto& g) { return g.first == sub.name; });
            if (it == aFeatures.end())
                continue;
            for (const CString& StrItem : it->second) {
                const CString StrName = CLanguage::ConvertTS(StrItem, FALSE);
                // An item without a formula is skipped, except Stelmar, which the view draws
                // itself and which needs none.
                if (StrItem != L"Stelmar指标" && !pLib->GetFomular(StrName))
                    continue;
                const UINT uCheck = CheckIndexExist(StrName) ? MF_CHECKED : 0;
                const CString StrText = PadTitleValueText(StrItem, CString(), 0);
                if (StrItem == StrStelmar || StrItem == L"Stelmar指标") {
                    pSub->AppendMenu(MF_STRING | uCheck, UINT_PTR(kCmdStelmarItem), StrStelmar);
                    // Stelmar has its own command id but still takes a slot, which keeps the
                    // counter and the name list in step.
                    ++iCount;
                    m_aSpecialSignalNames.Add(StrName);
                } else {
                    add(pSub, StrName, StrName, uCheck);
                }
                if (StrItem == L"涨跌预测" || StrItem == L"涨跌力度" || StrItem == L"主力出货")
                    pSub->AppendMenu(MF_SEPARATOR);
            }
            continue;
        }
        CNewMenu* pSub = pMenu->AppendODPopupMenu(LgConvertTS(sub.name));
        std::vector<CFormularContent*> aMain, aOther;
        for (const CString& StrName : sub.names)
            if (CFormularContent* p = pLib->GetFomular(StrName); fits(p))
                ((p->flag & EFFMainChart) ? aMain : aOther).push_back(p);
        auto byName = [](CFormularContent* a, CFormularContent* b) { return a->name.CompareNoCase(b->name) < 0; };
        // Main-chart signals come first, then the others, each part sorted by name without regard
        // to case. The stable sort keeps the group's order for names that compare equal.
        std::stable_sort(aMain.begin(), aMain.end(), byName);
        std::stable_sort(aOther.begin(), aOther.end(), byName);
        for (CFormularContent* p : aMain)
            add(pSub, p->name, PadTitleValueText(p->name, p->descripion, 0), 0);
        // The separator is added only when there is something on both sides of it.
        if (!aMain.empty() && !aOther.empty())
            pSub->AppendMenu(MF_SEPARATOR);
        for (CFormularContent* p : aOther)
            add(pSub, p->name, PadTitleValueText(p->name, p->descripion, 0), 0);
        dropIfEmpty(pSub);
    }
    // The user's own groups keep their stored order and are not divided by chart.
    for (const CIndexGroup::Sub& sub : subgroups(pLib->m_pUserIndex)) {
        CNewMenu* pSub = pMenu->AppendODPopupMenu(LgConvertTS(sub.name));
        for (const CString& StrName : sub.names)
            if (CFormularContent* p = pLib->GetFomular(StrName); fits(p))
                add(pSub, p->name, PadTitleValueText(p->name, p->descripion, 0), 0);
        dropIfEmpty(pSub);
    }
    // The resource's placeholder item goes.
    if (pMenu->GetMenuItemCount() > 0)
        pMenu->DeleteMenu(0, MF_BYPOSITION);
    return 1;
}

// The caller's list is emptied, not left as it was, so BuildSpecialSignalMenu sees no features and
// passes over that group.
void CIoViewKLine::GetAuthFeatureList(std::vector<std::pair<CString, std::vector<CString>>>& aGroups)
{
    // The authentication client of the embedded market holds no feature list.
    aGroups.clear();
}

void CIoViewKLine::OnSpecialSignalMenu(UINT nId)
{
    // The position is valid only for the names from the last BuildSpecialSignalMenu call. An id
    // outside them is ignored.
    const int iPos = int(nId) - kCmdSpecialSignalFirst;
    CFormulaLib* pLib = CFormulaLib::instance();
    if (iPos < 0 || iPos >= m_aSpecialSignalNames.GetSize() || !pLib)
        return;
    const CString StrName = m_aSpecialSignalNames[iPos];
    CFormularContent* pFormula = pLib->GetFomular(StrName);
    if (!pFormula)
        return;
    const bool bCloud = IsCloudFormulaForStrategy(pFormula);
    if (!bCloud) {
        // A main-only signal goes to the main region. A sub-only signal chosen from the main
        // region goes to the last sub-region, which is created if there is none. A signal that
        // fits both stays in the current region. Cloud formulas skip this choice.
        const bool bMain = (pFormula->flag & EFFMainChart) != 0, bSub = (pFormula->flag & EFFSubChart) != 0;
        if (bMain && !bSub) {
            m_pRegionCurrent = m_pRegionMain;
        } else if (bSub && !bMain && m_pRegionCurrent == m_pRegionMain) {
            if (m_SubRegions.GetSize() == 0)
                AddSubRegion(1, 1, 0, 0);
            // The count is checked again because adding the sub-region may have failed.
            if (m_SubRegions.GetSize() > 0)
                m_pRegionCurrent = m_SubRegions[m_SubRegions.GetSize() - 1].m_pSubRegionMain;
        }
        if (!m_pRegionCurrent)
            m_pRegionCurrent = m_pRegionMain;
    }
    // The support check depends on the target region, so it must follow the choice above.
    if (!IsIndexSupportedByFormula(pFormula, m_pRegionCurrent == m_pRegionMain, true))
        return;
    if (CheckIndexExist(StrName)) {
        DelMainRegionByName(StrName);
        return;
    }
    // The rotation strategy consists of several indicators, so the banner's toggle command handles
    // it instead of AddShowIndex.
    if (bCloud && pFormula->name == T_StrategyNames::RotationFormula()) {
        m_StrategyBar.DoCommand(1, -1, CString());
        return;
    }
    AddShowIndex(StrName, 0, 0, 1);
    // A signal that does not fit stock type 2 works only on an index, so the chart is switched to
    // the Shanghai index.
    if (!pFormula->IsIndexStockTypeMatched(2))
        ShowIndexMerchForStrategy(L"000001.SS");
}

// ---- the market-strategy buttons ----------------------------------------------------------

void CIoViewKLine::HandleChartRegionIndexBnt(int iBtn)
{
    if (!m_pMerchXml || m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0] || !m_pRegionMain)
        return;
    CString StrName;
    if (iBtn == kBtnStrategyBottom)
        StrName = LgConvertTS(L"大盘战略抄底");
    else if (iBtn == kBtnStrategyTop)
        StrName = LgConvertTS(L"大盘战略逃顶");
    else
        return;
    // The main region's title button of the signal: the one of that name.
    int iBtnIndex = -1;
    for (int i = 0; i < m_pRegionMain->GetIndexBtnNum() && iBtnIndex < 0; ++i)
        if (m_pRegionMain->GetIndexBtnName(i) == StrName)
            iBtnIndex = i;
    // Read before the indicator is added or removed, so the same value drives the switch and the
    // button's new state.
    const bool bShow = !CheckIndexExist(StrName);
    if (bShow)
        AddIndex(m_pRegionMain, StrName, 0, true);
    else
        RemoveIndexByNameForStrategy(StrName);
    if (iBtnIndex >= 0)
        m_pRegionMain->CheckParticularBtnState(iBtnIndex, bShow);
    m_pRegionMain->SetDrawFlag(0x70000000);
    OnCurvesChanged();
    if (::IsWindow(GetSafeHwnd()))
        Invalidate();
}

// ---- the main-force alarm -----------------------------------------------------------------

bool CIoViewKLine::ZLMMSwitchFileExists()
{
    CFileFind Find;
    // The name is relative, so the file is looked for in the process's current directory. Its mere
    // presence is the switch; the content is not read.
    return Find.FindFile(L"ZLMM") != FALSE;
}

bool CIoViewKLine::HasZLMMIndex(T_MerchNodeUserData* pData)
{
    if (!pData)
        return false;
    // The indicator first: the switch file is looked for on disk, on every push.
    for (int i = 0; i < pData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pData->GetIndexParam(i); p && CString(p->strIndexName) == L"ZLMM")
            return ZLMMSwitchFileExists();
    return false;
}

void CIoViewKLine::CheckZLMMAlarm(T_MerchNodeUserData* pData)
{
    // The crosses are collected afresh on each call, so the list is empty when there are no bars.
    m_aZLMMCross.RemoveAll();
    if (!pData || pData->m_aKLinesFull.GetSize() == 0)
        return;
    // Node ids are compared with this time below to tell a cross on the newest bar from an older
    // one.
    const int32_t iLastTime = int32_t(pData->m_aKLinesFull[pData->m_aKLinesFull.GetSize() - 1].m_TimeCurrent.GetTime());
    for (int s = 0; s < pData->GetIndexParamNum(); ++s) {
        T_IndexParam* p = pData->GetIndexParam(s);
        if (!p || CString(p->strIndexName) != L"ZLMM" || p->aIndexLines.GetSize() == 0)
            continue;
        const CIndexNodeList* pMMS = nullptr;
        const CIndexNodeList* pMMM = nullptr;
        for (INT_PTR k = 0; k < p->aIndexLines.GetSize(); ++k) {
            const CIndexNodeList* l = p->aIndexLines[k];
            if (!l || !l->m_pNodesShow)
                continue;
            if (l->m_pNodesShow->GetName() == L"MMS")
                pMMS = l;
            else if (l->m_pNodesShow->GetName() == L"MMM")
                pMMM = l;
        }
        // The indicator's first line sets the number of nodes and supplies their ids. The two
        // named lines supply the values.
        const CIndexNodeList* pFirst = p->aIndexLines[0];
        if (!pMMS || !pMMM || !pFirst)
            continue;
        const INT_PTR n = pFirst->m_aNodesFull.GetSize();
        // Starts at 1 because each step compares a node with the one before it.
        for (INT_PTR j = 1; j < n; ++j) {
            // The lines may differ in length. The scan ends where the shorter of the two named
            // lines ends.
            if (j >= pMMS->m_aNodesFull.GetSize() || j >= pMMM->m_aNodesFull.GetSize())
                break;
            const float s0 = pMMS->m_aNodesFull[j - 1].m_fClose, m0 = pMMM->m_aNodesFull[j - 1].m_fClose;
            const float s1 = pMMS->m_aNodesFull[j].m_fClose, m1 = pMMM->m_aNodesFull[j].m_fClose;
            // A cross is MMM rising above MMS. With MMS 5 then 5 and MMM 4 then 6 it counts. Equal
            // values count as not yet above, so 5/5 followed by MMM 6 is a cross, while merely
            // reaching 5 is not.
            if (!(s0 >= m0 && m1 > s1))
                continue;
            const int32_t iId = int32_t(pFirst->m_aNodesFull[j].m_iID);
            m_aZLMMCross.Add(iId);
            // Older crosses are only recorded. The balloon appears just for a cross on the last
            // bar.
            if (iId == iLastTime && m_pRegionMain) {
                CPoint pt = m_pRegionMain->GetRectView().BottomRight();
                if (::IsWindow(GetSafeHwnd()))
                    ClientToScreen(&pt);
                pt.Offset(-3, -3);
                ShowZLMMBalloon(LgConvertTS(L"主力买卖预警"), LgConvertTS(L"金叉出现, 请注意!!!"), pt);
            }
        }
    }
}

void CIoViewKLine::ShowZLMMBalloon(const CString& StrHeader, const CString& StrText, CPoint ptScreen)
{
    // Earlier balloons are closed first, so repeated alarms do not pile up on the screen.
    QuitBalloonMsgThreads();
    ShowBalloonMsg(StrHeader, StrText, 2, &ptScreen);
}

// ---- strategy marks, clearing, tracking ---------------------------------------------------

void CIoViewKLine::ShowStrategyInfoAtPoint(UINT nFlags, int x, int y)
{
    const CPoint pt(x, y);
    // The click is offered to the banner first, then to the strategy marks, and reaches the base
    // class only if neither takes it.
    if (m_StrategyBar.OnClick(pt))
        return;
    for (const auto& [iTime, rc] : m_mapStrategyMarkRects) {
        // The dialog opens only when at least two records share the trade time. A click on a mark
        // with a single record is treated as an ordinary click.
        if (rc.PtInRect(pt) && m_StrategyData.count(iTime) >= 2) {
            ShowStrategyInfoDialog(iTime, m_StrategyData);
            return;
        }
    }
    CIoViewChart::OnLButtonDown(nFlags, pt);
}

void CIoViewKLine::ShowStrategyInfoDialog(int64_t iTradeTime, const StrategyRecordMap& mapRecords)
{
    // The dialog receives the address of the map, not a copy. DoModal returns only when it closes,
    // so the map must stay unchanged until then.
    CDlgStrategyInfomation Dlg(iTradeTime, &mapRecords, this);
    Dlg.DoModal();
}

// Empties the chart for a strategy: indicator curves and parameters, sub-regions, special flags,
// expert trading and the pointers to the current selection. The main region itself stays.
void CIoViewKLine::ClearStrategyCurves()
{
    for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
        T_MerchNodeUserData* pData = m_MerchParamArray[n];
        if (!pData)
            continue;
        // Runs backwards because RemoveIndexParam shortens the list. Going forwards would skip the
        // entry that moves into the freed position.
        for (int i = pData->GetIndexParamNum() - 1; i >= 0; --i) {
            T_IndexParam* p = pData->GetIndexParam(i);
            if (!p)
                continue;
            CArray<CChartCurve*, CChartCurve*> aCurves;
            // The curves are taken out of their regions before the parameter is freed, so that no
            // region keeps drawing a curve of a freed indicator.
            GetIndexParamCurves(p, aCurves);
            for (INT_PTR k = 0; k < aCurves.GetSize(); ++k)
                if (CChartCurve* c = aCurves[k]; c && c->GetChartRegion())
                    c->GetChartRegion()->RemoveCurve(c);
            // The parameter is freed only if it really left the list; otherwise the list would
            // hold a dangling pointer.
            if (RemoveIndexParam(p))
                FreeIndexParam(p);
        }
    }
    // The first sub-region is deleted until none is left. The break prevents an endless loop when
    // a deletion is refused.
    while (m_SubRegions.GetSize() > 0)
        if (!DelSubRegion(m_SubRegions[0].m_pSubRegionMain, 1, true))
            break;
    SetSpecialFlagsOffForStrategy();
    m_pExpertTrade.reset();
    ClearColorKLineForStrategy();
    ClearTradeFormulaForStrategy();
    // These may point at regions and curves that were just removed. Code that uses them must
    // expect null, as OnSpecialSignalMenu does by falling back to the main region.
    m_pRegionCurrent = nullptr;
    m_pCurveCurrent = nullptr;
    m_pSelectedCurve = nullptr;
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
}

void CIoViewKLine::AddTrackingIndex()
{
    // 32791 is the cycle that command 5 uses for day bars. The switch comes first, so the tracking
    // index is added to the day chart.
    KLineCycleChange(32791);
    AddShowIndex(T_StrategyNames::TrackingIndex(), 0, 0, 0);
}

// ---- the other K-line parts' operations, seams of the strategy tests ----------------------------

void CIoViewKLine::RebuildMainKLineForStrategy(T_MerchNodeUserData* pData, int iForce)
{
    UpdateMainMerchKLine(pData, iForce != 0);
}

void CIoViewKLine::ClearColorKLineForStrategy()
{
    ClearColorKLine(true);
}

void CIoViewKLine::ClearTradeFormulaForStrategy()
{
    ClearTradeFormula(true);
}

void CIoViewKLine::RemoveIndexByNameForStrategy(const CString& StrName)
{
    RemoveIndexByName(StrName);
}

void CIoViewKLine::ShowVirtualCloudIndexesForStrategy(bool bShow)
{
    if (bShow)
        ShowVirtualCloudIndexes();
    else
        HideVirtualCloudIndexes();
}

void CIoViewKLine::AddVirtualCloudIndexForStrategy(bool bShow)
{
    AddVirtualCloudIndex(bShow);
}

void CIoViewKLine::SetSpecialFlagsOffForStrategy()
{
    // The name is cleared with the flags because the special menu sets them together.
    m_StrMainIndexName.Empty();
    m_bShowTrendIndex = m_bShowSaneIndex = m_bShowFalcorIndex = FALSE;
}

bool CIoViewKLine::IsCloudFormulaForStrategy(const CFormularContent* pFormula)
{
    // Strategy formulas (kinds 4 and 5) are the cloud service's.
    return pFormula && (pFormula->m_eFormularType == 4 || pFormula->m_eFormularType == 5);
}

void CIoViewKLine::ShowIndexMerchForStrategy(const CString& StrCode)
{
    // "code.SS": the code in the Shanghai market; the K-line view of the K-line page shows it.
    const int iDot = StrCode.Find(L'.');
    const CString StrSuffix = iDot >= 0 ? StrCode.Mid(iDot + 1) : CString();
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerch* pMerch = nullptr;
    // Without a dot the suffix is empty and the comparison fails, so Left never receives -1. A
    // suffix other than SS finds no merchandise and ends in the log message below.
    if (StrSuffix.CompareNoCase(L"SS") == 0 && pCenter && pCenter->GetMerchManager())
        pMerch = pCenter->GetMerchManager()->FindMerch(StrCode.Left(iDot), 0);
    // The cast gives null if there is no main window or it is of another class, and this is
    // handled together with an unknown code.
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!pMerch || !pFrame) {
        LogStrategy(L"K-line: " + StrCode + L" cannot be shown for an index-only signal");
        return;
    }
    pFrame->ShowMerchChartByMerch(33352, pMerch, 0);
}
