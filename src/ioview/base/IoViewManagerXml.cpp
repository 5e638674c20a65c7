// The view manager's layout element: its tab settings, its views and its tab bar, written
// through TinyXML so that names holding &, < or " never spoil a page or workspace file.
#include "ioview/base/IoViewManager.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "commonlib/XmlHelper.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/trend/IoViewTrend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tinyxml.h>

namespace {

const wchar_t* TabPositionText(int eViewTab)
{
    switch (eViewTab) {
    case 1: return L"left";
    case 2: return L"right";
    case 3: return L"top";
    case 4: return L"bottom";
    default: return L"none";
    }
}

int TabPositionFromText(const char* psz)
{
    const std::string s = psz ? psz : "";
    if (s == "left") return 1;
    if (s == "right") return 2;
    if (s == "top") return 3;
    if (s == "bottom") return 4;
    return 0;
}

// The tab window's alignment for a tab position (-1: none).
int TabAlignment(int eViewTab)
{
    switch (eViewTab) {
    case 1: return CGuiTabWnd::EALeft;
    case 2: return CGuiTabWnd::EARight;
    case 3: return CGuiTabWnd::EATop;
    case 4: return CGuiTabWnd::EABottom;
    default: return -1;
    }
}

const char* AlignmentText(int iAlignment)
{
    switch (iAlignment) {
    case 1: return "left";
    case 2: return "right";
    case 3: return "center";
    default: return "";
    }
}

int AlignmentFromText(const char* psz)
{
    CString Str(psz ? CString(CA2W(psz, CP_UTF8)) : CString());
    Str.MakeLower();
    if (Str == L"right")
        return 2;
    if (Str == L"center")
        return 3;
    return 1;
}

bool ReadInt(const TiXmlElement* pElement, const char* pszName, int& iValue)
{
    if (const char* psz = pElement->Attribute(pszName)) {
        iValue = std::atoi(psz);
        return true;
    }
    return false;
}

CString ReadText(const TiXmlElement* pElement, const char* pszName)
{
    const char* psz = pElement->Attribute(pszName);
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

std::string Utf8(const CString& Str)
{
    return std::string(CW2A((LPCWSTR)Str, CP_UTF8));
}

CString Wide(const std::string& s)
{
    return CString(CA2W(s.c_str(), CP_UTF8));
}

// A view's element as the view writes it, or, when that text does not parse, the least
// that lets the view be made again: its kind and tab names.
TiXmlElement ViewElement(CIoViewBase* pView)
{
    TiXmlDocument Doc;
    Doc.Parse(Utf8(pView->ToXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (!Doc.Error() && Doc.RootElement())
        return *Doc.RootElement();
    TiXmlElement Element("IoView");
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(pView);
    Element.SetAttribute("IoViewType", Utf8(pObject ? pObject->m_StrXmlName : CString()).c_str());
    if (!pView->m_StrTabName.IsEmpty()) {
        Element.SetAttribute("TABNAME", Utf8(pView->m_StrTabName).c_str());
        Element.SetAttribute("TABTRADNAME", Utf8(pView->m_StrTabTradName).c_str());
    }
    return Element;
}

CString PrintElement(const TiXmlElement& Element)
{
    TiXmlPrinter Printer;
    Element.Accept(&Printer);
    return Wide(Printer.Str());
}

// Views read before the login (or in a program without a document) get no center
// manager; they ask for data once they have one.
CAbsCenterManager* DocumentCenterManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

} // namespace

CString CIoViewManager::ToXml()
{
    TiXmlElement Root(GetXmlElementValue());
    Root.SetAttribute("ViewTab", Utf8(TabPositionText(m_eViewTab)).c_str());
    Root.SetAttribute("CurView", std::max(GetCurTab(), 0));
    Root.SetAttribute("AutoHide", m_bAutoHide);
    Root.SetAttribute("GroupId", m_iGroupId);
    Root.SetAttribute("TabFixWidth", m_iTabFixWidth);
    Root.SetAttribute("TabFixHeight", m_iTabFixHeight);
    Root.SetAttribute("TabSpaceWidth", m_iTabSpaceWidth);
    Root.SetAttribute("bIsHasTopBarByLayout", m_bHasTopBarByLayout);
    Root.SetAttribute("bIsHasBottomBarByLayout", m_bHasBottomBarByLayout);
    for (CIoViewBase* pView : m_IoViewPtrs)
        if (pView)
            Root.InsertEndChild(ViewElement(pView));

    if (m_TopBarInfo.HasButtons()) {
        TiXmlElement Bar("ManagerTopBtn");
        Bar.SetAttribute("ManagerBarHight", m_TopBarInfo.m_iBarHeight);
        Bar.SetAttribute("tabbarbtnWidth", m_TopBarInfo.m_iBtnWidth);
        Bar.SetAttribute("ManagerBarType", m_TopBarInfo.m_iBarType);
        for (const auto& [iId, Btn] : m_TopBarInfo.m_mapBtnInfo) {
            (void)iId;
            TiXmlElement Item("tabbar");
            Item.SetAttribute("btnType", Btn.m_iBtnType);
            Item.SetAttribute("name", Utf8(Btn.m_StrName).c_str());
            Item.SetAttribute("trad_name", Utf8(Btn.m_StrTradName).c_str());
            Item.SetAttribute("marketid", Btn.m_iMarketId);
            Item.SetAttribute("MerchCode", Utf8(Btn.m_StrMerchCode).c_str());
            Item.SetAttribute("cfmname", Utf8(Btn.m_StrCfmName).c_str());
            Item.SetAttribute("ShrinkSize", Btn.m_iShrinkSize);
            Item.SetAttribute("isSelected", Btn.m_bSelected ? 1 : 0);
            Item.SetAttribute("Alignment", AlignmentText(Btn.m_iAlignment));
            char szSize[32];
            std::snprintf(szSize, sizeof szSize, "%.1f", double(Btn.m_fFontSize));
            Item.SetAttribute("textSize", szSize);
            Item.SetAttribute("fontFamily", Utf8(Btn.m_StrFontFamily).c_str());
            Item.SetAttribute("blockId", Btn.m_iBlockId);
            // A command button keeps its command, and a caption its inset, across a save.
            if (Btn.m_iCommandId != -1)
                Item.SetAttribute("commandId", Btn.m_iCommandId);
            if (!Btn.m_RectTextInset.IsRectNull()) {
                char szInset[64];
                std::snprintf(szInset, sizeof szInset, "%d,%d,%d,%d", int(Btn.m_RectTextInset.left),
                              int(Btn.m_RectTextInset.top), int(Btn.m_RectTextInset.right),
                              int(Btn.m_RectTextInset.bottom));
                Item.SetAttribute("textInset", szInset);
            }
            Bar.InsertEndChild(Item);
        }
        Root.InsertEndChild(Bar);
    }
    return PrintElement(Root);
}

int CIoViewManager::ReadTopBar(TiXmlElement* pManagerElement)
{
    m_TopBarInfo.m_mapBtnInfo.clear();
    if (!pManagerElement)
        return 0;
    TiXmlElement* pBar = pManagerElement->FirstChildElement("ManagerTopBtn");
    if (!pBar)
        return 1;
    ReadInt(pBar, "ManagerBarHight", m_TopBarInfo.m_iBarHeight);
    ReadInt(pBar, "tabbarbtnWidth", m_TopBarInfo.m_iBtnWidth);
    ReadInt(pBar, "ManagerBarType", m_TopBarInfo.m_iBarType);
    // Sizes out of range fall back to the defaults instead of folding the bar up.
    if (m_TopBarInfo.m_iBarHeight < 0)
        m_TopBarInfo.m_iBarHeight = 40;
    if (m_TopBarInfo.m_iBtnWidth < 0)
        m_TopBarInfo.m_iBtnWidth = 0;
    int iPos = 0;
    for (TiXmlElement* pItem = pBar->FirstChildElement("tabbar"); pItem; pItem = pItem->NextSiblingElement("tabbar")) {
        T_ManagerTopBtn Btn;
        Btn.m_iId = kTopBtnFirstId + iPos++;
        ReadInt(pItem, "btnType", Btn.m_iBtnType);
        Btn.m_StrName = ReadText(pItem, "name");
        Btn.m_StrTradName = ReadText(pItem, "trad_name");
        ReadInt(pItem, "marketid", Btn.m_iMarketId);
        Btn.m_StrMerchCode = ReadText(pItem, "MerchCode");
        Btn.m_StrCfmName = ReadText(pItem, "cfmname");
        ReadInt(pItem, "ShrinkSize", Btn.m_iShrinkSize);
        if (Btn.m_iShrinkSize < 0)
            Btn.m_iShrinkSize = 0;
        if (const char* psz = pItem->Attribute("isSelected"))
            Btn.m_bSelected = std::string(psz) == "1";
        if (pItem->Attribute("Alignment"))
            Btn.m_iAlignment = AlignmentFromText(pItem->Attribute("Alignment"));
        if (const char* psz = pItem->Attribute("textSize"))
            Btn.m_fFontSize = float(std::atof(psz));
        if (pItem->Attribute("fontFamily"))
            Btn.m_StrFontFamily = ReadText(pItem, "fontFamily");
        ReadInt(pItem, "blockId", Btn.m_iBlockId);
        ReadInt(pItem, "commandId", Btn.m_iCommandId);
        if (const char* psz = pItem->Attribute("textInset")) {
            int l = 0, t = 0, r = 0, b = 0;
            if (std::sscanf(psz, "%d,%d,%d,%d", &l, &t, &r, &b) == 4)
                Btn.m_RectTextInset = CRect(l, t, r, b);
        }
        m_TopBarInfo.m_mapBtnInfo[Btn.m_iId] = Btn;
    }
    return 1;
}

CIoViewBase* CIoViewManager::ReadIoView(TiXmlElement* pChild, bool& bReadAll)
{
    const char* pszType = pChild->Attribute("IoViewType");
    const T_IoViewObject* pObject = pszType ? FindIoViewObjectByXmlName(Wide(pszType)) : nullptr;
    if (!pObject || !pObject->m_pRuntimeClass) {
        bReadAll = false;
        return nullptr;
    }
    CString StrTab = ReadText(pChild, "TABNAME");
    CString StrTrad = ReadText(pChild, "TABTRADNAME");
    if (StrTab.IsEmpty())
        StrTab = pObject->m_StrName;
    if (StrTrad.IsEmpty())
        StrTrad = pObject->m_StrTradName;

    CObject* pCreated = pObject->m_pRuntimeClass->CreateObject();
    CIoViewBase* pView = dynamic_cast<CIoViewBase*>(pCreated);
    if (!pView) {
        delete pCreated;
        bReadAll = false;
        return nullptr;
    }
    pView->SetCenterManager(DocumentCenterManager());
    pView->SetIoViewManager(this);
    if (m_hWnd) {
        const bool bCreated = pView->Create(WS_CHILD | SS_NOTIFY, this, CRect(0, 0, 0, 0), kControlId) != FALSE;
        if (!bCreated) {
            delete pView;
            bReadAll = false;
            return nullptr;
        }
    }
    pView->m_StrTabName = StrTab;
    pView->m_StrTabTradName = StrTrad;
    if (!pView->FromXml(pChild)) {
        // The view's window is already a child of the manager: it goes with the view.
        DestroyAndDeleteView(pView);
        bReadAll = false;
        return nullptr;
    }
    m_IoViewPtrs.push_back(pView);
    const int iTab = m_GuiTabWnd.Addtab(StrTab, StrTrad, pObject->m_StrShortName, pObject->m_StrExplain, L"");
    m_GuiTabWnd.SetTabIcon(iTab, 0);
    return pView;
}

int CIoViewManager::FromXml(TiXmlElement* pElement)
{
    if (!pElement || std::string(pElement->Value()) != GetXmlElementValue())
        return 0;
    for (CIoViewBase* pView : m_IoViewPtrs)
        DestroyAndDeleteView(pView);
    m_IoViewPtrs.clear();
    m_GuiTabWnd.DeleteAll();

    bool bReadAll = true;
    m_eViewTab = TabPositionFromText(pElement->Attribute("ViewTab"));
    int iCurView = 0;
    ReadInt(pElement, "CurView", iCurView);
    ReadInt(pElement, "AutoHide", m_bAutoHide);
    ReadInt(pElement, "GroupId", m_iGroupId);
    // A negative size would break the tab layout: it counts as none (or, for the
    // height, as not given), and the layout is still read.
    m_bTabFixWidth = 0;
    if (ReadInt(pElement, "TabFixWidth", m_iTabFixWidth)) {
        m_iTabFixWidth = std::max(m_iTabFixWidth, 0);
        m_bTabFixWidth = m_iTabFixWidth != 0 ? 1 : 0;
    }
    ReadInt(pElement, "TabSpaceWidth", m_iTabSpaceWidth);
    m_iTabSpaceWidth = std::max(m_iTabSpaceWidth, 0);
    int iTabFixHeight = m_iTabFixHeight;
    if (ReadInt(pElement, "TabFixHeight", iTabFixHeight) && iTabFixHeight >= 0)
        m_iTabFixHeight = iTabFixHeight;
    if (const int iAlign = TabAlignment(m_eViewTab); iAlign >= 0)
        m_GuiTabWnd.SetALingTabs(iAlign);
    if (m_eViewTab != 0) {
        if (const char* psz = pElement->Attribute("TabTextSize"); psz && *psz)
            m_GuiTabWnd.SetFontHeight(std::atoi(psz));
        if (const char* psz = pElement->Attribute("TabTextCharacter"); psz && *psz)
            m_GuiTabWnd.SetFontByName(Wide(psz), 1);
        ApplyTabColours();
        m_GuiTabWnd.SetTabSpace(m_iTabSpaceWidth);
    }

    ReadTopBar(pElement);
    CreateTopBarButtons();
    ReadInt(pElement, "bIsHasTopBarByLayout", m_bHasTopBarByLayout);
    ReadInt(pElement, "bIsHasBottomBarByLayout", m_bHasBottomBarByLayout);

    // A view that cannot be made (a kind this program does not know, a view refusing its
    // element) ends the reading: the views after it are not read.
    for (TiXmlElement* pChild = pElement->FirstChildElement("IoView"); pChild;
         pChild = pChild->NextSiblingElement("IoView"))
        if (!ReadIoView(pChild, bReadAll))
            break;
    if (GetTabCount() != GetIoViewCount())
        return 0;

    if (iCurView < 0 || iCurView >= GetIoViewCount())
        iCurView = 0;
    for (int i = 0; i < GetIoViewCount(); ++i)
        if (CIoViewBase* pView = GetIoView(i); pView && pView->m_hWnd)
            pView->ShowWindow(i == iCurView ? SW_SHOW : SW_HIDE);
    if (GetTabCount() > 0)
        m_GuiTabWnd.SetCurtab(iCurView, FALSE);
    m_bFromXml = 1;
    if (m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        RecalcLayout(rc);
    }
    return bReadAll ? 1 : 0;
}

CString CIoViewManager::GetDefaultXML(int iGroupId, BOOL bWithoutView, CIoViewReport* pReport)
{
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\">\n", L"IoViewManager", L"ViewTab", L"none", L"CurView",
               L"0", L"AutoHide", L"0", L"GroupId", iGroupId);
    if (!bWithoutView) {
        if (pReport) {
            Str += pReport->GetDefaultXML();
        } else {
            std::unique_ptr<CIoViewTrend> pTrend(new CIoViewTrend);
            Str += pTrend->GetDefaultXML();
        }
    }
    Str += L"</IoViewManager>\n";
    return Str;
}

CString CIoViewManager::SaveXmlFile(LPCTSTR lpszPath)
{
    CString Str = L"<?xml version =\"1.0\" encoding=\"UTF-8\"?> \n";
    Str += L"<XMLDATA version=\"1.0\" app = \"plexar\" data = \"IoViewManger\">";
    Str += ToXml();
    Str += L"</XMLDATA>";
    if (lpszPath && *lpszPath)
        ::SaveXmlFile(lpszPath, (LPCWSTR)Str);
    return Str;
}
