/*
 * Runs the finance panel's window: it creates the grid, scroll bars and search box, lays them out,
 * and turns view events into data requests and sheet updates. A merchandise comes from saved XML,
 * from the data callback or from the keyboard spirit, and these paths meet in OnVDataMerchChanged,
 * which accepts it, requests its data and clears the old figures. The price and public file
 * callbacks then refill the value cells. The shared state is m_pMerchXml, which may be null, so
 * methods test it and the child window handles before use.
 */
#include "ioview/panels/IoViewFinanceData.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "common/BindKeySpiritEdit.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

namespace {

// A missing XML attribute arrives as a null pointer and becomes an empty string. The converted
// text is copied into the CString before the CA2W temporary goes away.
CString FinanceWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

CMainFrame* FinanceMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

}  // namespace

IMPLEMENT_DYNCREATE(CIoViewFinanceData, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewFinanceData, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(CIoViewFinanceData::UM_HotKeySelected, &CIoViewFinanceData::OnHotKeySelected)
    ON_MESSAGE(CIoViewFinanceData::UM_KeyboardSpiritClosed, &CIoViewFinanceData::OnKeyboardSpiritClosed)
    ON_EN_CHANGE(CIoViewFinanceData::kSearchId, &CIoViewFinanceData::OnSearchEditChange)
    ON_EN_SETFOCUS(CIoViewFinanceData::kSearchId, &CIoViewFinanceData::OnSearchEditFocus)
    ON_EN_KILLFOCUS(CIoViewFinanceData::kSearchId, &CIoViewFinanceData::OnSearchEditFocus)
    ON_MESSAGE(CIoViewFinanceData::UM_SearchButton, &CIoViewFinanceData::OnSearchButtonClicked)
END_MESSAGE_MAP()

CIoViewFinanceData::CIoViewFinanceData()
{
    if (CSkinManager::HasInstance()) {
        CString StrPath;
        if (CSkinManager::Ins()->GetImagePath(109, StrPath) && !StrPath.IsEmpty()) {
            m_pSearchImage.reset(Gdiplus::Bitmap::FromFile(StrPath.GetString(), FALSE));
            // FromFile can hand back an object even when the file could not be loaded, so the
            // status decides whether the bitmap is kept. With a null m_pSearchImage the search box
            // is created without a picture.
            if (m_pSearchImage && m_pSearchImage->GetLastStatus() != Gdiplus::Ok)
                m_pSearchImage.reset();
        }
    }
}

CIoViewFinanceData::~CIoViewFinanceData() = default;

int CIoViewFinanceData::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes Windows abandon the window. The base and the grid are required; a search
    // box that fails to create is tolerated, so other methods test m_Search.m_hWnd.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    if (!m_Grid.m_hWnd) {
        if (!m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return -1;
        m_Grid.SetIoViewBase(this);
        m_Grid.SetTextColor(CLR_DEFAULT);
        m_Grid.SetFixedTextColor(CLR_DEFAULT);
        m_Grid.SetTextBkColor(CLR_DEFAULT);
        m_Grid.SetBkColor(CLR_DEFAULT);
        m_Grid.SetFixedBkColor(CLR_DEFAULT);
        m_Grid.SetDonotScrollToNonExistCell(3);
        m_Grid.EnableBlink(TRUE);
        CFont* pFont = GetIoViewFontObject(ESFNormal);
        // The two loops visit the four default cells, one for each mix of fixed and scrolling row
        // and column, so cells without a format or font of their own look alike.
        for (BOOL bFixedRow : {FALSE, TRUE})
            for (BOOL bFixedCol : {FALSE, TRUE})
                if (CGridCellBase* pCell = m_Grid.GetDefaultCell(bFixedRow, bFixedCol)) {
                    pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    if (pFont) {
                        LOGFONT lf{};
                        pFont->GetLogFont(&lf);
                        pCell->SetFont(&lf);
                    }
                }
        m_Grid.SetHeaderSort(FALSE);
        m_Grid.EnableSelection(FALSE);
        m_Grid.ShowGridLine(FALSE);
        m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, this, CRect(0, 0, 0, 0), kVScrollId);
        m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, this, CRect(0, 0, 0, 0), kHScrollId);
        for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz}) {
            pBar->SetScrollRange(0, 10);
            pBar->SetOwnerWnd(&m_Grid);
        }
        m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
        ColourScrollBars();
    }
    m_Grid.SetIgnoreHideTextFlag(TRUE);
    InitGrid();
    if (m_Search.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, m_RectSearch, this, kSearchId)) {
        if (m_pSearchImage)
            m_Search.SetImage(m_pSearchImage.get(), FALSE);
        m_Search.SetButtonClickedMessageId(UM_SearchButton);
        m_Search.SetOwnerWnd(this);
        m_Search.SetTipText(CLanguage::GetInistance().TranslateText(L"Search_Edit", L"股票名称/代码/首字母"));
        m_Search.SetTipColor(RGB(137, 142, 148));
        if (CSkinManager::HasInstance())
            m_Search.SetBkColor(CSkinManager::Ins()->GetOneColor(47));
    }
    return 0;
}

