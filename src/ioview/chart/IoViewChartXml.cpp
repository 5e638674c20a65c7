// The chart's element in page and workspace files: written as text in its fixed layout
// (every text value escaped by the XML library), read with TinyXML, and applied once the
// derived view's regions exist (DoFromXml).
#include "ioview/chart/IoViewChart.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/ChartConsts.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// CW2A's buffer lives only until the end of the full expression, so the text is copied into a
// std::string before the function returns.
std::string Utf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// A null pointer gives an empty string, so the result of TinyXML's Attribute() can be passed in
// without a check when a missing attribute may count as empty text.
CString Wide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// An index tab's style record: only a child that carries one of its attributes has one.
bool ReadIndexBtnStyle(const TiXmlElement* e, CIoViewChart::T_IndexBtnStyle& r)
{
    // Set by the two lambdas and by the text size branch. An attribute that is absent leaves its
    // field in r as the caller had it.
    bool bAny = false;
    auto text = [&](const char* pszAttr, CString& Str) {
        if (const char* p = e->Attribute(pszAttr)) {
            Str = Wide(p);
            bAny = true;
        }
    };
    auto number = [&](const char* pszAttr, int& i) {
        if (const char* p = e->Attribute(pszAttr)) {
            i = std::atoi(p);
            bAny = true;
        }
    };
    // The name is read without touching bAny. A child that has only a name therefore returns
    // false, FromXml stores no style for it, and ToXml later writes it in the short form with the
    // name alone.
    r.m_StrName = Wide(e->Attribute(KIoViewChartIndexName));
    number(KIoViewChartIndexOpenCfm, r.m_iOpenCfm);
    number(KIoViewChartIndexWidth, r.m_iWidth);
    text(KIoViewChartIndexCharacter, r.m_StrCharacter);
    number(KIoViewChartIndexBlod, r.m_iBold);
    if (const char* p = e->Attribute(KIoViewChartIndexTextSize)) {
        r.m_fTextSize = float(std::atof(p));
        bAny = true;
    }
    text(KIoViewChartIndexNomarlBkColor, r.m_StrNormalBk);
    text(KIoViewChartIndexHotBkColor, r.m_StrHotBk);
    text(KIoViewChartIndexPressBkColor, r.m_StrPressBk);
    text(KIoViewChartIndexNomarlTextColor, r.m_StrNormalText);
    text(KIoViewChartIndexHotTextColor, r.m_StrHotText);
    text(KIoViewChartIndexPressTextColor, r.m_StrPressText);
    return bAny;
}

// A text value as it may stand between quotes of an attribute.
CString Esc(const CString& Str)
{
    // EncodeString works on TinyXML's narrow UTF-8 strings, so the text goes from wide to UTF-8,
    // is escaped, and comes back as wide for CString::Format. A quote or an ampersand in a tab
    // name would otherwise end the attribute early or make the element unreadable.
    TIXML_STRING Out;
    TiXmlBase::EncodeString(TIXML_STRING(Utf8(Str).c_str()), &Out);
    return Wide(Out.c_str());
}

// Element and attribute names are narrow constants, while the writer formats wide strings. They
// are only widened, not escaped, so this must not be used for values that come from data.
CString N(const char* psz)
{
    return Wide(psz);
}

// The attribute when present and, with bNonEmpty, not empty.
const char* Attr(const TiXmlElement* p, const char* pszName, bool bNonEmpty = true)
{
    // Both a missing attribute and, by default, an empty one come back as null, so callers need a
    // single test. Passing false for bNonEmpty lets an empty value through, which atoi then turns
    // into 0.
    const char* psz = p->Attribute(pszName);
    if (!psz || (bNonEmpty && !*psz))
        return nullptr;
    return psz;
}

}  // namespace

// ---- writing ---------------------------------------------------------------------------------------

