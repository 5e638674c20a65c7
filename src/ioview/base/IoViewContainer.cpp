/*
 * Builds a tabbed container of child views from layout XML, shows one cell of them at a time and
 * writes the layout back as XML. FromXml reads cells through ReadGroup and ReadCell into m_aCells,
 * which owns the views, then fills the tab strip; tabs and cells are matched by layout id, and
 * locker cells share one tab. ShowCell selects the tab, lays out the cell, hides the others and
 * shows bound cells in containers of the same group. Resizing reuses the layout code without
 * requesting data. A layout can be read only once the container has its window, its center manager
 * and a CMPIChildFrame above it.
 */
#include "ioview/base/IoViewContainer.h"

#include "app/MainFrm.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/trend/IoViewTrend.h"
#include "ctrlpack/IoViewBase.h"
#include "line5/Line5Program.h"
#include "quotemodel/Language.h"
#include "stores/WrapView.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

// Dynamic creation lets CreateObject build a container from its runtime class, which is how
// ReadCell makes views, so a container can itself sit in a cell. It needs the default constructor.
IMPLEMENT_DYNCREATE(CIoViewContainer, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewContainer, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Null when there is no main window or it is of another class; callers must test for it.
CMainFrame* ContainerMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// A missing attribute and an empty one both come back as an empty string, so callers that must
// keep a default when the attribute is absent test Attribute() first.
CString Utf8Attr(const TiXmlElement* pElement, const char* pszName)
{
    const char* psz = pElement->Attribute(pszName);
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// A comma-separated list attribute, piece by piece (an empty text has no pieces).
std::vector<CString> SplitList(const CString& StrList)
{
    std::vector<CString> aItems;
    if (StrList.IsEmpty())
        return aItems;
    int iStart = 0;
    for (;;) {
        // Empty pieces are kept so that later values stay at their unit's position: "4,,6" gives
        // "4", "" and "6", and "4," gives "4" and "".
        const int iComma = StrList.Find(L',', iStart);
        if (iComma < 0) {
            aItems.push_back(StrList.Mid(iStart));
            break;
        }
        aItems.push_back(StrList.Mid(iStart, iComma - iStart));
        iStart = iComma + 1;
    }
    return aItems;
}

// Applies the i-th value of a list attribute to unit i; values beyond the units are dropped.
template <typename F>
void ReadUnitList(const TiXmlElement* pElement, const char* pszName, std::vector<CIoViewContainer::T_CellUnit>& aUnits,
                  F apply)
{
    if (!pElement->Attribute(pszName))
        return;
    const std::vector<CString> aItems = SplitList(Utf8Attr(pElement, pszName));
    // A list shorter than the units leaves the rest at their defaults: "0,5" on three units sets
    // the first two. An empty piece is still applied, and the number parsers turn it into 0.
    for (size_t i = 0; i < aItems.size() && i < aUnits.size(); ++i)
        apply(aUnits[i], aItems[i]);
}

// The inverse of ReadUnitList: one value per unit in unit order, so that a saved list lines up
// with the same units when it is read again.
template <typename F>
CString JoinUnits(const std::vector<CIoViewContainer::T_CellUnit>& aUnits, F format)
{
    CString Str;
    for (size_t i = 0; i < aUnits.size(); ++i) {
        if (i)
            Str += L",";
        Str += format(aUnits[i]);
    }
    return Str;
}

CString IntText(int i)
{
    CString Str;
    Str.Format(L"%d", i);
    return Str;
}

// Text put between the quotes of an attribute goes through here; a raw quote or ampersand in a
// name would otherwise break the saved XML.
CString Esc(const CString& Str)
{
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

// The search starts at the parent, so pWnd itself is not considered. Null means the window does
// not stand under a CMPIChildFrame, and then ReadCell cannot make wrappers.
CMPIChildFrame* FindChildFrame(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (CMPIChildFrame* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p))
            return pFrame;
    return nullptr;
}

// Destroys the windows first and then the view objects. The view objects are deleted here, so a
// view class must not also delete itself when its window goes.
void DestroyUnitViews(std::vector<CIoViewContainer::T_CellUnit>& aUnits)
{
    for (CIoViewContainer::T_CellUnit& Unit : aUnits) {
        CIoViewBase* pView = Unit.m_pIoView;
        // Cleared before any window is destroyed, so that code run by the destruction messages and
        // walking the units finds null rather than a dying view.
        Unit.m_pIoView = nullptr;
        if (!pView)
            continue;
        if (pView->m_hWnd) {
            CWnd* pParent = pView->GetParent();
            if (pParent && DYNAMIC_DOWNCAST(CWrapView, pParent))
                pParent->DestroyWindow();  // the wrapper takes the view's window with it
            // Reached with a window still there when the view had no wrapper; after the wrapper's
            // destruction MFC has normally cleared m_hWnd already.
            if (pView->m_hWnd)
                pView->DestroyWindow();
        }
        delete pView;
    }
}

} // namespace

// Returns the former parent, as SetParent does; null also stands for a window that does not exist,
// so null alone does not prove a failure.
CWnd* ReparentWindow(CWnd* pWnd, CWnd* pParent)
{
    if (!pWnd || !pWnd->m_hWnd)
        return nullptr;
    return pWnd->SetParent(pParent);
}

// ---- T_Cell ----

CIoViewContainer::T_Cell& CIoViewContainer::T_Cell::operator=(const T_Cell& Other)
{
    if (this == &Other)
        return *this;
    // The size mode, the scroll offsets and the overflow flags are not assigned: the target keeps
    // its own. The units are copied with their view pointers, so both cells then refer to the same
    // views and the copy must not destroy them.
    m_iLayoutId = Other.m_iLayoutId;
    m_bHor = Other.m_bHor;
    m_bLocker = Other.m_bLocker;
    m_StrSimpleName = Other.m_StrSimpleName;
    m_StrTradName = Other.m_StrTradName;
    m_StrVirtualWnd = Other.m_StrVirtualWnd;
    m_aUnits = Other.m_aUnits;
    // Append adds to what is already there, so the target's own names have to go first.
    m_aBindVirtualWnds.RemoveAll();
    m_aBindVirtualWnds.Append(Other.m_aBindVirtualWnds);
    return *this;
}

// True when the cell has units and each has a view with a live window. GetUnitSize takes the
// spacing into account only for such a cell.
bool CIoViewContainer::T_Cell::IsValid() const
{
    if (m_aUnits.empty())
        return false;
    for (const T_CellUnit& Unit : m_aUnits)
        if (!Unit.m_pIoView || !Unit.m_pIoView->m_hWnd)
            return false;
    return true;
}

// Applies to size mode 1, where units have fixed sizes; in other modes they share the space by
// percentage and cannot overflow. Three units 200 wide with a space of 10 need 630, so a 600 wide
// rectangle overflows and one of 630 does not.
bool CIoViewContainer::T_Cell::IsOverflow(const CRect& rc) const
{
    if (m_iSizeMode != 1)
        return false;
    int iTotal = 0;
    for (const T_CellUnit& Unit : m_aUnits)
        iTotal += m_bHor ? Unit.m_iFixedWidth + Unit.m_iHSpace : Unit.m_iFixedHeight + Unit.m_iVSpace;
    return (m_bHor ? rc.Width() : rc.Height()) < iTotal;
}

// How far the content reaches past the rectangle: 630 needed in 600 gives 30. The sum must be
// formed just as in IsOverflow, or the extent could disagree with the overflow test.
int CIoViewContainer::T_Cell::GetScrollExtent(const CRect& rc) const
{
    if (!IsOverflow(rc))
        return 0;
    int iTotal = 0;
    for (const T_CellUnit& Unit : m_aUnits)
        iTotal += m_bHor ? Unit.m_iFixedWidth + Unit.m_iHSpace : Unit.m_iFixedHeight + Unit.m_iVSpace;
    return iTotal - (m_bHor ? rc.Width() : rc.Height());
}

// An overflowing cell gives up a strip across its scroll direction: at the bottom for a row, at
// the right for a column. Otherwise the whole rectangle is content.
CRect CIoViewContainer::T_Cell::GetContentRect(const CRect& rc) const
{
    CRect c = rc;
    if (IsOverflow(rc)) {
        if (m_bHor)
            c.bottom -= kStripWidth;
        else
            c.right -= kStripWidth;
    }
    return c;
}

// The strip borders the content rectangle. Without overflow the content fills rc, so the result
// then lies just outside rc and is meaningful only while IsOverflow is true.
CRect CIoViewContainer::T_Cell::GetStripRect(const CRect& rc) const
{
    CRect c = GetContentRect(rc);
    if (m_bHor)
        return CRect(c.left, c.bottom, c.right, c.bottom + kStripWidth);
    return CRect(c.right, c.top, c.right + kStripWidth, c.bottom);
}

// Records the overflow for one direction and returns the scroll offset to 0 when the overflow
// ends, since content that fits again would otherwise stay shifted.
void CIoViewContainer::T_Cell::SetStripState(bool bHor, bool bOverflow)
{
    if (m_iSizeMode != 1)
        return;
    if (bHor) {
        m_bOverflowH = bOverflow;
        if (!bOverflow)
            m_iScrollX = 0;
    } else {
        m_bOverflowV = bOverflow;
        if (!bOverflow)
            m_iScrollY = 0;
    }
}

// Computes the size of unit i inside content rectangle c; i must be a valid index, it is not
// checked. The unit's position and the stretching of the last unit are left to LayoutUnits.
CSize CIoViewContainer::T_Cell::GetUnitSize(size_t i, const CRect& c) const
{
    const bool bValid = IsValid();
    int iSumH = 0, iSumV = 0;
    // The spaces of both directions are deducted whichever way the cell runs, so a unit's vertical
    // space also lowers the height of a row.
    if (bValid)
        for (const T_CellUnit& Unit : m_aUnits) {
            iSumH += Unit.m_iHSpace;
            iSumV += Unit.m_iVSpace;
        }
    const int W = c.Width() - iSumH;
    const int H = c.Height() - iSumV;
    const T_CellUnit& Unit = m_aUnits[i];
    // A limit of 0 means no limit. The maximum is applied after the minimum and so wins when they
    // conflict: with MinX 200 and MaxX 150, a width of 100 becomes 200 and then 150.
    auto clampX = [&Unit](int v) {
        if (!Unit.m_bMinMax)
            return v;
        if (Unit.m_iMinX != 0 && v < Unit.m_iMinX)
            v = Unit.m_iMinX;
        if (Unit.m_iMaxX != 0 && Unit.m_iMaxX < v)
            v = Unit.m_iMaxX;
        return v;
    };
    auto clampY = [&Unit](int v) {
        if (!Unit.m_bMinMax)
            return v;
        if (Unit.m_iMinY != 0 && v < Unit.m_iMinY)
            v = Unit.m_iMinY;
        if (Unit.m_iMaxY != 0 && Unit.m_iMaxY < v)
            v = Unit.m_iMaxY;
        return v;
    };
    // Only the extent along the cell's direction comes from the unit; the other is the whole
    // remaining height or width and is not clamped.
    if (m_iSizeMode == 1)
        return m_bHor ? CSize(clampX(Unit.m_iFixedWidth), H) : CSize(W, clampY(Unit.m_iFixedHeight));
    // The share is taken in single precision and cut toward zero.
    if (m_bHor)
        return CSize(clampX(int(float(W) * Unit.m_fPercent)), H);
    return CSize(W, clampY(int(float(H) * Unit.m_fPercent)));
}

// ---- the container ----

CString CIoViewContainer::GetOwnXmlName() const
{
    // The table's entry of this very class; a variant missing from it keeps its own name
    // rather than take its base's.
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    // The lookup may answer with the entry of a base class, so the class is compared exactly.
    // FromXml checks the type against this name and ToXml writes it, which keeps saved layouts
    // readable by the same class.
    if (pObject && pObject->m_pRuntimeClass == GetRuntimeClass())
        return pObject->m_StrXmlName;
    return GetXmlName();
}

CIoViewContainer::CIoViewContainer() = default;

// Passes the update on to the views of the shown cell only, and just in the line-5 program. Views
// whose table entry marks them as merchandise lists are left out; a view with no entry still gets
// the update.
void CIoViewContainer::OnVDataForceUpdate()
{
    if (!IsLine5Program())
        return;
    for (const T_Cell& Cell : m_aCells) {
        if (Cell.m_iLayoutId != m_iCurLayoutId)
            continue;
        for (const T_CellUnit& Unit : Cell.m_aUnits) {
            const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(Unit.m_pIoView);
            if (Unit.m_pIoView && !(pObject && pObject->m_bMerchListView))
                Unit.m_pIoView->OnVDataForceUpdate();
        }
    }
}

// The cells own their views through plain pointers, so clearing the vector alone would leak them
// and leave their windows behind.
CIoViewContainer::~CIoViewContainer()
{
    for (T_Cell& Cell : m_aCells)
        DestroyUnitViews(Cell.m_aUnits);
    m_aCells.clear();
}

int CIoViewContainer::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The view base's creation steps (tab id, key limiter, timer) are not the container's.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    CreateTabStrip();
    return 0;
}

