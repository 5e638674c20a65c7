/*
 * Hosts two child views on the same rectangle and shows one at a time: the report list while the
 * user's default block holds merchandise, the add view while it is empty. OnCreate builds both,
 * and each resize or block update chooses again through UpdateChildVisibility. Activation and
 * merchandise queries go to the child GetActiveChild finds, while skin changes go to both. The
 * layout element keeps the view's merchandise, column scheme, double-click option and the list's
 * lock.
 */
#include "ioview/panels/IoViewUserBlockManager.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/XmlHelper.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/ReportBar.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CIoViewUserBlockManager, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewUserBlockManager, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// A null pointer, which TinyXML returns for a missing attribute, becomes an empty string, so
// callers can pass Attribute() straight in.
CString UbmWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

CString UbmEsc(const CString& Str)
{
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

// An integer attribute written as a whole number; false (nothing read) otherwise.
bool UbmReadInt(const TiXmlElement* pElement, const char* pszName, int& iOut)
{
    const char* psz = pElement->Attribute(pszName);
    if (!psz || !*psz)
        return false;
    char* pEnd = nullptr;
    const long l = std::strtol(psz, &pEnd, 10);
    // The whole text must be used up: "12" is read as 12, while "12x" and "x" are refused and
    // leave iOut as it was.
    if (pEnd == psz || *pEnd != '\0')
        return false;
    iOut = int(l);
    return true;
}

} // namespace

CIoViewUserBlockManager::~CIoViewUserBlockManager()
{
    // This body runs before the member views are destroyed, so both are already detached from the
    // center manager when their own destructors run.
    m_ReportView.SetCenterManager(nullptr);
    m_AddUserBlockView.SetCenterManager(nullptr);
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewUserBlockManager::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    const bool bCenter = GetAppDocument() && m_pAbsCenterManager;
    if (bCenter) {
        // The managers are handed over before the child windows are created below, so they are in
        // place while the children handle their own creation.
        m_ReportView.SetCenterManager(m_pAbsCenterManager);
        m_AddUserBlockView.SetCenterManager(m_pAbsCenterManager);
        m_AddUserBlockView.SetIoViewManager(m_pIoViewManager);
    }
    // The children start with no size; OnSize gives them the client area.
    const CRect rcEmpty(0, 0, 0, 0);
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!m_ReportView.Create(pszClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rcEmpty, this, kReportControlId))
        return -1;
    // Created without WS_VISIBLE, unlike the list, so the two do not both show before
    // UpdateChildVisibility has looked at the block.
    if (!m_AddUserBlockView.Create(pszClass, L"", WS_CHILD | WS_CLIPSIBLINGS, rcEmpty, this, kAddControlId))
        return -1;
    // The list's buttons need its window: the mode goes on once it exists, and the list
    // opens on the user's own watch list as its tab bar's "自选股" would.
    m_ReportView.EnterUserBlockMode();
    if (reportBar::CReportBar* pBar = m_ReportView.GetReportBar())
        pBar->OnCommand(reportBar::CReportBar::kCmdOptions);
    // Last, once both children exist, so they take over the fonts and colours of this view.
    SyncChildFaces();
    return 0;
}

void CIoViewUserBlockManager::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    CRect rc;
    GetClientRect(&rc);
    // An empty client area, as when minimised, leaves the children at their last size.
    if (!rc.IsRectEmpty()) {
        for (CWnd* pChild : {static_cast<CWnd*>(&m_ReportView), static_cast<CWnd*>(&m_AddUserBlockView)})
            if (pChild->GetSafeHwnd())
                pChild->MoveWindow(rc);
    }
    Invalidate();
    UpdateChildVisibility();
}

void CIoViewUserBlockManager::OnPaint()
{
    // Nothing is drawn here, but constructing the paint DC validates the update region; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (m_bLockRedraw || GetParentPlexarViewDragFlag())
        LockRedraw();
    else
        UnLockRedraw();
}

BOOL CIoViewUserBlockManager::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    return TRUE;
}

// ---- the two children -----------------------------------------------------------------------------

CIoViewBase* CIoViewUserBlockManager::GetActiveChild()
{
    // Decided by what is on screen, not by a stored flag. IsWindowVisible is also false while a
    // parent window is hidden, so the add view is the answer then, whatever the block holds.
    if (m_ReportView.GetSafeHwnd() && m_ReportView.IsWindowVisible())
        return &m_ReportView;
    return &m_AddUserBlockView;
}