CString CIoViewChart::ToXml()
{
    SetXmlSource();
    // Entry 0 of m_MerchParamArray is the chart's main merch, and entries from 1 on are the
    // comparison merchs written near the end. The array may be empty or hold null, in which case
    // both user periods are written as 10.
    T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    const int iUserMinutes = pMain ? pMain->m_iTimeUserMultipleMinutes : 10;
    const int iUserDays = pMain ? pMain->m_iTimeUserMultipleDays : 10;
    CString StrTag;
    // The arguments must stay in step with the format string: each name is followed by its value,
    // with %d for the numbers and one %f for the last ratio. The temporary strings behind the
    // GetString() pointers live until this statement ends, so the pointers stay valid for the
    // call.
    StrTag.Format(
        L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" "
        L"%s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\"  %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" "
        L"%s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" "
        L"%s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\"  %s=\"%d\" %s=\"%f\" ",
        L"IoView", L"IoViewType", Esc(GetIoViewXmlName()).GetString(), L"RelativeId", Esc(GetRelativeID()).GetString(),
        L"TABNAME", Esc(m_StrTabName).GetString(), L"TABTRADNAME", Esc(m_StrTabTradName).GetString(), L"MerchCode",
        Esc(m_pMerchXml ? m_pMerchXml->GetCode() : CString()).GetString(), L"MakretId",
        m_pMerchXml ? m_pMerchXml->GetMarketId() : -1, N(KIoViewChartUserMinutes).GetString(), iUserMinutes,
        N(KIoViewChartUserDays).GetString(), iUserDays, N(KIoViewChartSubRegion).GetString(),
        int(m_SubRegions.GetSize()), N(KIoViewChartVolRegion).GetString(), 0, N(KIoViewChartKLineInterval).GetString(),
        m_iKLineInterval, N(KIoViewChartKLineDrawType).GetString(), m_iKLineDrawType,
        N(KIoViewChartNodeNumber).GetString(), m_iNodeNumber, N(KIoViewChartDrawTrendIndex).GetString(),
        int(m_bDrawTrendIndex), N(KIoViewChartDrawSaneIndex).GetString(), int(m_bDrawSaneIndex),
        N(KIoViewChartDrawFalcorIndex).GetString(), int(m_bDrawFalcorIndex), N(KIoViewChartAxisYType).GetString(),
        m_iAxisYType, N(KIoViewChartEnableRightY).GetString(), m_iEnableRightY,
        N(KIoViewChartAutoAddCmpExp).GetString(), m_iAutoAddCmpExp, N(KIoViewChartTopToolBar).GetString(),
        int(m_bShowTopToolBar), N(KIoViewChartShowTopMerchBar).GetString(), m_iTopMerchBarHeight > 0 ? 1 : 0,
        N(KIoViewChartIndexToolBar).GetString(), int(m_bShowIndexToolBar), N(KIoViewChartHelpBtn).GetString(),
        int(m_bShowHelpBtn), N(KIoViewChartShowExpBtn).GetString(), m_aSpecialMerchBtns.empty() ? 0 : 1,
        N(KIoViewChartRegionBtnStyle).GetString(), m_iRegionBtnStyle, N(KIoViewChartShowKlineOutline).GetString(),
        int(m_bShowKlineOutline), N(KIoViewChartCrossLink).GetString(), m_iCrossLink,
        N(KIoViewChartShowWatersignet).GetString(), int(m_bShowWaterSignet), N(KIoViewChartShowDrawAlarm).GetString(),
        int(m_bShowDrawAlarm), N(KIoViewChartShowGradient).GetString(), int(m_bShowGradient),
        N(KIoViewChartShowBreathLamp).GetString(), int(m_bShowBreathLamp),
        N(KIoViewChartShowRFIndustryBlock).GetString(), m_aShowRightInfo[0], N(KIoViewChartShowRFLogicBlock).GetString(),
        m_aShowRightInfo[1], N(KIoViewChartShowShowRFAreaBlock).GetString(), m_aShowRightInfo[2],
        N(KIoViewChartShowShowRFAll).GetString(), m_aShowRightInfo[3], N(KIoViewChartShowShowRFLastKlineRise).GetString(),
        m_aShowRightInfo[4], N(KIoViewChartShowRFKLineTop).GetString(), m_aShowRightInfo[5],
        N(KIoViewChartShowSpliteRightSpace).GetString(), int(m_bSplitRightSpace),
        N(KIoViewChartSpliteRightSpacePer).GetString(), double(m_fSplitRightSpaceRatio));
    CString Str = StrTag;
    // The weight type is written for these two chart types only. FromXml accepts it for any type,
    // as long as it lies in 0..2.
    if (m_iChartType == 1 || m_iChartType == 8) {
        CString StrWeight;
        StrWeight.Format(L"%s = \"%d\" ", L"WeightType", int(GetWeightType()));
        Str += StrWeight;
    }
    // The start tag is still open here, so these three calls may add attributes only. Child
    // elements of a derived view belong in ToXmlEleInChild, which is called just before the
    // closing tag.
    Str += ToXmlInChild();
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n";

    // Indicators with the region they are shown in.
    CRect rcClient;
    // Without a window rcClient stays empty, and the height ratio below is then written as 0
    // instead of dividing by zero.
    if (m_hWnd)
        GetClientRect(&rcClient);
    Str += L"<" + N(KIoViewChartIndexs) + L">\n";
    for (INT_PTR r = 0; r < m_MerchParamArray.GetSize(); ++r) {
        T_MerchNodeUserData* d = m_MerchParamArray[r];
        if (!d)
            continue;
        for (int k = 0; k < d->GetIndexParamNum(); ++k) {
            T_IndexParam* p = d->GetIndexParam(k);
            if (!p || !p->pRegion)
                continue;
            // Region numbers in the file are 0 for the main region and the index plus one for a
            // sub region, so m_SubRegions[2] is written as 3. DoFromXml subtracts the one again.
            // The value -1 means that the region was not found.
            int iRegionId = -1, iHeight = 0, iUser = 0;
            if (p->pRegion == m_pRegionMain) {
                iRegionId = 0;
                iHeight = m_pRegionMain->GetRectView().Height();
            } else {
                for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
                    if (m_SubRegions[i].m_pSubRegionMain == p->pRegion) {
                        iRegionId = int(i) + 1;
                        iHeight = p->pRegion->GetRectView().Height();
                        iUser = p->pRegion->GetUserRegionOperate() ? 1 : 0;
                    }
            }
            // An indicator is left out if its region is neither the main one nor in m_SubRegions,
            // or if that region has no height yet. A chart saved before its layout was done
            // therefore writes no indicators.
            if (iRegionId < 0 || iHeight == 0)
                continue;
            // Share of the client height, for example 150 of 600 pixels gives 0.25. The casts keep
            // this from being an integer division, which would give 0 for any region smaller than
            // the window.
            const double fRatio = rcClient.Height() > 0 ? double(iHeight) / double(rcClient.Height()) : 0;
            CString StrIndex;
            StrIndex.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%0.15f\" %s=\"%d\" %s=\"%d\" >\n",
                            N(KIoViewChartIndex).GetString(), N(KIoViewChartIndexName).GetString(),
                            Esc(p->strIndexName).GetString(), N(KIoViewChartRegionId).GetString(), iRegionId,
                            N(KIoViewChartRegionHeight).GetString(), iHeight, N(KIoViewChartRegionHeightRatio).GetString(),
                            fRatio, N(KIoViewChartRegionMainIndex).GetString(), p->bMainIndex,
                            N(KIoViewChartRegionUserOperate).GetString(), iUser);
            Str += StrIndex;
            // The parameters become the first child of the indicator's element, which is where
            // FromXml looks for them. The name is set separately after the conversion.
            if (p->pContent) {
                CIndexParamData Param;
                IndexContentToParam(*p->pContent, Param);
                Param.m_StrName = p->pContent->name;
                Str += Param.ToXml();
            }
            Str += L"</" + N(KIoViewChartIndex) + L">";
        }
    }
    Str += L"</" + N(KIoViewChartIndexs) + L">\n";

    // User-drawn lines.
    CString StrDraws;
    // The three drawing defaults are static members of CSelfDrawNode, so they are shared by all
    // charts and every chart writes the same current values.
    StrDraws.Format(L"<%s %s=\"%d\" %s=\"%d\" %s=\"%d\" >\n", N(KIoViewChartSelfDraws).GetString(),
                    N(KIoViewChartSelfDrawDefClr).GetString(), int(CSelfDrawNode::m_sClrDefault),
                    N(KIoViewChartSelfDrawDefLineStyle).GetString(), CSelfDrawNode::m_siLineStyle,
                    N(KIoViewChartSelfDrawDefLineThick).GetString(), CSelfDrawNode::m_siLineThick);
    Str += StrDraws;
    if (m_pRegionMain)
        Str += m_pRegionMain->GetSelfDrawXmlString(0);
    // Lines use the same region numbering as the indicators, with 0 for the main region and i + 1
    // for sub regions.
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        Str += m_SubRegions[i].m_pSubRegionMain->GetSelfDrawXmlString(int(i) + 1);
    Str += L"</" + N(KIoViewChartSelfDraws) + L">\n";

    // The index tool bar's buttons, with the style records and values they were read with.
    Str += L"<" + N(KIoViewChartToolBarIndex) + L">\n";
    for (INT_PTR i = 0; i < m_aIndexToolBarNames.GetSize(); ++i) {
        // Styles and default values are looked up by an id made from the name and its position.
        // FromXml builds the id from the same pair, so the position passed here must be the index
        // in m_aIndexToolBarNames.
        const int iId = IndexToolBarIdAt(m_aIndexToolBarNames[i], int(i));
        auto itStyle = m_mapIndexTabStyle.find(iId);
        if (itStyle != m_mapIndexTabStyle.end()) {
            const T_IndexBtnStyle& r = itStyle->second;
            CString StrBtn;
            // A style record is written in full, including fields that had no attribute when it
            // was read. The text size keeps two decimals, so 12.5 becomes 12.50. The element is
            // left open because the default value may still follow.
            StrBtn.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%d\" %s=\"%.2f\" %s=\"%s\" %s=\"%s\" "
                          L"%s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" ",
                          N(KIoViewChartIndex).GetString(), N(KIoViewChartIndexName).GetString(),
                          Esc(r.m_StrName).GetString(), N(KIoViewChartIndexOpenCfm).GetString(), r.m_iOpenCfm,
                          N(KIoViewChartIndexWidth).GetString(), r.m_iWidth, N(KIoViewChartIndexCharacter).GetString(),
                          Esc(r.m_StrCharacter).GetString(), N(KIoViewChartIndexBlod).GetString(), r.m_iBold,
                          N(KIoViewChartIndexTextSize).GetString(), double(r.m_fTextSize),
                          N(KIoViewChartIndexNomarlBkColor).GetString(), Esc(r.m_StrNormalBk).GetString(),
                          N(KIoViewChartIndexPressBkColor).GetString(), Esc(r.m_StrPressBk).GetString(),
                          N(KIoViewChartIndexHotBkColor).GetString(), Esc(r.m_StrHotBk).GetString(),
                          N(KIoViewChartIndexNomarlTextColor).GetString(), Esc(r.m_StrNormalText).GetString(),
                          N(KIoViewChartIndexPressTextColor).GetString(), Esc(r.m_StrPressText).GetString(),
                          N(KIoViewChartIndexHotTextColor).GetString(), Esc(r.m_StrHotText).GetString());
            Str += StrBtn;
        } else {
            Str += L"<" + N(KIoViewChartIndex) + L" " + N(KIoViewChartIndexName) + L"=\"" +
                   Esc(m_aIndexToolBarNames[i]) + L"\" ";
        }
        auto itValue = m_mapIndexTabValue.find(iId);
        // Both branches close the element that was opened above. The default value is added only
        // when it is not empty, matching FromXml, which ignores an empty one.
        if (itValue == m_mapIndexTabValue.end() || itValue->second.IsEmpty())
            Str += L" />\n";
        else
            Str += N(KIoViewChartIndexDefName) + L"=\"" + Esc(itValue->second) + L"\" />\n";
    }
    Str += L"</" + N(KIoViewChartToolBarIndex) + L">\n";

    // An empty list writes no element at all. FromXml replaces its list only when it meets the
    // element, so reading such a file leaves the buttons already in memory as they are.
    if (!m_aSpecialMerchBtns.empty()) {
        Str += L"<" + N(KIoViewChartSpecialMerchBtn) + L">\n";
        for (const T_SpecialMerchBtn& b : m_aSpecialMerchBtns) {
            CString StrBtn;
            StrBtn.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%s\" />\n", N(KIoViewChartSpecialMerchBtnItem).GetString(),
                          N(KIoViewChartSpecialMerchBtnName).GetString(), Esc(b.m_StrName).GetString(),
                          N(KIoViewChartSpecialMerchBtnMarket).GetString(), b.m_iMarketId,
                          N(KIoViewChartSpecialMerchBtnMerchCode).GetString(), Esc(b.m_StrMerchCode).GetString());
            Str += StrBtn;
        }
        Str += L"</" + N(KIoViewChartSpecialMerchBtn) + L">\n";
    }

    // More than one entry is needed because entry 0, the main merch, is already in the start tag's
    // attributes.
    if (m_MerchParamArray.GetSize() > 1) {
        Str += L"<" + N(KIoViewChartCmpMerchs) + L">\n";
        for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
            T_MerchNodeUserData* d = m_MerchParamArray[i];
            if (!d || !d->m_pMerchNode)
                continue;
            CString StrCmp;
            StrCmp.Format(L"\t<%s  %s=\"%d\" %s=\"%s\" />\n", N(KIoViewChartCmpMerch).GetString(), L"MakretId",
                          d->m_pMerchNode->GetMarketId(), L"MerchCode", Esc(d->m_pMerchNode->GetCode()).GetString());
            Str += StrCmp;
        }
        Str += L"</" + N(KIoViewChartCmpMerchs) + L">\n";
    }
    Str += ToXmlEleInChild();
    Str += L"</IoView>\n";
    return Str;
}