// Does nothing when the strip already has a window. If creation fails, the container goes on
// without one, which is why later methods test m_GuiTabWnd.m_hWnd.
void CIoViewContainer::CreateTabStrip()
{
    if (m_GuiTabWnd.m_hWnd)
        return;
    if (!m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabWndId))
        return;
    m_GuiTabWnd.SetALingTabs(0);
    m_GuiTabWnd.SetFontHeight(14);
    m_GuiTabWnd.SetTabSpace(1);
    m_GuiTabWnd.SetLayoutStyle(0);
    m_GuiTabWnd.SetUserCB(this);
    ApplyTabColors();
}

// Runs at creation and again on each skin change, because the strip is given plain colour values
// and does not follow the skin by itself. The second colour triple supplies the text, the first
// the backgrounds and the frame.
void CIoViewContainer::ApplyTabColors()
{
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrOne = pSkin->GetOneColor(0);
    COLORREF a0 = 0, b0 = 0, c0 = 0, a1 = 0, b1 = 0, c1 = 0;
    pSkin->GetThreeColor(0, a0, b0, c0);
    pSkin->GetThreeColor(1, a1, b1, c1);
    m_GuiTabWnd.SetTabTextColor(a1, c1);
    m_GuiTabWnd.SetTabBkColor(a0, c0);
    m_GuiTabWnd.SetBkGround(FALSE, clrOne, 0, 0, TRUE, 0);
    m_GuiTabWnd.SetTabFrameColor(c0);
}

