/*
 * Decides whose broker counts are shown, asks for them and takes in the answers. A merchandise can
 * come from the page, a layout element or the keyboard spirit; each route ends in
 * OnVDataMerchChanged, which stores it in m_pMerchXml and sends the requests, and a timer repeats
 * them. Answers arrive separately through OnVDataBrokerInOutUpdate, which accepts them only for
 * the stored merchandise and then refills the grid. Activation makes the view the hot-key target;
 * deactivation, a release message or destruction gives that role back.
 */
#include "ioview/hk/IoViewBrokerIO.h"

#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HotKey.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "gdiplus.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

CMainFrame* BrokerIoMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// Compares field by field, because a raw memory compare of two MSG records could also read padding
// bytes. The time and the cursor position tell apart two presses of the same key in the same
// window.
bool BrokerIoSameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y && a.lPrivate == b.lPrivate;
}

// The key message being handled or dispatched when it is this key; null otherwise.
const MSG* BrokerIoKeyMessage(CWnd* pWnd, UINT nChar)
{
    // The message last fetched by the thread's pump is tried first, then the one a window
    // procedure is handling. Both pointers lead to MFC's own per-thread storage, so a caller that
    // wants to remember the message must copy it, as TestKeyDown does.
    for (const MSG* pMsg : {static_cast<const MSG*>(AfxGetCurrentMessage()), pWnd->GetCurrentMessage()})
        if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == nChar)
            return pMsg;
    return nullptr;
}

// The walk starts at the parent, so pWnd itself is not tested. It ends with null when no
// CPlexarView encloses the window or pWnd is null.
CPlexarView* BrokerIoPaneOf(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pHost;
    return nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CIoViewBrokerIO, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewBrokerIO, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(CIoViewBrokerIO::kMsgHotKeyChosen, &CIoViewBrokerIO::OnHotKeyChosen)
    ON_MESSAGE(CIoViewBrokerIO::kMsgReleaseHotKey, &CIoViewBrokerIO::OnReleaseHotKey)
    ON_MESSAGE(CIoViewBrokerIO::kMsgSearchButton, &CIoViewBrokerIO::OnSearchButtonMsg)
    ON_EN_CHANGE(CIoViewBrokerIO::kSearchEditId, &CIoViewBrokerIO::OnSearchEditChange)
END_MESSAGE_MAP()

CIoViewBrokerIO::CIoViewBrokerIO()
{
    m_pImageSearch = ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPSearch, CString()));
    LoadTitleImage();
}

CIoViewBrokerIO::~CIoViewBrokerIO()
{
    // The view owns both pictures. Deleting a null pointer does nothing, so a picture that failed
    // to load needs no test.
    delete m_pImageSearch;
    m_pImageSearch = nullptr;
    delete m_pImageTitle;
    m_pImageTitle = nullptr;
    m_FontView.DeleteObject();
    // The hot-key target went back when the window was destroyed (OnDestroy).
}

// ---- the merchandise and its requests ------------------------------------------------------------

void CIoViewBrokerIO::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    // Brokers deal only in the Hong Kong panels' merchandise: another one (an A share the
    // page's group hands over) would leave the view empty, so the view keeps what it shows.
    if (!pMerch || pMerch == m_pMerchXml || !(pMerch->m_MerchInfo.m_dwFlag & CMerchInfo::EMFHkPanel))
        return;
    // Must be set before the requests go out, since RequestViewData reads the merchandise from
    // this member.
    m_pMerchXml = pMerch;
    RequestViewData();
    // The rows stay until the new counts come; the box names what they will be of.
    if (m_EditSearch.GetSafeHwnd()) {
        m_EditSearch.SetTipText(CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
        m_EditSearch.Invalidate();
    }
}

// Both requests of RequestViewData leave through here; without a center manager a request is
// dropped silently.
void CIoViewBrokerIO::SendViewRequest(CMmiCommBase& Req)
{
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->RequestData(Req, -1, 0);
}