CString CIoViewChart::GetDefaultXML()
{
    // Only the type, code and market are given. Read through FromXml, this puts the fields that
    // are reset on a missing attribute back to false, 0 or -1 and leaves the others at their
    // current values.
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n</%s>\n", L"IoView", L"IoViewType",
               Esc(GetIoViewXmlName()).GetString(), L"MerchCode", L"600000", L"MakretId", L"1", L"IoView");
    return Str;
}

// ---- reading ----------------------------------------------------------------------------------------

void CIoViewChart::ClearParsedXml()
{
    // The region entries are plain values, but both maps own the objects they point to, so these
    // are deleted before the maps are cleared. FromXml calls this before it collects new children,
    // and DoFromXml calls it once everything has been applied.
    m_aRegionXml.clear();
    for (auto& e : m_mapIndexParamXml)
        delete e.second;
    m_mapIndexParamXml.clear();
    for (auto& e : m_mapSelfDrawXml)
        for (CSelfDrawNode* p : e.second)
            delete p;
    m_mapSelfDrawXml.clear();
}

// A wrong element or view type returns false before anything is changed. A false from
// FromXmlInChild or FromIoViewMemoryCache comes later, when most members already hold the new
// values and the parsed children are waiting for DoFromXml.
bool CIoViewChart::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), "IoView") != 0)
        return false;
    const char* pszType = pElement->Attribute("IoViewType");
    if (!pszType || Wide(pszType) != GetIoViewXmlName())
        return false;
    SetColorsFromXml(pElement);
    SetFontsFromXml(pElement);

    CMerchManager* pMerchs = GetCenterManager() ? GetCenterManager()->GetMerchManager() : nullptr;
    if (const char* psz = pElement->Attribute("MakretId"))
        m_iMarketIdXml = std::atoi(psz);
    if (const char* psz = pElement->Attribute("MerchCode"))
        m_StrMerchCodeXml = Wide(psz);
    // The merch is chosen in three steps: the one named in the file, then the one of the view's
    // group from the main frame, then the first merch of the first market of the first breed. It
    // may still be null when the lists are empty.
    CMerch* pMerch = pMerchs ? pMerchs->FindMerch(m_StrMerchCodeXml, m_iMarketIdXml) : nullptr;
    if (!pMerch)
        if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
            pMerch = pMain->GetGroupMerch(GetIoViewGroupId());
    if (!pMerch && pMerchs && pMerchs->m_BreedListPtr.GetSize() > 0) {
        CBreed* pBreed = pMerchs->m_BreedListPtr[0];
        if (pBreed && pBreed->m_MarketListPtr.GetSize() > 0 && pBreed->m_MarketListPtr[0]->m_MerchsPtr.GetSize() > 0)
            pMerch = pBreed->m_MarketListPtr[0]->m_MerchsPtr[0];
    }

    // With bReset a missing attribute turns the flag off, without it the current value stays. For
    // example, a file without the gradient attribute switches m_bShowGradient off, while one
    // without the draw alarm attribute keeps m_bShowDrawAlarm.
    auto flag = [&](const char* pszName, bool& b, bool bReset, bool bNonEmpty = true) {
        if (bReset)
            b = false;
        if (const char* p = Attr(pElement, pszName, bNonEmpty))
            b = std::atoi(p) != 0;
    };
    // The same rule for numbers, with iReset as the value for a missing attribute. iReset has no
    // effect when bReset is false.
    auto number = [&](const char* pszName, int& i, bool bReset, int iReset, bool bNonEmpty = true) {
        if (bReset)
            i = iReset;
        if (const char* p = Attr(pElement, pszName, bNonEmpty))
            i = std::atoi(p);
    };
    if (const char* p = Attr(pElement, KIoViewChartShowWatersignet, false))
        ShowWaterSignet(std::atoi(p) != 0);
    // The file holds only on or off, so any non-zero value gives the fixed height of 33. ToXml
    // does the reverse and writes 1 for any height above 0.
    if (const char* p = Attr(pElement, KIoViewChartShowTopMerchBar))
        m_iTopMerchBarHeight = std::atoi(p) ? 33 : 0;
    flag(KIoViewChartShowGradient, m_bShowGradient, true);
    flag(KIoViewChartShowBreathLamp, m_bShowBreathLamp, true);
    flag(KIoViewChartHelpBtn, m_bShowHelpBtn, true);
    flag(KIoViewChartShowKlineOutline, m_bShowKlineOutline, true);
    number(KIoViewChartKLineInterval, m_iKLineInterval, true, -1);
    number(KIoViewChartUserMinutes, m_iUserMinutes, false, 0);
    number(KIoViewChartUserDays, m_iUserDays, false, 0);
    // The last argument lets an empty attribute count as 0, so an empty value turns the alarm off
    // while a missing one changes nothing.
    flag(KIoViewChartShowDrawAlarm, m_bShowDrawAlarm, false, false);
    number(KIoViewChartKLineDrawType, m_iKLineDrawType, true, -1);
    number(KIoViewChartNodeNumber, m_iNodeNumber, true, 0);
    flag(KIoViewChartDrawTrendIndex, m_bDrawTrendIndex, true);
    flag(KIoViewChartDrawSaneIndex, m_bDrawSaneIndex, true);
    flag(KIoViewChartDrawFalcorIndex, m_bDrawFalcorIndex, true);
    // A value above 2 is ignored and the current axis type stays. An empty attribute counts as 0.
    if (const char* p = Attr(pElement, KIoViewChartAxisYType, false); p && std::atoi(p) <= 2)
        m_iAxisYType = std::atoi(p);
    if (const char* p = Attr(pElement, KIoViewChartEnableRightY, false))
        m_iEnableRightY = std::atoi(p) ? 1 : 0;
    number(KIoViewChartAutoAddCmpExp, m_iAutoAddCmpExp, false, 0, false);
    if (const char* p = Attr(pElement, "WeightType")) {
        // The range is checked before the cast, so that SetWeightType does not get an enum value
        // made from an arbitrary number in the file.
        const int i = std::atoi(p);
        if (i >= 0 && i <= 2)
            SetWeightType(E_WeightType(i));
    }
    // This count is only remembered here. DoFromXml uses it as the upper limit for the sub regions
    // it creates.
    number(KIoViewChartSubRegion, m_iSubRegionCountXml, true, 0);
    flag(KIoViewChartTopToolBar, m_bShowTopToolBar, true);
    flag("ShowAVGNewPrice", m_bShowAvgNewPrice, true);
    // The event is raised whenever the attribute has a value, for 0 as well as for 1, and only
    // after the flag has been updated.
    if (Attr(pElement, "ShowAVGNewPrice"))
        SetAvgPriceEvent();
    // Must be read before the child elements, because the tool bar element below is skipped when
    // this flag is off. The names, styles and values already in memory then stay as they were.
    flag(KIoViewChartIndexToolBar, m_bShowIndexToolBar, true);
    number(KIoViewChartRegionBtnStyle, m_iRegionBtnStyle, false, 0);
    if (const char* p = pElement->Attribute("RelativeId"))
        SetRelativeID(Wide(p));
    number(KIoViewChartCrossLink, m_iCrossLink, true, 0);
    // The order here fixes the index into m_aShowRightInfo and must match the indexes 0 to 5 that
    // ToXml writes under the same names. Swapping two entries would exchange their settings at
    // each load.
    const char* aRightInfo[6] = {KIoViewChartShowRFIndustryBlock,     KIoViewChartShowRFLogicBlock,
                                 KIoViewChartShowShowRFAreaBlock,     KIoViewChartShowShowRFAll,
                                 KIoViewChartShowShowRFLastKlineRise, KIoViewChartShowRFKLineTop};
    for (int i = 0; i < 6; ++i)
        number(aRightInfo[i], m_aShowRightInfo[i], false, 0);
    // The ratio is read only when the split is on, so a file that turns it off keeps the ratio
    // held in memory.
    if (const char* p = Attr(pElement, KIoViewChartShowSpliteRightSpace)) {
        m_bSplitRightSpace = std::atoi(p) != 0;
        if (m_bSplitRightSpace)
            if (const char* q = Attr(pElement, KIoViewChartSpliteRightSpacePer))
                m_fSplitRightSpaceRatio = float(std::atof(q));
    }

    // Child elements: what needs regions is kept until DoFromXml.
    ClearParsedXml();
    // Comparison merchs are only collected while the children are read. They are added at the end,
    // once it is known that there is a main merch.
    std::vector<CMerch*> aCmp;
    for (TiXmlElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement()) {
        const char* pszName = pChild->Value();
        if (!pszName)
            continue;
        if (std::strcmp(pszName, KIoViewChartIndexs) == 0) {
            for (TiXmlElement* e = pChild->FirstChildElement(); e; e = e->NextSiblingElement()) {
                const char* pszIndex = e->Attribute(KIoViewChartIndexName);
                const char* pszId = e->Attribute(KIoViewChartRegionId);
                const char* pszHeight = e->Attribute(KIoViewChartRegionHeight);
                if (!pszIndex || !pszId || !pszHeight)
                    continue;  // an entry without name, region or height is skipped
                IChartRegionData::_Region_XML r;
                r.StrIndexName = Wide(pszIndex);
                r.iRegionId = std::atoi(pszId);
                r.iHeight = std::atoi(pszHeight);
                if (const char* p = e->Attribute(KIoViewChartRegionHeightRatio))
                    r.fHeightRatio = std::atof(p);
                if (const char* p = e->Attribute(KIoViewChartRegionMainIndex))
                    r.bMainIndex = std::atoi(p) != 0;
                if (const char* p = e->Attribute(KIoViewChartRegionUserOperate))
                    r.bUserOperate = std::atoi(p) != 0;
                // The entry is kept even if its parameters are missing or unreadable. The
                // indicator is then added without any values from the file.
                m_aRegionXml.push_back(r);
                if (const TiXmlElement* pParam = e->FirstChildElement()) {
                    auto* pData = new CIndexParamData;
                    pData->m_StrName = r.StrIndexName;
                    if (pData->FromXml(*pParam)) {
                        // The map owns one parameter set per indicator name, and a later entry of
                        // the same name replaces the earlier one. For a new name operator[] first
                        // inserts a null pointer, whose deletion does nothing.
                        delete m_mapIndexParamXml[r.StrIndexName];
                        m_mapIndexParamXml[r.StrIndexName] = pData;
                    } else {
                        delete pData;
                    }
                }
            }
        } else if (std::strcmp(pszName, KIoViewChartCmpMerchs) == 0) {
            for (TiXmlElement* e = pChild->FirstChildElement(); e; e = e->NextSiblingElement()) {
                const char* pszMarket = e->Attribute("MakretId");
                const char* pszCode = e->Attribute("MerchCode");
                // Comparison merchs that the manager cannot find are dropped, with no fallback
                // like the one for the main merch.
                CMerch* pCmp = (pszMarket && pszCode && pMerchs) ? pMerchs->FindMerch(Wide(pszCode), std::atoi(pszMarket)) : nullptr;
                if (pCmp)
                    aCmp.push_back(pCmp);
            }
        } else if (std::strcmp(pszName, KIoViewChartSelfDraws) == 0) {
            // These are static defaults, so reading one chart changes them for all charts. The
            // colour is read as decimal and cut to 24 bits, so -1 becomes 0xFFFFFF.
            if (const char* p = pChild->Attribute(KIoViewChartSelfDrawDefClr))
                CSelfDrawNode::m_sClrDefault = COLORREF(std::strtoul(p, nullptr, 10) & 0xFFFFFF);
            if (const char* p = pChild->Attribute(KIoViewChartSelfDrawDefLineStyle))
                CSelfDrawNode::m_siLineStyle = std::atoi(p) == 1 ? 1 : 0;
            // The thickness is held within 1..3, so 0 becomes 1 and 7 becomes 3.
            if (const char* p = pChild->Attribute(KIoViewChartSelfDrawDefLineThick))
                CSelfDrawNode::m_siLineThick = std::clamp(std::atoi(p), 1, 3);
            for (TiXmlElement* e = pChild->FirstChildElement(); e; e = e->NextSiblingElement()) {
                const char* pszRgn = e->Attribute(KIoViewChartSelfDrawRgnID);
                const char* pszNum = e->Attribute(KIoViewChartSelfDrawNum);
                if (!pszRgn || std::atoi(pszRgn) != 0 || !pszNum || std::atoi(pszNum) < 0)
                    continue;  // lines of sub regions are not restored
                // The number attribute only has to be present and not negative. How many lines are
                // read depends on the children that exist, and accepted nodes belong to
                // m_mapSelfDrawXml under region 0.
                for (TiXmlElement* l = e->FirstChildElement(); l; l = l->NextSiblingElement()) {
                    auto* pNode = new CSelfDrawNode;
                    if (pNode->FromXml(l))
                        m_mapSelfDrawXml[0].push_back(pNode);
                    else
                        delete pNode;
                }
            }
        } else if (std::strcmp(pszName, KIoViewChartSpecialMerchBtn) == 0) {
            // The list in the file replaces the current one. The flag is then derived from the
            // list and not from the button attribute, so an element without children hides the
            // button.
            m_aSpecialMerchBtns.clear();
            for (TiXmlElement* e = pChild->FirstChildElement(); e; e = e->NextSiblingElement()) {
                T_SpecialMerchBtn b;
                b.m_StrName = Wide(e->Attribute(KIoViewChartSpecialMerchBtnName));
                if (const char* p = e->Attribute(KIoViewChartSpecialMerchBtnMarket))
                    b.m_iMarketId = std::atoi(p);
                b.m_StrMerchCode = Wide(e->Attribute(KIoViewChartSpecialMerchBtnMerchCode));
                m_aSpecialMerchBtns.push_back(b);
            }
            m_bShowExpBtn = !m_aSpecialMerchBtns.empty();
        } else if (std::strcmp(pszName, KIoViewChartToolBarIndex) == 0 && m_bShowIndexToolBar) {
            // The three containers are emptied together because the style and value ids depend on
            // the positions in the name list. Old entries could otherwise attach to a new button
            // with the same id.
            m_aIndexToolBarNames.RemoveAll();
            m_mapIndexTabStyle.clear();
            m_mapIndexTabValue.clear();
            for (TiXmlElement* e = pChild->FirstChildElement(); e; e = e->NextSiblingElement()) {
                const char* p = e->Attribute(KIoViewChartIndexName);
                if (!p)
                    continue;
                const CString StrName = LgConvertTS(Wide(p));
                // Except for chart type 0, a name that the formula library does not know gets no
                // button.
                if (m_iChartType != 0 && !CFormulaLib::instance()->GetFomular(StrName))
                    continue;
                // The id is taken before the name is added, so GetSize() is the position the name
                // is about to get. Skipped entries use up no position: of three entries whose
                // second is unknown, the third gets position 1, the same index ToXml uses later.
                const int iId = IndexToolBarIdAt(StrName, int(m_aIndexToolBarNames.GetSize()));
                m_aIndexToolBarNames.Add(StrName);
                if (const char* pszValue = e->Attribute(KIoViewChartIndexDefName); pszValue && *pszValue)
                    m_mapIndexTabValue[iId] = Wide(pszValue);
                T_IndexBtnStyle Style;
                if (ReadIndexBtnStyle(e, Style))
                    m_mapIndexTabStyle[iId] = Style;
            }
            // The buttons are created once, after the whole list and its styles and values have
            // been read.
            CreateIndexToolBarButtons();
        }
    }
    // Runs after the child loop, because the loop may just have created the tool bar buttons
    // again.
    ApplyToolBarColors();
    if (m_bSplitRightSpace && m_pRegionMain)
        m_pRegionMain->AddFlag(0x4000);
    if (!FromXmlInChild(pElement))
        return false;
    // The same name list serves both styles: 1 makes index buttons and 2 makes overlay merch
    // buttons on the main region. Any other value makes neither.
    if (m_pRegionMain) {
        if (m_iRegionBtnStyle == 1)
            m_pRegionMain->InitIndexBtn(m_aIndexToolBarNames);
        else if (m_iRegionBtnStyle == 2)
            m_pRegionMain->InitOverlayMerchBtn(m_aIndexToolBarNames);
    }
    InitialShowNodeNums();
    if (!FromIoViewMemoryCache())
        return false;
    // The lookup is repeated with the members as they stand now, so a code or market changed by
    // the two calls above takes effect. If nothing is found, the merch chosen earlier is kept.
    if (CMerch* pFound = pMerchs ? pMerchs->FindMerch(m_StrMerchCodeXml, m_iMarketIdXml) : nullptr)
        pMerch = pFound;
    // Without a main merch the collected comparison merchs are dropped as well. Otherwise they are
    // added first, and the merch change is announced last with all settings in place.
    if (pMerch) {
        for (CMerch* p : aCmp)
            AddCmpMerch(p, 0, 0);
        const int iMarketId = pMerch->GetMarketId();
        const CString StrCode = pMerch->GetCode();
        OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    }
    return true;
}