// Returns false for a wrong element, a wrong type or a missing center manager, in each case before
// anything is changed. After that point it returns true even if no cell could be read; what was
// read is what the container has.
bool CIoViewContainer::FromXml(TiXmlElement* pElement)
{
    if (!pElement || std::strcmp(pElement->Value(), "IoView") != 0 || !GetCenterManager())
        return false;
    const char* pszType = pElement->Attribute("IoViewType");
    if (!pszType)
        return false;
    if (CString(CA2W(pszType, CP_UTF8)) != GetOwnXmlName())
        return false;

    if (pElement->Attribute("RelativeId"))
        SetRelativeID(Utf8Attr(pElement, "RelativeId"));
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);

    // A layout read into a container that holds one replaces it: the old views and tabs go.
    for (T_Cell& Cell : m_aCells)
        DestroyUnitViews(Cell.m_aUnits);
    m_aCells.clear();
    m_GuiTabWnd.DeleteAll();
    // Needed because ShowCell skips a layout id that is already current: without the reset, a new
    // cell with the same id as the old one would not be laid out.
    m_iCurLayoutId = -1;

    // Absent attributes leave the present values alone, so a second layout inherits the tab
    // settings it does not mention.
    if (const char* psz = pElement->Attribute("showtab"))
        m_bShowTab = std::atoi(psz) != 0;
    if (const char* psz = pElement->Attribute("tabheight"))
        m_iTabHeight = int(std::atol(psz));
    if (pElement->Attribute("bindViewContainerGroup"))
        m_StrBindViewContainerGroup = Utf8Attr(pElement, "bindViewContainerGroup");

    // Groups are read in document order, and the first element that is neither Tab nor Locker ends
    // the reading.
    for (TiXmlElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement()) {
        if (std::strcmp(pChild->Value(), "Tab") == 0)
            ReadGroup(pChild, false);
        else if (std::strcmp(pChild->Value(), "Locker") == 0)
            ReadGroup(pChild, true);
        else
            break;
    }

    // Each tab carries its cell's layout id as its value text, which GetTabLayoutId turns back
    // into a number. Locker cells get no tab of their own but one shared tab, added last.
    for (const T_Cell& Cell : m_aCells)
        if (!Cell.m_bLocker)
            m_GuiTabWnd.Addtab(Cell.m_StrSimpleName, Cell.m_StrTradName, Cell.m_StrSimpleName, Cell.m_StrSimpleName,
                               IntText(Cell.m_iLayoutId));
    if (HasLockerCell())
        m_GuiTabWnd.Addtab(L"更多▼", L"更多▼", L"更多", L"更多", IntText(kLockerTabValue));

    if (m_GuiTabWnd.GetCount() > 0) {
        // The 0 given to SetCurtab is a tab index, whereas the 0 given to ShowCell is a layout id.
        m_GuiTabWnd.SetCurtab(0, FALSE);
        ShowCell(0, true);
    }
    // Makes the next OnPaint call OnFirstPaintAfterLoad once.
    m_bLayoutLoaded = true;
    return true;
}

