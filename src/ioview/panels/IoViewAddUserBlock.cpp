/*
 * Shows a panel with an empty report header in its top quarter, a button for adding merchandise
 * and one for importing it in the middle, and a horizontal scroll bar at the bottom. The buttons
 * are drawn in OnPaint and fed by the mouse handlers; a click returns as a command, which runs a
 * modal dialog and then notifies the block manager. RecalcLayout places everything and BuildHeader
 * refills the header from the default block's columns, in that order. The buttons share one image
 * owned by the panel, so replacing it means handing it to them again.
 */
#include "ioview/panels/IoViewAddUserBlock.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/blocks/DlgImportUserBlockBySoft.h"
#include "dialog/blocks/DlgUserBlockAddMerch.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cstring>
#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CIoViewAddUserBlock, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewAddUserBlock, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {

// DT_NOPREFIX keeps an ampersand in a column title as a plain character.
constexpr UINT kAubCentered = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

CIoViewAddUserBlock::CIoViewAddUserBlock() = default;

CIoViewAddUserBlock::~CIoViewAddUserBlock()
{
    // The buttons share the image; they go first.
    m_mapButtons.clear();
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewAddUserBlock::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes Windows give up creating the view. A grid that cannot be created is not
    // fatal: m_pGrid stays null and the later methods check for it.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    CreateGrid(int(GetMerchKind(m_pMerchXml)));
    if (m_pGrid)
        m_pGrid->SetFixedColumnCount(0);
    LoadHeadInfo();
    CreateButtons();
    return 0;
}

// Creates the grid and both scroll bars once; a later call with another kind only empties the grid
// and sets its fonts again, and one with the same kind does nothing.
void CIoViewAddUserBlock::CreateGrid(int iKind)
{
    if (iKind == m_iPreparedKind && m_pGrid)
        return;
    if (!m_pGrid) {
        // Everything starts with an empty rectangle; RecalcLayout gives the grid and the
        // horizontal bar their real places.
        const CRect rcEmpty(0, 0, 0, 0);
        m_pGrid = std::make_unique<CGridCtrlSys>();
        if (!m_pGrid->Create(rcEmpty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) {
            // Dropping the object makes m_pGrid null, the sign the other methods use for "no
            // grid", and lets a later call try again.
            m_pGrid.reset();
            return;
        }
        m_pGrid->SetIoViewBase(this);
        if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE))
            pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        m_pGrid->SetAutoHideFragmentaryCell(FALSE);
        m_pGrid->EnablePolygonCorner(FALSE);
        m_pVert = std::make_unique<CXScrollBar>();
        m_pHorz = std::make_unique<CXScrollBar>();
        m_pVert->Create(WS_CHILD | SBS_VERT, this, rcEmpty, kIdVertBar);
        m_pHorz->Create(WS_CHILD, this, rcEmpty, kIdHorzBar);
        m_pVert->SetScrollRange(0, 10);
        m_pHorz->SetScrollRange(0, 10);
        m_pHorz->SetOwnerWnd(this);
        m_pHorz->SetFaceChemeColor(GetIoViewColor(ESCBackground));
        // The grid gets plain pointers; the bars stay owned by this view.
        m_pGrid->SetScrollBar(m_pHorz.get(), m_pVert.get());
    }
    m_pGrid->DeleteAllItems();
    m_pGrid->EnableSelection(FALSE);
    // The four default cells: ordinary, fixed row, fixed column and the corner where both meet.
    for (const auto& [bRow, bCol] :
         {std::pair{FALSE, FALSE}, std::pair{TRUE, FALSE}, std::pair{FALSE, TRUE}, std::pair{TRUE, TRUE}})
        if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(bRow, bCol))
            pCell->SetFont(GetIoViewFont(ESFNormal));
    m_iPreparedKind = iKind;
}