// ---- applying ------------------------------------------------------------------------------------

void CIoViewChart::DoFromXml()
{
    UpdateAxisSize(0);
    // Unsupported indicators must go before the numbering below, or they would take up a sub
    // region that stays empty. The second argument tells the check whether the indicator sits in
    // the main region.
    m_aRegionXml.erase(std::remove_if(m_aRegionXml.begin(), m_aRegionXml.end(),
                                      [this](const IChartRegionData::_Region_XML& r) {
                                          return !IsIndexSupportedByName(r.StrIndexName, r.iRegionId == 0, false);
                                      }),
                       m_aRegionXml.end());
    int k = 0;
    // Closes the gaps left by removed entries without raising any number. If region 1 was dropped
    // and 2 and 3 remain, they become min(1, 2) = 1 and min(2, 3) = 2. Two indicators in region 1
    // both stay there, as min(1, 1) and min(2, 1) are both 1.
    for (IChartRegionData::_Region_XML& r : m_aRegionXml)
        if (r.iRegionId != 0)
            r.iRegionId = std::min(++k, r.iRegionId);
    // Neither the count from the file nor the number of entries left may be exceeded. With a count
    // of 2 and three entries for three regions, two regions are made.
    const int n = std::min(m_iSubRegionCountXml, k);
    int i = 0;
    for (const IChartRegionData::_Region_XML& r : m_aRegionXml) {
        if (r.iRegionId == 0)
            continue;
        if (i++ >= n)
            break;
        AddSubRegion(1, 0, r.bUserOperate, r.iHeight);
    }
    // All sub regions must exist before the layout is calculated, so this comes after the loop and
    // not inside it.
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();

    int iBegin = 0, iEnd = 0;
    GetShowNodeRange(&iBegin, &iEnd);
    for (const IChartRegionData::_Region_XML& r : m_aRegionXml) {
        // Number 0 is the main region and n is m_SubRegions[n - 1]. A number beyond the regions
        // that exist gives null, and its indicator is skipped.
        CChartRegion* pRegion = r.iRegionId == 0 ? m_pRegionMain
                                                 : (r.iRegionId <= m_SubRegions.GetSize()
                                                        ? m_SubRegions[r.iRegionId - 1].m_pSubRegionMain
                                                        : nullptr);
        if (!pRegion)
            continue;
        // The indicator has to be added before its parameters are applied, because the loops below
        // look for the entry with this region and name.
        AddIndex(pRegion, r.StrIndexName, r.bMainIndex, true);
        // Parameters are stored by name only, so an indicator shown in two regions gets the same
        // set in both.
        auto it = m_mapIndexParamXml.find(r.StrIndexName);
        if (it == m_mapIndexParamXml.end() || !it->second)
            continue;
        // The values go to every merch in the array that has this indicator in this region, so
        // comparison merchs present here are calculated with the same parameters as the main one.
        for (INT_PTR m = 0; m < m_MerchParamArray.GetSize(); ++m) {
            T_MerchNodeUserData* d = m_MerchParamArray[m];
            if (!d)
                continue;
            for (int s = 0; s < d->GetIndexParamNum(); ++s) {
                T_IndexParam* p = d->GetIndexParam(s);
                if (!p || p->pRegion != pRegion || r.StrIndexName != p->strIndexName || !p->pContent)
                    continue;
                // The parameters are copied into the content before the curves are calculated,
                // otherwise the curves would still show the old values. m_mapEditedContent has one
                // entry per region, so the last content handled for a region is the one that
                // stays.
                p->pContent->bModify = TRUE;
                IndexParamToContent(*it->second, *p->pContent);
                m_mapEditedContent[pRegion] = p->pContent;
                CalcIndexCurves(pRegion, d, p, iBegin, iEnd);
            }
        }
    }

    // The order matters: ClearParsedXml deletes every node still in m_mapSelfDrawXml, so the lines
    // must be restored first, and a node that a region keeps must have left the map by then.
    RestoreSelfDrawCurves();
    ClearParsedXml();
}
