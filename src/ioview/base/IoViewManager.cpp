#include "ioview/base/IoViewManager.h"

#include "ctrlpack/FaceScheme.h"
#include "ioview/base/IoViewBase.h"

#include <cstdlib>
#include <map>
#include <string>
#include <tinyxml.h>

IMPLEMENT_DYNAMIC(CIoViewManager, CWnd)

BEGIN_MESSAGE_MAP(CIoViewManager, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

std::map<std::wstring, CRuntimeClass*>& ViewClasses()
{
    static std::map<std::wstring, CRuntimeClass*> classes;
    return classes;
}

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
    std::string s = psz ? psz : "";
    if (s == "left") return 1;
    if (s == "right") return 2;
    if (s == "top") return 3;
    if (s == "bottom") return 4;
    return 0;
}

void ReadInt(TiXmlElement* pElement, const char* pszName, int& iValue)
{
    if (const char* psz = pElement->Attribute(pszName))
        iValue = std::atoi(psz);
}

} // namespace

CIoViewManager::~CIoViewManager()
{
    for (CIoViewBase* pView : m_IoViews) {
        if (pView->m_hWnd)
            pView->DestroyWindow();
        delete pView;
    }
    m_IoViews.clear();
}

BOOL CIoViewManager::Create(DWORD dwStyle, CWnd* pParent, UINT nID)
{
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(pszClass, L"", dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

BOOL CIoViewManager::AddIoView(CIoViewBase* pView)
{
    if (!pView)
        return FALSE;
    for (CIoViewBase* p : m_IoViews)
        if (p == pView)
            return FALSE;
    if (!pView->m_hWnd && m_hWnd) {
        LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
        if (!pView->Create(pszClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                           UINT(0x3000 + m_IoViews.size())))
            return FALSE;
    }
    pView->SetIoViewManager(this);
    m_IoViews.push_back(pView);
    if (m_iCurTab < 0)
        m_iCurTab = 0;
    return TRUE;
}

BOOL CIoViewManager::SetCurTab(int iTab)
{
    if (iTab < 0 || iTab >= GetIoViewCount())
        return FALSE;
    m_iCurTab = iTab;
    return TRUE;
}

void CIoViewManager::LayoutViews()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    for (CIoViewBase* pView : m_IoViews)
        if (pView->m_hWnd)
            pView->MoveWindow(rc, FALSE);
}

void CIoViewManager::ShowCurTabIoView()
{
    LayoutViews();
    CIoViewBase* pCur = GetActiveIoView();
    for (CIoViewBase* pView : m_IoViews)
        if (pView != pCur && pView->m_hWnd)
            pView->ShowWindow(SW_HIDE);
    if (pCur && pCur->m_hWnd) {
        pCur->ShowWindow(SW_SHOW);
        pCur->Invalidate();
    }
}

void CIoViewManager::ActivateCurrentIoView()
{
    if (CIoViewBase* pView = GetActiveIoView())
        pView->OnIoViewActive();
    if (m_hWnd)
        Invalidate();
}

void CIoViewManager::DeactivateCurrentIoView()
{
    if (CIoViewBase* pView = GetActiveIoView())
        pView->OnIoViewDeactive();
}

void CIoViewManager::DeleteAllIoViews()
{
    std::vector<CIoViewBase*> views;
    views.swap(m_IoViews);
    m_iCurTab = -1;
    for (CIoViewBase* pView : views) {
        if (pView->m_hWnd)
            pView->DestroyWindow();
        delete pView;
    }
    if (m_hWnd) {
        if (CWnd* pParent = GetParent()) {
            CRect rc;
            pParent->GetClientRect(&rc);
            pParent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
        }
    }
}

CString CIoViewManager::ToXml()
{
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" ", L"IoViewManager",
               L"ViewTab", TabPositionText(m_eViewTab), L"CurView", m_iCurTab < 0 ? 0 : m_iCurTab, L"AutoHide",
               m_bAutoHide, L"GroupId", m_iGroupId, L"TabFixWidth", m_iTabFixWidth, L"TabFixHeight", m_iTabFixHeight,
               L"TabSpaceWidth", m_iTabSpaceWidth);
    CString StrBars;
    StrBars.Format(L"%s=\"%d\" %s=\"%d\" ", L"bIsHasTopBarByLayout", m_bHasTopBarByLayout,
                   L"bIsHasBottomBarByLayout", m_bHasBottomBarByLayout);
    Str += StrBars;
    Str += L">\n";
    for (CIoViewBase* pView : m_IoViews)
        if (pView)
            Str += pView->ToXml();
    Str += L"</IoViewManager>\n";
    return Str;
}