// A cell is added only after all its views exist. The vector takes a copy that refers to the same
// views, and from then on m_aCells is responsible for destroying them.
void CIoViewContainer::ReadGroup(TiXmlElement* pGroup, bool bLocker)
{
    for (TiXmlElement* pChild = pGroup->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement()) {
        T_Cell Cell;
        if (!ReadCell(pChild, Cell))
            break;  // the cells before it stay; the rest of the group is not read
        Cell.m_bLocker = bLocker;
        m_aCells.push_back(Cell);
    }
}

// Works in two passes: the first counts the views so that the unit list can be sized and the list
// attributes applied, the second creates them. On failure no view made here survives, and
// ReadGroup stops at this cell.
bool CIoViewContainer::ReadCell(TiXmlElement* pCellElement, T_Cell& Cell)
{
    if (std::strcmp(pCellElement->Value(), "Cell") != 0)
        return false;

    // The usable views: up to the first whose type the table cannot create.
    size_t nViews = 0;
    for (TiXmlElement* p = pCellElement->FirstChildElement(); p; p = p->NextSiblingElement()) {
        if (std::strcmp(p->Value(), "IoView") != 0)
            continue;
        const char* pszType = p->Attribute("IoViewType");
        const T_IoViewObject* pObject =
            pszType ? CIoViewManager::FindIoViewObjectByXmlName(CString(CA2W(pszType, CP_UTF8))) : nullptr;
        if (!pObject || !pObject->m_pRuntimeClass)
            break;
        ++nViews;
    }
    if (nViews == 0)
        return false;
    // Must come before the list attributes, since ReadUnitList fills existing units and drops
    // values beyond them.
    Cell.m_aUnits.assign(nViews, T_CellUnit());

    if (const char* psz = pCellElement->Attribute("hor"))
        Cell.m_bHor = std::atoi(psz) != 0;
    if (const char* psz = pCellElement->Attribute("layoutid"))
        Cell.m_iLayoutId = std::atoi(psz);
    // A missing attribute reads as empty text and gives no names, so it needs no test of its own.
    for (const CString& StrName : SplitList(Utf8Attr(pCellElement, "bindVirtualWnd")))
        Cell.m_aBindVirtualWnds.Add(StrName);
    if (pCellElement->Attribute("virtualWnd"))
        Cell.m_StrVirtualWnd = Utf8Attr(pCellElement, "virtualWnd");
    if (pCellElement->Attribute("simple_name"))
        Cell.m_StrSimpleName = Utf8Attr(pCellElement, "simple_name");
    if (pCellElement->Attribute("trad_name"))
        Cell.m_StrTradName = Utf8Attr(pCellElement, "trad_name");
    auto& aUnits = Cell.m_aUnits;
    ReadUnitList(pCellElement, "vspace", aUnits, [](T_CellUnit& u, const CString& s) { u.m_iVSpace = _wtoi(s); });
    ReadUnitList(pCellElement, "hspace", aUnits, [](T_CellUnit& u, const CString& s) { u.m_iHSpace = _wtoi(s); });
    ReadUnitList(pCellElement, "percent", aUnits,
                 [](T_CellUnit& u, const CString& s) { u.m_fPercent = float(_wtof(s)); });
    ReadUnitList(pCellElement, "bMinMax", aUnits,
                 [](T_CellUnit& u, const CString& s) { u.m_bMinMax = _wtoi(s) != 0; });
    ReadUnitList(pCellElement, "MinX", aUnits, [](T_CellUnit& u, const CString& s) { u.m_iMinX = _wtoi(s); });
    ReadUnitList(pCellElement, "MinY", aUnits, [](T_CellUnit& u, const CString& s) { u.m_iMinY = _wtoi(s); });
    ReadUnitList(pCellElement, "MaxX", aUnits, [](T_CellUnit& u, const CString& s) { u.m_iMaxX = _wtoi(s); });
    ReadUnitList(pCellElement, "MaxY", aUnits, [](T_CellUnit& u, const CString& s) { u.m_iMaxY = _wtoi(s); });

    // The views, each in a wrapper of its own. A view that cannot be made fails the cell,
    // and the views made for it so far go with it.
    auto fail = [&aUnits]() {
        DestroyUnitViews(aUnits);
        return false;
    };
    size_t iUnit = 0;
    for (TiXmlElement* p = pCellElement->FirstChildElement(); p; p = p->NextSiblingElement()) {
        if (std::strcmp(p->Value(), "IoView") != 0)
            continue;
        const char* pszType = p->Attribute("IoViewType");
        const T_IoViewObject* pObject =
            pszType ? CIoViewManager::FindIoViewObjectByXmlName(CString(CA2W(pszType, CP_UTF8))) : nullptr;
        // This also catches the type that ended the count in the first pass: with a good view
        // followed by an unknown one, the first is made and then destroyed again, and the whole
        // cell fails.
        if (!pObject || !pObject->m_pRuntimeClass || iUnit >= aUnits.size())
            return fail();
        // Names given in the layout win over the names of the type's table entry.
        const CString StrTabName = p->Attribute("TABNAME") ? Utf8Attr(p, "TABNAME") : pObject->m_StrName;
        const CString StrTabTradName = p->Attribute("TABTRADNAME") ? Utf8Attr(p, "TABTRADNAME") : pObject->m_StrTradName;

        CMPIChildFrame* pFrame = FindChildFrame(this);
        if (!pFrame)
            return fail();
        // The seed is raised once for the wrapper and once for the view, so the two never share a
        // window id: from 100, the wrapper gets 101 and the view 102.
        ++m_iChildIdSeed;
        CWrapView* pWrap = pFrame->CreateWrapView(this, UINT(m_iChildIdSeed));
        if (!pWrap)
            return fail();
        ReparentWindow(pWrap, this);

        CObject* pObjectMade = pObject->m_pRuntimeClass->CreateObject();
        // CreateObject returns a plain CObject, so the cast also rejects a table class that is not
        // a view. Null from CreateObject ends in the same branch, where deleting null does
        // nothing.
        CIoViewBase* pView = dynamic_cast<CIoViewBase*>(pObjectMade);
        if (!pView) {
            delete pObjectMade;
            pWrap->DestroyWindow();
            return fail();
        }
        // Set before the view reads its element: a nested container's FromXml refuses to work
        // without a center manager.
        pView->SetCenterManager(GetCenterManager());
        pView->SetIoViewManager(GetIoViewManager());
        ++m_iChildIdSeed;
        LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
        // Created with an empty rectangle and without WS_VISIBLE; LayoutUnits sizes and shows it
        // when its cell is shown.
        if (!pView->Create(pszClass, L"", WS_CHILD | SS_NOTIFY, CRect(0, 0, 0, 0), pWrap, UINT(m_iChildIdSeed))) {
            delete pView;
            pWrap->DestroyWindow();
            return fail();
        }
        // Recorded before reading, so a view that fails its element goes with the cell.
        aUnits[iUnit].m_pIoView = pView;
        ++iUnit;
        pView->m_StrTabName = StrTabName;
        pView->m_StrTabTradName = StrTabTradName;
        if (!pView->FromXml(p))
            return fail();
    }
    m_bLayoutLoaded = true;
    return true;
}

