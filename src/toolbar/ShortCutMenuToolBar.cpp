/*
 * Paints a vertical bar of window-less image buttons inside a tool bar window and turns clicks on
 * them into page openings, frame operations and K-line cycle changes. The images must be loaded
 * before the buttons, because the buttons are given pointers to images that the bar owns and
 * deletes. Both sit in maps keyed by command id, and the button map's id order is also the order
 * from top to bottom. A press and its release are handed to the button under the cursor, whose
 * command then arrives in OnCommand; cycle ids go on to ChangeKLineCycle, which finds or opens a
 * K-line view to apply them to.
 */
#include "toolbar/ShortCutMenuToolBar.h"

#include "app/ButtonTables.h"
#include "app/MainFrm.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewKLineArbitrage.h"
#include "ioview/chart/IoViewTrendArbitrage.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDuoGuTongLie.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "ctrlpack/SkinManager.h"
#include "toolbar/BarImages.h"
#include "gdiplus.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CShortCutMenuToolBar, CToolBar)

namespace {

struct T_ButtonFile {
    int iId;
    const wchar_t* pszFile;
};

// An id without a row here, such as 9019, gets an empty name from ImageFileOf and no entry in the
// image map.
const T_ButtonFile kButtonFiles[] = {
    {9000, L"scToolBar_REPORT.png"},          {9001, L"scToolBar_KLINE.png"},
    {9002, L"scToolBar_TREND.png"},           {9003, L"scToolBar_F10.png"},
    {9004, L"scToolBar_NEWS.png"},            {9005, L"scToolBar_USER_BLOCK.png"},
    {9006, L"scToolBar_TRANSACTION.png"},     {9007, L"scToolBar_FOMULAR.png"},
    {9008, L"scToolBar_DRAW_LINE.png"},       {9009, L"scToolBar_MUL_STOCK_COL.png"},
    {9010, L"scToolBar_SEPARATE_LINE.png"},   {9011, L"scToolBar_CYCLE_1MIN.png"},
    {9012, L"scToolBar_CYCLE_5MIN.png"},      {9013, L"scToolBar_CYCLE_15MIN.png"},
    {9014, L"scToolBar_CYCLE_30MIN.png"},     {9015, L"scToolBar_CYCLE_60MIN.png"},
    {9016, L"scToolBar_CYCLE_DAY.png"},       {9017, L"scToolBar_CYCLE_WEEK.png"},
    {9018, L"scToolBar_CYCLE_MONTH.png"},     {9020, L"scToolBar_CYCLE_QUARTERLY.png"},
    {9021, L"scToolBar_CYCLE_YEAR.png"},
};

// The pages of the page buttons.
struct T_ButtonPage {
    int iId;
    const wchar_t* pszPage;
};
// OnCommand looks here first; a button id without a row falls through to its switch.
const T_ButtonPage kButtonPages[] = {
    {9000, L"BaoJiaLieBiao"}, {9001, L"KXianFenXi"}, {9002, L"FenShiZouShi"},
    {9004, L"ZiXun"},         {9005, L"ZiXuanGu"},   {9009, L"DuoGuTongLie"},
};

const int kKLineViewCommand = 33352;

// Null when there is no main window or it is of another class, so callers test the result.
CMainFrame* BarMainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// The first window of that class below hWnd (depth first).
template <class T>
T* FindInSubtree(HWND hWnd)
{
    // The search starts at the children, so hWnd itself is never a match, and a child's whole
    // subtree is searched before its next sibling. FromHandlePermanent gives null for a window
    // without a lasting MFC object; such a window cannot match, but its children are still
    // searched.
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (T* p = dynamic_cast<T*>(CWnd::FromHandlePermanent(h)))
            return p;
        if (T* p = FindInSubtree<T>(h))
            return p;
    }
    return nullptr;
}

// Looks only in the active MDI child, and only if that is a CMPIChildFrame; otherwise null. pMain
// must not be null.
CIoViewKLine* FindKLineInActivePage(CMainFrame* pMain)
{
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive());
    return pPage ? FindInSubtree<CIoViewKLine>(pPage->GetSafeHwnd()) : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CShortCutMenuToolBar, CToolBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_MOUSELEAVE, &CShortCutMenuToolBar::OnMouseLeave)
