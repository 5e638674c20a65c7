// The K-line view: construction, its settings in the chart's element, activation and the
// clearing of local data.
#include "ioview/kline/IoViewKLine.h"

#include "app/MainFrm.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/GridCtrlSys.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/ChartConsts.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

// Carries a K-line view from its saved settings to a running chart and back. FromXmlInChild copies
// attributes into members, FromIoViewMemoryCache may replace the merchandise, period and
// indicators with a requested strategy's, and DoFromXml applies the result or falls back to the
// default indicators when no element was read. On saving, ToXmlInChild writes the attributes and
// refreshes the indicator snapshot that ToXmlEleInChild then writes out, so it has to run first.
// The draw style and frame cycle are static and the previous-price colour is a global, so all
// K-line views share them.
IMPLEMENT_DYNCREATE(CIoViewKLine, CIoViewChart)

COLORREF g_clrKlinePrePrice = 255;
int CIoViewKLine::s_iKLineDrawStyle = CIoViewKLine::kKLineStyleFirst;
// One day in minutes, which holds until TellFrameCycleMinutes stores the cycle of a loaded node.
int CIoViewKLine::s_iFrameCycleMinutes = 1440;

namespace {

// The PNG resources of the mark image slots, in slot order.
constexpr UINT kKLineMarkImageIds[CIoViewKLine::kMarkImageCount] = {
    370, 368, 373, 364, 366, 372, 363, 369, 374, 365, 367, 371, 362, 380,
    382, 379, 381, 376, 378, 375, 377, 422, 423, 518, 737, 739, 738, 455,
};

std::string KLineUtf8(const CString& Str)
{
    // The conversion object is a temporary that dies at the end of the statement, so its text is
    // copied into the returned string.
    return std::string(CW2A(Str, CP_UTF8));
}

CString KLineWide(const char* psz)
{
    // A null pointer gives an empty string, so callers may pass an attribute lookup's result
    // directly.
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// One attribute as the chart's element writes them: a blank, name="value", a blank; the
// value escaped by the XML library.
CString KLineAttrText(const char* pszName, const CString& StrValue)
{
    TIXML_STRING Out;
    TiXmlBase::EncodeString(TIXML_STRING(KLineUtf8(StrValue).c_str()), &Out);
    return L" " + KLineWide(pszName) + L"=\"" + KLineWide(Out.c_str()) + L"\" ";
}

CString KLineAttrNumber(const char* pszName, long lValue)
{
    CString Str;
    Str.Format(L"%ld", lValue);
    return KLineAttrText(pszName, Str);
}

}  // namespace

// The region parameter base is built with null and gets its view in the body, where the object
// also registers itself as the regions' parameter and draw callback.
CIoViewKLine::CIoViewKLine() : CChartRegionViewParam(nullptr)
{
    m_pView = this;  // the regions call back into this view
    m_iChartType = 1;
    m_pRegionViewParam = this;
    m_pRegionDrawNotify = this;
    g_clrKlinePrePrice = 255;
    LoadMarkImages();
    ClearSaneIndexState(0);
}

// The unique_ptr outputs and the mark images are released here; the colour formula is only
// forgotten, since this view does not own it.
CIoViewKLine::~CIoViewKLine()
{
    m_pSaneEmaOut.reset();
    m_pExpertTrade.reset();
    m_pClrKLineOut.reset();
    m_pTradeFormulaOut.reset();
    FreeMarkImages();
    m_pClrKLineFormula = nullptr;
}

// Deletes what a slot held before refilling it, so it can run again without leaking. Each slot
// must therefore be null or hold an image this view owns.
void CIoViewKLine::LoadMarkImages()
{
    for (int i = 0; i < kMarkImageCount; ++i) {
        delete m_aMarkImages[i];
        m_aMarkImages[i] = ImageFromIDResource(kKLineMarkImageIds[i], L"PNG");  // an empty slot when missing
    }
}

void CIoViewKLine::FreeMarkImages()
{
    // Iterates by reference so that the slots themselves become null and a later load or free
    // deletes nothing twice.
    for (Gdiplus::Image*& p : m_aMarkImages) {
        delete p;
        p = nullptr;
    }
}

// Out-of-range styles are clamped to the nearest valid one before they reach the static that every
// K-line view reads.
void CIoViewKLine::SetKLineDrawStyle(int iStyle)
{
    s_iKLineDrawStyle = iStyle < kKLineStyleFirst ? kKLineStyleFirst : iStyle > kKLineStyleLast ? kKLineStyleLast : iStyle;
}

// ---- settings ---------------------------------------------------------------------------------------

int CIoViewKLine::CalcShowNodeNum(int iXmlNodeNumber, float fKLineSpace)
{
    // The fraction is dropped after the addition, not before: 120 with a spacing of 7.6 gives 127.
    const int n = int(float(iXmlNodeNumber) + fKLineSpace);  // truncated toward zero
    // A number outside the range becomes the default, not the nearest bound.
    return (n < kShowNodeNumMin || n > kShowNodeNumMax) ? int(kShowNodeNumDefault) : n;
}

void CIoViewKLine::InitialShowNodeNums()
{
    m_iShowNodeNum = CalcShowNodeNum(m_iNodeNumber, CKLineBParamMgr::Instance().GetKLineSpace());
}

// The loaded flag is set even for a null element, and it decides which branch DoFromXml takes. An
// absent attribute leaves its member unchanged, so defaults set earlier survive.
int CIoViewKLine::FromXmlInChild(TiXmlElement* pElement)
{
    m_bLoadedFromXml = true;
    if (!pElement)
        return 1;
    auto flag = [pElement](const char* pszName, bool& b) {
        if (const char* p = pElement->Attribute(pszName))
            b = std::atoi(p) != 0;
    };
    if (const char* p = pElement->Attribute(KIoViewChartEnableIndexSnapshoot))
        m_IndexSnapshoot.SetEnabled(std::atoi(p) != 0);
    flag(KIoViewChartKLineSaveUserNodeNum, m_bSaveUserNodeNum);
    flag(KIoViewChartKLineShowVGridLine, m_bShowVGridLine);
    flag(KIoViewChartKLineShowHGridLine, m_bShowHGridLine);
    if (TiXmlElement* pSnap = pElement->FirstChildElement(KIoViewChartIndexSnapshoot))
        m_IndexSnapshoot.FromXml(pSnap);
    if (const char* p = pElement->Attribute("KlineDrawStyle")) {
        m_iKlineDrawStyle = std::atoi(p);
        // Unlike SetKLineDrawStyle, a style past the last one falls back to 0 here.
        if (m_iKlineDrawStyle > kKLineStyleLast)
            m_iKlineDrawStyle = 0;
    }
    if (const char* p = pElement->Attribute("KlinePrePrice"))
        m_iPrePriceMode = std::atoi(p);
    if (const char* p = pElement->Attribute("KlinePrePriceClr"))
        g_clrKlinePrePrice = COLORREF(std::strtol(p, nullptr, 10));
    // Written as a signed decimal number, read the same way.
    if (const char* p = pElement->Attribute("KlineDrawLineColor"))
        m_clrKlineDrawLine = COLORREF(uint32_t(int32_t(std::strtol(p, nullptr, 10))));
    // Only the name is kept at this point; the formula itself is not looked up while reading.
    if (const char* p = pElement->Attribute("COLOR_FOMULAR"))
        m_strPendingClrFormula = KLineWide(p);
    if (const char* p = pElement->Attribute("PickSubRegion"))
        m_iPickSubRegion = std::atoi(p);
    return 1;
}

void CIoViewKLine::RecordIndexSnapshoot()
{
    // Leaving early keeps the snapshot already stored, so saving a chart without merchandise or
    // indicators does not replace it with an empty one.
    T_MerchNodeUserData* pMain = GetMainData();
    if (!m_IndexSnapshoot.IsEnabled() || !pMain || !pMain->m_pMerchNode || pMain->GetIndexParamNum() == 0)
        return;
    m_IndexSnapshoot.SetItem(TakeIndexSnapshot());
}

CString CIoViewKLine::ToXmlInChild()
{
    RecordIndexSnapshoot();
    CString Str;
    if (m_pClrKLineFormula)
        Str += KLineAttrText("COLOR_FOMULAR", m_pClrKLineFormula->name);
    // Written only while it names an existing sub region: with three of them, 0 to 2 are saved and
    // anything else is omitted.
    if (m_iPickSubRegion >= 0 && m_iPickSubRegion < GetSubRegionCount())
        Str += KLineAttrNumber("PickSubRegion", m_iPickSubRegion);
    // Going through int32_t keeps the value within a 32-bit long when read back: 0xff000000 is
    // written as -16777216, whereas 4278190080 would saturate in strtol.
    Str += KLineAttrNumber("KlineDrawLineColor", long(int32_t(m_clrKlineDrawLine)));
    Str += KLineAttrNumber("KlinePrePrice", m_iPrePriceMode);
    Str += KLineAttrNumber("KlinePrePriceClr", long(g_clrKlinePrePrice));
    Str += KLineAttrNumber(KIoViewChartEnableIndexSnapshoot, m_IndexSnapshoot.IsEnabled() ? 1 : 0);
    Str += KLineAttrNumber(KIoViewChartKLineSaveUserNodeNum, m_bSaveUserNodeNum ? 1 : 0);
    Str += KLineAttrNumber(KIoViewChartKLineShowVGridLine, m_bShowVGridLine ? 1 : 0);
    Str += KLineAttrNumber(KIoViewChartKLineShowHGridLine, m_bShowHGridLine ? 1 : 0);
    return Str;
}

CString CIoViewKLine::ToXmlEleInChild()
{
    CString Str;
    if (m_IndexSnapshoot.IsEnabled())
        m_IndexSnapshoot.ToXmlString(Str);
    return Str;
}

// Every path returns 1. A missing merchandise or formula, or a period other than 0 and 1, returns
// before any setting is touched, though the request is used up by then.
int CIoViewKLine::FromIoViewMemoryCache()
{
    // Another view asked the next K-line view for a rotation strategy: the view takes the
    // strategy's merchandise, period and indicators instead of what its element said.
    T_ComposeStrategy& Record = T_ComposeStrategy::Instance();
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!Record.m_bSet || !pCenter)
        return 1;
    // A copy is needed because Record refers to the shared instance, which the next statement
    // clears.
    const T_ComposeStrategy Asked = Record;
    Record.GloabClear();  // consumed, whatever comes of it
    CMerch* pMerch = pCenter->GetMerchManager() ? pCenter->GetMerchManager()->FindMerch(Asked.m_StrCode, Asked.m_iMarketId)
                                                : nullptr;
    CFormularContent* pFormula = CFormulaLib::instance() ? GetFomular(T_StrategyNames::RotationFormula()) : nullptr;
    if (!pMerch || !pFormula)
        return 1;
    if (Asked.m_iPeriod == 1)
        m_iKLineInterval = ENTIMinute60;
    else if (Asked.m_iPeriod == 0)
        m_iKLineInterval = ENTIDay;
    else
        return 1;
    m_aRegionXml.clear();
    m_iSubRegionCountXml = 0;
    m_iMarketIdXml = Asked.m_iMarketId;
    m_StrMerchCodeXml = Asked.m_StrCode;
    m_eWeightType = E_WeightType(0);
    m_StrategyBar.m_pFormula = pFormula;
    m_StrategyBar.m_iPeriodSel = Asked.m_iPeriod;
    m_StrategyBar.m_pMerch = pMerch;
    m_StrategyBar.m_bRotationIndex = 1;
    std::vector<CFormularContent*> aFormulas;
    GetVirtualCloudFormulas(pFormula->name, GetStrategyMerchCode(pMerch), aFormulas);
    // Counted before the loop because each region's height depends on the total.
    const int nSub = int(std::count_if(aFormulas.begin(), aFormulas.end(),
                                       [](const CFormularContent* p) { return p && (p->flag & EFFSubChart); }));
    m_iSubRegionCountXml = nSub;
    int iRegion = 0;
    for (CFormularContent* p : aFormulas) {
        if (!p)
            continue;
        IChartRegionData::_Region_XML r;
        r.StrIndexName = p->name;
        // The main chart flag wins when a formula has both; one with neither flag is still added
        // with the entry's default values.
        if (p->flag & EFFMainChart) {
            r.bMainIndex = 1;
        } else if (p->flag & EFFSubChart) {
            r.iRegionId = ++iRegion;
            // The sub regions share 200 by integer division, so three get 66 each. The divisor
            // cannot be zero, since this formula was itself counted.
            r.iHeight = nSub == 1 ? 200 : 200 / nSub;
        }
        m_aRegionXml.push_back(r);
    }
    if (!Asked.m_StrExtraIndex.IsEmpty()) {
        const CString StrName = CLanguage::ConvertTS(Asked.m_StrExtraIndex, FALSE);
        // The lookup uses the converted name, and an extra indicator that is not found is dropped
        // while the rest of the strategy stays.
        if (CFormularContent* pExtra = GetFomular(StrName)) {
            IChartRegionData::_Region_XML r;
            r.StrIndexName = StrName;
            r.bMainIndex = 1;
            if (!(pExtra->flag & EFFMainChart) && (pExtra->flag & EFFSubChart))
                r.iRegionId = ++iRegion;
            m_aRegionXml.push_back(r);
        }
    }
    return 1;
}

