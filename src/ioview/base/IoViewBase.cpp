#include "ioview/base/IoViewBase.h"

#include "afxmenu.h"
#include "ioview/base/IoViewManager.h"

#include <cstring>
#include <vector>

#include <tinyxml.h>

IMPLEMENT_DYNAMIC(CIoViewBase, CWnd)

BEGIN_MESSAGE_MAP(CIoViewBase, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    // The view's own commands of its context menu (IoViewBaseMenu.cpp).
    ON_COMMAND_RANGE(62000, 62999, &CIoViewBase::OnAddToUserBlockN)
    ON_COMMAND_RANGE(35146, 35149, &CIoViewBase::OnUserBlockCommand)
    ON_COMMAND_RANGE(46012, 46020, &CIoViewBase::OnMarkCommand)
    ON_COMMAND(46074, &CIoViewBase::OnFundsHoldingCommand)
    ON_COMMAND(46075, &CIoViewBase::OnMerchAlarmCommand)
END_MESSAGE_MAP()

BOOL CIoViewBase::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewBase::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
}

BOOL CIoViewBase::BeValidDragArea(const CPoint& pt)
{
    if (!IsDragEnabled() || !m_hWnd)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    return rc.PtInRect(pt);
}

CString CIoViewBase::ToXml()
{
    CString Str;
    Str.Format(L"<IoView %s=\"%s\" />\n", L"IoViewType", (LPCWSTR)GetXmlName());
    return Str;
}

CIoViewBase::CIoViewBase()
{
    static int s_iNextTabId = 0;
    m_iTabId = ++s_iNextTabId;
}

bool CIoViewBase::FromXml(TiXmlElement* pElement)
{
    // The base keeps nothing of its own in the element; the kinds of view read theirs.
    return pElement && std::strcmp(pElement->Value(), "IoView") == 0;
}

void CIoViewBase::SetIndexPreNext(int iIndex)
{
    if (m_pIoViewManager && iIndex >= 0 && iIndex < m_pIoViewManager->GetIoViewCount())
        m_iIndexPreNext = iIndex;
}

void CIoViewBase::SetKillerTimer(bool bRestart)
{
    if (!m_hWnd)
        return;
    KillTimer(kRequestTimerId);
    if (bRestart)
        SetTimer(kRequestTimerId, kRequestTimerPeriod, nullptr);
}

int CIoViewBase::GetIoViewGroupId() const
{
    if (m_pIoViewManager)
        return ::IsWindow(m_pIoViewManager->GetSafeHwnd()) ? m_pIoViewManager->GetGroupId() : 0;
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (CIoViewManager* pManager = DYNAMIC_DOWNCAST(CIoViewManager, p->GetParent()))
            return pManager->GetGroupId();
    return 0;
}

CString CIoViewBase::GetDefaultXML()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    TiXmlElement Element("IoView");
    Element.SetAttribute("IoViewType",
                         std::string(CW2A(pObject ? (LPCWSTR)pObject->m_StrXmlName : (LPCWSTR)GetXmlName(), CP_UTF8)).c_str());
    Element.SetAttribute("MerchCode", "");
    Element.SetAttribute("MakretId", -1);
    TiXmlPrinter Printer;
    Element.Accept(&Printer);
    return CString(CA2W(Printer.CStr(), CP_UTF8));
}

void CIoViewBase::LockRedraw()
{
    if (m_bLockRedraw)
        return;
    // Stopping the redraw clears WS_VISIBLE, so the windows stopped are remembered: they are
    // the ones to start again, whatever their style says then.
    if (m_hWnd && IsWindowVisible()) {
        std::vector<HWND> stopped{m_hWnd};
        for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            if (!(pChild->GetStyle() & WS_VISIBLE))
                continue;
            if (CIoViewBase* pView = dynamic_cast<CIoViewBase*>(pChild))
                pView->LockRedraw();
            stopped.push_back(pChild->m_hWnd);
        }
        for (HWND hWnd : stopped)
            ::SendMessage(hWnd, WM_SETREDRAW, FALSE, 0);
        m_aRedrawStopped = std::move(stopped);
    }
    m_bLockRedraw = TRUE;
}

void CIoViewBase::UnLockRedraw()
{
    if (!m_bLockRedraw)
        return;
    std::vector<HWND> stopped;
    stopped.swap(m_aRedrawStopped);
    for (HWND hWnd : stopped) {
        if (!::IsWindow(hWnd))
            continue;
        ::SendMessage(hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        if (hWnd != m_hWnd)
            if (CIoViewBase* pView = dynamic_cast<CIoViewBase*>(CWnd::FromHandlePermanent(hWnd)))
                pView->UnLockRedraw();
    }
    m_bLockRedraw = FALSE;
}
