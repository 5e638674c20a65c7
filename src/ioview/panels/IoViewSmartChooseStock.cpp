/*
 * Stacks two selection lists in one view and lends them its centre manager, colours and fonts.
 * OnCreate makes both lists with an empty rectangle, and each WM_SIZE then runs RecalcLayout,
 * which gives them their real places. Painting covers just the background that the lists leave
 * free. The layout element holds the view's names, type, colours and fonts, and reading one back
 * applies the colours and fonts through the base class.
 */
#include "ioview/panels/IoViewSmartChooseStock.h"

#include "commonlib/XmlHelper.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"

#include <cstring>
#include <string>
#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CIoViewSmartChooseStock, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSmartChooseStock, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

CString ScsEsc(const CString& Str)
{
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

} // namespace

// The lists are members and are destroyed after this body, so they are detached from the centre
// manager while both still exist.
CIoViewSmartChooseStock::~CIoViewSmartChooseStock()
{
    m_ListTop.SetCenterManager(nullptr);
    m_ListBottom.SetCenterManager(nullptr);
}

int CIoViewSmartChooseStock::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // The size is not settled yet; RecalcLayout places the lists when WM_SIZE arrives.
    const CRect rcEmpty(0, 0, 0, 0);
    const struct {
        CIoViewReportSelect* m_pList;
        UINT m_nId;
    } kLists[] = {{&m_ListTop, kIdTopList}, {&m_ListBottom, kIdBottomList}};
    for (const auto& l : kLists) {
        // The manager is set before the window is created, so the list already has it while its
        // creation messages run.
        l.m_pList->SetCenterManager(m_pAbsCenterManager);
        l.m_pList->CControlBase::Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, rcEmpty, l.m_nId);
        // The pair lays the lists out itself: no tab strip in either.
        l.m_pList->m_bShowTab = 0;
        l.m_pList->SetIoViewColorArray(m_aIoViewColor);
        l.m_pList->SetIoViewFontArray(m_aIoViewFont);
    }
    return 0;
}

void CIoViewSmartChooseStock::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewSmartChooseStock::RecalcLayout()
{
    CRect rc;
    GetClientRect(&rc);
    // A minimised window has no height; the lists then keep their last places.
    if (rc.Height() <= 0)
        return;
    // With a client height of 101 the middle is 50: the upper list covers rows 0 to 49, the lower
    // one 51 to 100, and row 50 stays free for OnPaint.
    const int iMiddle = rc.top + rc.Height() / 2;
    if (m_ListTop.GetSafeHwnd()) {
        m_ListTop.MoveWindow(CRect(rc.left, rc.top, rc.right, iMiddle), TRUE);
        m_ListTop.ShowWindow(SW_SHOW);
    }
    if (m_ListBottom.GetSafeHwnd()) {
        m_ListBottom.MoveWindow(CRect(rc.left, iMiddle + 1, rc.right, rc.bottom), TRUE);
        m_ListBottom.ShowWindow(SW_SHOW);
    }
}

void CIoViewSmartChooseStock::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    // Only the row between the lists shows: the view's background.
    CDC MemDC;
    MemDC.CreateCompatibleDC(&dc);
    // The background is drawn into a bitmap first and copied in one step, which avoids flicker.
    CBitmap Bitmap;
    Bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOld = MemDC.SelectObject(&Bitmap);
    MemDC.SetBkMode(TRANSPARENT);
    MemDC.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &MemDC, 0, 0, SRCCOPY);
    // The old bitmap goes back first, because Bitmap is destroyed before MemDC and a bitmap still
    // selected into a device context cannot be deleted.
    MemDC.SelectObject(pOld);
}

void CIoViewSmartChooseStock::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    // The view can be activated before its window exists, and SetFocus needs a window.
    if (m_hWnd)
        SetFocus();
    SetChildFrameTitle();
}

void CIoViewSmartChooseStock::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
}

// Takes the title from the manager's entry for this view. An unregistered view, or one whose
// parent frame is of another class, leaves the title alone.
void CIoViewSmartChooseStock::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    if (!pObject || !m_hWnd)
        return;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        pFrame->SetChildFrameTitle(pObject->m_StrShowName, false);
}

// Checks the element's name and view type before anything is applied, so an element meant for
// another view changes nothing here.
bool CIoViewSmartChooseStock::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != CIoViewManager::GetIoViewString(this))
        return false;
    SetColorsFromXml(pElement);
    SetFontsFromXml(pElement);
    return true;
}

CString CIoViewSmartChooseStock::ToXml()
{
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" ", L"IoView", L"TABNAME", ScsEsc(m_StrTabName).GetString(),
               L"TABTRADNAME", ScsEsc(m_StrTabTradName).GetString(), L"IoViewType",
               ScsEsc(CIoViewManager::GetIoViewString(this)).GetString());
    // The start tag is still open at this point, so the colours and fonts become part of it; the
    // closing bracket follows them.
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</IoView>\n";
    return Str;
}

CString CIoViewSmartChooseStock::GetDefaultXML()
{
    CString Str;
    Str.Format(L"<%s %s=\"%s\"  >\n", L"IoView", L"IoViewType", ScsEsc(CIoViewManager::GetIoViewString(this)).GetString());
    Str += L"</IoView>\n";
    return Str;
}
