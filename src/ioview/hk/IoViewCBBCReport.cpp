/*
 * Shows the bull and bear contracts (牛熊证) linked to one Hong Kong security, with the security
 * itself in a small grid above the list. RequestLinkedContracts starts everything: it clears the
 * old state and sends a request, and OnVDataLinkMerchUpdate turns the answer into m_List and
 * m_pMerchUnderlying. The filter bar then narrows the linked contracts locally in OnQuery. The
 * contract grid is virtual: it asks for each cell while painting, and GetDispInfo answers from
 * m_List, m_aHeads and m_Cache, so these must agree with the grid's row and column counts. Prices
 * and finance figures are requested for the visible rows and refresh single cells when they
 * arrive, while timers put off re-sorting, scroll requests and column fitting.
 */
#include "ioview/hk/IoViewCBBCReport.h"

#include "app/MainFrm.h"
#include "ioview/base/IoViewManager.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/HotKey.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"
#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CIoViewCBBCReport, CIoViewBase)

namespace {

// kIdGrid is what OnNotify filters on, and kIdQuery doubles as the key of the button in
// m_mapButtons, which OnCommand looks up. The values must stay distinct among the children of this
// view.
constexpr UINT kIdGrid = 4660, kIdGridUnderlying = 4661, kIdEdit = 4662, kIdQuery = 4663, kIdCode = 4664,
               kIdType = 4665, kIdExpiry = 4672, kIdDash = 4673, kIdRelated = 4674, kIdBegin = 4675, kIdEnd = 4676;
constexpr UINT kIdBarVert = 10203, kIdBarHorz = 10204, kIdBarUnderlying = 10205;
constexpr UINT kMsgSearchButton = 0x658, kMsgHotKeyChosen = 0x600, kMsgHotKeyRelease = 0x642;
constexpr int kBarThickness = 12;
// Compared with the grid's row count, header included: 498 contracts make 499 rows and are still
// re-sorted by the timer, 499 contracts make 500 rows and are not. A click on a header sorts a
// list of any length.
constexpr int kResortLimit = 500;

// The view whose contract grid is sorting: the grid's comparison has no context.
CIoViewCBBCReport* g_pCbbcSortView = nullptr;

// Packs the local date into one number whose numeric order is the calendar order: 7 March 2025
// gives 2025 * 10000 + 3 * 100 + 7 = 20250307. The date pickers take and return the same form.
int CbbcToday()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

// Decides which security may fill the underlying row, either the requested one or one found among
// its links.
bool CbbcIsUnderlyingKind(int iKind)
{
    // Index underlyings of Hong Kong (HSI) are of the foreign-index report type.
    return iKind == ERTStockHk || iKind == ERTExp || iKind == ERTExpForeign;
}

}  // namespace

// Grid notifications, button commands and the Enter key are missing here because they come through
// the OnNotify, OnCommand and PreTranslateMessage overrides.
BEGIN_MESSAGE_MAP(CIoViewCBBCReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewCBBCReport::OnMouseLeave)
    ON_MESSAGE(kMsgSearchButton, &CIoViewCBBCReport::OnSearchButton)
    ON_MESSAGE(kMsgHotKeyChosen, &CIoViewCBBCReport::OnHotKeyChosen)
    ON_MESSAGE(kMsgHotKeyRelease, &CIoViewCBBCReport::OnHotKeyRelease)
END_MESSAGE_MAP()

void CIoViewCBBCReport::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    // Deleting through the base pointer also suits the Bitmap that LoadSearchImage draws itself,
    // since Gdiplus::Image has a virtual destructor.
    delete p;
}

CIoViewCBBCReport::CIoViewCBBCReport()
{
    m_List.Reset();
    // Loaded before any window exists, so CreateFilterControls can hand the picture straight to
    // the edit.
    LoadSearchImage();
    // Paired with DelNotify in the destructor. In between, scheme changes come back through
    // OnReportSchemeChanged, possibly before the window is created, which is why the header
    // methods test the grid's handle.
    CReportScheme::Instance()->AddNotify(this);
}

CIoViewCBBCReport::~CIoViewCBBCReport()
{
    // Neither the global sort pointer nor the main frame's hot key target may outlive the view.
    // Both are cleared only if they still name this view, because another one may have taken them
    // over.
    if (g_pCbbcSortView == this)
        g_pCbbcSortView = nullptr;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
    CReportScheme::Instance()->DelNotify(this);
}

// ---- creation, grids and filter bar ---------------------------------------------------------------

int CIoViewCBBCReport::OnCreate(LPCREATESTRUCT lpcs)
{
    // OnHotKeyChosen and FromXml find no security without a center manager, so a view created
    // without one borrows the main frame's.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    CreateGrids();
    CreateFilterControls();
    // Returns at once as long as no underlying is known, which is the usual state of a fresh view.
    OnQuery();
    return 0;
}

void CIoViewCBBCReport::CreateGrids()
{
    // The scroll bars come before the grids because SetScrollBar is given their addresses further
    // down.
    m_XSBVert.Create(SBS_VERT | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), kIdBarVert);
    m_XSBHorz.Create(SBS_HORZ | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), kIdBarHorz);
    m_Grid.Create(CRect(0, 0, 0, 0), this, kIdGrid, 0x50010000);
    m_Grid.SetIoViewBase(this);
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    // In virtual mode the grid stores no cell text and sends GVN_GETDISPINFO for what it paints. A
    // change to m_List or m_Cache therefore needs only the right row count and a refresh.
    m_Grid.SetVirtualMode(TRUE);
    m_Grid.SetDoubleBuffering(TRUE);
    m_Grid.EnableBlink(FALSE);
    m_Grid.SetTextBkColor(CLR_DEFAULT);
    m_Grid.SetBkColor(CLR_DEFAULT);
    m_Grid.SetFixedBkColor(CLR_DEFAULT);
    SetDefaultCellFonts(m_Grid);
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    // The grid's own sorting on a header click stays off. OnFixedRowClickCB decides what a click
    // means and switches it on just for the one call that sorts.
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetUserCB(this);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_Grid.SetInitSortAscending(FALSE);
    m_Grid.SetColumnResize(TRUE);
    m_Grid.SetRowResize(FALSE);
    InitMainHeader();

    m_XSBUnderlying.Create(0x50000100, this, CRect(0, 0, 0, 0), kIdBarUnderlying);
    m_XSBUnderlying.SetScrollRange(0, 10);
    // This grid is not virtual: its header cells are written in InitUnderlyingHeader and its
    // single data row by FillUnderlyingRow, so each change has to be written into the cells.
    m_GridUnderlying.Create(CRect(0, 0, 0, 0), this, kIdGridUnderlying, 0x50010000);
    m_GridUnderlying.SetIoViewBase(this);
    m_GridUnderlying.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    SetDefaultCellFonts(m_GridUnderlying);
    m_GridUnderlying.SetScrollBar(&m_XSBUnderlying, nullptr);
    m_GridUnderlying.SetHeaderSort(FALSE);
    m_GridUnderlying.ShowGridLine(TRUE);
    m_GridUnderlying.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_GridUnderlying.SetListMode(FALSE);
    m_GridUnderlying.SetColumnResize(FALSE);
    m_GridUnderlying.SetRowResize(FALSE);
    InitUnderlyingHeader();
}

// The header row wraps; data cells are single lines. Data in the normal font, captions in
// the big one: the scheme's column widths are made for numbers in the normal font.
void CIoViewCBBCReport::SetDefaultCellFonts(CGridCtrl& Grid)
{
    // The grid keeps a default cell for each combination of fixed row and fixed column, hence the
    // two loops and four passes. The row flag alone picks format and font, so fixed columns look
    // like the data beside them.
    for (BOOL bFixedRow : {FALSE, TRUE})
        for (BOOL bFixedCol : {FALSE, TRUE})
            if (CGridCellBase* p = Grid.GetDefaultCell(bFixedRow, bFixedCol)) {
                p->SetFormat(bFixedRow ? 2068 : 2084);
                p->SetFont(GetIoViewFont(bFixedRow ? ESFBig : ESFNormal));
            }
}

// Gives the header row 40 pixels and the data rows 28. Methods that change a row count call this
// afterwards, and RecalcLayout depends on it because the height of the underlying grid decides
// where the contract grid begins.
void CIoViewCBBCReport::ApplyRowHeights()
{
    for (CGridCtrl* pGrid : {static_cast<CGridCtrl*>(&m_Grid), static_cast<CGridCtrl*>(&m_GridUnderlying)}) {
        if (!pGrid->GetSafeHwnd())
            continue;
        pGrid->SetDefCellHeight(28);
        if (pGrid->GetRowCount() > 0)
            pGrid->SetRowHeight(0, 40);
        // Rows that already exist are set one by one, in addition to the default height above.
        for (int r = 1; r < pGrid->GetRowCount(); ++r)
            pGrid->SetRowHeight(r, 28);
    }
}

void CIoViewCBBCReport::InitMainHeader()
{
    int iFixed = 2;
    m_aHeads.RemoveAll();
    CReportScheme::Instance()->GetReportHeadInfoList(ERTBullBear, m_aHeads, iFixed);
    // The column list is loaded even without a window, since ColumnType and the cell code read
    // m_aHeads and not the grid.
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.SetFixedRowCount(1);
    // One row more than there are contracts: row 0 is the header, so contract i of aShown sits in
    // data row i + 1. GetRowMerch does the reverse.
    m_Grid.SetRowCount(int(m_List.aShown.GetSize()) + 1);
    m_Grid.SetColumnCount(int(m_aHeads.GetSize()));
    // The fixed column count is held to the number of columns, so a scheme with a single column
    // gives 1 and not 2.
    m_Grid.SetFixedColumnCount(std::min(iFixed, int(m_aHeads.GetSize())));
    SetMainColumnWidths();
    ApplyRowHeights();
    m_Grid.Refresh();
}