void CIoViewFinanceData::OnDestroy()
{
    RegisterHotKeyTarget(0, EHKTCount);
    CIoViewBase::OnDestroy();
}

void CIoViewFinanceData::ColourScrollBars()
{
    const COLORREF clr = GetIoViewColor(ESCBackground);
    for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz})
        if (pBar->m_hWnd)
            pBar->SetFaceChemeColor(clr);
}

void CIoViewFinanceData::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CIoViewFinanceData::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Centres the search box above the grid. With a client width of 1000 the box runs from 400 to 600
// across and from 15 to 41 down; the grid starts at 56 and ends at 988, leaving 12 for the
// vertical bar.
void CIoViewFinanceData::RecalcLayout()
{
    CRect rc;
    GetClientRect(&rc);
    // A minimised window has an empty client area; the last rectangles are kept then.
    if (rc.IsRectEmpty())
        return;
    m_RectSearch.top = rc.top + kMargin;
    m_RectSearch.bottom = m_RectSearch.top + kSearchHeight;
    m_RectSearch.left = (rc.Width() - kSearchWidth) / 2;
    m_RectSearch.right = m_RectSearch.left + kSearchWidth;
    if (m_Search.m_hWnd) {
        m_Search.SetEditArea(30, 0, 15, 0, m_RectSearch.Width() - 2, m_RectSearch.Height() - 2);
        m_Search.MoveWindow(m_RectSearch);
    }
    m_RectGrid = rc;
    m_RectGrid.top = m_RectSearch.bottom + kMargin;
    m_RectGrid.right = rc.right - kScrollWidth;
    if (m_Grid.m_hWnd)
        m_Grid.MoveWindow(m_RectGrid);
    if (m_XSBVert.m_hWnd)
        m_XSBVert.MoveWindow(CRect(m_RectGrid.right, m_RectGrid.top, m_RectGrid.right + kScrollWidth, m_RectGrid.bottom));
    if (m_pMerchXml)
        SetRowTitles(m_pMerchXml->m_MerchInfo.m_iFinanceType);
    Invalidate();
}

void CIoViewFinanceData::OnPaint()
{
    // Must be built before any early return: its constructor calls BeginPaint, which validates the
    // update region, and without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // While either flag is set, redraw stays locked and nothing is drawn; the first paint with
    // both clear unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    CMemDCEx mem;
    if (!mem.Create(rc.Width(), rc.Height(), &dc))
        return;
    mem.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    mem._DrawLine(m_RectGrid.left, m_RectGrid.top - 2, m_RectGrid.right, m_RectGrid.top - 2, GetIoViewColor(ESCBorder));
    mem.CopyTo(&dc, rc);
}

BOOL CIoViewFinanceData::PreTranslateMessage(MSG* pMsg)
{
    // Keys go to the focused child (the grid or the search box) by normal dispatch.
    if (pMsg && pMsg->message == WM_RBUTTONDOWN && !m_bHostedInDialog)
        return CIoViewBase::PreTranslateMessage(pMsg);
    // FALSE lets the message go on to normal dispatch. The base class filter sees nothing but
    // right-button presses, and those only when the view is not hosted in a dialog.
    return FALSE;
}

// Switches the sheet to another merchandise. Null, the merchandise already shown, and finance
// types other than 1 and 2 are ignored and leave the present sheet untouched. The id and code
// arguments are unused, since RequestMerchData reads both from the merchandise itself.
void CIoViewFinanceData::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    const int iType = pMerch->m_MerchInfo.m_iFinanceType;
    if (iType != 1 && iType != 2)
        return;
    // -1 matches neither accepted type, so the first merchandise gets its titles in any case. A
    // change from 1 to 2 rewrites them; from 1 to 1 they can stay.
    const int iOldType = m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iFinanceType : -1;
    // Set before the calls below, because InitGrid and RequestMerchData read this member and not
    // pMerch.
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendKinds, FALSE));
    if (iType != iOldType)
        SetRowTitles(iType);
    RequestMerchData(true);
    InitGrid();
    // UpdateFinanceValues leaves the cells alone while the new merchandise has no finance data, so
    // the previous company's figures have to be removed here.
    ClearValues();
    if (m_Search.m_hWnd)
        m_Search.SetTipText(CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewFinanceData::RequestMerchData(bool bForce)
{
    if (!m_pAbsCenterManager || !m_pMerchXml)
        return;
    CMmiReqRealtimePrice Price;
    Price.m_iMarketId = m_pMerchXml->GetMarketId();
    Price.m_StrMerchCode = m_pMerchXml->GetCode();
    DoRequestViewData(Price, bForce, 1);
    CMmiReqPublicFile File;
    File.m_iMarketId = m_pMerchXml->GetMarketId();
    File.m_StrMerchCode = m_pMerchXml->GetCode();
    File.m_ePublicFileType = EPFTF10;
    File.m_uiCRC32 = 0;
    DoRequestViewData(File, bForce, 1);
}

void CIoViewFinanceData::OnVDataPublicFileUpdate(CMerch*, E_PublicFileType)
{
    // Any file refreshes the whole sheet of the current merchandise.
    UpdateFinanceValues(false);
    RecalcLayout();
}

void CIoViewFinanceData::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // Every merchandise's push reaches every view: only the sheet's own changes a figure.
    if (pMerch && pMerch != m_pMerchXml)
        return;
    // A null merchandise also gets here and refreshes the price cells, as it passes the test
    // above.
    UpdateFinanceValues(true);
}