void CIoViewBrokerIO::RequestViewData()
{
    // Sent even while hidden: the center manager decides what goes out.
    if (!m_pMerchXml || !m_pAbsCenterManager)
        return;
    // The two requests use different keys: the broker list goes by breed and market, the counts by
    // market and code.
    CMmiReqBroker Brokers;
    Brokers.m_iBreedId = m_pMerchXml->m_Market.m_Breed.m_iBreedId;
    Brokers.m_iMarketId = m_pMerchXml->GetMarketId();
    Brokers.m_iFlag = 0;
    SendViewRequest(Brokers);

    CMmiReqBrokerInOut Counts;
    Counts.m_iMarketId = m_pMerchXml->GetMarketId();
    Counts.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(Counts);
}

void CIoViewBrokerIO::OnVDataBrokerInOutUpdate(CMerch* pMerch)
{
    // A late answer for a merchandise that has since been replaced fails the pointer comparison
    // and is dropped. An empty array is ignored too, so the rows on screen stay.
    if (!pMerch || pMerch != m_pMerchXml || !m_GridBrokerIO.GetSafeHwnd() || pMerch->m_aBrokerIOItems.IsEmpty())
        return;
    m_aBrokerIOItems.Copy(pMerch->m_aBrokerIOItems);
    SetGridHeader();
    FillBrokerIO();
}

void CIoViewBrokerIO::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRefresh)
        RequestViewData();
}

// ---- the layout element ---------------------------------------------------------------------------

bool CIoViewBrokerIO::FromXml(TiXmlElement* pElement)
{
    // An element with another name or view type is refused before anything in the view has
    // changed.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(Utf8ToUnicode(pszType).c_str()) != GetIoViewXmlName())
        return false;
    // The shared attributes (tab names, relations, colours, fonts); the merchandise goes
    // through OnVDataMerchChanged below so that its requests go out.
    CMerch* pKept = m_pMerchXml;
    FromXmlSimple(pElement);
    // Puts back the merchandise held before the shared attributes were read. If FromXmlSimple had
    // set the new one, OnVDataMerchChanged would find it equal to the stored one and return before
    // sending any request.
    m_pMerchXml = pKept;
    if (m_GridBrokerIO.GetSafeHwnd())
        m_GridBrokerIO.AutoSizeRows();

    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    // A missing market becomes -1 and a missing code an empty string; with an empty code no lookup
    // is made.
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(Utf8ToUnicode(pszCode).c_str()) : CString();
    CMerch* pMerch = nullptr;
    // A failed lookup passes null on, which OnVDataMerchChanged ignores: the view keeps its former
    // merchandise and the element still counts as read.
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager() && !StrCode.IsEmpty())
        if (!m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch))
            pMerch = nullptr;
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    SetBarsFace();
    return true;
}

CString CIoViewBrokerIO::ToXml()
{
    return ToXmlSimple();
}

CString CIoViewBrokerIO::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}

// ---- title, activation ------------------------------------------------------------------------------

void CIoViewBrokerIO::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    if (!pObject)
        return;
    CString StrTitle = pObject->m_StrShowName;
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml, 0);
    // The window test comes first because GetParentFrame needs an existing window. A view hosted
    // in any other kind of frame leaves that frame's title alone.
    if (auto* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle, FALSE);
}

void CIoViewBrokerIO::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    SetChildFrameTitle();
    // The frame has the last word: an activation call while the view is not the active one there
    // does not make it the hot-key target.
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    if (m_bActive)
        RegisterHotKeyTarget(TRUE, EHKTMerch);
    SetBarsFace();
}

void CIoViewBrokerIO::OnIoViewDeactive()
{
    BOOL bActive = FALSE;
    NotifyActiveState(&bActive);
    m_bActive = FALSE;
    RegisterHotKeyTarget(FALSE, EHKTCount);
}