BOOL CIoViewManager::FromXml(TiXmlElement* pElement)
{
    if (!pElement || std::string(pElement->Value()) != GetXmlElementValue())
        return FALSE;
    DeleteAllIoViews();

    m_eViewTab = TabPositionFromText(pElement->Attribute("ViewTab"));
    ReadInt(pElement, "AutoHide", m_bAutoHide);
    ReadInt(pElement, "GroupId", m_iGroupId);
    m_bTabFixWidth = 0;
    if (const char* psz = pElement->Attribute("TabFixWidth")) {
        m_iTabFixWidth = std::atoi(psz);
        m_bTabFixWidth = m_iTabFixWidth != 0;
    }
    ReadInt(pElement, "TabFixHeight", m_iTabFixHeight);
    ReadInt(pElement, "TabSpaceWidth", m_iTabSpaceWidth);
    ReadInt(pElement, "bIsHasTopBarByLayout", m_bHasTopBarByLayout);
    ReadInt(pElement, "bIsHasBottomBarByLayout", m_bHasBottomBarByLayout);

    for (TiXmlElement* pChild = pElement->FirstChildElement("IoView"); pChild;
         pChild = pChild->NextSiblingElement("IoView")) {
        const char* pszType = pChild->Attribute("IoViewType");
        if (!pszType)
            continue;
        auto it = ViewClasses().find(std::wstring(CA2W(pszType, CP_UTF8)));
        if (it == ViewClasses().end() || !it->second)
            continue;
        CObject* pObject = it->second->CreateObject();
        CIoViewBase* pView = dynamic_cast<CIoViewBase*>(pObject);
        if (!pView) {
            delete pObject;
            continue;
        }
        if (!AddIoView(pView))
            delete pView;
    }
    int iCur = 0;
    ReadInt(pElement, "CurView", iCur);
    m_iCurTab = m_IoViews.empty() ? -1 : ((iCur >= 0 && iCur < GetIoViewCount()) ? iCur : 0);
    ShowCurTabIoView();
    return TRUE;
}

CString CIoViewManager::GetDefaultXml(int iGroupId, int iFlag, CIoViewReport* pReport)
{
    // A blank pane: the tab settings of a new manager and no view (the quote list that a
    // new page may carry comes with the view-type table).
    (void)iFlag;
    (void)pReport;
    CString Str;
    Str.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" >\n",
               L"IoViewManager", L"ViewTab", L"none", L"CurView", 0, L"AutoHide", 0, L"GroupId", iGroupId,
               L"TabFixWidth", 0, L"TabFixHeight", 22, L"TabSpaceWidth", 0, L"bIsHasTopBarByLayout", 0,
               L"bIsHasBottomBarByLayout", 0);
    Str += L"</IoViewManager>\n";
    return Str;
}

void CIoViewManager::RegisterIoViewClass(const CString& StrXmlName, CRuntimeClass* pClass)
{
    ViewClasses()[std::wstring((LPCWSTR)StrXmlName)] = pClass;
}

void CIoViewManager::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayoutViews();
}

BOOL CIoViewManager::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewManager::OnPaint()
{
    // Behind the views: the face scheme's background (the empty pane shows it alone).
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    COLORREF clr = CFaceScheme::Instance()->GetSysColor(ESCBackground);
    dc.FillSolidRect(rc, clr);
}
