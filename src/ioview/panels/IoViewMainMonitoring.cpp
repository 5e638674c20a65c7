/*
 * Hosts a child dialog that fills the view and does the monitoring work, while the view links it
 * to the frame, the data services and the saved layout. OnCreate makes the dialog, and later size,
 * skin, language and data events are passed on only while its window exists. Requests go out
 * through the view's base class, and of the plugin answers only the two main-monitor kinds reach
 * the dialog. The layout text is put together from the view's own attributes and the settings and
 * rows the dialog supplies.
 */
#include "ioview/panels/IoViewMainMonitoring.h"

#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "common/MemDC.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/alarm/DlgMainMontiorInfo.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewMainMonitoring, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMainMonitoring, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

std::string MonitorViewUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

}  // namespace

CIoViewMainMonitoring::~CIoViewMainMonitoring()
{
    // A dialog whose window never came is still ours.
    if (m_pDialog && !::IsWindow(m_pDialog->GetSafeHwnd()))
        delete m_pDialog;
    m_pDialog = nullptr;
}

// The pointer alone is not enough, because the dialog object exists even when its window could not
// be created. Methods that forward to the dialog test this first.
bool CIoViewMainMonitoring::HasDialogWindow() const
{
    return m_pDialog && ::IsWindow(m_pDialog->GetSafeHwnd());
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewMainMonitoring::OnCreate(LPCREATESTRUCT lpcs)
{
    CIoViewBase::OnCreate(lpcs);
    InitialIoViewFace(this);
    if (!m_pDialog)
        m_pDialog = new CDlgMainMontiorInfo;
    if (!::IsWindow(m_pDialog->GetSafeHwnd())) {
        // The owner is set before the window is created, so the dialog already knows its view
        // while it handles its creation messages.
        m_pDialog->SetOwnerView(this);
        if (m_pDialog->CreateChild(this))
            m_pDialog->ShowWindow(SW_SHOW);
    }
    return 0;
}

void CIoViewMainMonitoring::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // A size of zero, as on minimising, is not passed on, so the dialog keeps its last usable
    // layout.
    if (cx != 0 && cy != 0 && HasDialogWindow())
        m_pDialog->MoveWindow(0, 0, cx, cy);
}

BOOL CIoViewMainMonitoring::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CMemDC dc(pDC, &rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    return FALSE;
}

void CIoViewMainMonitoring::OnPaint()
{
    // The DC draws nothing but has to be made: it validates the window, which would otherwise go
    // on receiving WM_PAINT. The visible content is the dialog's.
    CPaintDC dc(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag())
        LockRedraw();
    else
        UnLockRedraw();
}

BOOL CIoViewMainMonitoring::PreTranslateMessage(MSG* pMsg)
{
    // MFC offers a message to the parents of its target window as well, so a right click on the
    // dialog or its controls can also arrive here. The release is consumed whether or not a menu
    // is shown, so no control below opens a menu of its own.
    if (pMsg && pMsg->message == WM_RBUTTONUP) {
        if (!m_bHideRightMenu)
            ShowContextMenu();
        return TRUE;
    }
    // The hosting window has no menu at all: the press goes nowhere either.
    if (m_bHideRightMenu && pMsg && pMsg->message == WM_RBUTTONDOWN)
        return TRUE;
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewMainMonitoring::ShowContextMenu()
{
    // The cursor position is in screen coordinates, which is what TrackPopupMenu expects, so no
    // conversion is needed.
    CPoint pt;
    ::GetCursorPos(&pt);
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    Menu.AppendODMenu(CLanguage::GetInistance().TranslateText(L"IoViewBase_2000_0", L"返回"), MF_STRING, kCmdBack);
    AppendStdReportPartMenu(&Menu, 1, 0);
    // The main window owns the menu and so receives the chosen command; the view itself does so
    // only when there is no main window.
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_VERTICAL, pt.x, pt.y, pOwner);
    Menu.DestroyMenu();
}

bool CIoViewMainMonitoring::ToggleZoom()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    // Climbs the parent chain to the page that holds this view, however many windows lie between.
    // Without such a page or a main frame nothing is zoomed, and false lets TestKeyDown report the
    // key as unused.
    CWnd* pPage = GetParent();
    while (pPage && !pPage->IsKindOf(RUNTIME_CLASS(CPlexarView)))
        pPage = pPage->GetParent();
    if (!pMain || !pPage)
        return false;
    pMain->ToggleViewZoom(this);
    return true;
}

BOOL CIoViewMainMonitoring::TestKeyDown(UINT nChar, UINT, UINT)
{
    // A hidden view must not take F7, or it would zoom itself instead of leaving the key to
    // others.
    if (nChar != VK_F7 || !m_hWnd || !IsWindowVisible())
        return FALSE;
    return ToggleZoom() ? TRUE : FALSE;
}

void CIoViewMainMonitoring::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    SetChildFrameTitle();
}

void CIoViewMainMonitoring::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    CString StrTitle = LgConvertTS(pObject ? (LPCTSTR)pObject->m_StrName : L"即时监察");
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewMainMonitoring::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // The base class has handled the change by now, so the dialog follows the view; without a
    // window there is nothing to refresh.
    if (!HasDialogWindow())
        return;
    switch (int(eUpdate)) {
    case 0: m_pDialog->OnFontChanged(); break;
    case 1: m_pDialog->ApplyViewColors(); break;
    case 2: m_pDialog->OnSkinChanged(); break;
    default: break;
    }
}

bool CIoViewMainMonitoring::UiNotifyUpdate()
{
    return HasDialogWindow() ? m_pDialog->OnLanguageChanged() : false;
}