void CIoViewAddUserBlock::LoadHeadInfo()
{
    // The list and the fixed count are cleared before being filled, so columns of an earlier head
    // type cannot remain.
    m_aHeads.RemoveAll();
    const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(CUserBlockManager::GetDefaultUserOptionsBlockName());
    // Without the default block the head type is kNoHeadType, and the scheme is still asked for
    // its list.
    m_iHeadType = pBlock ? pBlock->m_iHeadType : kNoHeadType;
    m_iFixedColumns = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(m_iHeadType, m_aHeads, m_iFixedColumns);
}

// Leaves null when the skin names no picture or GDI+ cannot load it. The old image is freed at
// once, so the buttons must be gone beforehand, as in CreateButtons, or get the new pointer before
// they are next drawn, as in SkinNotifyUpdate.
void CIoViewAddUserBlock::LoadButtonImage()
{
    m_pButtonImage.reset();
    CString StrPath;
    if (CSkinManager::Ins()->GetImagePath(kButtonImage, StrPath) && !StrPath.IsEmpty())
        m_pButtonImage.reset(ImageFromFile(StrPath));
    if (m_pButtonImage && m_pButtonImage->GetLastStatus() != Gdiplus::Ok)
        m_pButtonImage.reset();
}

void CIoViewAddUserBlock::CreateButtons()
{
    m_mapButtons.clear();
    LoadButtonImage();
    const struct {
        UINT m_nId;
        const wchar_t *m_pszText, *m_pszTrad;
    } kButtons[] = {{kIdAdd, L"添加自选股", L"添加自選股"}, {kIdImport, L"导入自选股", L"導入自選股"}};
    for (const auto& b : kButtons) {
        // The map builds the button in place and its nodes do not move, so this reference stays
        // good when the next button is added.
        CTabNcButton& Button = m_mapButtons[b.m_nId];
        // The rectangle is empty until RecalcLayout sets it, so the button cannot be hit before
        // then. The image holds 3 parts, matching the division by 3 in RecalcLayout.
        Button.CreateButton(b.m_pszText, CRect(0, 0, 0, 0), this, m_pButtonImage.get(), 3, b.m_nId);
        Button.SetCaption(b.m_pszTrad, FALSE, 0);
        Button.SetTextOffPos(8, 0);
        Button.SetImageFill(TRUE);
    }
    SetButtonColors();
}

void CIoViewAddUserBlock::SetButtonColors()
{
    const T_SkinThreeColor Text = CSkinManager::Ins()->GetThreeColor(ESTCTabText);
    for (auto& [nId, Button] : m_mapButtons) {
        (void)nId;
        Button.SetTextColor(Text);
    }
}

