// The list's layout element: its switches, tab class and current tab, the sort header and
// the tabs. Pages written by older programs depend on the exact attribute order and
// spacing, so ToXml keeps the text layout; values are escaped so a name holding &, < or "
// cannot break the element.
#include "ioview/report/IoViewReport.h"

#include "commonlib/XmlHelper.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/report/ReportBar.h"

#include <cstdlib>
#include <string>
#include <tinyxml.h>

namespace {

// Attribute text is taken as UTF-8; a missing attribute becomes an empty string.
CString RxWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

CString RxEsc(const CString& Str)
{
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

// An attribute's integer: false when missing; a text that is not a number reads as 0.
bool RxInt(const TiXmlElement* pElement, const char* pszName, long& lOut, bool bSkipEmpty = false)
{
    // With bSkipEmpty an empty text counts as missing; without it, it reads as 0.
    const char* psz = pElement->Attribute(pszName);
    if (!psz || (bSkipEmpty && !*psz))
        return false;
    // Reading stops at the first character that is no digit, so "12px" gives 12.
    lOut = std::strtol(psz, nullptr, 10);
    return true;
}

// Leaves Out untouched when the attribute is missing, so whatever the member held before acts as
// its default.
template <typename T>
void RxReadInto(const TiXmlElement* pElement, const char* pszName, T& Out, bool bSkipEmpty = false)
{
    long l = 0;
    if (RxInt(pElement, pszName, l, bSkipEmpty))
        Out = T(l);
}

// These words are part of the saved format: changing one changes what pages contain. An unlisted
// type is written as an empty string.
const wchar_t* BlockTypeName(int eType)
{
    switch (eType) {
    case T_BlockDesc::EBTMarket: return L"SOLID";
    case T_BlockDesc::EBTUserBlock: return L"USER";
    case T_BlockDesc::EBTSysBlock: return L"LOGIC";
    case T_BlockDesc::EBTMerchList: return L"SELECT";
    case T_BlockDesc::EBTLogicBlock: return L"BLOCKLOGIC";
    case T_BlockDesc::EBTMerchList2: return L"MerchSort";
    case T_BlockDesc::EBTRecentList: return L"RecentView";
    default: return L"";
    }
}

} // namespace

// Checks the element name and view type before changing anything, so a false result leaves the
// view as it was. After that, most attributes are optional and a missing one keeps the present
// value.
bool CIoViewReport::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::string(pElement->Value()) != GetXmlElementValue())
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || RxWide(pszType) != GetIoViewXmlName())
        return false;

    RxReadInto(pElement, "SHOWGRIDVERTSCROOL", m_bShowGridVertScroll);
    RxReadInto(pElement, "SHOWTAB", m_bShowTab);
    RxReadInto(pElement, "TabFixWidth", m_iTabFixWidth);
    if (const char* psz = pElement->Attribute("HEADTYPE"))
        m_StrHeadType = RxWide(psz);
    RxReadInto(pElement, "MAXTAB", m_iMaxTab);
    RxReadInto(pElement, GetXmlElementAttrMarketId(), m_iMarketIdXml);
    RxReadInto(pElement, "Lock", m_iLock, true);
    RxReadInto(pElement, "showMoreCol", m_bShowMoreCol, true);
    RxReadInto(pElement, "SHOWGRIDLINE", m_bShowGridLineXml);
    m_bShowGridLine = m_bShowGridLineXml ? TRUE : FALSE;
    RxReadInto(pElement, "SHOWCUSTOMGRID", m_bShowCustomGrid);
    RxReadInto(pElement, "SHOWUSERBLOCK", m_bShowUserBlock);
    RxReadInto(pElement, "autoSizeCol", m_bAutoSizeCol);
    long lSortHeader = 0;
    if (RxInt(pElement, "SORTHEADER", lSortHeader)) {
        m_lSortHeader = lSortHeader;
        // -1 stands for no sort header, and then the direction is not read either.
        if (m_lSortHeader != -1)
            RxReadInto(pElement, "SORTHEADER_DESC", m_lSortHeaderDesc);
    }
    // The escape-report block of older pages (ISESCREPORT, ESCBLOCK) is ignored: nothing shows it.
    if (const char* psz = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID()))
        SetBindRelativeViewId(RxWide(psz));

    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    // The layout may be read before the grid window exists; the members above hold the switches in
    // that case.
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        m_pGrid->ShowGridLine(m_bShowGridLineXml ? TRUE : FALSE);
        m_pGrid->SetDefCellHeight(kRowHeight);
        m_pGrid->SetRowHeight(0, kHeaderHeight);
    }
    FromXmlInChild(pElement);

    long lReadCurTab = -1;
    if (!RxInt(pElement, "ISREADCURTAB", lReadCurTab, true))
        lReadCurTab = -1;
    // CURTAB counts only when ISREADCURTAB is 1; otherwise the tab in use stays. With 1 but no
    // CURTAB, the current tab becomes -1.
    if (lReadCurTab == 1) {
        long lCur = -1;
        if (!RxInt(pElement, "CURTAB", lCur, true))
            lCur = -1;
        m_iCurTab = int(lCur);
    }
    m_iIsReadCurTab = int(lReadCurTab);
    long lTopBar = 0;
    if (RxInt(pElement, "ShowTopTabbar", lTopBar))
        m_bShowTopTabbar = lTopBar != 0;
    if (m_bShowTopTabbar) {
        // Created on first need and reused by later reads. Switching the bar off does not destroy
        // it, so ToXml tests the switch as well as the pointer.
        if (!m_pReportBar)
            m_pReportBar = std::make_unique<reportBar::CReportBar>(this);
        m_pReportBar->FromXml(pElement);
    }
    long lClass = 0;
    // The tabs are rebuilt only for a different class. This stands after the CURTAB step so that
    // m_iCurTab is already set when the new tabs are shown.
    if (RxInt(pElement, "tabClassId", lClass) && int(lClass) != m_iTabClassId) {
        m_iTabClassId = int(lClass);
        LoadTabClass();
        BuildTabs();
        RebuildTabStrip();
        ShowCurTab();
    }
    // Last, because the switches read above decide which parts need room.
    if (m_hWnd)
        LayoutChildren();
    return true;
}