// Writes what FromXml and ReadCell read. TABNAME and TABTRADNAME of this element are read back by
// the enclosing container's ReadCell, not by this container's own FromXml.
CString CIoViewContainer::ToXml()
{
    const CString StrOwnType = GetOwnXmlName();
    CString Str;
    Str.Format(L"<IoView IoViewType=\"%s\" TABNAME=\"%s\" TABTRADNAME=\"%s\" tabheight=\"%d\" showtab=\"%d\" "
               L"bindViewContainerGroup=\"%s\" RelativeId=\"%s\" ",
               (LPCWSTR)Esc(StrOwnType), (LPCWSTR)Esc(m_StrTabName), (LPCWSTR)Esc(m_StrTabTradName), m_iTabHeight,
               m_bShowTab ? 1 : 0, (LPCWSTR)Esc(m_StrBindViewContainerGroup), (LPCWSTR)Esc(m_StrRelativeId));
    // The face overrides come as attribute text with their values already escaped.
    const CString StrColors = SaveColorsToXml();
    const CString StrFonts = SaveFontsToXml();
    Str += StrColors;
    if (!StrColors.IsEmpty() && !StrFonts.IsEmpty())
        Str += L" ";
    Str += StrFonts;
    Str += L" >\r\n";

    // Each view writes its own element inside the cell, so nested containers are saved by
    // recursion.
    auto cellXml = [](const T_Cell& Cell) {
        CString StrBind;
        for (int i = 0; i < Cell.m_aBindVirtualWnds.GetSize(); ++i) {
            if (i)
                StrBind += L",";
            StrBind += Cell.m_aBindVirtualWnds[i];
        }
        const auto& u = Cell.m_aUnits;
        CString StrCell;
        StrCell.Format(
            L"\t\t<Cell hor=\"%d\" layoutid=\"%d\" simple_name=\"%s\" trad_name=\"%s\" vspace=\"%s\" hspace=\"%s\" "
            L"percent=\"%s\" virtualWnd=\"%s\" bindVirtualWnd=\"%s\" bMinMax=\"%s\" MinX=\"%s\" MaxX=\"%s\" MinY=\"%s\" "
            L"MaxY=\"%s\" >\r\n",
            Cell.m_bHor ? 1 : 0, Cell.m_iLayoutId, (LPCWSTR)Esc(Cell.m_StrSimpleName), (LPCWSTR)Esc(Cell.m_StrTradName),
            (LPCWSTR)JoinUnits(u, [](const T_CellUnit& x) { return IntText(x.m_iVSpace); }),
            (LPCWSTR)JoinUnits(u, [](const T_CellUnit& x) { return IntText(x.m_iHSpace); }),
            (LPCWSTR)JoinUnits(u,
                               [](const T_CellUnit& x) {
                                   CString s;
                                   s.Format(L"%0.1f", double(x.m_fPercent));
                                   return s;
                               }),
            (LPCWSTR)Esc(Cell.m_StrVirtualWnd), (LPCWSTR)Esc(StrBind),
            (LPCWSTR)JoinUnits(u, [](const T_CellUnit& x) { return IntText(x.m_bMinMax ? 1 : 0); }),
            (LPCWSTR)JoinUnits(u, [](const T_CellUnit& x) { return IntText(x.m_iMinX); }),
            (LPCWSTR)JoinUnits(u, [](const T_CellUnit& x) { return IntText(x.m_iMaxX); }),
            (LPCWSTR)JoinUnits(u, [](const T_CellUnit& x) { return IntText(x.m_iMinY); }),
            (LPCWSTR)JoinUnits(u, [](const T_CellUnit& x) { return IntText(x.m_iMaxY); }));
        for (const T_CellUnit& Unit : u)
            if (Unit.m_pIoView) {
                StrCell += Unit.m_pIoView->ToXml();
                StrCell += L"\r\n";
            }
        StrCell += L"\t\t</Cell>\r\n";
        return StrCell;
    };

    // Both groups are written even when empty. The group a cell stands in is the only record of
    // m_bLocker, as the Cell element has no attribute for it.
    Str += L"\t<Tab>\r\n";
    for (const T_Cell& Cell : m_aCells)
        if (!Cell.m_bLocker)
            Str += cellXml(Cell);
    Str += L"\t</Tab>\r\n";
    Str += L"\t<Locker>\r\n";
    for (const T_Cell& Cell : m_aCells)
        if (Cell.m_bLocker)
            Str += cellXml(Cell);
    Str += L"\t</Locker>\r\n";
    Str += L"</IoView>\r\n";
    return Str;
}