// Uses find, since operator[] would add an empty button for an unknown id. The mouse handlers rely
// on this: they pass -1 for "no button" and get null back.
CTabNcButton* CIoViewAddUserBlock::GetButton(UINT nId)
{
    auto it = m_mapButtons.find(nId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

void CIoViewAddUserBlock::BuildHeader()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // The bar is hidden while the columns are rebuilt and shown again afterwards.
    if (m_pHorz && m_pHorz->GetSafeHwnd())
        m_pHorz->ShowWindow(SW_HIDE);
    LoadHeadInfo();
    const int iColumns = int(m_aHeads.GetSize());
    // The fixed columns go to 0 first and return only when the new column count stands, limited to
    // it: 3 fixed columns with only 2 heads become 2.
    m_pGrid->SetFixedColumnCount(0);
    m_pGrid->SetRowCount(1);
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetColumnCount(iColumns);
    m_pGrid->SetFixedColumnCount(std::min(m_iFixedColumns, iColumns));
    const CLanguage& Language = CLanguage::GetInistance();
    for (int i = 0; i < iColumns; ++i) {
        // Setting the type replaces the cell, so the cell is fetched and formatted only after
        // this.
        m_pGrid->SetCellType(0, i, RUNTIME_CLASS(CGridCellSys));
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_pGrid->GetCell(0, i))) {
            pCell->SetDefaultTextColor(ESCGridFixedText);
            pCell->SetFormat(kAubCentered);
            pCell->SetText(Language.TranslateText(m_aHeads[i].m_StrHeadNameCn, m_aHeads[i].m_StrHeadNameCn));
        }
        m_pGrid->SetColumnWidth(i, m_aHeads[i].m_iHeadWidth);
    }
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    // Comes after the loop because it overrides the width the scheme gave the first column.
    if (iColumns > 0)
        m_pGrid->SetColumnWidth(0, kFirstColumnWidth);
    m_pGrid->Invalidate();
    if (m_pHorz && m_pHorz->GetSafeHwnd())
        m_pHorz->ShowWindow(SW_SHOW);
    CRect rc;
    GetClientRect(&rc);
    int iWidth = rc.Width();
    // An unsized view has an empty client area; the manager's width then stands in for its own.
    if (rc.IsRectEmpty() && m_pIoViewManager && m_pIoViewManager->GetSafeHwnd()) {
        CRect rcManager;
        m_pIoViewManager->GetClientRect(&rcManager);
        iWidth = rcManager.Width();
    }
    const long lVirtual = m_pGrid->GetVirtualWidth();
    // Columns are only ever stretched here: a total of 600 in a width of 1000 is expanded, while
    // 1400 keeps its widths and is left to the scroll bar.
    if (lVirtual > 0 && lVirtual < iWidth)
        m_pGrid->ExpandColumnsToFit(FALSE);
    m_pGrid->Refresh();
}

void CIoViewAddUserBlock::RecalcLayout()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    CRect rcGrid = rc;
    // The client area starts at 0, so the bottom equals the grid's height: a view 400 high gives
    // the grid 100.
    rcGrid.bottom = rc.Height() / 4;
    m_pGrid->MoveWindow(rcGrid);
    if (m_pHorz && m_pHorz->GetSafeHwnd()) {
        m_pHorz->SetSBRect(CRect(rc.left, rc.bottom - kBarHeight, rc.right, rc.bottom));
        m_pHorz->ShowWindow(SW_SHOW);
    }
    // Without an image there is no button height to work with, so the buttons keep the rectangles
    // they had.
    if (!m_pButtonImage)
        return;
    // The image carries three states stacked on each other, and one of them is the button's
    // height. An image 90 high gives 30, and in a view 400 high the buttons start at 185.
    const int h = int(m_pButtonImage->GetHeight()) / 3;
    // The image stretches under its caption: at least wide enough for the caption.
    const int w = std::max(int(m_pButtonImage->GetWidth()), int(kMinButtonWidth));
    const int iTop = rc.top + (rc.Height() - h) / 2;
    const int c = rc.Width() / 2;
    // The two buttons have the same width and mirror each other around the middle, with twice
    // kButtonGap between them.
    if (CTabNcButton* pAdd = GetButton(kIdAdd))
        pAdd->SetRect(CRect(c - kButtonGap - w, iTop, c - kButtonGap, iTop + h));
    if (CTabNcButton* pImport = GetButton(kIdImport))
        pImport->SetRect(CRect(c + kButtonGap, iTop, c + kButtonGap + w, iTop + h));
}

void CIoViewAddUserBlock::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // The layout goes first because BuildHeader may stretch the columns to the grid's width, which
    // RecalcLayout has just set.
    RecalcLayout();
    BuildHeader();
}