// The scheme's columns again, keeping the widths the grid has.
void CIoViewCBBCReport::UpdateMainHeader()
{
    int iFixed = 2;
    m_aHeads.RemoveAll();
    CReportScheme::Instance()->GetReportHeadInfoList(ERTBullBear, m_aHeads, iFixed);
    // Cells are cached by contract and column type. With a new set of columns the old entries are
    // dropped and GetDispInfo computes what the next paint asks for.
    m_Cache.Clear();
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.SetColumnCount(int(m_aHeads.GetSize()));
    m_Grid.SetFixedColumnCount(std::min(iFixed, int(m_aHeads.GetSize())));
    m_Grid.Refresh();
}

void CIoViewCBBCReport::SetMainColumnWidths()
{
    // Skipped while grid and column list disagree in size, because a width would then land on the
    // wrong column or on one that does not exist.
    if (!m_Grid.GetSafeHwnd() || m_Grid.GetColumnCount() != int(m_aHeads.GetSize()))
        return;
    for (int c = 0; c < int(m_aHeads.GetSize()); ++c)
        m_Grid.SetColumnWidth(c, std::max(40, m_aHeads[c].m_iHeadWidth));
}

void CIoViewCBBCReport::SetUnderlyingColumnWidths()
{
    if (!m_GridUnderlying.GetSafeHwnd() || m_GridUnderlying.GetColumnCount() != int(m_aHeadsUnderlying.GetSize()))
        return;
    for (int c = 0; c < int(m_aHeadsUnderlying.GetSize()); ++c)
        m_GridUnderlying.SetColumnWidth(c, std::max(40, m_aHeadsUnderlying[c].m_iHeadWidth));
}

void CIoViewCBBCReport::SaveColumnWidths()
{
    // Every save tells the scheme's listeners, this view among them, which rebuild their
    // columns from the scheme: the widths are taken from both grids before the first save.
    struct T_Width {
        int iReportType, iColumn, iWidth;
    };
    std::vector<T_Width> aWidths;
    auto Take = [&aWidths](CGridCtrl& Grid, int iReportType, const CArray<T_HeadInfo, const T_HeadInfo&>& aHeads) {
        if (!Grid.GetSafeHwnd() || Grid.GetColumnCount() < 1 || Grid.GetRowCount() < 1)
            return;
        for (int c = 0; c < Grid.GetColumnCount(); ++c) {
            // Compared with the scheme's own width, not with the widened one: a column stored as
            // 25 is shown at 40 and is therefore saved as 40. A column of width 0 is passed over,
            // so the scheme keeps its earlier width.
            const int w = Grid.GetColumnWidth(c);
            // A width the scheme already holds needs no save (and no notice to every list).
            if (w > 0 && !(c < aHeads.GetSize() && aHeads[c].m_iHeadWidth == w))
                aWidths.push_back({iReportType, c, w});
        }
    };
    Take(m_Grid, ERTBullBear, m_aHeads);
    Take(m_GridUnderlying, ERTStockHk, m_aHeadsUnderlying);
    for (const T_Width& w : aWidths)
        CReportScheme::Instance()->SaveColumnWidth(w.iReportType, w.iColumn, w.iWidth);
}

void CIoViewCBBCReport::LoadSearchImage()
{
    // The edit was given the raw pointer of this picture. Whoever reloads the picture while the
    // edit exists must call SetImage again afterwards, as SkinNotifyUpdate does.
    m_pImageSearch.reset();
    if (CSkinManager::HasInstance()) {
        const CString StrPath = CSkinManager::Ins()->GetImagePath(ESIPSearch, CString());
        if (!StrPath.IsEmpty())
            m_pImageSearch.reset(ImageFromFile(StrPath.GetString()));
        // GDI+ can return an object for a file it failed to read, so the status is tested too. A
        // bad picture is dropped and the drawn magnifier takes its place.
        if (m_pImageSearch && m_pImageSearch->GetLastStatus() != Gdiplus::Ok)
            m_pImageSearch.reset();
    }
    if (m_pImageSearch)
        return;
    // No skin picture: a magnifier of our own, so the edit still shows where to click.
    auto* pBitmap = new Gdiplus::Bitmap(18, 18, PixelFormat32bppARGB);
    {
        // The inner block ends the Graphics before the bitmap is handed to m_pImageSearch, so
        // nothing is still drawing on it when it is first used.
        Gdiplus::Graphics g(pBitmap);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g.Clear(Gdiplus::Color(0, 0, 0, 0));
        Gdiplus::Pen pen(Gdiplus::Color(255, 0x94, 0x8E, 0x89), 2.0f);
        g.DrawEllipse(&pen, 2.0f, 2.0f, 9.0f, 9.0f);
        g.DrawLine(&pen, 10.5f, 10.5f, 15.5f, 15.5f);
    }
    m_pImageSearch.reset(pBitmap);
}

void CIoViewCBBCReport::InitUnderlyingHeader()
{
    int iFixed = 2;
    m_aHeadsUnderlying.RemoveAll();
    CReportScheme::Instance()->GetReportHeadInfoList(ERTStockHk, m_aHeadsUnderlying, iFixed);
    if (!m_GridUnderlying.GetSafeHwnd())
        return;
    m_GridUnderlying.SetFixedRowCount(1);
    // The data row exists only once an underlying is known. Before that the grid is just its
    // header, and RecalcLayout gives it correspondingly less height.
    m_GridUnderlying.SetRowCount(m_pMerchUnderlying ? 2 : 1);
    if (m_pMerchUnderlying)
        m_GridUnderlying.SetItemData(1, 0, LPARAM(m_pMerchUnderlying));
    m_GridUnderlying.SetColumnCount(int(m_aHeadsUnderlying.GetSize()));
    m_GridUnderlying.SetFixedColumnCount(std::min(iFixed, int(m_aHeadsUnderlying.GetSize())));
    SetUnderlyingColumnWidths();
    // Captions are translated while they are written, so a change of language has to run this
    // method again; UiNotifyUpdate does that.
    for (int c = 0; c < int(m_aHeadsUnderlying.GetSize()); ++c) {
        const T_HeadInfo& h = m_aHeadsUnderlying[c];
        m_GridUnderlying.SetItemBkColour(0, c, GetIoViewColor(ESCBackground));
        m_GridUnderlying.SetItemFgColour(0, c, GetIoViewColor(ESCText));
        m_GridUnderlying.SetItemData(0, c, h.m_eReportHeader);
        // Column types up to 2 (row number, code and name) use one format and the remaining
        // columns another, the same split GetDispInfo makes for the contract grid.
        m_GridUnderlying.SetItemFormat(0, c, h.m_eReportHeader <= 2 ? 2084 : 2086);
        m_GridUnderlying.SetItemText(0, c, CLanguage::GetInistance().TranslateText(h.m_StrHeadNameCn, h.m_StrHeadNameCn));
    }
    ApplyRowHeights();
    m_GridUnderlying.Refresh();
}

void CIoViewCBBCReport::CreateFilterControls()
{
    m_Edit.Create(0x50810004, m_rcEdit, this, kIdEdit);
    m_Edit.SetImage(m_pImageSearch.get(), FALSE);
    m_Edit.SetButtonClickedMessageId(kMsgSearchButton);
    m_Edit.SetOwnerWnd(this);
    m_Edit.SetTipText(LgConvertTS(L"输入标的证券的代码/名称"));
    m_Edit.SetBkColorref(CSkinManager::Ins()->GetOneColor(47));
    if (LOGFONT* pLf = CFaceScheme::Instance()->GetSysFont(E_SysFont(3)))
        m_FontBar.CreateFontIndirect(pLf);
    // One font object serves the whole bar. Windows controls keep only the font handle they are
    // sent, so m_FontBar has to live as long as the controls that use it.
    m_Edit.SetFont(&m_FontBar);

    m_ComboCode.Create(0x50200013, CRect(0, 0, 130, 200), this, kIdCode);
    m_ComboCode.SetFont(&m_FontBar);
    m_ComboCode.SetDrawRightType(CComboBoxCheck::EDRTTick);
    FillCodeCombo(false);
    m_ComboType.Create(0x50000013, CRect(0, 0, 100, 200), this, kIdType);
    m_ComboType.SetFont(&m_FontBar);
    m_ComboType.SetDrawRightType(CComboBoxCheck::EDRTTick);
    FillTypeCombo(false);

    m_DateBegin.Create(0x50010002, CRect(0, 0, 110, 27), this, kIdBegin);
    m_DateEnd.Create(0x50010002, CRect(0, 0, 110, 27), this, kIdEnd);
    // The default range runs from today to the same day next year, for example 20250307 to
    // 20260307. ResetFilter restores the same range.
    m_DateBegin.SetDateNumber(CbbcToday());
    m_DateEnd.SetDateNumber(SameDayNextYear(CbbcToday()));

    m_StaticExpiry.Create(L"到期日:", 0x50000200, CRect(0, 0, 65, 27), this, kIdExpiry);
    m_StaticDash.Create(L"--", 0x50000200, CRect(0, 0, 20, 27), this, kIdDash);
    m_StaticRelated.Create(L"相关牛熊证", 0x50000200, CRect(0, 0, 110, 28), this, kIdRelated);
    for (CBeautifulStatic* p : {&m_StaticExpiry, &m_StaticDash, &m_StaticRelated})
        p->SetFont(&m_FontBar);

    // The query button is drawn and fed by the view: OnPaint calls DrawButton, the mouse handlers
    // forward hits, and RecalcLayout sets its rectangle, which is empty until then.
    auto pButton = std::make_unique<CNCButton>();
    pButton->CreateButton(L"查询", CRect(0, 0, 0, 0), this, nullptr, 3, kIdQuery);
    pButton->SetCaption(L"查詢", 0, 0);
    // The map key has to equal the control id, since HitTestButton returns the id and the mouse
    // handlers use it as the key.
    m_mapButtons[int(kIdQuery)] = std::move(pButton);
    SetControlColors();
}