// For example, 5 user days give 7200, while 5 user minutes go through GetCycleFrameMinutes.
void CIoViewKLine::TellFrameCycleMinutes(T_MerchNodeUserData* pData)
{
    if (!pData)
        return;
    // User days count in minutes, so the period picker never takes 5 days for 5 minutes.
    if (pData->m_eTimeIntervalFull == ENTIDayUser)
        s_iFrameCycleMinutes = pData->m_iTimeUserMultipleDays * 1440;
    else
        s_iFrameCycleMinutes = GetCycleFrameMinutes(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes);
}

void CIoViewKLine::DoFromXml()
{
    if (!m_bLoadedFromXml) {
        // A view made without its element starts with the overview strip.
        m_bShowKlineOutline = true;
        if (m_pKlineOutline)
            m_pKlineOutline->SetShowOutline(true);
        if (m_pRegionMain)
            m_pRegionMain->NestSizeAll();
        m_bXmlApplied = true;
        m_bDefaultIndexesPending = true;
        ApplyDefaultIndexes();
        return;
    }
    m_bShowTrendIndex = m_bDrawTrendIndex ? TRUE : FALSE;
    m_bShowSaneIndex = m_bDrawSaneIndex ? TRUE : FALSE;
    m_bShowFalcorIndex = m_bDrawFalcorIndex ? TRUE : FALSE;
    if (m_bShowSaneIndex)
        m_StrMainIndexName = L"Stelmar指标";
    // Tested last, so this name wins when both indicators are on.
    if (m_bShowFalcorIndex)
        m_StrMainIndexName = L"Falcor";
    // The user-defined multiples must be on the node before TellFrameCycleMinutes reads them.
    if (T_MerchNodeUserData* pMain = GetMainData()) {
        pMain->m_iTimeUserMultipleMinutes = m_iUserMinutes;
        pMain->m_iTimeUserMultipleDays = m_iUserDays;
        TellFrameCycleMinutes(pMain);
    }
    CIoViewChart::DoFromXml();
    RestoreSelfDrawCurves();
    m_bXmlApplied = true;  // the strategy banner's commands may run from now on
}