END_MESSAGE_MAP()

CShortCutMenuToolBar::~CShortCutMenuToolBar()
{
    // Registration is the last step of OnCreate, so a bar whose window was never created has
    // nothing to take back.
    if (CUiNotifyCenter::GetInistance()->IsRegistered(this))
        CUiNotifyCenter::GetInistance()->UnRegister(this);
    FreeImages();
}

namespace {
// The image folder of the current skin.
CString LeftBarFolder()
{
    return CSkinManager::GetSkinType() == 0 ? L".//image//leftbar//" : L".//image//leftbar//SkinWhite//";
}
} // namespace

// Can be called repeatedly, since the pointer and the map are emptied. Buttons still hold the
// deleted pointers afterwards, so each needs a new image before the next paint.
void CShortCutMenuToolBar::FreeImages()
{
    delete m_pBkImage;
    m_pBkImage = nullptr;
    for (auto& it : m_mapImages)
        delete it.second;
    m_mapImages.clear();
}

// The commands do not follow the ids by a fixed offset, hence the table: 9011 gives 32790 and 9012
// gives 32792, while 32791 belongs to 9016. The -1 for other ids fails the range test in
// ChangeKLineCycle.
int CShortCutMenuToolBar::CycleCommandOf(int iId)
{
    switch (iId) {
    case 9011: return 32790;
    case 9012: return 32792;
    case 9013: return 32793;
    case 9014: return 32794;
    case 9015: return 32795;
    case 9016: return 32791;
    case 9017: return 32798;
    case 9018: return 32799;
    case 9019: return 32796;
    case 9020: return 32800;
    case 9021: return 32801;
    default: return -1;
    }
}

CString CShortCutMenuToolBar::ImageFileOf(int iId)
{
    for (const T_ButtonFile& f : kButtonFiles)
        if (f.iId == iId)
            return f.pszFile;
    return CString();
}

BOOL CShortCutMenuToolBar::PreCreateWindow(CREATESTRUCT& cs)
{
    const BOOL bOk = CToolBar::PreCreateWindow(cs);
    // Done after the base call, because MFC may itself set border bits in m_dwStyle there; cleared
    // earlier, they could come back.
    m_dwStyle &= ~DWORD(CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM);
    return bOk;
}

int CShortCutMenuToolBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CToolBar::OnCreate(lpcs) == -1)
        return -1;
    FreeImages();
    m_pBkImage = LoadBarImage(LeftBarFolder() + L"ShortCut.png");
    m_tip.Create(this);
    // CreateButtons looks its images up in the map filled here, so the order matters.
    LoadButtonImages();
    CreateButtons();
    CUiNotifyCenter::GetInistance()->Register(this);
    return 0;
}

void CShortCutMenuToolBar::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    // The bar stays registered until its destructor, so a skin change can arrive when the window
    // is already gone.
    if (eUpdate != ESFUSkin || !::IsWindow(m_hWnd))
        return;
    FreeImages();
    m_pBkImage = LoadBarImage(LeftBarFolder() + L"ShortCut.png");
    LoadButtonImages();
    // The buttons are kept and only their image pointers replaced, null where the new skin has no
    // file. This has to finish before control returns to the message loop, as a paint would use
    // the deleted images.
    for (auto& it : m_mapButtons) {
        auto itImage = m_mapImages.find(it.first);
        it.second.SetImage(itImage == m_mapImages.end() ? nullptr : itImage->second, FALSE);
    }
    // Button size comes from the images, which may differ between skins.
    LayoutButtons();
    Invalidate(FALSE);
}

void CShortCutMenuToolBar::LoadButtonImages()
{
    for (auto& it : m_mapImages)
        delete it.second;
    m_mapImages.clear();
    // An image that does not load gets no entry, so a failed lookup elsewhere means "no image".
    for (const T_ButtonFile& f : kButtonFiles)
        if (Gdiplus::Image* pImage = LoadBarImage(LeftBarFolder() + L"scBtn//" + f.pszFile))
            m_mapImages[f.iId] = pImage;
}