// ---- data -----------------------------------------------------------------------------------------

void CIoViewMainMonitoring::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    // Stored before the others are told: if the notification comes back to this view with the same
    // merchandise, the test above ends it there instead of starting another round.
    m_pMerchXml = pMerch;
    NotifyMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    SyncMerchToSingleReportEx(pMerch);
}

void CIoViewMainMonitoring::RequestViewData()
{
    if (HasDialogWindow())
        m_pDialog->RequestMonitorData();
}

void CIoViewMainMonitoring::OnVDataForceUpdate()
{
    // The colours are handed over once. The flag is set only when the dialog has its window, so a
    // call that comes too early does not use up the one chance.
    if (HasDialogWindow() && !m_bColorsGiven) {
        m_bColorsGiven = 1;
        m_pDialog->ApplyViewColors();
    }
}

void CIoViewMainMonitoring::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (!pResp || !HasDialogWindow())
        return;
    const int iType = pResp->GetCommType();
    if (iType == EPCTRespMainMonitor || iType == EPCTRespMainMonitorPush)
        m_pDialog->OnMonitorData(pResp);
}

void CIoViewMainMonitoring::OnVDataRealtimePriceUpdate(CMerch*)
{
    // The panel's price hook does nothing in this form.
}

int CIoViewMainMonitoring::RequestPluginData(CMmiQuotePluginBase& Req, BOOL bForce)
{
    return int(DoRequestViewData(Req, bForce, TRUE));
}

void CIoViewMainMonitoring::RefreshMonitorPrices()
{
    // The old attention entries go even when there is no dialog to ask for new prices.
    m_aSmartAttendMerchs.RemoveAll();
    if (HasDialogWindow())
        m_pDialog->RequestRealtimePrices();
}

void CIoViewMainMonitoring::RequestPublicFile(CMerch* pMerch)
{
    if (!pMerch)
        return;
    CMmiReqPublicFile Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_ePublicFileType = EPFTF10;
    Req.m_uiCRC32 = 0;
    DoRequestViewData(Req, TRUE, TRUE);
}

void CIoViewMainMonitoring::OnHostHidden()
{
    if (HasDialogWindow() && m_pDialog->IsMonitoring())
        m_pDialog->OnHostHidden();
}

// ---- the layout element ----------------------------------------------------------------------------

bool CIoViewMainMonitoring::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || std::strcmp(pszType, "IoViewMainMonitoring") != 0)
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    // The dialog's settings are applied only if its window already exists, so the view has to be
    // created before its layout is read. Its answer then decides the result; without a window,
    // reading the fonts and colours counts as success.
    if (HasDialogWindow())
        return m_pDialog->FromXml(pElement) != 0;
    return true;
}

// The default form leaves out the merchandise and the rows, but it still carries the view's face
// attributes and the dialog's present settings.
CString CIoViewMainMonitoring::BuildElement(bool bDefault)
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), "IoViewMainMonitoring");
    Element.SetAttribute(GetXmlElementAttrMerchCode(),
                         !bDefault && m_pMerchXml ? MonitorViewUtf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), !bDefault && m_pMerchXml ? m_pMerchXml->GetMarketId() : -1);
    AddFaceAttributes(Element);
    if (HasDialogWindow()) {
        // The panel's settings, as it escaped them, read back into attributes.
        TiXmlDocument Doc;
        // Wrapping the attribute text in a throwaway element lets the parser undo its escaping,
        // and the printer escapes it again once; copied as raw text, an "&amp;" would end up
        // escaped twice. An attribute with a name already set above replaces that value. Text that
        // does not parse is left out and the rest is still written.
        Doc.Parse(MonitorViewUtf8(L"<Settings " + m_pDialog->ToXmlAttributes() + L" />").c_str(), nullptr,
                  TIXML_ENCODING_UTF8);
        if (const TiXmlElement* pSettings = Doc.Error() ? nullptr : Doc.RootElement())
            for (const TiXmlAttribute* p = pSettings->FirstAttribute(); p; p = p->Next())
                Element.SetAttribute(p->Name(), p->Value());
        if (!bDefault) {
            TiXmlDocument Rows;
            Rows.Parse(MonitorViewUtf8(m_pDialog->ToXmlRows()).c_str(), nullptr, TIXML_ENCODING_UTF8);
            // InsertEndChild adds a copy, so the element stays whole after Rows is destroyed at
            // the end of this block.
            if (!Rows.Error() && Rows.RootElement())
                Element.InsertEndChild(*Rows.RootElement());
        }
    }
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("\n");
    Element.Accept(&Printer);
    std::string StrOut = Printer.CStr();
    // The line breaks have to go first, or the ending compared below would not be the last three
    // characters.
    while (!StrOut.empty() && StrOut.back() == '\n')
        StrOut.pop_back();
    // An element without children is printed in the short form and is opened up here: <X A="1" />
    // becomes <X A="1">, a line break and </X>. One that has rows already ends in a closing tag
    // and is left alone.
    if (StrOut.size() >= 3 && StrOut.compare(StrOut.size() - 3, 3, " />") == 0)
        StrOut = StrOut.substr(0, StrOut.size() - 3) + ">\n</" + GetXmlElementValue() + ">";
    return CString(CA2W(StrOut.c_str(), CP_UTF8)) + L"\n";
}

CString CIoViewMainMonitoring::ToXml()
{
    return BuildElement(false);
}

CString CIoViewMainMonitoring::GetDefaultXML()
{
    return BuildElement(true);
}