// ---- cells and tabs ----

bool CIoViewContainer::FindCellById(int iLayoutId, T_Cell& Cell) const
{
    // Gives out a copy, so changes to it do not reach m_aCells, though its view pointers are the
    // live ones. The first cell wins when ids repeat, and Cell is untouched when none matches.
    for (const T_Cell& c : m_aCells)
        if (c.m_iLayoutId == iLayoutId) {
            Cell = c;
            return true;
        }
    return false;
}

bool CIoViewContainer::FindCellByVirtualWnd(const CString& StrVirtualWnd, T_Cell& Cell) const
{
    // An empty name matches the first cell that has no virtual window name, so callers for whom
    // that is no match must test first, as HasPage does.
    for (const T_Cell& c : m_aCells)
        if (c.m_StrVirtualWnd == StrVirtualWnd) {
            Cell = c;
            return true;
        }
    return false;
}

bool CIoViewContainer::IsLockerCell(int iLayoutId) const
{
    for (const T_Cell& c : m_aCells)
        if (c.m_iLayoutId == iLayoutId)
            return c.m_bLocker;
    return false;
}

bool CIoViewContainer::HasLockerCell() const
{
    for (const T_Cell& c : m_aCells)
        if (c.m_bLocker)
            return true;
    return false;
}

// Returns -1 without a strip or for an index out of range, and kLockerTabValue for the shared
// locker tab, which stands for several cells.
int CIoViewContainer::GetTabLayoutId(int iTab) const
{
    if (!m_GuiTabWnd.m_hWnd || iTab < 0 || iTab >= m_GuiTabWnd.GetCount())
        return -1;
    return _wtoi(m_GuiTabWnd.GetTabsValue(iTab));
}

// A locker cell is found through the shared tab. With tabs for cells 1 and 2 followed by the
// locker tab, locker cell 7 gives index 2; an id that has no tab gives -1.
int CIoViewContainer::FindTabIndex(int iLayoutId) const
{
    if (!m_GuiTabWnd.m_hWnd || m_GuiTabWnd.GetCount() == 0)
        return -1;
    const bool bLocker = IsLockerCell(iLayoutId);
    for (int i = 0; i < m_GuiTabWnd.GetCount(); ++i) {
        const int iValue = GetTabLayoutId(i);
        if (iValue == iLayoutId || (bLocker && iValue == kLockerTabValue))
            return i;
    }
    return -1;
}

bool CIoViewContainer::HasPage(const CString& StrVirtualWnd) const
{
    if (StrVirtualWnd.IsEmpty())
        return false;
    T_Cell Cell;
    return FindCellByVirtualWnd(StrVirtualWnd, Cell);
}

// An unknown name leaves the shown cell as it is.
void CIoViewContainer::ShowPageByName(const CString& StrVirtualWnd)
{
    T_Cell Cell;
    if (FindCellByVirtualWnd(StrVirtualWnd, Cell))
        ShowCell(Cell.m_iLayoutId, true);
}

// Compares the exact class, so a view of a derived class is not found. Of several views of the
// class in the cell, the first is returned.
CIoViewBase* CIoViewContainer::FindPageIoView(const CString& StrVirtualWnd, CRuntimeClass* pClass) const
{
    T_Cell Cell;
    if (!FindCellByVirtualWnd(StrVirtualWnd, Cell))
        return nullptr;
    for (const T_CellUnit& Unit : Cell.m_aUnits)
        if (Unit.m_pIoView && Unit.m_pIoView->GetRuntimeClass() == pClass)
            return Unit.m_pIoView;
    return nullptr;
}

// The first unit stands for the page; the other views of the cell are not considered. Null while
// no cell is shown.
CIoViewBase* CIoViewContainer::GetCurPageIoView() const
{
    T_Cell Cell;
    if (!FindCellById(m_iCurLayoutId, Cell) || Cell.m_aUnits.empty())
        return nullptr;
    return Cell.m_aUnits[0].m_pIoView;
}

CString CIoViewContainer::GetCurPageName() const
{
    T_Cell Cell;
    return FindCellById(m_iCurLayoutId, Cell) ? Cell.m_StrVirtualWnd : CString();
}

// Empties the array before anything else, so a caller never keeps old entries. The pointers come
// from the main frame's list and remain the property of their present owners.
int CIoViewContainer::CollectContainers(CArray<CIoViewContainer*, CIoViewContainer*>& aContainers)
{
    aContainers.RemoveAll();
    CMainFrame* pMain = ContainerMainFrame();
    if (!pMain)
        return 0;
    for (int i = 0; i < pMain->m_aIoViews.GetSize(); ++i)
        if (CIoViewContainer* p = DYNAMIC_DOWNCAST(CIoViewContainer, pMain->m_aIoViews[i]))
            aContainers.Add(p);
    return int(aContainers.GetSize());
}

// ---- showing ----

bool CIoViewContainer::ShowCell(int iLayoutId, bool bActivate)
{
    // False means only that there is no main frame. True does not prove that a cell was shown: an
    // id already current or without a tab changes nothing.
    CMainFrame* pMain = ContainerMainFrame();
    if (!pMain)
        return false;
    const int iTab = iLayoutId != m_iCurLayoutId ? FindTabIndex(iLayoutId) : -1;
    if (iTab != -1) {
        if (m_GuiTabWnd.GetCurtab() != iTab)
            m_GuiTabWnd.SetCurtab(iTab, TRUE);
        // Lays out with a data request, since the cell has just become visible. Cells with other
        // ids are hidden in the same pass.
        ShowCellLayout(iLayoutId, true);
        T_Cell Cell;
        if (FindCellById(iLayoutId, Cell))
            SyncBindContainers(Cell);
        // Set after the layout and the synchronising, so anything that asks for the current page
        // during those steps still gets the previous one.
        m_iCurLayoutId = iLayoutId;
        if (bActivate && !Cell.m_aUnits.empty() && Cell.m_aUnits[0].m_pIoView) {
            CIoViewBase* pFirst = Cell.m_aUnits[0].m_pIoView;
            CWnd* pParent = pFirst->m_hWnd ? pFirst->GetParent() : nullptr;
            // The wrapper is what the main frame activates; the view itself is then told through
            // OnIoViewActive. A first view without a window or wrapper is shown but not activated.
            if (pParent && DYNAMIC_DOWNCAST(CWrapView, pParent)) {
                pMain->MDIActivate(pParent);
                pFirst->OnIoViewActive();
            }
        }
    }
    // The main tool bar's page buttons follow the shown cell once the tool bar has them.
    return true;
}