void CIoViewAddUserBlock::OnPaint()
{
    // Created before the early returns, since its constructor begins the paint and so clears the
    // update region; otherwise Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || m_bLockRedraw) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    if (rc.IsRectEmpty())
        return;
    CDC MemDC;
    MemDC.CreateCompatibleDC(&dc);
    CBitmap Bitmap;
    Bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOld = MemDC.SelectObject(&Bitmap);
    MemDC.SetBkMode(TRANSPARENT);
    // The buffer gets the same background as the window, so transparent parts of a button image
    // blend in when the button is copied over.
    MemDC.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    {
        // The inner block ends Graphics before the copying starts, so its drawing has reached the
        // bitmap by then.
        Gdiplus::Graphics Graphics(MemDC.GetSafeHdc());
        for (auto& [nId, Button] : m_mapButtons) {
            (void)nId;
            Button.DrawButton(&Graphics);
        }
    }
    for (auto& [nId, Button] : m_mapButtons) {
        (void)nId;
        const CRect rcButton = Button.GetRect();
        // Only the button rectangles are copied; the rest of the window keeps the fill made
        // directly above. Buttons not yet placed are skipped.
        if (!rcButton.IsRectEmpty())
            dc.BitBlt(rcButton.left, rcButton.top, rcButton.Width(), rcButton.Height(), &MemDC, rcButton.left,
                      rcButton.top, SRCCOPY);
    }
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    MemDC.SelectObject(pOld);
    dc.SelectClipRgn(nullptr);
}

// ---- mouse and commands ---------------------------------------------------------------------------

int CIoViewAddUserBlock::HitTestButton(CPoint point) const
{
    // The first created button under the point wins. An empty rectangle contains no point, so a
    // button that has not been placed is never hit.
    for (const auto& [nId, Button] : m_mapButtons)
        if (Button.GetCreate() && Button.GetRect().PtInRect(point))
            return int(nId);
    return -1;
}

void CIoViewAddUserBlock::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CTabNcButton* pButton = GetButton(UINT(HitTestButton(point))))
        pButton->LButtonDown();
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewAddUserBlock::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The button reports its click as a command, so this is the last use of the point.
    if (CTabNcButton* pButton = GetButton(UINT(HitTestButton(point))))
        pButton->LButtonUp();
    CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewAddUserBlock::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iHit = HitTestButton(point);
    // The buttons are told only when the hit changes, the old one before the new one. Moving from
    // a button to the bare background gives -1, so the old button is left and none is entered.
    if (iHit != m_iHovered) {
        if (CTabNcButton* pOld = GetButton(UINT(m_iHovered)))
            pOld->MouseLeave();
        if (CTabNcButton* pNew = GetButton(UINT(iHit)))
            pNew->MouseHover();
        m_iHovered = iHit;
    }
    // Windows reports the leave once per request, so the flag is cleared in OnMouseLeave and the
    // next move asks again. A failed request leaves it false and is repeated on the next move.
    if (!m_bTracking) {
        TRACKMOUSEEVENT Track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_bTracking = ::TrackMouseEvent(&Track) != FALSE;
    }
    CIoViewBase::OnMouseMove(nFlags, point);
}

void CIoViewAddUserBlock::OnMouseLeave()
{
    m_bTracking = false;
    if (CTabNcButton* pOld = GetButton(UINT(m_iHovered)))
        pOld->MouseLeave();
    m_iHovered = -1;
}

BOOL CIoViewAddUserBlock::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command id. Ids other than the two buttons' are ignored there, and the
    // base class gets the message in either case.
    OnButtonCommand(UINT(LOWORD(wParam)));
    return CIoViewBase::OnCommand(wParam, lParam);
}

void CIoViewAddUserBlock::OnButtonCommand(UINT nId)
{
    if (nId != kIdAdd && nId != kIdImport)
        return;
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    if (nId == kIdAdd)
        RunAddMerchDialog(pBlocks->GetUserOptionsBlockName());
    else
        RunImportDialog(pBlocks->GetUserOptionsBlockName());
    // Reached only after the modal dialog has closed. Its result is not looked at, so the notice
    // goes out after a cancelled dialog as well.
    pBlocks->Notify(CSubjectUserBlock::EUBUMerch);
}

void CIoViewAddUserBlock::RunAddMerchDialog(const CString& StrBlockName)
{
    CDlgUserBlockAddMerch Dialog(StrBlockName, this);
    Dialog.DoModal();
}

void CIoViewAddUserBlock::RunImportDialog(const CString& StrBlockName)
{
    CDlgImportUserBlockBySoft Dialog(StrBlockName, this);
    Dialog.DoModal();
}