void CIoViewUserBlockManager::UpdateChildVisibility()
{
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    const CString StrDefault = CUserBlockManager::GetDefaultUserOptionsBlockName();
    // A missing block, or one whose merchandise cannot be read, leaves the children as they are;
    // only a block that was read and found empty brings up the add view.
    if (!pBlocks->GetBlock(StrDefault))
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    if (!pBlocks->GetMerchsInBlock(StrDefault, aMerchs))
        return;
    if (!m_ReportView.GetSafeHwnd() || !m_AddUserBlockView.GetSafeHwnd())
        return;
    // One stock in the block is enough for the list; removing the last one brings the add view
    // back. The child that goes is deactivated and the one that comes is activated after it is
    // shown. This runs on every resize too, so both notifications can repeat without a change of
    // child.
    if (!aMerchs.IsEmpty()) {
        m_AddUserBlockView.OnIoViewDeactive();
        m_AddUserBlockView.ShowWindow(SW_HIDE);
        m_ReportView.ShowWindow(SW_SHOW);
        m_ReportView.OnIoViewActive();
        // The list may have missed changes while hidden, so it asks for its data again whenever it
        // is chosen.
        m_ReportView.DelayRequestViewData();
    } else {
        m_AddUserBlockView.ShowWindow(SW_SHOW);
        m_AddUserBlockView.OnIoViewActive();
        m_ReportView.OnIoViewDeactive();
        m_ReportView.ShowWindow(SW_HIDE);
    }
}

void CIoViewUserBlockManager::SyncChildFaces()
{
    for (CIoViewBase* pChild : {static_cast<CIoViewBase*>(&m_ReportView), static_cast<CIoViewBase*>(&m_AddUserBlockView)}) {
        pChild->SetIoViewColorArray(m_aIoViewColor);
        pChild->SetIoViewFontArray(m_aIoViewFont);
    }
}

void CIoViewUserBlockManager::OnUserBlockUpdate(int iKind)
{
    (void)iKind;
    UpdateChildVisibility();
}

// ---- activation and redraw ------------------------------------------------------------------------

void CIoViewUserBlockManager::OnIoViewActive()
{
    // The frame is asked instead of assuming true, since this view can be activated while it is
    // not the active one in its frame.
    m_bActiveInFrame = IsActiveInFrame();
    GetActiveChild()->OnIoViewActive();
    CIoViewBase::OnIoViewActive();
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_hWnd)
        Invalidate();
}

void CIoViewUserBlockManager::OnIoViewDeactive()
{
    m_bActiveInFrame = false;
    GetActiveChild()->OnIoViewDeactive();
    if (m_hWnd)
        Invalidate();
}

void CIoViewUserBlockManager::LockRedraw()
{
    if (m_bLockRedraw || !m_hWnd || !IsWindowVisible())
        return;
    SendMessage(WM_SETREDRAW, FALSE, 0);
    // A hidden child is passed over. A visible one gets both the window message and its own
    // LockRedraw, so that it can stop drawing in any windows it holds.
    for (CIoViewBase* pChild : {static_cast<CIoViewBase*>(&m_ReportView), static_cast<CIoViewBase*>(&m_AddUserBlockView)})
        if (pChild->GetSafeHwnd() && pChild->IsWindowVisible()) {
            pChild->SendMessage(WM_SETREDRAW, FALSE, 0);
            pChild->LockRedraw();
        }
    m_bLockRedraw = TRUE;
}

void CIoViewUserBlockManager::UnLockRedraw()
{
    if (!m_bLockRedraw || !m_hWnd || !IsWindowVisible())
        return;
    SendMessage(WM_SETREDRAW, TRUE, 0);
    Invalidate();
    for (CIoViewBase* pChild : {static_cast<CIoViewBase*>(&m_ReportView), static_cast<CIoViewBase*>(&m_AddUserBlockView)})
        if (pChild->GetSafeHwnd() && pChild->IsWindowVisible()) {
            pChild->SendMessage(WM_SETREDRAW, TRUE, 0);
            pChild->UnLockRedraw();
        }
    m_bLockRedraw = FALSE;
}

void CIoViewUserBlockManager::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Both children are told, the hidden one included, so it has the right look when it is shown
    // later.
    auto Pass = [this](E_SkinFaceUpdate e) {
        NotifyChildSkin(&m_ReportView, e);
        NotifyChildSkin(&m_AddUserBlockView, e);
    };
    if (iKind == ESFUFont) {
        Pass(ESFUFont);
    } else if (iKind == ESFUColor) {
        Pass(ESFUColor);
        SyncChildFaces();
    } else if (iKind == ESFUSkin) {
        // A full skin change reaches the children as a font change followed by a colour change.
        // SyncChildFaces comes after both, so the arrays of this view are the last ones set.
        Pass(ESFUFont);
        Pass(ESFUColor);
        SyncChildFaces();
    }
    if (iKind >= ESFUFont && iKind <= ESFUSkin && m_hWnd)
        Invalidate();
}

// ---- merchandise ----------------------------------------------------------------------------------