void CIoViewContainer::SyncBindContainers(const T_Cell& Cell)
{
    CMainFrame* pMain = ContainerMainFrame();
    if (!pMain || m_StrBindViewContainerGroup.IsEmpty() || Cell.m_aBindVirtualWnds.GetSize() == 0)
        return;
    // Containers whose cells name each other would show each other without end: a
    // container already synchronising is not shown from its own chain.
    m_bInBindSync = true;
    for (int n = 0; n < Cell.m_aBindVirtualWnds.GetSize(); ++n) {
        const CString StrName = Cell.m_aBindVirtualWnds[n];
        for (int i = 0; i < pMain->m_aIoViews.GetSize(); ++i) {
            CIoViewContainer* p = DYNAMIC_DOWNCAST(CIoViewContainer, pMain->m_aIoViews[i]);
            // Suppose A, B and C are in one group and name each other's cells: A marks itself and
            // shows B, B marks itself and skips A, and C then skips both, so the chain ends.
            if (!p || p == this || p->m_bInBindSync || p->m_StrBindViewContainerGroup != m_StrBindViewContainerGroup)
                continue;
            bool bFound = false;
            for (size_t c = 0; c < p->m_aCells.size(); ++c)
                if (p->m_aCells[c].m_StrVirtualWnd == StrName) {
                    bFound = true;
                    // Shown without activation, so that activation stays with the container that
                    // started the change.
                    p->ShowCell(p->m_aCells[c].m_iLayoutId, false);
                }
            // Each name is served by the first container of the group that has it; containers
            // later in the list are not searched for that name.
            if (bFound)
                break;
        }
    }
    m_bInBindSync = false;
}

// The tab strip takes m_iTabHeight off the top only when it is shown. Before the window exists the
// rectangle is empty apart from that offset.
CRect CIoViewContainer::GetCellsRect() const
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    if (m_bShowTab)
        rc.top = m_iTabHeight;
    return rc;
}

// With bRequest the views also fetch data and are told of the layout; ShowCell uses that. OnSize
// passes false, so dragging a border moves windows without a request for each step.
void CIoViewContainer::ShowCellLayout(int iLayoutId, bool bRequest)
{
    const CRect rc = GetCellsRect();
    for (T_Cell& Cell : m_aCells) {
        if (Cell.m_iLayoutId == iLayoutId) {
            LayoutUnits(Cell, rc, bRequest);
            if (bRequest)
                for (const T_CellUnit& Unit : Cell.m_aUnits)
                    if (Unit.m_pIoView && Unit.m_pIoView->m_hWnd && Unit.m_pIoView->IsWindowVisible())
                        Unit.m_pIoView->OnContainer_ShowLayout(TRUE);
        } else {
            HideUnits(Cell);
        }
    }
}

// Places the units one after another, each preceded by its own space. Width 1000, spaces 0 and 10
// and shares 0.25 and 0.75 leave 990 to divide: the first unit runs from 0 to 247, the second from
// 257 to 1000.
void CIoViewContainer::LayoutUnits(T_Cell& Cell, const CRect& rc, bool bRequest)
{
    if (Cell.m_aUnits.empty())
        return;
    const CRect c = Cell.GetContentRect(rc);
    // The scroll offset is added to the starting edge, so a negative offset moves the content left
    // or up.
    int x = rc.left + Cell.m_iScrollX;
    int y = rc.top + Cell.m_iScrollY;
    const size_t n = Cell.m_aUnits.size();
    for (size_t i = 0; i < n; ++i) {
        T_CellUnit& Unit = Cell.m_aUnits[i];
        const CSize sz = Cell.GetUnitSize(i, c);
        const bool bLast = i + 1 == n;
        CRect r;
        if (Cell.m_bHor) {
            r.top = rc.top;
            r.left = x + Unit.m_iHSpace;
            // The last unit runs to the edge whatever its computed size, which absorbs the pixels
            // lost in cutting the shares and also overrides its minimum and maximum along this
            // direction.
            r.right = bLast ? rc.right : r.left + sz.cx;
            r.bottom = r.top + sz.cy;
            x = r.right;
        } else {
            r.left = rc.left;
            r.top = y + Unit.m_iVSpace;
            r.bottom = bLast ? rc.bottom : r.top + sz.cy;
            r.right = sz.cx;  // the client rectangle starts at x = 0: the unit's width
            y = r.bottom;
        }
        Unit.m_rcUnit = r;
        if (Unit.m_pIoView) {
            // Flag and position are set before the data request, so that the view already counts
            // as shown and has its final size when it asks.
            Unit.m_pIoView->m_bShowFlag = TRUE;
            MoveUnitView(Unit, true);
            if (bRequest)
                Unit.m_pIoView->RequestViewData();
        }
    }
}