// The format takes name and value in pairs, so an attribute added or moved must change in both the
// format and the argument list, at the same position. ISESCREPORT and ESCBLOCK are written as
// fixed 0 and empty only to keep the order.
CString CIoViewReport::ToXml()
{
    const CString StrName = RxEsc(GetIoViewXmlName());
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\"  %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" "
               L"%s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%d\" "
               L"%s=\"%d\" %s=\"%d\" ",
               L"IoView", L"IoViewType", StrName.GetString(), L"BindViewID", RxEsc(ToBindViewIdString()).GetString(),
               L"CURTAB", m_iCurTab, L"ISREADCURTAB", m_iIsReadCurTab, L"SHOWGRIDVERTSCROOL", m_bShowGridVertScroll,
               L"SHOWTAB", m_bShowTab, L"SHOWGRIDLINE", m_bShowGridLineXml, L"SHOWCUSTOMGRID", m_bShowCustomGrid,
               L"SHOWUSERBLOCK", m_bShowUserBlock, L"ISESCREPORT", 0, L"ESCBLOCK", L"", L"TABNAME",
               RxEsc(m_StrTabName).GetString(), L"TABTRADNAME", RxEsc(m_StrTabTradName).GetString(), L"Lock", m_iLock,
               L"MakretId", m_iMarketIdXml, L"tabClassId", m_iTabClassId, L"MAXTAB", m_iMaxTab, L"TabFixWidth",
               m_iTabFixWidth, L"HEADTYPE", RxEsc(m_StrHeadType).GetString(), L"ShowTopTabbar", m_bShowTopTabbar ? 1 : 0,
               L"SORTHEADER", int(m_lSortHeader), L"SORTHEADER_DESC", int(m_lSortHeaderDesc));
    // Colours and fonts are attributes too, so they must be added before the start tag is closed;
    // child elements follow it.
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n";
    Str += ToXmlInChild();
    if (m_pReportBar && m_bShowTopTabbar)
        Str += m_pReportBar->ToXml();
    // The tabs are written only while the current tab is a valid index; with -1 none are.
    if (m_iCurTab >= 0 && m_iCurTab < GetTabCount()) {
        for (int i = 0; i < GetTabCount(); ++i) {
            const T_BlockDesc& Block = m_aTabInfos[i].m_Block;
            CString StrValue;
            // Markets and logic blocks are identified by number, the others by name: a market with
            // id 1 gives VALUE 1 and TYPE SOLID. Only names need escaping.
            if (Block.m_eType == T_BlockDesc::EBTMarket || Block.m_eType == T_BlockDesc::EBTLogicBlock)
                StrValue.Format(L"%d", Block.m_iId);
            else
                StrValue = RxEsc(Block.m_StrBlockName);
            CString StrLine;
            StrLine.Format(L"<BLOCK %s=\"%s\" %s=\"%s\"/>\n", L"VALUE", StrValue.GetString(), L"TYPE",
                           BlockTypeName(Block.m_eType));
            Str += StrLine;
        }
    }
    Str += L"</IoView>\n";
    return Str;
}

// Holds little more than the view type, so reading it back leaves the display switches at what the
// view already has.
CString CIoViewReport::GetDefaultXML()
{
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n", L"IoView", L"IoViewType", RxEsc(GetIoViewXmlName()).GetString(),
               L"MerchCode", L"", L"MakretId", L"-1");
    Str += L"</IoView>\n";
    return Str;
}