void CIoViewCBBCReport::SetControlColors()
{
    CSkinManager* pSkin = CSkinManager::Ins();
    for (auto& [id, pButton] : m_mapButtons) {
        pButton->SetTextColor(pSkin->GetThreeColor(3));
        pButton->SetTextBkgColor(pSkin->GetThreeColor(2));
        const COLORREF clrFrame = pSkin->GetOneColor(22);
        // COLORREF and the GDI+ colour store red and blue in opposite order, so the channels are
        // taken apart and not passed as one number.
        const Gdiplus::Color f(GetRValue(clrFrame), GetGValue(clrFrame), GetBValue(clrFrame));
        pButton->SetTextFrameColor(f, f, f);
        pButton->SetBtnBkgColor(pSkin->GetOneColor(21));
    }
    const COLORREF clrBk = GetIoViewColor(ESCBackground), clrText = GetIoViewColor(ESCText),
                   clrLine = GetIoViewColor(E_SysColor(15));
    for (CBeautifulStatic* p : {&m_StaticExpiry, &m_StaticDash, &m_StaticRelated}) {
        p->SetBkColor(clrBk);
        p->SetTextColor(clrText);
    }
    for (CComboBoxCheck* p : {&m_ComboCode, &m_ComboType}) {
        // Controls that do not exist yet are passed over, so colours can be applied at any stage
        // of creation.
        if (!p->GetSafeHwnd())
            continue;
        p->SetBkGroundColor(clrBk);
        p->SetComboxBkColor(clrBk);
        p->SetBorder(1, clrLine);
        p->SetTextColor(clrText);
    }
    for (CNewDateTimeCtrl* p : {&m_DateBegin, &m_DateEnd}) {
        if (!p->GetSafeHwnd())
            continue;
        p->SetBkgndColor(clrBk);
        p->SetBorderColor(clrLine);
        p->SetTextColor(clrText);
    }
    if (m_Edit.GetSafeHwnd()) {
        m_Edit.SetBkColorref(pSkin->GetOneColor(47));
        m_Edit.SetTipColor(clrText);
    }
}

// The position in this list is the filter value: 0 means no choice, 1 bull (牛证), 2 bear (熊证).
// IsFilterMatch compares it directly with GetCBBCType, so reordering the texts would change what
// the filter selects.
void CIoViewCBBCReport::FillTypeCombo(bool bRename)
{
    static const wchar_t* const kTexts[] = {L"选择类型", L"牛证", L"熊证"};
    if (!m_ComboType.GetSafeHwnd())
        return;
    // A rename replaces the texts in place and leaves the selection alone, so a change of language
    // does not alter the filter.
    if (bRename) {
        for (int i = 0; i < 3; ++i)
            m_ComboType.ResetItemString(i, LgConvertTS(kTexts[i]));
        return;
    }
    m_ComboType.DeleteAll();
    for (int i = 0; i < 3; ++i) {
        int idx = m_ComboType.AddItemEx(LgConvertTS(kTexts[i]));
        m_ComboType.SetItemData(idx, DWORD_PTR(i));
        m_ComboType.SetItemHeight(idx, 18);
    }
    m_ComboType.SetCurSel(0);
}

void CIoViewCBBCReport::FillCodeCombo(bool bRename)
{
    if (!m_ComboCode.GetSafeHwnd())
        return;
    if (bRename) {
        // Only entry 0 is a text to translate; the entries after it are contract codes and read
        // the same in every language.
        m_ComboCode.ResetItemString(0, LgConvertTS(L"选择牛熊证代码"));
        return;
    }
    m_ComboCode.DeleteAll();
    // Entry 0 is the prompt and means no restriction by code. The real codes start at index 1.
    m_ComboCode.SetItemHeight(m_ComboCode.AddItemEx(LgConvertTS(L"选择牛熊证代码")), 18);
    if (m_pMerchUnderlying)
        for (INT_PTR i = 0; i < m_pMerchUnderlying->m_aLinkMerchs.GetSize(); ++i) {
            CMerch* p = m_pMerchUnderlying->m_aLinkMerchs[i];
            // The same test as the list itself uses, so the combo offers just the contracts that
            // can appear in the grid. Linked securities that are no bull or bear contract give
            // type 0 and are left out.
            if (p && GetMerchKind(p) == ERTWarrantHk && GetCBBCType(p) != 0)
                m_ComboCode.SetItemHeight(m_ComboCode.AddItemEx(p->m_MerchInfo.m_StrMerchCode), 18);
        }
    m_ComboCode.SetCurSel(0);
}

void CIoViewCBBCReport::ResetFilter()
{
    if (m_ComboCode.GetSafeHwnd()) {
        // Emptied by hand and not through FillCodeCombo, because RequestLinkedContracts calls this
        // while m_pMerchUnderlying still names the previous security, whose codes would be filled
        // in again. The new codes follow with the answer.
        m_ComboCode.DeleteAll();
        m_ComboCode.SetItemHeight(m_ComboCode.AddItemEx(LgConvertTS(L"选择牛熊证代码")), 18);
        m_ComboCode.SetCurSel(0);
    }
    if (m_ComboType.GetSafeHwnd())
        m_ComboType.SetCurSel(0);
    if (m_DateBegin.GetSafeHwnd())
        m_DateBegin.SetDateNumber(CbbcToday());
    if (m_DateEnd.GetSafeHwnd())
        m_DateEnd.SetDateNumber(SameDayNextYear(CbbcToday()));
}

bool CIoViewCBBCReport::IsFilterMatch(CMerch* pMerch)
{
    if (!pMerch || GetMerchKind(pMerch) != ERTWarrantHk)
        return false;
    // A missing combo counts as index 0, that is, no restriction.
    const int c = m_ComboCode.GetSafeHwnd() ? m_ComboCode.GetCurSel() : 0;
    const int t = m_ComboType.GetSafeHwnd() ? m_ComboType.GetCurSel() : 0;
    // An empty picker is an open bound.
    const int iBegin = m_DateBegin.GetDateNumber(), iEnd = m_DateEnd.GetDateNumber();
    const int k = GetCBBCType(pMerch);
    // Type 0 is no bull or bear contract and fails in any case. With bear chosen (t = 2) a
    // contract of type 1 fails; with t = 0 both types pass.
    if (k == 0 || (t > 0 && k != t))
        return false;
    if (!IsExpiryInRange(pMerch->m_MerchInfo.m_iExpiryDate, iBegin, iEnd))
        return false;
    if (c == 0)
        return true;
    // Nothing selected (-1) matches no contract, unlike entry 0, which matches all that passed the
    // tests above.
    if (c < 0)
        return false;
    return m_ComboCode.GetItemText(c) == pMerch->m_MerchInfo.m_StrMerchCode;
}

void CIoViewCBBCReport::OnQuery()
{
    if (!m_pMerchUnderlying)
        return;
    // Works on the links already received and sends no request for contracts. It starts from the
    // underlying's full link list, so widening the filter brings contracts back.
    CArray<CMerch*, CMerch*> aNew;
    for (INT_PTR i = 0; i < m_pMerchUnderlying->m_aLinkMerchs.GetSize(); ++i)
        if (IsFilterMatch(m_pMerchUnderlying->m_aLinkMerchs[i]))
            aNew.Add(m_pMerchUnderlying->m_aLinkMerchs[i]);
    CMerch* pSelected = nullptr;
    // If the filter yields the contracts already listed, the list is left alone and sorting,
    // scroll position and selection survive. pSelected then stays null, so only the underlying is
    // passed on.
    if (!IsSameMerchList(aNew, m_List.aAll)) {
        ResetList(true);
        m_List.aAll.Copy(aNew);
        // ShowListRows counts its rows from aShown, so Reset has to run after aAll is filled and
        // before the rows are shown.
        m_List.Reset();
        // With no match the grid keeps the bare header that ResetList left, and the linked views
        // go on showing what they had.
        if (aNew.IsEmpty())
            return;
        ShowListRows();
        pSelected = aNew[0];
    }
    ShowMerchInLinkedViews(m_pMerchUnderlying, pSelected);
}

// ---- layout and painting --------------------------------------------------------------------------

void CIoViewCBBCReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// Places the filter bar, the underlying grid and the contract grid from top to bottom, each
// rectangle derived from the one before. It must run again when the underlying grid gains its row,
// not just when the window changes size.
void CIoViewCBBCReport::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect C;
    GetClientRect(&C);
    // From here the bar is a chain of fixed widths and gaps. With C.left = 0 the edit spans 5 to
    // 205, the code combo 220 to 350, the type combo 365 to 465, the label 480 to 545, the dates
    // 550 to 660 and 690 to 800 with the dash between them, and the button 815 to 865.
    m_rcEdit = CRect(C.left + 5, C.top + 15, C.left + 205, C.top + 15 + 27);
    m_rcCode = CRect(m_rcEdit.right + 15, m_rcEdit.top, m_rcEdit.right + 15 + 130, m_rcEdit.bottom - 1);
    m_rcType = CRect(m_rcCode.right + 15, m_rcCode.top, m_rcCode.right + 15 + 100, m_rcCode.bottom);
    m_rcExpiry = CRect(m_rcType.right + 15, m_rcEdit.top, m_rcType.right + 15 + 65, m_rcEdit.bottom);
    m_rcBegin = CRect(m_rcExpiry.right + 5, m_rcEdit.top, m_rcExpiry.right + 5 + 110, m_rcEdit.bottom);
    m_rcDash = CRect(m_rcBegin.right + 5, m_rcEdit.top, m_rcBegin.right + 5 + 20, m_rcEdit.bottom);
    m_rcEnd = CRect(m_rcDash.right + 5, m_rcEdit.top, m_rcDash.right + 5 + 110, m_rcEdit.bottom);
    if (m_Edit.GetSafeHwnd()) {
        m_Edit.MoveWindow(&m_rcEdit);
        m_Edit.SetEditArea(30, 0, 15, 0, m_rcEdit.Width() - 2, m_rcEdit.Height() - 2);
    }
    // The height given to a drop-down combo includes its opened list, hence 200 here although
    // m_rcCode is one line high. With the line's own height the list would have no room.
    if (m_ComboCode.GetSafeHwnd())
        m_ComboCode.MoveWindow(CRect(m_rcCode.left, m_rcCode.top, m_rcCode.right, m_rcCode.top + 200));
    if (m_ComboType.GetSafeHwnd())
        m_ComboType.MoveWindow(CRect(m_rcType.left, m_rcType.top, m_rcType.right, m_rcType.top + 200));
    if (m_StaticExpiry.GetSafeHwnd())
        m_StaticExpiry.MoveWindow(&m_rcExpiry);
    if (m_DateBegin.GetSafeHwnd())
        m_DateBegin.MoveWindow(&m_rcBegin);
    if (m_StaticDash.GetSafeHwnd())
        m_StaticDash.MoveWindow(&m_rcDash);
    if (m_DateEnd.GetSafeHwnd())
        m_DateEnd.MoveWindow(&m_rcEnd);
    // Positions just the first button of the map. That is enough while the query button is its
    // only entry; a further button would need a rectangle of its own.
    if (!m_mapButtons.empty())
        m_mapButtons.begin()->second->SetRect(CRect(m_rcEnd.right + 15, m_rcEdit.top, m_rcEnd.right + 15 + 50, m_rcEdit.bottom));

    const int iTopGrid = m_rcEdit.bottom + 15;
    // A header of 40 and a data row of 28 make 68 pixels. With C.top = 0 the grid then runs from
    // 57 to 125, its bar to 137, the caption from 142 to 170, and the contract grid starts at 175.
    const int iGridHeight = m_GridUnderlying.GetSafeHwnd() ? m_GridUnderlying.GetVirtualHeight() : 0;
    const CRect rcUnder(C.left, iTopGrid, C.right, iTopGrid + iGridHeight);
    const CRect rcUnderBar(C.left, rcUnder.bottom, C.right, rcUnder.bottom + kBarThickness);
    if (m_GridUnderlying.GetSafeHwnd())
        m_GridUnderlying.MoveWindow(&rcUnder);
    if (m_XSBUnderlying.GetSafeHwnd())
        m_XSBUnderlying.SetSBRect(rcUnderBar);
    m_rcUnderlying = CRect(rcUnder.left, rcUnder.top, rcUnder.right, rcUnderBar.bottom);
    m_rcRelated = CRect(CPoint(rcUnderBar.left + (rcUnderBar.Width() - 110) / 2, rcUnderBar.bottom + 5), CSize(110, 28));
    if (m_StaticRelated.GetSafeHwnd())
        m_StaticRelated.MoveWindow(&m_rcRelated);
    m_rcTop = CRect(C.left, C.top, C.right, m_rcRelated.bottom + 5);

    int h = 20;
    {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
        h = std::max(1, int(dc.GetTextExtent(L"行高度测试").cy));
        // The font is selected out again before the device context goes away with the block.
        dc.SelectObject(pOld);
    }
    const int iOldRows = m_iRowsFit;
    // A rough upper count based on the text height, with one added for a row cut off at the
    // bottom: 600 pixels left and a text height of 20 give 600 / 20 + 1 = 31. It is used to notice
    // growth, not to place rows.
    m_iRowsFit = std::max(0, (C.Height() - m_rcTop.Height()) / h + 1);

    // Leaves a strip of kBarThickness on the right and at the bottom, which the two scroll bars
    // fill.
    const CRect rcGrid(C.left, C.top + m_rcTop.Height(), C.right - kBarThickness, C.bottom - kBarThickness);
    if (m_Grid.GetSafeHwnd())
        m_Grid.MoveWindow(&rcGrid);
    if (m_XSBVert.GetSafeHwnd())
        m_XSBVert.SetSBRect(CRect(rcGrid.right, rcGrid.top, C.right, rcGrid.bottom));
    if (m_XSBHorz.GetSafeHwnd())
        m_XSBHorz.SetSBRect(CRect(C.left, rcGrid.bottom, C.right, C.bottom));
    // Only growth can uncover rows without data. The request stands after MoveWindow because it
    // reads the visible range from the grid in its new size.
    if (m_iRowsFit > iOldRows)
        RequestVisibleData();
    ApplyRowHeights();
    Invalidate(FALSE);
}

void CIoViewCBBCReport::OnPaint()
{
    // Created before the early returns, because its construction validates the dirty area. Without
    // it Windows would send WM_PAINT again and again.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // While the page is dragged or its split tracked, nothing draws (the children neither).
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        // Locked, the view is hidden to painting: no paint would come to unlock it.
        SetTimer(kTimerUnlock, 100, nullptr);
        return;
    }
    UnLockRedraw();
    // Only the top strip is painted here; below it lie the contract grid and its scroll bars,
    // which are windows of their own.
    CRect rc = m_rcTop;
    if (rc.IsRectEmpty())
        return;
    // Background and separator line are put together in memory and copied in one step, so the
    // strip does not flicker.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOldBmp = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, rc.Width(), rc.Height(), GetIoViewColor(ESCBackground));
    mem.FillSolidRect(0, rc.Height() - 2, rc.Width(), 1, GetIoViewColor(E_SysColor(15)));
    dc.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOldBmp);
    // The buttons have no painting of their own and go straight onto the window, after the copy,
    // which would otherwise cover them.
    Gdiplus::Graphics g(dc.GetSafeHdc());
    for (auto& [id, pButton] : m_mapButtons)
        pButton->DrawButton(&g);
}

int CIoViewCBBCReport::HitTestButton(CPoint pt)
{
    for (auto& [id, pButton] : m_mapButtons)
        if (pButton->PtInButton(pt))
            return int(pButton->GetControlId());
    // -1 means that no button was hit. Callers must test for it before they index m_mapButtons.
    return -1;
}

void CIoViewCBBCReport::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int id = HitTestButton(point);
    if (id >= 0)
        m_mapButtons[id]->LButtonDown(TRUE);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewCBBCReport::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int id = HitTestButton(point);
    if (id >= 0)
        m_mapButtons[id]->LButtonUp(TRUE);
    CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewCBBCReport::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows reports leaving the window once per request, so tracking is asked for again at the
    // first move after each WM_MOUSELEAVE. The flag stays 0 if the request failed, and the next
    // move tries again.
    if (!m_iTrackLeave) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 1};
        m_iTrackLeave = ::TrackMouseEvent(&tme) ? 1 : 0;
    }
    const int id = HitTestButton(point);
    if (id != m_iHoverButton) {
        // Both ids may be -1. Indexing the map with a missing key would insert an empty pointer,
        // which OnPaint would then use, so count is asked first.
        if (m_mapButtons.count(m_iHoverButton))
            m_mapButtons[m_iHoverButton]->MouseLeave(TRUE);
        if (m_mapButtons.count(id))
            m_mapButtons[id]->MouseHover(TRUE);
        m_iHoverButton = id;
    }
    CIoViewBase::OnMouseMove(nFlags, point);
}

LRESULT CIoViewCBBCReport::OnMouseLeave(WPARAM, LPARAM)
{
    // Cleared so that the next mouse move asks for tracking again.
    m_iTrackLeave = 0;
    if (m_mapButtons.count(m_iHoverButton))
        m_mapButtons[m_iHoverButton]->MouseLeave(TRUE);
    m_iHoverButton = -1;
    return 0;
}

BOOL CIoViewCBBCReport::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Any id found in the map starts the query, whichever button it belongs to; other commands go
    // on to the base class.
    if (m_mapButtons.count(int(LOWORD(wParam)))) {
        OnQuery();
        return TRUE;
    }
    return CIoViewBase::OnCommand(wParam, lParam);
}

LRESULT CIoViewCBBCReport::OnSearchButton(WPARAM, LPARAM)
{
    DisplayKeyboardDlg(m_rcEdit);
    return 0;
}