void CShortCutMenuToolBar::CreateButtons()
{
    m_mapButtons.clear();
    for (const T_ShortcutBarItem& Item : gShortcutBarItems) {
        const int iId = int(Item.commandId);
        auto it = m_mapImages.find(iId);
        Gdiplus::Image* pImage = it == m_mapImages.end() ? nullptr : it->second;
        // A button image holds three states stacked vertically, the separator's just one;
        // LayoutButtons divides the height by the same 3.
        const UINT nStates = !pImage ? 0 : iId == kSeparatorId ? 1 : 3;
        CNCButton Btn;
        // The rectangle is empty until LayoutButtons sets it, and OnPaint leaves out buttons
        // without height.
        Btn.CreateButton(Item.caption, CRect(), this, pImage, nStates, UINT(iId), nullptr, nullptr, L"");
        Btn.SetClientDC(TRUE);
        Btn.SetDescription(Item.description);
        // Keyed by id: a repeated id in the table would replace the earlier button.
        m_mapButtons[iId] = Btn;
    }
}

void CShortCutMenuToolBar::OnSize(UINT nType, int cx, int cy)
{
    CToolBar::OnSize(nType, cx, cy);
    LayoutButtons();
}

// Runs on each size or skin change. S is the slot for the next button and moves down as the map is
// walked; without the first button's image or enough height, the old rectangles stay.
void CShortCutMenuToolBar::LayoutButtons()
{
    if (!::IsWindow(m_hWnd))
        return;
    CRect R;
    GetWindowRect(&R);
    R.MoveToXY(0, 0);
    R.left += 5;
    R.top += 5;
    R.bottom -= 5;
    auto itFirst = m_mapImages.find(kFirstId);
    if (R.Height() <= 0 || itFirst == m_mapImages.end())
        return;
    Gdiplus::Image* pFirst = itFirst->second;
    // All buttons take the first one's size: a 40 x 120 image gives 40 x 40 slots.
    const int iBtnW = int(pFirst->GetWidth()), iBtnH = int(pFirst->GetHeight()) / 3;
    CRect S(R.left + (R.Width() - iBtnW) / 2, R.top + 5, 0, 0);
    S.right = S.left + iBtnW;
    S.bottom = S.top + iBtnH;
    for (auto& it : m_mapButtons) {
        CNCButton& Btn = it.second;
        if (it.first == kSeparatorId) {
            auto itSep = m_mapImages.find(kSeparatorId);
            // Without its image the separator takes no room, and the next button uses the slot.
            if (itSep == m_mapImages.end())
                continue;
            const int iSepW = int(itSep->second->GetWidth()), iSepH = int(itSep->second->GetHeight());
            // Takes back the 2-pixel gap added after the previous button. If that button ended at
            // 100, S.top goes from 102 to 100, a separator 1 pixel high covers 103 to 104, and the
            // next button starts at 107.
            S.OffsetRect(0, -2);
            CRect rcSep(R.left + (R.Width() - iSepW) / 2, S.top + 3, S.left + iSepW, S.top + 3 + iSepH);
            Btn.SetRect(rcSep);
            S = CRect(S.left, rcSep.bottom + 3, S.right, rcSep.bottom + 3 + iBtnH);
            continue;
        }
        // A button that does not fit is hidden, not clipped.
        if (S.bottom > R.bottom)
            Btn.SetRect(CRect());
        else
            Btn.SetRect(S);
        // The slot moves on even after a hidden button, so the buttons below it are hidden too.
        S.OffsetRect(0, S.Height() + 2);
    }
}

void CShortCutMenuToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    rcWnd.MoveToXY(0, 0);
    // Everything is drawn into a memory bitmap and copied once, which avoids flicker, as the
    // background, frame and buttons overlap.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rcWnd.Width(), rcWnd.Height());
    CBitmap* pOld = mem.SelectObject(&bmp);
    const bool bBlack = CSkinManager::GetSkinType() == 0;
    mem.FillSolidRect(&rcWnd, bBlack ? RGB(0, 0, 0) : CSkinManager::Ins()->GetOneColor(ESOCStatusBarBk));
    mem.SetBkMode(TRANSPARENT);
    CRect R(rcWnd.left + 5, rcWnd.top + 5, rcWnd.right, rcWnd.bottom - 5);
    CPen pen(PS_SOLID, 1, bBlack ? RGB(78, 78, 78) : CSkinManager::Ins()->GetOneColor(ESOCTabFrame));
    CPen* pOldPen = mem.SelectObject(&pen);
    // The null brush lets Rectangle draw the frame alone and keep the fill.
    CGdiObject* pOldBrush = mem.SelectStockObject(NULL_BRUSH);
    mem.Rectangle(&R);
    mem.SelectObject(pOldBrush);
    mem.SelectObject(pOldPen);
    R.DeflateRect(1, 1, 1, 1);
    {
        // The inner block destroys the Graphics object, and so ends its drawing, before BitBlt
        // reads the same DC.
        Gdiplus::Graphics g(mem.GetSafeHdc());
        if (m_pBkImage)
            g.DrawImage(m_pBkImage, Gdiplus::Rect(R.left, R.top, R.Width(), R.Height()), 0, 0,
                        INT(m_pBkImage->GetWidth()), INT(m_pBkImage->GetHeight()), Gdiplus::UnitPixel);
        for (auto& it : m_mapButtons)
            if (it.second.GetRect().Height() > 0)
                it.second.DrawButton(&g);
    }
    dc.BitBlt(0, 0, rcWnd.Width(), rcWnd.Height(), &mem, 0, 0, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, and bmp is destroyed before mem.
    mem.SelectObject(pOld);
}

// ---- mouse ----------------------------------------------------------------------------------------------

void CShortCutMenuToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows can send mouse moves without real movement, for instance when a window appears under
    // the cursor. Without this test, showing the tip could hide and show it again.
    if (point != m_ptLastMouse) {
        m_ptLastMouse = point;
        if (::IsWindow(m_tip.GetSafeHwnd()))
            m_tip.Hide();
        ShowButtonTip();
    }
    CToolBar::OnMouseMove(nFlags, point);
}

void CShortCutMenuToolBar::ShowButtonTip()
{
    if (!::IsWindow(m_tip.GetSafeHwnd()))
        return;
    // Uses the cursor's position now, not that of the message, so a cursor that has already left
    // the bar gets no tip.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(pt))
        return;
    for (auto& it : m_mapButtons) {
        if (it.second.GetRect().PtInRect(pt)) {
            const CString StrTip = it.second.GetDescription();
            if (!StrTip.IsEmpty())
                m_tip.Show(pt, StrTip + L"\n", L"");
            else
                m_tip.Hide();
            return;
        }
    }
}

// Returns the id of the button hit or -1; a miss also hides the tip.
int CShortCutMenuToolBar::HitTest(CPoint point)
{
    for (auto& it : m_mapButtons)
        if (it.second.PtInButton(point, 0) && it.second.GetCreate())
            return it.first;
    if (::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.Hide();
    return -1;
}

// Touches only buttons whose state differs; an id that no button has would uncheck them all.
void CShortCutMenuToolBar::CheckOnly(int iId)
{
    for (auto& it : m_mapButtons) {
        if (it.first == iId) {
            if (!it.second.GetCheck())
                it.second.SetCheckStatus(1, 1);
        } else if (it.second.GetCheck()) {
            it.second.SetCheckStatus(0, 1);
        }
    }
}

void CShortCutMenuToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitTest(point);
    if (iId >= 0) {
        // HitTest returns only keys of this map, so the lookup adds no entry.
        CNCButton& Btn = m_mapButtons[iId];
        if (!Btn.GetCheck())
            Btn.SetCheck(1, 1);
        CheckOnly(iId);
        Btn.LButtonDown(1);  // a button issues its command on a release that follows its press
        return;  // the loaded tool-bar buttons under the drawn ones must not fire view commands too
    }
    CToolBar::OnLButtonDown(nFlags, point);
}

void CShortCutMenuToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Tested afresh, so the release goes to the button now under the cursor, not necessarily the
    // one pressed.
    const int iId = HitTest(point);
    if (iId >= 0) {
        m_mapButtons[iId].LButtonUp(1);  // its command comes back to OnCommand
        return;
    }
    CToolBar::OnLButtonUp(nFlags, point);
}

LRESULT CShortCutMenuToolBar::OnMouseLeave(WPARAM wParam, LPARAM lParam)
{
    return Default();
    (void)wParam, (void)lParam;
}

void CShortCutMenuToolBar::OnDestroy()
{
    CToolBar::OnDestroy();
    if (::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.DestroyWindow();
}

// ---- commands ---------------------------------------------------------------------------------------------

BOOL CShortCutMenuToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CMainFrame* pMain = BarMainFrame();
    if (!pMain || !pMain->m_pNewWndTB)
        return FALSE;
    // The high word of wParam carries the notification code, so only the low word is the id.
    const int iId = int(LOWORD(wParam));
    if (m_mapButtons.count(iId)) {
        bool bDone = false;
        for (const T_ButtonPage& p : kButtonPages) {
            if (p.iId == iId) {
                pMain->OpenCfmPage(p.pszPage);
                bDone = true;
            }
        }
        if (!bDone) {
            switch (iId) {
            case 9003: pMain->ShowCurrentMerchKLine(); break;
            case 9006: pMain->RunTradeProgram(); break;
            case 9007: pMain->RunFormulaManager(); break;
            case 9008: pMain->ShowSelfDrawBarChecked(); break;
            default:
                if (iId >= kFirstCycleId && iId <= kLastCycleId)
                    ChangeKLineCycle(iId);
                break;
            }
        }
    }
    // Reached for handled and unknown ids alike.
    return CWnd::OnCommand(wParam, lParam);
}

void CShortCutMenuToolBar::ChangeKLineCycle(int iId)
{
    const int c = CycleCommandOf(iId);
    CMainFrame* pMain = BarMainFrame();
    // Stops the -1 that CycleCommandOf gives for an id without a cycle.
    if (c < 32790 || c > 32805 || !pMain)
        return;
    CIoViewBase* pActive = pMain->GetActiveIoView();
    if (pActive && (pActive->IsKindOf(RUNTIME_CLASS(CIoViewReportArbitrage)) ||
                    pActive->IsKindOf(RUNTIME_CLASS(CIoViewKLineArbitrage)) ||
                    pActive->IsKindOf(RUNTIME_CLASS(CIoViewTrendArbitrage)))) {
        // For an arbitrage view, a K-line already in the page is used; if there is none, the frame
        // is asked to show one and the page is searched again.
        CIoViewBase* pKLine = FindKLineInActivePage(pMain);
        if (!pKLine) {
            pMain->ShowNewArbitrage(pActive);
            pKLine = FindKLineInActivePage(pMain);
        }
        if (pKLine)
            pKLine->KLineCycleChange(UINT(c));
        return;
    }
    // This view takes the cycle itself, so no K-line page is opened.
    if (pActive && pActive->IsKindOf(RUNTIME_CLASS(CIoViewDuoGuTongLie))) {
        pActive->KLineCycleChange(UINT(c));
        return;
    }
    CIoViewBase* pKLine = FindKLineInActivePage(pMain);
    if (!pKLine && pMain->m_pNewWndTB) {
        // Kind 2 is the K-line chart. The active page may have changed by then, so the search is
        // repeated; if it still finds nothing, the command has no effect.
        pMain->ShowSpecialPageKind(2);
        pKLine = FindKLineInActivePage(pMain);
    }
    if (pKLine) {
        // The K-line may lie behind another view of the page, so it is raised before its cycle
        // changes.
        pKLine->BringIoViewToFront(CString());
        pKLine->KLineCycleChange(UINT(c));
    }
}