void CIoViewUserBlockManager::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // A null merchandise keeps the current one. Only this view's member changes; the children are
    // not told.
    if (pMerch && pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

CMerch* CIoViewUserBlockManager::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    return GetActiveChild()->GetNextMerch(pMerch, dwPrev);
}

void CIoViewUserBlockManager::OnEscBackFrameMerch(CMerch* pMerch)
{
    GetActiveChild()->OnEscBackFrameMerch(pMerch);
}

CMerch* CIoViewUserBlockManager::GetMerchXml()
{
    // The answer is the active child's merchandise, which can differ from m_pMerchXml, the one
    // used for the title and the saved element.
    return GetActiveChild()->GetMerchXml();
}

void CIoViewUserBlockManager::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    CString StrTitle = pObject ? pObject->m_StrShowName : CString();
    // Without a merchandise the title is the view's display name alone, or empty when the view is
    // not registered.
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    // The handle is checked first because GetParentFrame needs a window; a parent frame of another
    // class gives null and gets no title.
    if (auto* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle, false);
}

// ---- the layout element ---------------------------------------------------------------------------

bool CIoViewUserBlockManager::FromXml(TiXmlElement* pElement)
{
    // Both the element's name and its view type must match before anything is changed, so a
    // refused element leaves the view untouched.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || UbmWide(pszType) != GetIoViewXmlName())
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    int iValue = 0;
    // Only a column scheme the list has is taken: an unknown one is neither kept nor passed on.
    if (UbmReadInt(pElement, "tabClassId", iValue) && iValue >= 0 && iValue < CIoViewReport::kHeaderSchemeCount) {
        m_iTabClassId = iValue;
        m_ReportView.SetHeaderSchemeId(iValue);
    }
    // Any whole number but 0 turns the option on; a missing or malformed one keeps the present
    // setting.
    if (UbmReadInt(pElement, "DBClickNewChart", iValue))
        m_bDBClickNewChart = iValue != 0;
    // Stays -1 when the attribute is missing or is not a whole number, the same value ToXml writes
    // when there is no merchandise.
    int iMarketId = -1;
    UbmReadInt(pElement, GetXmlElementAttrMarketId(), iMarketId);
    const CString StrCode = UbmWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    // The code can be resolved only through the center's merchandise manager. An empty or unknown
    // code gives null, and OnVDataMerchChanged then keeps the merchandise already set.
    if (m_pAbsCenterManager) {
        CMerch* pMerch = nullptr;
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager(); pMerchs && !StrCode.IsEmpty())
            pMerch = pMerchs->FindMerch(StrCode, iMarketId);
        OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    }
    // Unlike the scheme and the double-click option, a missing lock is not left alone: the list's
    // lock goes back to 0.
    int iLock = 0;
    UbmReadInt(pElement, "Lock", iLock);
    m_ReportView.m_iLock = iLock;
    SyncChildFaces();
    // Comes after the scheme and the lock are set, so the list asks for data with its restored
    // settings.
    m_ReportView.DelayRequestViewData();
    return true;
}

CString CIoViewUserBlockManager::ToXml()
{
    // These stand when no merchandise is set: an empty code and market -1, which FromXml reads
    // back as nothing to look up.
    CString StrCode, StrMarket = L"-1";
    if (m_pMerchXml) {
        StrCode = m_pMerchXml->GetCode();
        StrMarket.Format(L"%d", m_pMerchXml->GetMarketId());
    }
    // FromXml finds the element, type, code and market through the GetXmlElement functions, so the
    // literal names written here must stay equal to what those return. The type and code are
    // escaped because a quote or an ampersand in them would break the element.
    CString Str;
    // "Lock" goes back as it came, so a saved page keeps the list's lock.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" ", L"IoView", L"IoViewType",
               UbmEsc(GetIoViewXmlName()).GetString(), L"MerchCode", UbmEsc(StrCode).GetString(), L"MakretId",
               UbmEsc(StrMarket).GetString(), L"tabClassId", m_iTabClassId, L"DBClickNewChart", m_bDBClickNewChart ? 1 : 0,
               L"Lock", m_ReportView.m_iLock);
    // The start tag is still open at this point, so the colours and fonts have to be attribute
    // text; the closing bracket follows them.
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</IoView>\n";
    return Str;
}

CString CIoViewUserBlockManager::GetDefaultXML()
{
    CString Str;
    // Names no scheme, double-click option or lock. Reading it back therefore keeps the first two
    // as they are, sets the lock to 0 and looks up no merchandise.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n", L"IoView", L"IoViewType", UbmEsc(GetIoViewXmlName()).GetString(),
               L"MerchCode", L"", L"MakretId", L"-1");
    Str += L"</IoView>\n";
    return Str;
}