void CIoViewKLine::DoInitNoXml()
{
    // The strategy banner takes the main node's cycle once it exists (rotation strategy).
}

// ---- activation and notifications -----------------------------------------------------------------

void CIoViewKLine::OnIoViewActive()
{
    CIoViewChart::OnIoViewActive();
    if (m_hWnd)
        PostChartUpdateMessage(m_hWnd, 0, 0, 0);
}

void CIoViewKLine::OnIoViewDeactive()
{
    CIoViewChart::OnIoViewDeactive();
    HideAllTips();
}

bool CIoViewKLine::UiNotifyUpdate()
{
    // The refill renews the data window's texts; a window the user closed stays closed.
    CGridCtrlSys* pGrid = GetFloatGrid();
    // Read before the refill, which can make the window visible; afterwards the user's choice
    // could no longer be told.
    const bool bShown = pGrid && pGrid->GetSafeHwnd() && pGrid->IsWindowVisible();
    SetFloatToLatestData();
    // Only the first node holding the view's merchandise gets a new title, and a redraw is
    // requested only if the window exists.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && p->m_pMerchNode && p->m_pMerchNode == m_pMerchXml) {
            SetCurveTitle(p);
            if (m_hWnd)
                ReDrawAysnc();
            break;
        }
    }
    // Hides the window only if the refill opened it, and turns off the clip difference with an
    // empty rectangle.
    if (pGrid && pGrid->GetSafeHwnd() && !bShown && pGrid->IsWindowVisible()) {
        pGrid->ShowWindow(SW_HIDE);
        if (m_pRegionViewParam) {
            const CRect rcNone;
            m_pRegionViewParam->EnableClipDiff(false, &rcNone);
        }
    }
    CIoViewChart::UiNotifyUpdate();
    return true;
}

void CIoViewKLine::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewChart::SkinNotifyUpdate(eUpdate);
}

// Zero clears just the first main merchandise node and stops; any other value clears every node.
// The nodes stay in the array, and only their bars and indicator results go.
void CIoViewKLine::ClearLocalData(unsigned long ulAll)
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p)
            continue;
        if (!ulAll && !p->m_bMainMerch)
            continue;
        p->m_aKLinesCompare.RemoveAll();
        p->m_aKLinesFull.RemoveAll();
        if (p->m_pKLinesShow)
            p->m_pKLinesShow->RemoveAll();
        ClearIndexNodes(p);
        if (!ulAll)
            break;
    }
}

void CIoViewKLine::TellFrameIndexesChanged()
{
    // With a main window of another type, or none, the cast gives null and nobody is told.
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pFrame->OnKLineIndexesChanged();
}

bool CIoViewKLine::OnIndexParamChanged(int iKind, T_IndexParam* pParam)
{
    (void)iKind, (void)pParam;
    TellFrameIndexesChanged();
    // The snapshot is taken when the view is written, not here: a merchandise change drops
    // the unsuitable indicators before it applies the new merchandise's list, and taking it
    // on each removal would overwrite that list first.
    return true;
}
