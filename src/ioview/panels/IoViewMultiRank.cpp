/*
 * Shows nine ranking lists of one block in a three by three grid under a title bar, and lets a
 * context menu switch the block. FromXml or DoInitNoXml creates the child views, which the array
 * owns until DeleteRankViews; LayoutRankViews places them and sets the title rectangle that
 * OnPaint draws from. m_iBlockId is the shared state: SetBlock changes it and passes it to the
 * children, while the title and the menu read it. Layout and painting compute the cell sizes
 * separately with the same formulas, which have to stay equal.
 */
#include "ioview/panels/IoViewMultiRank.h"

#include "centerhub/BlockConfig.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/panels/IoViewReportRank.h"

#include <tinyxml.h>

#include <cstring>

IMPLEMENT_DYNCREATE(CIoViewMultiRank, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMultiRank, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// Column by column: rise, fall, amplitude; the two speeds and volume ratio; bid ratios, amount.
constexpr int kMultiRankKinds[CIoViewMultiRank::kChildCount] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
constexpr COLORREF kMultiRankTitleBk = RGB(42, 43, 45);
constexpr COLORREF kMultiRankTitleText = RGB(255, 212, 79);
constexpr COLORREF kMultiRankLine = RGB(83, 83, 83);

}  // namespace

// Starts with the pseudo id and replaces it only if the block configuration exists and really
// knows the default market class block.
CIoViewMultiRank::CIoViewMultiRank() : m_iBlockId(CBlockConfig::GetDefaultMarketlClassBlockPseudoId())
{
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        if (pConfig->FindBlock(pConfig->GetDefaultMarketClassBlockId()))
            m_iBlockId = pConfig->GetDefaultMarketClassBlockId();
}

CIoViewMultiRank::~CIoViewMultiRank()
{
    DeleteRankViews();
}

// Positions run row by row: position 5, the last cell of the middle row, has kind 7. Outside 0 to
// 8 the result is -1.
int CIoViewMultiRank::GetRankTypeAt(int iPos)
{
    return iPos >= 0 && iPos < kChildCount ? kMultiRankKinds[iPos] : -1;
}

void CIoViewMultiRank::DeleteRankViews()
{
    for (INT_PTR i = 0; i < m_aRankViews.GetSize(); ++i) {
        CIoViewReportRank* p = m_aRankViews[i];
        // The windows may already be gone together with their parent, so only a live one is
        // destroyed.
        if (p && p->GetSafeHwnd())
            p->DestroyWindow();
        delete p;
    }
    m_aRankViews.RemoveAll();
}

int CIoViewMultiRank::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int iResult = CIoViewBase::OnCreate(lpCreateStruct);
    if (iResult == -1)
        return -1;
    // The face is set up here but the children are not created yet; they wait for FromXml or
    // DoInitNoXml.
    InitialIoViewFace(this);
    return iResult;
}

void CIoViewMultiRank::CreateRankViews()
{
    if (!m_hWnd)
        return;
    for (int p = 0; p < kChildCount; ++p) {
        auto* pView = new CIoViewReportRank;
        // Handed over before Create, so that the view has it while its window comes into being.
        if (m_pAbsCenterManager)
            pView->SetCenterManager(m_pAbsCenterManager);
        // A view whose window cannot be created is dropped and the others are still made.
        if (!pView->Create(AfxRegisterWndClass(0), L"", 0x50000100, CRect(0, 0, 0, 0), this, UINT(kChildIdFirst + p))) {
            delete pView;
            continue;
        }
        pView->SetShowBlockName(FALSE);
        pView->SetHeaderIndex(kMultiRankKinds[p]);
        m_aRankViews.Add(pView);
    }
    if (!m_aRankViews.IsEmpty() && m_aRankViews[0])
        m_aRankViews[0]->OnIoViewActive();
    // The children were created with empty rectangles and show nothing until they are placed.
    LayoutRankViews();
}

bool CIoViewMultiRank::FromXml(TiXmlElement* pElement)
{
    // Both the element's name and its view type must match before any child is created, so a
    // foreign element leaves the board unchanged.
    if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    CreateRankViews();
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (!m_aRankViews.IsEmpty() && m_hWnd) {
        LayoutRankViews();
        RedrawWindow();
    }
    return true;
}

void CIoViewMultiRank::DoInitNoXml()
{
    // Keeps existing children from being created a second time.
    if (m_aRankViews.IsEmpty())
        CreateRankViews();
}

CString CIoViewMultiRank::ToXml()
{
    // The block is not kept: a restored board starts with the default one.
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), CStringA(CW2A(GetIoViewXmlName(), CP_UTF8)).GetString());
    return FinishIoViewXml(Element);
}

bool CIoViewMultiRank::SetBlock(int iBlockId)
{
    // An unknown block is refused before anything changes, so the title and the lists keep the old
    // one.
    if (!CBlockConfig::Instance()->FindBlock(iBlockId))
        return false;
    m_iBlockId = iBlockId;
    for (INT_PTR i = 0; i < m_aRankViews.GetSize(); ++i) {
        if (m_aRankViews[i])
            m_aRankViews[i]->SetBlock(iBlockId);
        if (m_hWnd)
            RedrawWindow();
    }
    return true;
}

CString CIoViewMultiRank::GetTitleText() const
{
    CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(m_iBlockId);
    // The block may be missing from the configuration; the title then goes without a name.
    if (!pBlock)
        return L"综合排名";
    CString s;
    s.Format(L"综合排名 - %s", (LPCWSTR)pBlock->m_blockInfo.m_StrBlockName);
    return s;
}