LRESULT CIoViewCBBCReport::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    // The handler owns the key passed in wParam and frees it on every way out. The sender has to
    // allocate it with new and must not touch it afterwards.
    std::unique_ptr<CHotKey> pKey(reinterpret_cast<CHotKey*>(wParam));
    if (!pKey || !m_pAbsCenterManager)
        return 0;
    CMerch* pMerch = nullptr;
    if (!m_pAbsCenterManager->GetMerchManager()->FindMerch(pKey->m_StrParam, pKey->m_iMarketId, pMerch) || !pMerch)
        return 0;
    // A contract is no starting point for a list of contracts, so choosing one leaves the view as
    // it is. The message still counts as handled.
    if (GetMerchKind(pMerch) != ERTWarrantHk)
        RequestLinkedContracts(pMerch);
    return 1;
}

LRESULT CIoViewCBBCReport::OnHotKeyRelease(WPARAM, LPARAM)
{
    RegisterHotKeyTarget(0, EHKTCount);
    return 0;
}

// ---- the list -------------------------------------------------------------------------------------

void CIoViewCBBCReport::RequestLinkedContracts(CMerch* pMerch)
{
    if (!pMerch)
        return;
    ResetList(true);
    ResetFilter();
    // Set before the request goes out, because OnVDataLinkMerchUpdate accepts only answers for
    // this security. It is also what ToXml saves, so the same request can be repeated after
    // loading.
    m_pMerchXml = pMerch;
    // Stays empty until the answer settles it: the requested security may be the underlying itself
    // or merely have one among its links. OnQuery does nothing in the meantime.
    m_pMerchUnderlying = nullptr;
    CMmiReqLinkMerch Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    DoRequestViewData(Req, 1, 1);
    if (m_Edit.GetSafeHwnd()) {
        m_Edit.SetTipText(CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
        m_Edit.Invalidate();
    }
}

void CIoViewCBBCReport::ResetList(bool bResetSort)
{
    m_List.Clear();
    if (bResetSort)
        m_List.ResetSort();
    if (m_Grid.GetSafeHwnd()) {
        // Only the header stays. The virtual order is reset along with the rows, since it maps
        // displayed rows to data rows of the list that has just been cleared.
        m_Grid.SetRowCount(1);
        m_Grid.SetSortColumn(-1);
        m_Grid.ResetVirtualOrder();
        m_Grid.Refresh();
    }
}

void CIoViewCBBCReport::ShowListRows()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.SetRowCount(int(m_List.aShown.GetSize()) + 1);
    ApplyRowHeights();
    if (m_List.aShown.GetSize() > 0) {
        // The first contract is selected across all columns, with the focus in the first column
        // that scrolls.
        m_Grid.SetFocusCell(1, m_Grid.GetFixedColumnCount());
        m_Grid.SetSelectedRange(1, 0, 1, m_Grid.GetColumnCount() - 1);
    }
    m_Grid.Refresh();
    // Stands last because it reads the visible range, which is right only after row count and
    // heights are set.
    RequestVisibleData();
}

void CIoViewCBBCReport::ResetRows()
{
    // Cached cells hold finished texts and colours, so a change of language or skin would go on
    // showing the old ones if the cache were kept.
    m_Cache.Clear();
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.SetRowCount(int(m_List.aAll.GetSize()) + 1);
        ApplyRowHeights();
        m_Grid.Refresh();
    }
    SetUnderlyingCellFonts();
    FillUnderlyingRow();
}

void CIoViewCBBCReport::OnVDataLinkMerchUpdate(CMerch* pMerch)
{
    // An answer for a security chosen earlier arrives here too and is dropped, so it cannot
    // replace the list of the current one.
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // The requested security has first claim on the underlying row. Only if its kind does not fit
    // does the loop below take the first linked security whose kind does.
    if (!m_pMerchUnderlying && CbbcIsUnderlyingKind(GetMerchKind(pMerch)))
        m_pMerchUnderlying = pMerch;
    CArray<CMerch*, CMerch*> aNew;
    for (INT_PTR i = 0; i < pMerch->m_aLinkMerchs.GetSize(); ++i) {
        CMerch* p = pMerch->m_aLinkMerchs[i];
        if (!p)
            continue;
        const int iKind = GetMerchKind(p);
        if (iKind == ERTWarrantHk) {
            if (GetCBBCType(p) != 0)
                aNew.Add(p);
        } else if (!m_pMerchUnderlying && CbbcIsUnderlyingKind(iKind)) {
            m_pMerchUnderlying = p;
        }
    }
    CMerch* pSelected = nullptr;
    // A repeated answer with the same contracts leaves the list, its sorting and its selection
    // untouched.
    if (!IsSameMerchList(aNew, m_List.aAll)) {
        ResetList(true);
        m_List.aAll.Copy(aNew);
        m_List.Reset();
        if (aNew.IsEmpty())
            return;
        ShowListRows();
        pSelected = aNew[0];
    }
    if (m_pMerchUnderlying) {
        FillCodeCombo(false);
        if (m_GridUnderlying.GetSafeHwnd()) {
            // A new row: cells of another underlying keep nothing of theirs.
            m_GridUnderlying.SetRowCount(1);
            m_GridUnderlying.SetRowCount(2);
            m_GridUnderlying.SetItemData(1, 0, LPARAM(m_pMerchUnderlying));
            ApplyRowHeights();
        }
        SetUnderlyingCellFonts();
        FillUnderlyingRow();
        // The underlying grid has grown from header height to header plus one row, so everything
        // below it moves down.
        RecalcLayout();
    }
    ShowMerchInLinkedViews(m_pMerchUnderlying, pSelected, false);
}

void CIoViewCBBCReport::ShowMerchInLinkedViews(CMerch* pUnderlying, CMerch* pContract, bool bFollowGroup)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain)
        return;
    const CString StrIds = ToBindViewIdString();
    if (StrIds.IsEmpty()) {
        // Unbound, the group follows the contract; a list filling on an answer or on a tab not
        // shown (the quote page's 牛熊证 at start) must not move the user's charts.
        if (pContract && bFollowGroup && GetSafeHwnd() && IsWindowVisible())
            pMain->OnViewMerchChanged(this, pContract);
        return;
    }
    int iPos = 0;
    // Tokenize sets iPos to -1 only on the call after the last token, so each id is handled before
    // the loop ends. Commas and semicolons both separate ids.
    for (CString StrId = StrIds.Tokenize(L",;", iPos); iPos >= 0; StrId = StrIds.Tokenize(L",;", iPos)) {
        StrId.Trim();
        // With ids "dayKline2;dayKline3" the first view receives the contract and the second the
        // underlying. A null argument leaves its chart alone; a change of selection uses this by
        // passing no underlying.
        CMerch* pTo = StrId == L"dayKline2" ? pContract : StrId == L"dayKline3" ? pUnderlying : nullptr;
        if (!pTo)
            continue;
        for (INT_PTR i = 0; i < pMain->m_aIoViews.GetSize(); ++i) {
            CIoViewBase* pView = pMain->m_aIoViews[i];
            if (!pView || pView == this || pView->GetRelativeID() != StrId)
                continue;
            // The security is set first and the update forced after it, so the linked view loads
            // data for the new one. The break then ends the search at the first view with this id.
            pView->OnVDataMerchChanged(pTo->GetMarketId(), pTo->GetCode(), pTo);
            pView->OnVDataForceUpdate();
            break;
        }
    }
}

// Expects a data row, not a displayed one: row 1 is aShown[0], and the header or a row past the
// end gives null. Under sorting the two numbers differ, so callers first ask GetDataRowNO and fall
// back to the row itself if that gives 0 or less.
CMerch* CIoViewCBBCReport::GetRowMerch(int iRow) const
{
    const int i = iRow - 1;
    return i >= 0 && i < int(m_List.aShown.GetSize()) ? m_List.aShown[i] : nullptr;
}

// Columns outside the list yield 200, so callers need no range check of their own.
int CIoViewCBBCReport::ColumnType(int iCol) const
{
    return iCol >= 0 && iCol < int(m_aHeads.GetSize()) ? m_aHeads[iCol].m_eReportHeader : 200;
}

// Painting, price updates and sorting all compute a cell through this method, so a row is sorted
// by the same value it shows.
void CIoViewCBBCReport::GetCellValue(CMerch* pMerch, int iType, T_ReportCellValue& cell)
{
    T_DerivCellContext ctx;
    ctx.pView = this;
    ctx.pUnderlying = m_pMerchUnderlying;
    GetDerivativeCellValue(ctx, pMerch, iType, cell);
}