// Returns false only when the element or its type attribute does not belong to this panel. A code
// that finds no merchandise still counts as loaded: OnVDataMerchChanged ignores the null pointer
// and the current sheet remains.
bool CIoViewFinanceData::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || FinanceWide(pszType) != kXmlName)
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = FinanceWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    CMerch* pMerch = nullptr;
    if (CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr)
        pMerch = pMerchs->FindMerch(StrCode, iMarketId);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    ColourScrollBars();
    return true;
}

CString CIoViewFinanceData::ToXml()
{
    // The panel keeps no tab names; every value goes through the XML library.
    const CString StrTab = m_StrTabName, StrTrad = m_StrTabTradName;
    // Emptied just for the ToXmlSimple call and restored after it, so the view's own names survive
    // saving.
    m_StrTabName.Empty();
    m_StrTabTradName.Empty();
    const CString StrXml = ToXmlSimple();
    m_StrTabName = StrTab;
    m_StrTabTradName = StrTrad;
    return StrXml;
}

void CIoViewFinanceData::OnIoViewActive()
{
    SetActiveFlag(IsActiveInFrame());
    if (IsActive())
        RegisterHotKeyTarget(1, EHKTMerch);
    ColourScrollBars();
}

void CIoViewFinanceData::OnIoViewDeactive()
{
    SetActiveFlag(FALSE);
    RegisterHotKeyTarget(0, EHKTCount);
}

bool CIoViewFinanceData::UiNotifyUpdate()
{
    if (m_pMerchXml)
        SetRowTitles(m_pMerchXml->m_MerchInfo.m_iFinanceType);
    UpdateFinanceValues(false);
    // Needed because UpdateFinanceValues returns without a refresh when the merchandise has no
    // finance data.
    if (m_Grid.m_hWnd)
        m_Grid.Refresh();
    return true;
}

void CIoViewFinanceData::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (!m_Grid.m_hWnd)
        return;
    // Kind 0 sets up the grid again, 1 rewrites texts and colours, and 2 does both and also resets
    // the bars. Other values leave the grid as it is.
    const int iKind = int(eUpdate);
    if (iKind == 0) {
        InitGrid();
    } else if (iKind == 1 || iKind == 2) {
        if (iKind == 2)
            InitGrid();
        if (m_pMerchXml) {
            SetRowTitles(m_pMerchXml->m_MerchInfo.m_iFinanceType);
            UpdateFinanceValues(false);
        }
        ColourScrollBars();
        if (iKind == 2)
            for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz})
                if (pBar->m_hWnd) {
                    pBar->InitResurceId(false);
                    pBar->Invalidate();
                }
    } else {
        return;
    }
    m_Grid.AutoSizeRows();
    m_Grid.Refresh();
}

// ---- search box and keyboard spirit ------------------------------------------------------------

void CIoViewFinanceData::OpenSpiritFromSearch()
{
    CString StrTyped;
    if (m_Search.m_hWnd) {
        // Read before the box is emptied, as the text is handed to the spirit further down. An
        // empty box, possible when the button is pressed, still opens the spirit but passes it
        // nothing.
        m_Search.GetWindowText(StrTyped);
        // Emptying the box is the program's own change, not the user's.
        m_bSettingSearchText = true;
        m_Search.SetWindowText(L"");
        m_bSettingSearchText = false;
    }
    DisplayKeyboardDlg(m_RectSearch);
    // What was typed goes on in the spirit's own box.
    if (CMainFrame* pMain = FinanceMainFrame(); pMain && !StrTyped.IsEmpty())
        if (auto* pSpirit = dynamic_cast<CKeyBoardDlg*>(pMain->GetKeyBoardDlg()); pSpirit && ::IsWindow(pSpirit->GetSafeHwnd()))
            pSpirit->SetEditText(StrTyped);
}

void CIoViewFinanceData::OnSearchEditChange()
{
    // Only the user's typing opens the spirit: text the program sets leaves the modify flag clear.
    if (m_bSettingSearchText || !m_Search.m_hWnd || !m_Search.GetModify())
        return;
    OpenSpiritFromSearch();
}

LRESULT CIoViewFinanceData::OnSearchButtonClicked(WPARAM, LPARAM)
{
    OpenSpiritFromSearch();
    return 0;
}

LRESULT CIoViewFinanceData::OnHotKeySelected(WPARAM wParam, LPARAM)
{
    CMerch* pMerch = TakeSpiritMerch(wParam);
    if (!pMerch)
        return 0;
    // The result is 1 even if the chosen merchandise has another finance type and the sheet
    // therefore stays as it was.
    OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    return 1;
}

LRESULT CIoViewFinanceData::OnKeyboardSpiritClosed(WPARAM, LPARAM)
{
    RegisterHotKeyTarget(0, EHKTCount);
    return 1;
}