void CIoViewBrokerIO::OnDestroy()
{
    // Done before the base class handles the destruction, while the window still exists; the
    // destructor relies on this having happened.
    RegisterHotKeyTarget(FALSE, EHKTCount);
    CIoViewBase::OnDestroy();
}

LRESULT CIoViewBrokerIO::OnReleaseHotKey(WPARAM, LPARAM)
{
    RegisterHotKeyTarget(FALSE, EHKTCount);
    return 1;
}

// ---- keys and mouse ------------------------------------------------------------------------------

bool CIoViewBrokerIO::ZoomPane()
{
    // Both a main frame with a window and an enclosing pane are required; otherwise nothing is
    // toggled and the caller learns that the key was not used.
    CMainFrame* pMain = BrokerIoMainFrame();
    if (!pMain || !pMain->m_hWnd || !BrokerIoPaneOf(this))
        return false;
    pMain->ToggleViewZoom(this);
    return true;
}

BOOL CIoViewBrokerIO::TestKeyDown(UINT nChar, UINT, UINT)
{
    // Home and End are reported as handled though nothing is done with them here. F1 counts only
    // while the window is visible, and other keys are left to the caller.
    if (nChar == VK_HOME || nChar == VK_END)
        return TRUE;
    if (nChar != VK_F1 || !m_hWnd || !IsWindowVisible())
        return FALSE;
    // One key zooms once however many hooks it passes; the next press zooms again.
    if (const MSG* pMsg = BrokerIoKeyMessage(this, nChar)) {
        // The same press offered a second time matches the stored message and is swallowed, since
        // a second toggle would undo the first. A new press differs at least in its time. When no
        // key message can be found, the zoom runs without this check.
        if (BrokerIoSameMessage(*pMsg, m_LastZoomKey))
            return TRUE;
        m_LastZoomKey = *pMsg;
    }
    return ZoomPane() ? TRUE : FALSE;
}

BOOL CIoViewBrokerIO::PreTranslateMessage(MSG* pMsg)
{
    // Only the right button reaches the base (its view menu); inside a dialog not even that.
    if (pMsg && pMsg->message == WM_RBUTTONDOWN && !m_bInDialog)
        return CIoViewBase::PreTranslateMessage(pMsg);
    return FALSE;
}

// ---- the keyboard spirit ---------------------------------------------------------------------------

LRESULT CIoViewBrokerIO::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    CMerch* pMerch = TakeSpiritMerch(wParam);
    // OnVDataMerchChanged makes the same test but returns nothing, so it is repeated here to give
    // the sender a 0 for a refused choice. Choosing the merchandise already shown still answers 1.
    if (!pMerch || !(pMerch->m_MerchInfo.m_dwFlag & CMerchInfo::EMFHkPanel))
        return 0;
    OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    return 1;
}

void CIoViewBrokerIO::OnSearchButton()
{
    if (!m_EditSearch.GetSafeHwnd())
        return;
    // A change notice raised by SetWindowText reaches OnSearchEditChange before the call returns,
    // so the flag has to span only this one call. Without it, such a notice could lead back into
    // this method.
    m_bClearingSearch = true;
    m_EditSearch.SetWindowText(L"");
    m_bClearingSearch = false;
    OpenKeyboardSpirit(m_RectSearch);
}

void CIoViewBrokerIO::OnSearchEditChange()
{
    // Emptying the box changes it too; that change opens nothing.
    if (m_bClearingSearch)
        return;
    CString StrText;
    if (m_EditSearch.GetSafeHwnd())
        m_EditSearch.GetWindowText(StrText);
    // Text deleted by the user is no search; any other text takes the same path as a click on the
    // button.
    if (StrText.IsEmpty())
        return;
    OnSearchButton();
}

// The search box posts or sends this message for its button, under the id OnCreate gave it.
LRESULT CIoViewBrokerIO::OnSearchButtonMsg(WPARAM, LPARAM)
{
    OnSearchButton();
    return 0;
}