int CIoViewMultiRank::TitleHeight()
{
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    // Measured in the font OnPaint uses for the title, plus 6 pixels of room: a text 16 high gives
    // 22.
    const int h = dc.GetTextExtent(L"测试高度").cy + 6;
    dc.SelectObject(pOld);
    return h;
}

void CIoViewMultiRank::LayoutRankViews()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Set even without children, because OnPaint draws the title from it.
    m_RectTitle = rc;
    m_RectTitle.bottom = rc.top + TitleHeight();
    if (m_aRankViews.IsEmpty())
        return;
    CRect A = rc;
    A.top = m_RectTitle.bottom + 1;
    // Two one-pixel gaps separate the columns: a width of 1000 gives 332 for each of the first
    // two.
    const int w = (A.Width() - 2) / 3;
    const int h = (A.Height() - 1) / 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int p = i * 3 + j;
            if (p >= m_aRankViews.GetSize() || !m_aRankViews[p] || !m_aRankViews[p]->GetSafeHwnd())
                continue;
            const int left = A.left + j * (w + 1);
            const int top = A.top + i * (h + 1);
            // The last column and row take what the division left over: at 1000 wide the third
            // column starts at 666 and is 334 wide, so no strip stays uncovered on the right.
            const int cx = j == 2 ? A.Width() - 2 * (w + 1) : w;
            const int cy = i == 2 ? A.Height() - 2 * (h + 1) : h;
            m_aRankViews[p]->MoveWindow(left, top, cx, cy);
        }
}

void CIoViewMultiRank::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // Before the redraw, which needs the new title rectangle.
    LayoutRankViews();
    RedrawWindow();
}

BOOL CIoViewMultiRank::OnEraseBkgnd(CDC*)
{
    // Not erasing avoids a flash of background beneath the title and the lists.
    return TRUE;
}

void CIoViewMultiRank::OnPaint()
{
    CPaintDC dc(this);
    // The matching RestoreDC takes the local pen and the font out of the DC before the pen is
    // destroyed.
    const int iSaved = dc.SaveDC();
    CRect rc;
    GetClientRect(&rc);
    dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    dc.SetTextColor(kMultiRankTitleText);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(m_RectTitle, kMultiRankTitleBk);
    CRect rcText = m_RectTitle;
    dc.DrawText(GetTitleText(), rcText, 37);
    CPen pen(PS_SOLID, 1, kMultiRankLine);
    dc.SelectObject(&pen);
    dc.MoveTo(m_RectTitle.left, m_RectTitle.bottom);
    dc.LineTo(m_RectTitle.right, m_RectTitle.bottom);
    // Separators: rows and columns of the children's area, one pixel gaps between them.
    CRect A = rc;
    A.top = m_RectTitle.bottom + 1;
    // The same division as in LayoutRankViews. At a width of 1000 the vertical lines fall on 332
    // and 665, exactly the gaps between the children; another formula here would put them under
    // the lists.
    const int w = (A.Width() - 2) / 3;
    const int h = (A.Height() - 1) / 3;
    for (int k = 1; k < 3; ++k) {
        const int y = A.top + k * (h + 1) - 1;
        dc.MoveTo(rc.left, y);
        dc.LineTo(rc.right, y);
        const int x = A.left + k * (w + 1) - 1;
        dc.MoveTo(x, m_RectTitle.bottom);
        dc.LineTo(x, rc.bottom);
    }
    dc.RestoreDC(iSaved);
}

// Leaves out null entries and the block already shown. The caller uses the list's order to turn a
// menu command back into a block.
void CIoViewMultiRank::GetMenuBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aAll;
    CBlockConfig::Instance()->GetMarketClassBlocks(aAll);
    for (INT_PTR i = 0; i < aAll.GetSize(); ++i)
        if (aAll[i] && aAll[i]->m_blockInfo.m_iBlockId != m_iBlockId)
            aBlocks.Add(aAll[i]);
}

int CIoViewMultiRank::TrackBlockMenu(CNewMenu& Menu, CPoint pt)
{
    CWnd* pMain = AfxGetMainWnd();
    // TPM_RETURNCMD makes the call return the chosen command id, and TPM_NONOTIFY keeps the menu
    // from sending messages to its owner.
    return Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, pMain ? pMain : this);
}

void CIoViewMultiRank::OnContextMenu(CWnd*, CPoint point)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    // A menu opened from the keyboard arrives with the point (-1, -1); it is then placed at the
    // window's corner.
    if (!rcWnd.PtInRect(point))
        point = rcWnd.TopLeft();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    GetMenuBlocks(aBlocks);
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        Menu.AppendODMenu(aBlocks[i]->m_blockInfo.m_StrBlockName, MF_STRING, UINT_PTR(kCmdBlockFirst + i));
    const int iCmd = TrackBlockMenu(Menu, point);
    // The id carries the index: the third entry is kCmdBlockFirst + 2 and leads to aBlocks[2]. The
    // size test keeps an id beyond the list from being used as an index.
    if (iCmd >= kCmdBlockFirst && iCmd <= kCmdBlockLast && iCmd - kCmdBlockFirst < aBlocks.GetSize())
        SetBlock(aBlocks[iCmd - kCmdBlockFirst]->m_blockInfo.m_iBlockId);
}