// A wrapped view is placed through its wrapper: the wrapper takes the unit rectangle, and the view
// fills it from 0, 0 in the wrapper's own coordinates.
void CIoViewContainer::MoveUnitView(const T_CellUnit& Unit, bool bShow)
{
    CIoViewBase* pView = Unit.m_pIoView;
    if (!pView || !pView->m_hWnd)
        return;
    const CRect& r = Unit.m_rcUnit;
    CWnd* pParent = pView->GetParent();
    if (pParent && DYNAMIC_DOWNCAST(CWrapView, pParent)) {
        pParent->MoveWindow(r, FALSE);
        pView->MoveWindow(CRect(0, 0, r.Width(), r.Height()), FALSE);
        // The first move sizes the wrapper without repainting; this one repaints, after the view
        // inside has its new size.
        pParent->MoveWindow(r, bShow);
        pView->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        // HideUnits hides views but not their wrappers, so wrappers of other cells may lie over
        // the same area and this one has to come in front.
        if (bShow)
            pParent->BringWindowToTop();
        return;
    }
    pView->MoveWindow(r, FALSE);
    pView->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (bShow)
        pView->BringWindowToTop();
}

// Runs for every cell that is not shown, on each layout pass including resizes, so
// OnIoViewDeactive can reach a view that was already inactive.
void CIoViewContainer::HideUnits(T_Cell& Cell)
{
    for (T_CellUnit& Unit : Cell.m_aUnits) {
        CIoViewBase* pView = Unit.m_pIoView;
        if (!pView)
            continue;
        pView->m_bShowFlag = FALSE;
        pView->OnIoViewDeactive();
        if (pView->m_hWnd && pView->IsWindowVisible())
            pView->ShowWindow(SW_HIDE);
    }
}

// ---- messages ----

void CIoViewContainer::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (!m_GuiTabWnd.m_hWnd)
        return;
    if (m_bShowTab) {
        m_GuiTabWnd.AjustTabs();
        m_GuiTabWnd.ShowWindow(SW_SHOW);
        m_GuiTabWnd.MoveWindow(CRect(0, 0, cx, m_iTabHeight));
    } else {
        m_GuiTabWnd.ShowWindow(SW_HIDE);
    }
    // Before any cell has been shown the current id is -1.
    if (m_GuiTabWnd.GetCount() > 0)
        ShowCellLayout(m_iCurLayoutId, false);
    m_GuiTabWnd.SetCurtab(m_GuiTabWnd.GetCurtab(), FALSE);
}

void CIoViewContainer::OnPaint()
{
    // Constructed even when nothing is drawn: it validates the update region, without which
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (m_bLayoutLoaded) {
        // Cleared before the call, so a paint caused by the hook itself does not run it again.
        m_bLayoutLoaded = false;
        OnFirstPaintAfterLoad();
    }
    if (!IsWindowVisible())
        return;
    // While a drag or a splitter track is under way, redrawing is locked and the strip left alone;
    // the first paint afterwards unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (m_GuiTabWnd.m_hWnd)
        m_GuiTabWnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The main frame's active view counts only if it is a K-line or trend view and belongs to the
// shown cell, so keys do not reach charts of hidden cells or of other containers.
CIoViewBase* CIoViewContainer::ActiveChartOfShownCell() const
{
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CIoViewBase* pActive = pMain ? pMain->GetActiveIoView() : nullptr;
    if (!pActive || !(pActive->IsKindOf(RUNTIME_CLASS(CIoViewKLine)) || pActive->IsKindOf(RUNTIME_CLASS(CIoViewTrend))))
        return nullptr;
    T_Cell Cell;
    if (!FindCellById(m_iCurLayoutId, Cell))
        return nullptr;
    for (const T_CellUnit& Unit : Cell.m_aUnits)
        if (Unit.m_pIoView == pActive)
            return pActive;
    return nullptr;
}

// Hands the key to the active chart but drops its answer: FALSE is returned whether or not the
// chart used the key.
BOOL CIoViewContainer::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CIoViewBase* pView = ActiveChartOfShownCell())
        pView->TestKeyDown(nChar, nRepCnt, nFlags);
    return FALSE;
}

void CIoViewContainer::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    CIoViewBase* pFirst = GetCurPageIoView();
    // Focus already on a child window of the first view is left there, so an edit or list inside
    // it does not lose it on activation.
    if (pFirst && pFirst->m_hWnd && pFirst->IsWindowVisible() && !::IsChild(pFirst->m_hWnd, ::GetFocus()))
        pFirst->SetFocus();
}

BOOL CIoViewContainer::TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CIoViewBase* pView = ActiveChartOfShownCell())
        pView->TestKeyUp(nChar, nRepCnt, nFlags);
    return FALSE;
}

// The base class goes first. Only a skin change concerns the strip; its colours are fetched again
// and it is redrawn at once.
void CIoViewContainer::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (eUpdate == ESFUSkin && m_GuiTabWnd.m_hWnd) {
        ApplyTabColors();
        m_GuiTabWnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

BOOL CIoViewContainer::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetIoViewColor(E_SysColor(15)));
    // TRUE tells Windows that the background is done, so the class brush is not used.
    return TRUE;
}

// An ordinary tab shows its cell directly; the shared locker tab opens a menu of the locker cells
// instead.
DWORD CIoViewContainer::OnLButtonDown2(CPoint, long iTab)
{
    const int iLayoutId = GetTabLayoutId(int(iTab));
    if (iLayoutId != kLockerTabValue) {
        ShowCell(iLayoutId, true);
        return 1;
    }
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    const bool bChinese = CLanguage::GetInistance().IsChinese();
    for (const T_Cell& Cell : m_aCells)
        if (Cell.m_bLocker)
            Menu.AppendMenu(MF_STRING, UINT_PTR(Cell.m_iLayoutId), bChinese ? Cell.m_StrSimpleName : Cell.m_StrTradName);
    CPoint pt;
    ::GetCursorPos(&pt);
    // TPM_RETURNCMD returns the choice instead of posting a command, and 0 means that the menu was
    // closed without one, so a locker cell needs a nonzero layout id to be chosen here.
    const UINT uCmd = UINT(Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this));
    if (uCmd != 0)
        ShowCell(int(uCmd), true);
    return 1;
}