void CIoViewCBBCReport::RequestVisibleData()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
    const int iFirst = std::max(1, vis.GetMinRow());
    // Looks five rows past the visible ones but not past the list. With rows 1 to 20 visible, 300
    // contracts give a last row of 25 and 12 contracts a last row of 12.
    const int iLast = std::min(int(m_List.aShown.GetSize()), std::max(vis.GetMaxRow(), iFirst) + 5);
    for (int r = iFirst; r <= iLast; ++r) {
        int iData = m_Grid.GetDataRowNO(r);
        if (CMerch* p = GetRowMerch(iData > 0 ? iData : r))
            aMerchs.Add(p);
    }
    // The underlying is added whatever is scrolled into view, because its row and the contracts'
    // underlying columns depend on its price.
    if (m_pMerchUnderlying)
        aMerchs.Add(m_pMerchUnderlying);
    // Rebuilt from nothing each time, so contracts that have scrolled away are no longer attended.
    m_aSmartAttendMerchs.RemoveAll();
    CMmiReqRealtimePrice Req;
    bool bFirst = true;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* p = aMerchs[i];
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(p, 8));
        // One request covers all rows: the first security goes into the request's own fields, the
        // others into m_aMerchMore by key.
        if (bFirst) {
            Req.m_iMarketId = p->GetMarketId();
            Req.m_StrMerchCode = p->GetCode();
            bFirst = false;
        } else {
            Req.m_aMerchMore.Add(p->GetKey());
        }
        // Finance data is asked for just where it is missing, one request per security, so
        // scrolling back over rows already supplied sends no more of these.
        if (!p->m_pFinanceData || p->m_pFinanceData->IsEmpty()) {
            CMmiReqPublicFile File;
            File.m_iMarketId = p->GetMarketId();
            File.m_StrMerchCode = p->GetCode();
            File.m_ePublicFileType = EPFTF10;
            DoRequestViewData(File, 1, 1);
        }
    }
    if (bFirst)
        return;
    DoRequestViewData(Req, 0, 1);
    // Called after m_aSmartAttendMerchs is complete, so the manager finds the new set and not a
    // half-built one.
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

// Computes the cells of a row that can be seen and redraws those that changed. iRow is the
// displayed row, while pMerch must be the contract shown there.
void CIoViewCBBCReport::RecomputeRow(int iRow, CMerch* pMerch)
{
    const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
    const int iFixedCols = m_Grid.GetFixedColumnCount();
    for (int c = 0; c < int(m_aHeads.GetSize()); ++c) {
        const int iType = ColumnType(c);
        if (iType == 0)
            continue;
        // Columns out of sight lose their cached value and are computed again when they scroll in.
        // With 2 fixed columns and 5 to 9 visible, column 1 and column 7 are computed here and
        // column 3 is erased.
        if (c >= iFixedCols && (c < vis.GetMinCol() || c > vis.GetMaxCol())) {
            m_Cache.Erase(pMerch, iType);
            continue;
        }
        T_ReportCellValue cell;
        GetCellValue(pMerch, iType, cell);
        if (m_Cache.Update(pMerch, iType, cell))
            m_Grid.DeferRedrawCell(iRow, c);
    }
    // A new value may be wider than its column. Growing one shifts the columns after it, so the
    // whole grid is refreshed and not just the changed cells.
    if (GrowColumnsToCells(m_Grid, m_Cache, pMerch, int(m_aHeads.GetSize()), [this](int c) { return ColumnType(c); }))
        m_Grid.Refresh();
}

void CIoViewCBBCReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch)
        return;
    // The underlying has its own row in the upper grid and also feeds columns of the contract
    // grid, so it is handled in both places.
    if (pMerch == m_pMerchUnderlying)
        FillUnderlyingRow();
    if (!m_Grid.GetSafeHwnd())
        return;
    const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
    if (pMerch == m_pMerchUnderlying) {
        // Every visible contract shows the underlying's price in its underlying columns.
        static const int kUnderlyingTypes[] = {41, 42, 60, 61};
        for (int r = std::max(1, vis.GetMinRow()); r <= vis.GetMaxRow(); ++r) {
            CMerch* p = GetRowMerch(m_Grid.GetDataRowNO(r) > 0 ? m_Grid.GetDataRowNO(r) : r);
            if (!p)
                continue;
            for (int c = 0; c < int(m_aHeads.GetSize()); ++c) {
                const int iType = ColumnType(c);
                if (std::find(std::begin(kUnderlyingTypes), std::end(kUnderlyingTypes), iType) == std::end(kUnderlyingTypes))
                    continue;
                T_ReportCellValue cell;
                GetCellValue(p, iType, cell);
                if (m_Cache.Update(p, iType, cell))
                    m_Grid.DeferRedrawCell(r, c);
            }
        }
    } else {
        for (int r = std::max(1, vis.GetMinRow()); r <= vis.GetMaxRow(); ++r) {
            const int iData = m_Grid.GetDataRowNO(r);
            if (GetRowMerch(iData > 0 ? iData : r) == pMerch) {
                // A contract stands in one row, so the search ends at the first hit. A contract
                // that is not visible costs nothing more than the search.
                RecomputeRow(r, pMerch);
                break;
            }
        }
    }
    // Reached for contracts out of sight too, as a new price may move them up into view.
    StartResortTimer();
}

void CIoViewCBBCReport::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    if (eType != EPFTF10 || !pMerch)
        return;
    if (pMerch == m_pMerchUnderlying) {
        FillUnderlyingRow();
        return;
    }
    if (!m_Grid.GetSafeHwnd())
        return;
    const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
    for (int r = std::max(1, vis.GetMinRow()); r <= vis.GetMaxRow(); ++r) {
        const int iData = m_Grid.GetDataRowNO(r);
        if (GetRowMerch(iData > 0 ? iData : r) == pMerch) {
            // The finance figures changed: the row's cells are computed again.
            RecomputeRow(r, pMerch);
            m_Grid.DeferRedrawRow(r);
            break;
        }
    }
    StartResortTimer();
}

BOOL CIoViewCBBCReport::IsAttendData(CMerch* pMerch, E_DataServiceType eType)
{
    // For these two data types any security is accepted, not just those listed; other types are
    // left to the base class.
    if (int(eType) == 8 || int(eType) == 1)
        return pMerch != nullptr;
    return CIoViewBase::IsAttendData(pMerch, eType);
}

void CIoViewCBBCReport::OnVDataForceUpdate()
{
    // The split tracking that locked the drawing has ended.
    if (IsLockRedraw() && !GetParentPlexarViewDragFlag() && !GetBiSplitTrackDelFlag()) {
        // Either this call or the polling timer can lift the lock. The timer is stopped here so
        // that it does not go on firing afterwards.
        KillTimer(kTimerUnlock);
        UnLockRedraw();
    }
    // Before a security has been chosen there is nothing to ask for.
    if (m_pMerchXml)
        RequestVisibleData();
}

void CIoViewCBBCReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Only what is saved follows; the listed underlying stays.
    (void)iMarketId;
    (void)StrMerchCode;
    (void)pMerch;
}

// ---- the contract grid ----------------------------------------------------------------------------

void CIoViewCBBCReport::GetDispInfo(GV_ITEM& item)
{
    if (item.row == 0) {
        if (item.col >= 0 && item.col < int(m_aHeads.GetSize())) {
            const T_HeadInfo& h = m_aHeads[item.col];
            item.strText = CLanguage::GetInistance().TranslateText(h.m_StrHeadNameCn, h.m_StrHeadNameCn);
            item.lParam = h.m_eReportHeader;
            item.nFormat = h.m_eReportHeader <= 2 || h.m_eReportHeader == 53 ? 2084 : 2086;
            item.crFgClr = GetIoViewColor(ESCText);
        }
        return;
    }
    CMerch* pMerch = GetRowMerch(item.row);
    // Gives the cell its data row, or -1 where the row has no contract, for instance while the row
    // count is ahead of the list.
    item.lParam = pMerch ? LPARAM(item.row) : LPARAM(-1);
    if (!pMerch)
        return;
    const int iType = ColumnType(item.col);
    if (iType == 0) {
        int iShow = 0;
        // The first column shows the position on screen, not the data row. A contract received
        // seventh but sorted to the top is numbered 1.
        m_Grid.GetShowRowNO(item.row, iShow);
        item.strText.Format(L"%d", iShow);
        item.nFormat = 2084;
        item.crFgClr = GetIoViewColor(ESCText);
        return;
    }
    const T_ReportCellValue* pCell = m_Cache.Find(pMerch, iType);
    // Declared outside the block below because pCell may point to it until the end of the method.
    T_ReportCellValue fresh;
    if (!pCell) {
        GetCellValue(pMerch, iType, fresh);
        m_Cache.Update(pMerch, iType, fresh);
        pCell = &fresh;
        if (!m_bFitColumnsPending && GetSafeHwnd()) {
            // Widths change outside the paint that found the new text.
            m_bFitColumnsPending = true;
            SetTimer(kTimerFitColumns, 30, nullptr);
        }
    }
    item.strText = pCell->strText;
    item.nFormat = pCell->nFormat;
    item.crFgClr = pCell->crFgClr;
    item.crBkClr = pCell->crBkClr;
    // Text cells carry FLT_MAX as their comparison value, which marks them as having no number.
    item.fCompare = pCell->bNumeric ? pCell->fValue : FLT_MAX;
}