// ---- notices --------------------------------------------------------------------------------------

void CIoViewAddUserBlock::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // An unknown merchandise leaves the panel as it is.
    if (!pMerch)
        return;
    RecalcLayout();
    BuildHeader();
}

// Takes only an element with this view's tag and exact XML name; a missing type fails too. Once
// accepted the result is true even if the merchandise is not found, in which case
// OnVDataMerchChanged does nothing.
bool CIoViewAddUserBlock::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    SetColorsFromXml(pElement);
    SetFontsFromXml(pElement);
    // Stays -1 when the attribute is missing or is not a number, since the query writes only on
    // success.
    int iMarketId = -1;
    pElement->QueryIntAttribute(GetXmlElementAttrMarketId(), &iMarketId);
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const CString StrCode = pszCode ? CString(CA2W(pszCode, CP_UTF8)) : CString();
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager() && !StrCode.IsEmpty())
        pMerch = m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}

bool CIoViewAddUserBlock::UiNotifyUpdate()
{
    // The column titles are translated while the header is built, so a rebuild is what brings them
    // up to date.
    BuildHeader();
    if (m_hWnd)
        Invalidate();
    return false;
}

void CIoViewAddUserBlock::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // Kind 0 renews the fonts and the header, kind 1 only redraws, and kind 2 does both and
    // reloads the button image and the colours.
    const int iKind = int(eUpdate);
    if ((iKind == 0 || iKind == 2) && m_pGrid && m_pGrid->GetSafeHwnd()) {
        if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(FALSE, FALSE))
            pCell->SetFont(GetIoViewFont(ESFBig));
        for (const auto& [bRow, bCol] : {std::pair{TRUE, FALSE}, std::pair{FALSE, TRUE}})
            if (CGridCellBase* pCell = m_pGrid->GetDefaultCell(bRow, bCol))
                pCell->SetFont(GetIoViewFont(ESFNormal));
        BuildHeader();
    }
    if (iKind == 2) {
        // This frees the image the buttons still point to, so the loop below must reach each of
        // them before anything is painted.
        LoadButtonImage();
        for (auto& [nId, Button] : m_mapButtons) {
            (void)nId;
            Button.SetImage(m_pButtonImage.get());
        }
        SetButtonColors();
        for (CXScrollBar* pBar : {m_pVert.get(), m_pHorz.get()})
            if (pBar && pBar->GetSafeHwnd()) {
                pBar->SetFaceChemeColor(GetIoViewColor(ESCBackground));
                pBar->InitResurceId(TRUE);
            }
        // The new image may have another size, and the button rectangles are derived from it.
        RecalcLayout();
    }
    if (m_hWnd && iKind >= 1 && iKind <= 2)
        RedrawWindow();
}

void CIoViewAddUserBlock::OnUserBlockUpdate(int iKind)
{
    (void)iKind;
    // Only the watch-list page switches between its list and this panel by tabs.
    auto* pMain = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    // The tabs are touched only while the active page is the watch list; a missing main window or
    // active page gives null and ends here.
    auto* pPage = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
    if (!pPage || pPage->GetCfmName() != L"ZiXuanGu")
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    const CString StrDefault = CUserBlockManager::GetDefaultUserOptionsBlockName();
    // If the default block is missing or cannot be read, the tabs stay as they are; a failure is
    // not taken for an empty list.
    if (!pBlocks->GetBlock(StrDefault) || !pBlocks->GetMerchsInBlock(StrDefault, aMerchs))
        return;
    CIoViewManager* pManager = m_pIoViewManager;
    // With fewer than two tabs there is nothing to switch between.
    if (!pManager || pManager->GetTabCount() < 2)
        return;
    if (!aMerchs.IsEmpty() || pManager->GetActiveIoView() == this)
        pManager->ActivateTabByIndex(0);
    else
        pManager->SwitchTab(-1);
}