BOOL CIoViewCBBCReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Only the contract grid is handled here; notifications from the underlying grid and the other
    // controls go to the base class.
    if (!pHdr || pHdr->idFrom != kIdGrid)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    if (pHdr->code == UINT(GVN_GETDISPINFO)) {
        GetDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam)->item);
        *pResult = 0;
        return TRUE;
    }
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (pHdr->code == UINT(NM_DBLCLK)) {
        const int iData = m_Grid.GetDataRowNO(pGrid->iRow);
        OpenMerchChart(GetRowMerch(iData > 0 ? iData : pGrid->iRow));
        *pResult = 0;
        return TRUE;
    }
    if (pHdr->code == UINT(GVN_SELCHANGED)) {
        const int iData = m_Grid.GetDataRowNO(pGrid->iRow);
        // No underlying is passed: it is the same for every row, so its chart need not be loaded
        // again. The notification then goes on to the base class as well.
        if (CMerch* p = GetRowMerch(iData > 0 ? iData : pGrid->iRow))
            ShowMerchInLinkedViews(nullptr, p);
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

void CIoViewCBBCReport::OpenMerchChart(CMerch* pMerch)
{
    if (!pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

// Called by the grid with two data rows while it sorts, so it has to find its view through
// g_pCbbcSortView, which each sort sets beforehand.
bool CIoViewCBBCReport::CompareRows(int iRow1, int iRow2)
{
    CIoViewCBBCReport* pView = g_pCbbcSortView;
    if (!pView)
        return true;
    const bool bAsc = pView->m_Grid.GetSortAscending() != FALSE;
    CMerch* a = pView->GetRowMerch(iRow1);
    CMerch* b = pView->GetRowMerch(iRow2);
    const int iCol = pView->m_Grid.GetSortColumn();
    if (!a || !b || iCol < 0 || iCol >= int(pView->m_aHeads.GetSize()))
        return bAsc;
    const int iType = pView->ColumnType(iCol);
    T_ReportCellValue ca, cb;
    // Computed afresh and not read from m_Cache, which lacks contracts not yet painted and columns
    // scrolled out of sight. The cost grows with the number of comparisons, which is why timed
    // re-sorting has a row limit.
    pView->GetCellValue(a, iType, ca);
    pView->GetCellValue(b, iType, cb);
    return DerivCellSortsBefore(ca, cb, bAsc);
}

void CIoViewCBBCReport::OnFixedRowClickCB(CCellID& cell)
{
    if (!m_Grid.IsValid(cell))
        return;
    // The click settles the order itself, so a re-sort still waiting is dropped, and its flag with
    // it, or StartResortTimer would refuse to start another.
    KillTimer(kTimerResort);
    m_bResortPending = false;
    const int iType = ColumnType(cell.col);
    if (iType == 0 || iType == 1 || iType == 2) {
        // Row number, code or name: back to the order received.
        if (m_List.IsSorted()) {
            m_Grid.SetSortColumn(-1);
            m_Grid.ResetVirtualOrder();
            m_Grid.EnsureTopLeftCell(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
            m_Grid.Refresh();
        }
        return;
    }
    if (m_List.IsSorted()) {
        // The rows come back from the list as received; the record keeps its column and
        // state so a second click on the same column flips it (2, then 1).
        m_Grid.SetRowCount(int(m_List.aAll.GetSize()) + 1);
        m_List.aShown.Copy(m_List.aAll);
        m_Grid.EnsureTopLeftCell(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
    }
    // Set right before every sort because several views of this class share the one pointer.
    g_pCbbcSortView = this;
    m_Grid.SetVirtualCompare(&CIoViewCBBCReport::CompareRows);
    m_Grid.SetHeaderSort(TRUE);
    // The qualified name runs the base grid's own click handling, which does the sorting. Header
    // sorting is on just around this call.
    m_Grid.CGridCtrl::OnFixedRowClick(cell, CPoint(0, 0));
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.Refresh();
    // Recorded after the grid has sorted. From then on IsSorted lets price updates start the
    // re-sort timer.
    m_List.ToggleSort(cell.col);
    // Sorting brings other contracts into view, whose prices may not have been requested yet.
    RequestVisibleData();
}

// At most one re-sort per five seconds: a pending timer is not started again, or a steady
// stream of prices would put the re-sort off for ever.
void CIoViewCBBCReport::StartResortTimer()
{
    if (!m_List.IsSorted() || m_Grid.GetRowCount() >= kResortLimit || m_bResortPending)
        return;
    m_bResortPending = true;
    SetTimer(kTimerResort, 5000, nullptr);
}

void CIoViewCBBCReport::OnVScrollEnd()
{
    // Each scroll event starts the 50 ms anew, so a request goes out only once scrolling pauses.
    // The re-sort timer does the opposite and keeps its first deadline.
    KillTimer(kTimerScroll);
    SetTimer(kTimerScroll, 50, nullptr);
}

void CIoViewCBBCReport::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerScroll) {
        // Windows timers repeat until they are killed, so those meant to fire once are stopped
        // first thing.
        KillTimer(kTimerScroll);
        const CCellRange vis = m_Grid.GetVisibleNonFixedCellRange();
        // Converts the first visible row to a list index and steps back 9 places: row 21 with one
        // fixed row gives 21 - 1 - 9 = 11, and row 5 would give -5 and is held at 0.
        m_List.iRequestStart = std::max(0, vis.GetMinRow() - m_Grid.GetFixedRowCount() - 9);
        RequestVisibleData();
        return;
    }
    if (nIDEvent == kTimerUnlock) {
        // Asked every 100 ms until neither a drag nor a split is under way; the timer runs on as
        // long as either lasts.
        if (!GetParentPlexarViewDragFlag() && !GetBiSplitTrackDelFlag()) {
            KillTimer(kTimerUnlock);
            UnLockRedraw();
        }
        return;
    }
    if (nIDEvent == kTimerFitColumns) {
        KillTimer(kTimerFitColumns);
        // Cleared before the widths are worked out, so the next paint that meets uncached cells
        // can schedule another fitting.
        m_bFitColumnsPending = false;
        const auto RowMerch = [this](int r) {
            const int iData = m_Grid.GetDataRowNO(r);
            return GetRowMerch(iData > 0 ? iData : r);
        };
        if (GrowColumnsToVisibleRows(m_Grid, m_Cache, int(m_aHeads.GetSize()), [this](int c) { return ColumnType(c); },
                                     RowMerch))
            m_Grid.Refresh();
        return;
    }
    if (nIDEvent == kTimerResort) {
        KillTimer(kTimerResort);
        m_bResortPending = false;
        if (m_List.IsSorted()) {
            // Another view may have sorted since this one did, so the pointer is set again before
            // the comparison runs.
            g_pCbbcSortView = this;
            m_Grid.ReSort();
        }
        return;
    }
    CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewCBBCReport::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_RBUTTONDOWN) {
        CPoint pt;
        ::GetCursorPos(&pt);
        CRect rc;
        if (m_Grid.GetSafeHwnd()) {
            m_Grid.GetWindowRect(&rc);
            if (rc.PtInRect(pt))
                ShowContextMenu(pt);
        }
        // A right click is swallowed for the view and its children whether or not a menu appeared,
        // so no control opens a menu of its own on it.
        return TRUE;
    }
    // Enter reaches the focused grid, not the view: the view's key hook is offered it here.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_Grid.GetSafeHwnd() &&
        TestKeyDown(UINT(pMsg->wParam), LOWORD(pMsg->lParam), HIWORD(pMsg->lParam)))
        return TRUE;
    return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewCBBCReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const UINT uScan = nFlags & 0x1FF;  // the scan code with the extended-key bit
    // Accepts a single Enter from either key: 28 is the scan code of the main one, and the
    // keypad's carries the extended bit, 256 + 28 = 284.
    if (!m_hWnd || !IsWindowVisible() || nChar != VK_RETURN || nRepCnt != 1 || (uScan != 28 && uScan != 284) ||
        !m_Grid.GetSafeHwnd())
        return FALSE;
    const CCellRange Sel = m_Grid.GetSelectedCellRange();
    const int iRow = Sel.GetMinRow();
    // The header does not count as a selection. Returning FALSE lets PreTranslateMessage pass the
    // key on.
    if (!Sel.IsValid() || iRow < m_Grid.GetFixedRowCount() || iRow >= m_Grid.GetRowCount())
        return FALSE;
    const int iData = m_Grid.GetDataRowNO(iRow);
    CMerch* pMerch = GetRowMerch(iData > 0 ? iData : iRow);
    if (!pMerch)
        return FALSE;
    OpenMerchChart(pMerch);
    return TRUE;
}

// Answers with the selected contract, despite the name: the security the list was requested for is
// m_pMerchXml, and that is the one ToXml writes.
CMerch* CIoViewCBBCReport::GetMerchXml()
{
    if (m_Grid.GetSafeHwnd()) {
        const CCellRange Sel = m_Grid.GetSelectedCellRange();
        if (Sel.IsValid()) {
            const int iData = m_Grid.GetDataRowNO(Sel.GetMinRow());
            if (CMerch* p = GetRowMerch(iData > 0 ? iData : Sel.GetMinRow()))
                return p;
        }
    }
    return CIoViewBase::GetMerchXml();
}

int CIoViewCBBCReport::OnContainer_ShowLayout(BOOL)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    CMDIChildWnd* pFrame = pMain ? pMain->MDIGetActive() : nullptr;
    // Acts only if the main frame finds this view in the active child window, so a page in the
    // background does not change the linked charts.
    if (!pFrame || !pMain->FindFirstIoViewInFrame(pFrame, this))
        return 0;
    // The first contract is the fallback and is replaced by the selected one if there is a valid
    // selection below the header.
    CMerch* pContract = m_List.aShown.IsEmpty() ? nullptr : m_List.aShown[0];
    if (m_Grid.GetSafeHwnd()) {
        const CCellRange Sel = m_Grid.GetSelectedCellRange();
        if (Sel.IsValid() && Sel.GetMaxRow() >= m_Grid.GetFixedRowCount()) {
            const int iData = m_Grid.GetDataRowNO(Sel.GetMaxRow());
            if (CMerch* p = GetRowMerch(iData > 0 ? iData : Sel.GetMaxRow()))
                pContract = p;
        }
    }
    ShowMerchInLinkedViews(m_pMerchUnderlying, pContract);
    return 1;
}

void CIoViewCBBCReport::ShowContextMenu(CPoint ptScreen)
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(755))
        return;
    CNewMenu* pPopup = DYNAMIC_DOWNCAST(CNewMenu, Menu.GetSubMenu(0));
    if (!pPopup)
        return;
    // Relies on the third entry of the menu resource being a submenu, which is extended with the
    // views that can be inserted. If that entry is no submenu, the menu appears without them.
    if (CMenu* pInsert = pPopup->GetSubMenu(2))
        AppendIoViewsMenu(pInsert, IsLockedSplit());
    CWnd* pMain = AfxGetMainWnd();
    // The chosen command is sent to the window named last, so the main window handles it and this
    // view only if there is none.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, pMain ? pMain : this);
}

CMerch* CIoViewCBBCReport::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const int n = int(m_List.aShown.GetSize());
    // Looks for the neighbour in aShown first. At either end of the list the loop stops without an
    // answer and the code below decides.
    for (int f = n - 1; f >= 0; --f) {
        if (m_List.aShown[f] != pMerch)
            continue;
        if (dwPrev && f > 0)
            return m_List.aShown[f - 1];
        if (!dwPrev && f < n - 1)
            return m_List.aShown[f + 1];
        break;
    }
    if (!m_List.IsSorted() && m_Grid.GetSortColumn() < 0) {
        const int m = int(m_List.aAll.GetSize());
        // An unsorted list wraps around: of 3 contracts, stepping back from index 0 gives (0 - 1 +
        // 3) % 3 = 2 and stepping on from 2 gives 0. Adding m keeps the remainder from going
        // negative.
        for (int f = 0; f < m; ++f)
            if (m_List.aAll[f] == pMerch)
                return m_List.aAll[dwPrev ? (f - 1 + m) % m : (f + 1) % m];
    }
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

void CIoViewCBBCReport::OnEscBackFrameMerch(CMerch* pMerch)
{
    for (int i = 0; i < int(m_List.aAll.GetSize()); ++i) {
        if (m_List.aAll[i] != pMerch)
            continue;
        // The list counts from 0 and the grid's data rows follow the header, so index 0 is row 1.
        const int r = i + m_Grid.GetFixedRowCount();
        m_Grid.EnsureVisible(r, m_Grid.GetFixedColumnCount());
        // Without a focus cell the column is -1, which is raised to 0.
        m_Grid.SetFocusCell(r, std::max(0, m_Grid.GetFocusCell().col));
        m_Grid.SetSelectedRange(r, 0, r, m_Grid.GetColumnCount() - 1);
        return;
    }
}

// ---- persistence, activation, notices -------------------------------------------------------------

bool CIoViewCBBCReport::FromXml(TiXmlElement* pElement)
{
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    ApplyRowHeights();
    // An element of another kind, or saved by another type of view, is refused before any security
    // is read.
    if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(pszType) != GetIoViewXmlName())
        return false;
    int iMarketId = -1;
    if (const char* psz = pElement->Attribute(GetXmlElementAttrMarketId()))
        iMarketId = std::atoi(psz);
    CString StrCode;
    if (const char* psz = pElement->Attribute(GetXmlElementAttrMerchCode()))
        StrCode = CString(psz);
    // Bound before the request below goes out, so the answer already finds the linked views to
    // fill.
    if (const char* psz = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID()))
        SetBindRelativeViewId(CString(CA2W(psz, CP_UTF8)));
    CMerch* pMerch = nullptr;
    // A code that is missing, unknown or belongs to a contract starts no request. Loading still
    // succeeds, and the view stays empty until the user chooses a security.
    if (m_pAbsCenterManager && !StrCode.IsEmpty() &&
        m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch) && pMerch &&
        GetMerchKind(pMerch) != ERTWarrantHk)
        RequestLinkedContracts(pMerch);
    return true;
}

CString CIoViewCBBCReport::ToXml()
{
    // Saving the layout also writes changed column widths to the shared scheme, which notifies its
    // listeners, so this call does more than build a string.
    SaveColumnWidths();
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), std::string(CW2A(GetIoViewXmlName(), CP_UTF8)).c_str());
    Element.SetAttribute(GetXmlElementAttrBindRelavtiveViewID(), std::string(CW2A(ToBindViewIdString(), CP_UTF8)).c_str());
    // The temporary string lives until the end of the whole statement, so its pointer stays valid
    // throughout SetAttribute. Without a requested security both attributes are written empty.
    Element.SetAttribute(GetXmlElementAttrMerchCode(),
                         m_pMerchXml ? std::string(CW2A(m_pMerchXml->GetCode(), CP_UTF8)).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(),
                         m_pMerchXml ? std::to_string(m_pMerchXml->GetMarketId()).c_str() : "");
    return FinishIoViewXml(Element);
}

void CIoViewCBBCReport::OnIoViewActive()
{
    CIoViewBase::OnIoViewActive();
    RequestLastIgnoredReqData();
    if (m_Grid.GetSafeHwnd())
        m_Grid.SetFocus();
    // Being activated is not enough: the hot key target is taken only if the view is also the
    // active one in its frame. OnIoViewDeactive gives it back.
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    if (m_bActive)
        RegisterHotKeyTarget(1, EHKTMerch);
    Invalidate(FALSE);
}

void CIoViewCBBCReport::OnIoViewDeactive()
{
    CIoViewBase::OnIoViewDeactive();
    m_bActive = FALSE;
    RegisterHotKeyTarget(0, EHKTCount);
    Invalidate(FALSE);
}

bool CIoViewCBBCReport::UiNotifyUpdate()
{
    // Both combos are renamed and not refilled, so the chosen code and type outlast the change of
    // language.
    FillCodeCombo(true);
    FillTypeCombo(true);
    InitUnderlyingHeader();
    ResetRows();
    if (m_Edit.GetSafeHwnd())
        m_Edit.SetTipText(LgConvertTS(L"输入标的证券的代码/名称"));
    Invalidate(FALSE);
    return true;
}

void CIoViewCBBCReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // Judging by the branches, 0 brings new fonts, 1 new colours and 2 a whole new skin with
    // pictures and scroll bars.
    switch (int(eUpdate)) {
    case 0:
        if (LOGFONT* pLf = GetIoViewFont(ESFNormal)) {
            // A CFont that still holds a handle cannot take a new one, so the old font is deleted
            // first and the controls below receive the new handle right after.
            if (m_FontBar.GetSafeHandle())
                m_FontBar.DeleteObject();
            m_FontBar.CreateFontIndirect(pLf);
            for (CWnd* p : {static_cast<CWnd*>(&m_Edit), static_cast<CWnd*>(&m_ComboCode), static_cast<CWnd*>(&m_ComboType)})
                if (p->GetSafeHwnd())
                    p->SetFont(&m_FontBar);
        }
        for (CGridCtrl* pGrid : {static_cast<CGridCtrl*>(&m_Grid), static_cast<CGridCtrl*>(&m_GridUnderlying)})
            SetDefaultCellFonts(*pGrid);
        SetUnderlyingCellFonts();
        // Row capacity is measured with the normal font, so a new font calls for a new layout.
        RecalcLayout();
        break;
    case 1:
        ResetRows();
        InitUnderlyingHeader();
        SetControlColors();
        break;
    case 2:
        for (CGridCtrl* pGrid : {static_cast<CGridCtrl*>(&m_Grid), static_cast<CGridCtrl*>(&m_GridUnderlying)})
            SetDefaultCellFonts(*pGrid);
        InitUnderlyingHeader();
        ResetRows();
        for (CXScrollBar* p : {&m_XSBVert, &m_XSBHorz, &m_XSBUnderlying})
            if (p->GetSafeHwnd())
                p->InitResurceId(0);
        SetControlColors();
        // Reloading destroys the picture the edit was given, so SetImage has to follow before the
        // edit paints again.
        LoadSearchImage();
        if (m_Edit.GetSafeHwnd())
            m_Edit.SetImage(m_pImageSearch.get(), TRUE);
        RecalcLayout();
        break;
    default:
        break;
    }
}

void CIoViewCBBCReport::OnReportSchemeChanged(int iReportType, int)
{
    if (iReportType == ERTStockHk) {
        // The order matters: the header call rebuilds the columns, and only then can the data row
        // get its fonts and values for them.
        InitUnderlyingHeader();
        SetUnderlyingCellFonts();
        FillUnderlyingRow();
    } else if (iReportType == ERTBullBear) {
        // The column dialog's widths arrive only this way (the frame's header notice is not
        // sent for it); the view's own saves take both grids' widths first, so none is lost.
        UpdateMainHeader();
        // UpdateMainHeader deliberately keeps the widths the grid has, so the scheme's widths are
        // applied in this separate step.
        SetMainColumnWidths();
        m_Grid.Refresh();
    }
}

void CIoViewCBBCReport::OnVDataGridHeaderChanged(E_ReportType eReportType)
{
    // Does the same work as OnReportSchemeChanged, for a notice that arrives by another route. A
    // change to one of them usually belongs in the other too.
    if (eReportType == ERTStockHk) {
        InitUnderlyingHeader();
        SetUnderlyingCellFonts();
        FillUnderlyingRow();
    } else if (eReportType == ERTBullBear) {
        UpdateMainHeader();
        SetMainColumnWidths();
        m_Grid.Refresh();
    }
}
