// The chart's tool buttons: the top merchandise bar, the top tool bar (cycle buttons on the
// left, then extra merchandise buttons, region or trend buttons on the right) and the index
// tool bar along the bottom edge. They are no windows: the chart places them, paints them
// into its own device context and feeds them the mouse.
#include "ioview/chart/IoViewChart.h"

#include "app/MainFrm.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "toolbar/DlgPullDown.h"

#include <algorithm>

namespace {

// Asks the font factory for the face name to use, so the bar buttons, the index tabs and the
// pop-up items all draw with the same face.
CString ChartBtnFontFace()
{
    return gFontFactory.GetExistFontName(L"Arial");
}

// The measure of the right-hand buttons and the merchandise name: Arial, 13 pixels.
int ChartBtnTextWidth(CWnd* pWnd, const CString& StrText)
{
    // The negative height asks for a character height of 13 pixels rather than a cell height. The
    // layout code relies on this font for its widths, so a change here moves the right-hand
    // buttons, the extra merchandise buttons and the centred name together.
    LOGFONT lf;
    CFontFactory::MakeLogFont(lf, L"Arial", -13, FW_NORMAL);
    lf.lfOutPrecision = OUT_STRING_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    CFont* pFont = gFontFactory.GetFont(lf);
    // Without a window handle the reference is the screen DC, so a measure can still be taken
    // before the chart window exists.
    CClientDC dcRef(pWnd && pWnd->GetSafeHwnd() ? pWnd : nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&dcRef);
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    const int cx = dc.GetTextExtent(StrText).cx;
    // The font belongs to the font factory and is not deleted here. It has to leave the DC before
    // the DC goes away at the end of the function.
    if (pOld)
        dc.SelectObject(pOld);
    return cx;
}

// Tests the first character only, and only for the unaccented letters A to Z in either case.
// "MACD" gives true, while "5分", a Chinese name and an empty string give false.
bool ChartBtnStartsLatin(const CString& Str)
{
    if (Str.IsEmpty())
        return false;
    const wchar_t c = Str[0];
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Returns a raw pointer that the caller takes over; LoadToolBarImages hands it straight to a smart
// pointer.
Gdiplus::Image* ChartBtnLoadSkinImage(int iPath)
{
    return ImageFromFile(CSkinManager::Ins()->GetImagePath(iPath, CString()));
}

// A bar button with the defaults every bar shares.
CNCButton MakeChartBarButton(CWnd* pParent, const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId,
                             const CString& StrSimplified, const CString& StrTraditional, float fFontSize)
{
    // Caption slot 0 takes the traditional text. The simplified text given to CreateButton is the
    // one the rest of the code reads back as slot 1 for measuring and for comparing names.
    CNCButton Btn;
    Btn.CreateButton(StrSimplified, rc, pParent, pImage, nKind, UINT(iId), L"");
    Btn.SetCaption(StrTraditional, FALSE, 0);
    Btn.SetClientDC(TRUE);
    Btn.SetFont(ChartBtnFontFace(), fFontSize, 0);
    Btn.SetTextOffPos(0, 1);
    return Btn;
}

// Walks the map in id order and returns the id of the first button under the point, or -1. Buttons
// with an empty rectangle are passed over: they have not been laid out yet or found no room in the
// bar.
template <class TMap>
int ChartBtnHit(TMap& map, CPoint pt)
{
    for (auto& [iId, Btn] : map)
        if (!Btn.GetRect().IsRectEmpty() && Btn.PtInButton(pt, FALSE))
            return iId;
    return -1;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------------------

void CIoViewChart::CreateToolButtons()
{
    // The images come first because the merchandise bar buttons take raw pointers to them. The
    // cycle buttons come before the extra merchandise buttons, which are placed from the cycle
    // buttons' right edge. The colours come last because they are applied by walking the filled
    // maps.
    LoadToolBarImages();
    CreateCycleButtons();
    CreateTopMerchBarButtons();
    if (IsKLineKind(m_iChartType))
        CreateRegionButtons();
    else
        CreateTrendButtons();
    CreateExpMerchButtons();
    CreateIndexToolBarButtons();
    ApplyToolBarColors();
}

// Builds the button locally and then copies it into the map, so a second call with the same id
// replaces the first button. The background set here is provisional: ApplyToolBarColors overwrites
// it at the end of CreateToolButtons.
void CIoViewChart::AddCycleButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId,
                                  const CString& StrSimplified, const CString& StrTraditional)
{
    CNCButton Btn = MakeChartBarButton(this, rc, pImage, nKind, iId, StrSimplified, StrTraditional, 9.0f);
    Btn.SetBtnBkgColor(GetIoViewColor(ESCBackground));
    Btn.SetAreaOffset(CRect(1, 1, 1, 1));
    Btn.EnableDrawEx(TRUE);
    m_mapCycleBtns[iId] = Btn;
}

// The caller passes an empty rectangle, so the button can be neither hit nor drawn until
// LayoutRegionButtons gives it a place.
void CIoViewChart::AddRegionButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId,
                                   const CString& StrSimplified, const CString& StrTraditional)
{
    CNCButton Btn = MakeChartBarButton(this, rc, pImage, nKind, iId, StrSimplified, StrTraditional, 9.0f);
    Btn.SetBtnBkgColor(GetIoViewColor(ESCBackground));
    Btn.SetAreaOffset(CRect(1, 1, 1, 1));
    Btn.EnableDrawEx(TRUE);
    m_mapRegionBtns[iId] = Btn;
}

// As with the region buttons, the place comes later, from LayoutTrendButtons. The separate map
// lets the two right-hand groups be laid out and hit-tested independently.
void CIoViewChart::AddTrendButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId,
                                  const CString& StrSimplified, const CString& StrTraditional)
{
    CNCButton Btn = MakeChartBarButton(this, rc, pImage, nKind, iId, StrSimplified, StrTraditional, 9.0f);
    Btn.SetBtnBkgColor(GetIoViewColor(ESCBackground));
    Btn.SetAreaOffset(CRect(1, 1, 1, 1));
    Btn.EnableDrawEx(TRUE);
    m_mapTrendBtns[iId] = Btn;
}

// The merchandise bar uses a larger font than the other bars and leaves the extended drawing off,
// which is why it does not share the steps of the other Add methods.
void CIoViewChart::AddTopMerchBarButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId,
                                        const CString& StrSimplified, const CString& StrTraditional)
{
    m_mapTopMerchBtns[iId] = MakeChartBarButton(this, rc, pImage, nKind, iId, StrSimplified, StrTraditional, 11.8f);
}

void CIoViewChart::AddExpMerchButton(const CRect& rc, Gdiplus::Image* pImage, UINT nKind, int iId,
                                     const CString& StrSimplified, const CString& StrTraditional)
{
    CNCButton Btn = MakeChartBarButton(this, rc, pImage, nKind, iId, StrSimplified, StrTraditional, 9.0f);
    Btn.EnableDrawEx(TRUE);
    m_mapExpMerchBtns[iId] = Btn;
}

// Places the cycle buttons from left to right and leaves the right edge of the last one in
// m_iLeftBtnsRight, the limit that the right-hand group must not cross. These places depend on the
// merchandise bar's height but not on the window's width.
void CIoViewChart::CreateCycleButtons()
{
    m_mapCycleBtns.clear();
    // bKind8 marks the buttons that are also offered on chart type 8; the trend and the two zoom
    // buttons are left out there.
    struct T_Cycle {
        const wchar_t* pszSimplified;
        const wchar_t* pszTraditional;
        int iId;
        UINT nKind;
        int iWidth;
        bool bKind8;
    };
    // The order of the rows is the order on screen. The K-line ids are 32790 plus the interval
    // number, which UpdateTopToolBarStates relies on: interval 0 is 32790 (1分), interval 1 is
    // 32791 (日线) and interval 2 is 32792 (5分). A new row has to keep to that sum or its button is
    // never checked.
    static const T_Cycle s_aCycles[] = {
        {L"分时", L"分時", kBtnCycleTrend, 3, 45, false},
        {L"1分", L"1分", 32790, 3, 45, true},
        {L"5分", L"5分", 32792, 3, 45, true},
        {L"15分", L"15分", 32793, 3, 45, true},
        {L"30分", L"30分", 32794, 3, 45, true},
        {L"60分", L"60分", 32795, 3, 45, true},
        {L"多分钟", L"多分鐘", 32796, 3, 45, true},
        {L"日线", L"日線", 32791, 3, 45, true},
        {L"周线", L"周線", 32798, 3, 45, true},
        {L"更多 ▼", L"更多 ▼", kBtnCycleMore, 0, 75, true},
        {L"放大", L"放大", kBtnZoomIn, 0, 45, false},
        {L"缩小", L"縮小", kBtnZoomOut, 0, 45, false},
    };
    const int iTop = m_iTopMerchBarHeight;
    int x = 0;
    bool bFirst = true;
    m_iLeftBtnsRight = 0;
    for (const T_Cycle& c : s_aCycles) {
        if (m_iChartType == 8 && !c.bKind8)
            continue;
        if (!bFirst)
            x -= 1;  // neighbours share their frame line
        bFirst = false;
        // Worked through for the full set: the first button spans 0 to 45, the second 44 to 89,
        // and the ninth ends at 397. The wide button then spans 396 to 471 and the two zoom
        // buttons end at 515 and 559. On chart type 8 the nine remaining buttons end at 427.
        const CRect rc(x, iTop, x + c.iWidth, iTop + 22);
        AddCycleButton(rc, nullptr, c.nKind, c.iId, c.pszSimplified, c.pszTraditional);
        if (c.iId == kBtnCycleTrend) {
            // No custom frame line in ctrlpack's button: the extended lines give the same edge.
            m_mapCycleBtns[c.iId].SetDrawExLine(FALSE, TRUE);
        }
        x = rc.right;
        m_iLeftBtnsRight = rc.right;
    }
}

void CIoViewChart::CreateRegionButtons()
{
    // Clearing before the type test means that chart type 8 ends up with no region buttons, rather
    // than with those of the previous chart type.
    m_mapRegionBtns.clear();
    if (m_iChartType == 8)
        return;
    // All five start with an empty rectangle. Their order on screen follows their ids in the map,
    // not the order of the calls below.
    const CRect rc;
    AddRegionButton(rc, nullptr, 0, kBtnExtraShow, L"附加显示", L"附加顯示");
    AddRegionButton(rc, nullptr, 0, kBtnWeight, L"复权", L"復權");
    AddRegionButton(rc, nullptr, 0, kBtnRegionZoom, L"全屏", L"全屏");
    AddRegionButton(rc, nullptr, 0, kBtnHideMainIndex, L"隐藏主图指标", L"隱藏主圖指標");
    AddRegionButton(rc, nullptr, 0, kBtnSelfDraw, L"画线", L"畫線");
}

void CIoViewChart::CreateTrendButtons()
{
    // Same scheme as the region buttons: empty rectangles now, places from LayoutTrendButtons once
    // there is a window to measure against.
    m_mapTrendBtns.clear();
    const CRect rc;
    AddTrendButton(rc, nullptr, 0, kBtnTrendAuction, L"竞价", L"競價");
    AddTrendButton(rc, nullptr, 0, kBtnTrendZoom, L"全屏", L"全屏");
}

void CIoViewChart::CreateTopMerchBarButtons()
{
    if (m_iTopMerchBarHeight > 0)
        m_mapTopMerchBtns.clear();
    const CRect rc;
    // The name button is rebuilt like the others, so a caption still held by the map is read out
    // first and handed to the new button. Testing with count keeps the lookup from inserting an
    // empty button.
    const CString StrName = m_mapTopMerchBtns.count(kBtnMerchName) ? m_mapTopMerchBtns[kBtnMerchName].GetCaption(1)
                                                                      : CString();
    AddTopMerchBarButton(rc, m_pImageMerchPrev.get(), 3, kBtnMerchPrev, L"", L"");
    AddTopMerchBarButton(rc, nullptr, 3, kBtnMerchName, StrName, L"");
    AddTopMerchBarButton(rc, m_pImageMerchNext.get(), 3, kBtnMerchNext, L"", L"");
}

// Each id is kBtnExpMerchFirst plus the position in m_aSpecialMerchBtns, so subtracting the first
// id leads back to the entry. The buttons have to be rebuilt whenever that array changes, or ids
// and entries drift apart.
void CIoViewChart::CreateExpMerchButtons()
{
    m_mapExpMerchBtns.clear();
    if (m_aSpecialMerchBtns.empty())
        return;
    for (size_t i = 0; i < m_aSpecialMerchBtns.size(); ++i)
        AddExpMerchButton(CRect(), nullptr, 3, kBtnExpMerchFirst + int(i), m_aSpecialMerchBtns[i].m_StrName, L"");
    if (m_bShowExpBtn)
        LayoutExpMerchButtons();
}

// Lets a name into the tool bar only if it can be used: the Stelmar name in any letter case,
// anything at all on chart type 0, and otherwise a name for which the formula library has an
// entry. Other names are dropped silently.
void CIoViewChart::AddIndexToolBarName(const CString& StrName)
{
    if (StrName.CompareNoCase(L"Stelmar指标") == 0 || m_iChartType == 0 ||
        CFormulaLib::instance()->GetFomular(CLanguage::ConvertTS(StrName, TRUE)))
        m_aIndexToolBarNames.Add(StrName);
}

// Only the width of the finished tab counts. The rectangle passed in is replaced at the end by one
// of zero height, and LayoutIndexToolBar later supplies the position and height while keeping the
// width.
void CIoViewChart::AddIndexToolBarButton(const CRect& rc, int iId, const CString& StrCaption, const CString& StrValue)
{
    CPolygonButton Btn;
    const CString StrShown = LgConvertTS(StrCaption);
    Btn.CreateButton(StrShown, &rc, this, UINT(iId), 0, 0);
    Btn.SetCaption(ConvertSimplifiedToTraditional(StrCaption), FALSE, 0);
    Btn.SetClientDC(TRUE);
    Btn.EnableDrawEx(TRUE);
    // The value travels with the tab in user data slot 0; a tab without a value leaves the slot
    // untouched.
    if (!StrValue.IsEmpty())
        Btn.SetUserData(0, StrValue);
    Btn.SetFont(ChartBtnFontFace(), 9.0f, 0);
    Btn.SetTextOffPos(0, 2);
    Btn.SetDrawExLine(FALSE, FALSE);
    Btn.SetDrawExTopLine(FALSE);
    Btn.SetDrawBkgClr(FALSE);
    Btn.SetNoWrap(TRUE);
    // Measured in the font the tab is drawn in, so a caption never wraps.
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    CFont* pFont = gFontFactory.GetPointFont(L"Arial", 90);
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    int iWidth = dc.GetTextExtent(StrShown).cx;
    if (pOld)
        dc.SelectObject(pOld);
    // The text gets a little air, and two pixels more if it starts with a Latin letter: a measured
    // width of 30 becomes 36 for "MACD" but 34 for a Chinese name.
    iWidth += ChartBtnStartsLatin(StrShown) ? 6 : 4;
    if (auto it = m_mapIndexTabStyle.find(iId); it != m_mapIndexTabStyle.end() && it->second.m_iWidth > 0)
        iWidth = it->second.m_iWidth;  // the element fixes the tab's width
    Btn.SetRect(CRect(0, 0, iWidth, 0));
    m_mapIndexTabs[iId] = Btn;
}

// Ids come from the position in the name list, except for the fixed Stelmar id, which still uses
// up its position: a list of A, Stelmar, B gives first + 0, the Stelmar id, first + 2. The style
// and value maps are keyed by the same ids, so reordering the names moves those settings to other
// tabs.
int CIoViewChart::IndexToolBarIdAt(const CString& StrName, int i)
{
    return StrName.CompareNoCase(L"Stelmar指标") == 0 ? int(kBtnIndexStelmar) : kBtnIndexTabFirst + i;
}

// Returns 0 both for a tab without a style and for a style whose setting is not positive, so
// callers need only test for 1 or more.
int CIoViewChart::GetIndexTabOpenCfm(int iId) const
{
    auto it = m_mapIndexTabStyle.find(iId);
    return it != m_mapIndexTabStyle.end() && it->second.m_iOpenCfm > 0 ? it->second.m_iOpenCfm : 0;
}

void CIoViewChart::CreateIndexToolBarButtons()
{
    // The hidden list holds pointers into this map, so both are cleared together; otherwise the
    // list would point at destroyed tabs.
    m_mapIndexTabs.clear();
    m_aHiddenIndexTabs.clear();
    m_iFirstHiddenIndexId = -1;
    int x = 0;
    for (INT_PTR i = 0; i < m_aIndexToolBarNames.GetSize(); ++i) {
        const CString& StrName = m_aIndexToolBarNames[i];
        const int iId = IndexToolBarIdAt(StrName, int(i));
        auto itValue = m_mapIndexTabValue.find(iId);
        AddIndexToolBarButton(CRect(x, 0, x + 60, 0), iId, StrName,
                              itValue != m_mapIndexTabValue.end() ? itValue->second : CString());
        x += 59;
    }
    // Placement needs the client rectangle. Without a window the tabs keep zero height until
    // LayoutToolButtons runs later.
    if (m_hWnd)
        LayoutIndexToolBar();
}

// Fills the list behind the "more" button with month, quarter and year, which are intervals 9, 10
// and 11 counted from id 32790. The items hold a plain pointer to the drop-item image, so the list
// must be rebuilt each time that image is reloaded.
void CIoViewChart::BuildMoreCycleItems()
{
    m_aCycleDropItems.clear();
    static const struct {
        int iId;
        const wchar_t* pszSimplified;
        const wchar_t* pszTraditional;
    } s_aItems[] = {{32799, L"月线", L"月線"}, {32800, L"季线", L"季線"}, {32801, L"年线", L"年線"}};
    for (const auto& it : s_aItems) {
        T_CycleDropItem Item;
        Item.m_iId = it.iId;
        Item.m_StrSimplified = it.pszSimplified;
        Item.m_StrTraditional = it.pszTraditional;
        Item.m_pImage = m_pImageDropItem.get();
        m_aCycleDropItems.push_back(Item);
    }
}

// ---- colours and images -------------------------------------------------------------------------------

void CIoViewChart::ApplyToolBarColors()
{
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor Text = pSkin->GetThreeColor(ESTCButtonText);
    const T_SkinThreeColor TextBkg = pSkin->GetThreeColor(ESTCButtonBk);
    const Gdiplus::Color Frame = Gdiplus::Color::FromCOLORREF(pSkin->GetOneColor(ESOCToolBarSep));
    const COLORREF clrBack = pSkin->GetOneColor(ESOCToolBarBk);
    // The look shared by all the bars: three state colours for the text and its background, one
    // frame colour for all three states, and the bar's own background.
    auto paint = [&](CNCButton& Btn) {
        Btn.SetTextColor(Text);
        Btn.SetTextBkgColor(TextBkg);
        Btn.SetTextFrameColor(Frame, Frame, Frame);
        Btn.SetBtnBkgColor(clrBack);
    };
    for (auto* pMap : {&m_mapCycleBtns, &m_mapRegionBtns, &m_mapTrendBtns, &m_mapExpMerchBtns})
        for (auto& [iId, Btn] : *pMap)
            paint(Btn);
    COLORREF clrText1 = 0, clrText2 = 0, clrText3 = 0, clrBk1 = 0, clrBk2 = 0, clrBk3 = 0;
    pSkin->GetThreeColor(ESTCButtonText, clrText1, clrText2, clrText3);
    pSkin->GetThreeColor(ESTCButtonBk, clrBk1, clrBk2, clrBk3);
    for (auto& [iId, Btn] : m_mapTopMerchBtns) {
        if (iId == kBtnMerchName) {
            // A COLORREF is laid out as blue, green, red, so 0xB25F36 is red 0x36, green 0x5F,
            // blue 0xB2: a medium blue used for skin type 1 only. Giving all three states one
            // colour keeps the name from changing under the mouse, and a frame in the background
            // colour does not show.
            const Gdiplus::Color Name =
                Gdiplus::Color::FromCOLORREF(CSkinManager::GetSkinType() == 1 ? COLORREF(0xB25F36) : clrText1);
            const Gdiplus::Color Bk = Gdiplus::Color::FromCOLORREF(clrBk1);
            Btn.SetTextColor(Name, Name, Name);
            Btn.SetTextBkgColor(Bk, Bk, Bk);
            Btn.SetTextFrameColor(Bk, Bk, Bk);
            Btn.SetBtnBkgColor(clrBack);
        } else {
            paint(Btn);
        }
    }
    for (auto& [iId, Btn] : m_mapIndexTabs) {
        paint(Btn);
        auto it = m_mapIndexTabStyle.find(iId);
        if (it == m_mapIndexTabStyle.end())
            continue;
        // A styled tab keeps its record's colours; an unset one stays the bar's.
        const T_IndexBtnStyle& r = it->second;
        // An empty string in the style record means "not set" and gives the skin's colour. The
        // same default is passed along when a string has to be parsed.
        auto pick = [](const CString& Str, COLORREF clrDefault) {
            return Gdiplus::Color::FromCOLORREF(Str.IsEmpty() ? clrDefault : StrToColorRef(Str, clrDefault));
        };
        Btn.SetTextColor(pick(r.m_StrNormalText, Text.m_clrNormal), pick(r.m_StrHotText, Text.m_clrHover),
                         pick(r.m_StrPressText, Text.m_clrSelect));
        Btn.SetTextBkgColor(pick(r.m_StrNormalBk, TextBkg.m_clrNormal), pick(r.m_StrHotBk, TextBkg.m_clrHover),
                            pick(r.m_StrPressBk, TextBkg.m_clrSelect));
    }
}

// Each reset frees the old image while buttons may still point at it, so nothing may be painted
// until the pointers below have been replaced. On the first call the map is empty and the count
// tests skip that step.
void CIoViewChart::LoadToolBarImages()
{
    m_pImageMerchPrev.reset(ChartBtnLoadSkinImage(ESIPChartButton19));
    m_pImageMerchNext.reset(ChartBtnLoadSkinImage(ESIPChartButton21));
    m_pImageDropItem.reset(ChartBtnLoadSkinImage(ESIPChartDropItem));
    // The buttons only point at the images: each gets the new one or none.
    if (m_mapTopMerchBtns.count(kBtnMerchPrev))
        m_mapTopMerchBtns[kBtnMerchPrev].SetImage(m_pImageMerchPrev.get(), FALSE);
    if (m_mapTopMerchBtns.count(kBtnMerchNext))
        m_mapTopMerchBtns[kBtnMerchNext].SetImage(m_pImageMerchNext.get(), FALSE);
    // Has to follow the reset of the drop-item image, because the items copy its raw pointer.
    BuildMoreCycleItems();
    m_aPopupBtns.clear();  // they may point at the freed drop-item image
}

// Changes images and colours on the existing buttons instead of creating them anew, so captions,
// checks and rectangles survive a change of skin.
void CIoViewChart::OnToolBarSkinChanged()
{
    LoadToolBarImages();
    ApplyToolBarColors();
}

// ---- layout -------------------------------------------------------------------------------------------

void CIoViewChart::LayoutToolButtons()
{
    // Both group layouts write m_iRightBtnsWidth, so the group that belongs to the current chart
    // kind runs last and its width is the one that remains.
    if (IsKLineKind(m_iChartType)) {
        LayoutTrendButtons();
        LayoutRegionButtons();
    } else {
        LayoutRegionButtons();
        LayoutTrendButtons();
    }
    LayoutTopMerchBar();
    if (m_bShowExpBtn)
        LayoutExpMerchButtons();
    LayoutIndexToolBar();
}

namespace {

// The right-hand group: the smallest id at the right edge, the others leftwards; a button
// that would reach into the left-hand buttons gets no rectangle.
void ChartLayoutRightGroup(CWnd* pWnd, std::map<int, CNCButton>& map, int iTop, int iLeftEnd, bool bOverlap,
                           int& iTotal)
{
    CRect rcClient;
    pWnd->GetClientRect(&rcClient);
    iTotal = 0;
    bool bFirst = true;
    for (auto& [iId, Btn] : map) {
        // The width is taken from the simplified caption, slot 1, plus 20 pixels of padding.
        const int iWidth = ChartBtnTextWidth(pWnd, Btn.GetCaption(1)) + 20;
        iTotal += iWidth;
        if (bOverlap && !bFirst)
            iTotal -= 1;
        bFirst = false;
        // With a client width of 1000 and text widths of 30 and 40, the first button spans 950 to
        // 1000. With overlap the total is then 109 and the second spans 891 to 951, sharing one
        // pixel column; without overlap it spans 890 to 950. The total keeps growing for buttons
        // that find no room, so once one fails the ones further left fail too.
        const int x = rcClient.right - iTotal;
        if (x < iLeftEnd)
            Btn.SetRect(CRect());
        else
            Btn.SetRect(CRect(x, iTop, x + iWidth, iTop + 22));
    }
}

}  // namespace

void CIoViewChart::LayoutRegionButtons()
{
    if (!m_hWnd)
        return;
    // Region buttons share their frame lines, hence the overlap. The limit on the left is whatever
    // the last cycle or extra merchandise layout left in m_iLeftBtnsRight.
    ChartLayoutRightGroup(this, m_mapRegionBtns, m_iTopMerchBarHeight, m_iLeftBtnsRight, true, m_iRightBtnsWidth);
}

void CIoViewChart::LayoutTrendButtons()
{
    if (!m_hWnd)
        return;
    // Trend buttons stand edge to edge without sharing a line. The total goes into the same member
    // as for the region buttons.
    ChartLayoutRightGroup(this, m_mapTrendBtns, m_iTopMerchBarHeight, m_iLeftBtnsRight, false, m_iRightBtnsWidth);
}

// Centres the previous button, the name and the next button as one group. The three are created
// together, so finding the name stands for all of them, and the lookups below cannot insert empty
// buttons. Nothing is placed while the extra merchandise buttons are shown.
void CIoViewChart::LayoutTopMerchBar()
{
    if (!m_hWnd || m_bShowExpBtn || m_iTopMerchBarHeight <= 0 || !m_mapTopMerchBtns.count(kBtnMerchName))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int iTop = (m_iTopMerchBarHeight - 20) / 2;
    const int iNameWidth = std::max(160, ChartBtnTextWidth(this, m_mapTopMerchBtns[kBtnMerchName].GetCaption(1)) + 15);
    // In a client 1000 wide with a bar 30 high and a short name, the top is 5 and the group is 20
    // + 10 + 160 + 10 + 20 = 220. It starts at 390: previous 390 to 410, name 420 to 580, next 590
    // to 610. A text 200 wide makes the name 215 and moves both arrows outwards.
    const int iGroup = 20 + 10 + iNameWidth + 10 + 20;
    int x = rcClient.left + (rcClient.Width() - iGroup) / 2;
    m_mapTopMerchBtns[kBtnMerchPrev].SetRect(CRect(x, iTop, x + 20, iTop + 20));
    x += 30;
    m_mapTopMerchBtns[kBtnMerchName].SetRect(CRect(x, iTop, x + iNameWidth, iTop + 20));
    x += iNameWidth + 10;
    m_mapTopMerchBtns[kBtnMerchNext].SetRect(CRect(x, iTop, x + 20, iTop + 20));
}

// Starts two pixels right of the furthest cycle button, so cycle buttons ending at 559 put the
// first one at 561. It then moves m_iLeftBtnsRight to the end of the row, or back to the cycle
// buttons' edge if there are no extra buttons.
void CIoViewChart::LayoutExpMerchButtons()
{
    int iCycleRight = 0;
    for (auto& [iId, Btn] : m_mapCycleBtns)
        iCycleRight = std::max<int>(iCycleRight, Btn.GetRect().right);
    int x = iCycleRight + 2;
    for (auto& [iId, Btn] : m_mapExpMerchBtns) {
        const int iWidth = ChartBtnTextWidth(this, Btn.GetCaption(1)) + 8;
        Btn.SetRect(CRect(x, 2, x + iWidth, 24));
        x += iWidth;
    }
    m_iLeftBtnsRight = m_mapExpMerchBtns.empty() ? iCycleRight : x;
}

void CIoViewChart::LayoutIndexToolBar()
{
    if (m_mapIndexTabs.empty() || !m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The tabs start after the label and keep the width found at creation, so this can run on
    // every resize without changing them. Tabs past the right edge are still placed here;
    // DrawIndexToolBar decides which ones are hidden.
    int x = kIndexLabelWidth;
    for (auto& [iId, Btn] : m_mapIndexTabs) {
        const int iWidth = Btn.GetRect().Width();
        Btn.SetRect(CRect(x, rcClient.bottom - 22, x + iWidth, rcClient.bottom - 1));
        x += iWidth;
    }
}

// ---- states ---------------------------------------------------------------------------------------------

void CIoViewChart::UpdateTopToolBarStates(CFrameWnd* pFrame)
{
    // While the chart holds the mouse capture the checks are left alone, so a press or drag in
    // progress does not see them change.
    if (pFrame && GetCapture() != this) {
        const bool bKLine = m_iChartType == 1 || m_iChartType == 8 || m_iChartType == 4;
        // Interval 2 gives 32792 and checks 5分. Interval 9 gives 32799, an entry of the drop-down
        // list with no button in the bar, so no K-line button is checked. The value -1 matches no
        // id and clears them all.
        const int iCycleId = bKLine && m_iKLineInterval >= 0 ? 32790 + m_iKLineInterval : -1;
        for (auto& [iId, Btn] : m_mapCycleBtns) {
            if (iId >= 32790 && iId <= 32805)
                Btn.SetCheck(iId == iCycleId, FALSE);
            else if (iId == kBtnCycleTrend)
                Btn.SetCheck(!bKLine, FALSE);
        }
    }
    if ((m_iChartType == 1 || m_iChartType == 4) && m_mapRegionBtns.count(kBtnHideMainIndex) &&
        m_MerchParamArray.GetSize() > 0) {
        // The caption names what a click would do, so it reads "hide" while either flag is set or
        // some main chart index is shown. Both caption slots change together to keep the two
        // scripts in step.
        const bool bShown = m_bDrawSaneIndex || m_bDrawFalcorIndex || FindShownMainChartIndex();
        CNCButton& Btn = m_mapRegionBtns[kBtnHideMainIndex];
        Btn.SetCaption(bShown ? L"隱藏主圖指標" : L"顯示主圖指標", FALSE, 0);
        Btn.SetCaption(bShown ? L"隐藏主图指标" : L"显示主图指标", FALSE, 1);
    }
    if (m_bShowExpBtn && m_pMerchXml) {
        // Compares the simplified caption with the current merchandise's Chinese name; two buttons
        // with the same name would both be checked.
        for (auto& [iId, Btn] : m_mapExpMerchBtns)
            Btn.SetCheck(Btn.GetCaption(1) == m_pMerchXml->m_MerchInfo.m_StrMerchCnName, FALSE);
    }
}

void CIoViewChart::UpdateIndexToolBarChecks()
{
    if (m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return;
    // A page tab is checked while its page is the active one.
    CString StrPage;
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
        if (auto* pChild = dynamic_cast<CMPIChildFrame*>(pMain->MDIGetActive()))
            StrPage = pChild->GetCfmName();
    // This pass writes the check of each tab, which also clears the last paint's state. The steps
    // after it only switch checks on, so it has to stay first.
    for (auto& [iId, Btn] : m_mapIndexTabs)
        Btn.SetCheck(!StrPage.IsEmpty() && GetIndexTabOpenCfm(iId) >= 1 && Btn.GetCaption(-1) == StrPage, FALSE);
    // Indicator tabs: none while the first name has no formula.
    if (m_aIndexToolBarNames.GetSize() == 0 ||
        !CFormulaLib::instance()->GetFomular(CLanguage::ConvertTS(m_aIndexToolBarNames[0], TRUE)))
        return;
    if (m_iChartType == 1) {
        // On chart type 1 the name of the coloured K-line, if there is one, counts as a shown
        // indicator and checks its tab.
        const CString StrClr = GetClrKLineName();
        if (!StrClr.IsEmpty())
            for (auto& [iId, Btn] : m_mapIndexTabs)
                if (Btn.GetCaption(1) == StrClr)
                    Btn.SetCheck(TRUE, FALSE);
    }
    T_MerchNodeUserData* pData = m_MerchParamArray[0];
    for (int i = pData->GetIndexParamNum() - 1; i >= 0; --i) {
        T_IndexParam* p = pData->GetIndexParam(i);
        if (!p)
            continue;
        // Matches by simplified name and stops at the first tab found, so of two tabs with the
        // same name only the one with the lower id is checked for an indicator.
        for (auto& [iId, Btn] : m_mapIndexTabs)
            if (Btn.GetCaption(1) == p->strIndexName) {
                Btn.SetCheck(TRUE, FALSE);
                break;
            }
    }
}

void CIoViewChart::SetTitleButtonCaption(CString StrCaption)
{
    // The test for an empty map keeps the lookup below from creating a stray button before the bar
    // has been built.
    if (!m_bShowTopToolBar || m_mapTopMerchBtns.empty())
        return;
    m_mapTopMerchBtns[kBtnMerchName].SetCaption(StrCaption, TRUE, 1);
    // The width of the name button depends on its text, so the whole group is centred again after
    // each change.
    LayoutTopMerchBar();
}

// ---- hit tests -----------------------------------------------------------------------------------------

int CIoViewChart::HitCycleButton(CPoint pt) { return ChartBtnHit(m_mapCycleBtns, pt); }
int CIoViewChart::HitRegionButton(CPoint pt) { return ChartBtnHit(m_mapRegionBtns, pt); }
int CIoViewChart::HitTrendButton(CPoint pt) { return ChartBtnHit(m_mapTrendBtns, pt); }
int CIoViewChart::HitTopMerchBarButton(CPoint pt) { return ChartBtnHit(m_mapTopMerchBtns, pt); }
int CIoViewChart::HitExpMerchButton(CPoint pt) { return ChartBtnHit(m_mapExpMerchBtns, pt); }

int CIoViewChart::HitIndexTab(CPoint pt)
{
    for (auto& [iId, Btn] : m_mapIndexTabs)
        if (Btn.PtInButton(pt))
            return iId;
    return -1;
}

// ---- painting ------------------------------------------------------------------------------------------

void CIoViewChart::DrawToolBars()
{
    // Both bars are painted straight into the client area, which needs a window. The index bar is
    // also left out on chart type 2.
    if (!m_hWnd)
        return;
    if (m_bShowTopToolBar)
        DrawTopToolBar();
    if (IsIndexToolBarShown() && m_iChartType != 2)
        DrawIndexToolBar();
}

void CIoViewChart::DrawTopToolBar()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // One bitmap covers both top bars and is copied in a single step at the end, so the user does
    // not see half-drawn buttons. If the bitmap or its DC cannot be created, nothing is drawn.
    const int iHeight = m_iTopMerchBarHeight + kTopToolBarHeight;
    if (rcClient.Width() <= 0 || rcClient.Height() <= 0)
        return;
    CClientDC dc(this);
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    CDC mem;
    CBitmap bmp;
    if (!mem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, rcClient.Width(), iHeight))
        return;
    CBitmap* pOld = mem.SelectObject(&bmp);
    CSkinManager* pSkin = CSkinManager::Ins();
    mem.FillSolidRect(0, 0, rcClient.Width(), iHeight, pSkin->GetOneColor(ESOCToolBarBk));
    mem.SetBkMode(TRANSPARENT);
    // Checks and the toggle caption are brought up to date just before drawing, so other code need
    // not refresh them by hand.
    UpdateTopToolBarStates(GetParentFrame());
    {
        // The inner block ends the GDI+ object before plain GDI draws on the same DC again; mixing
        // the two while it lives is not allowed.
        Gdiplus::Graphics g(mem.GetSafeHdc());
        for (auto& [iId, Btn] : m_mapCycleBtns) {
            // Cycle buttons outside the clip box are skipped. The final copy goes through the same
            // clipped DC, so their pixels would not reach the screen anyway. An empty clip box
            // draws them all.
            CRect rcAnd;
            if (rcClip.IsRectEmpty() || rcAnd.IntersectRect(rcClip, Btn.GetRect()))
                Btn.DrawButton(&g);
        }
        if (IsKLineKind(m_iChartType)) {
            for (auto& [iId, Btn] : m_mapRegionBtns) {
                const CRect rc = Btn.GetRect();
                // The left limit can move after the right-hand group was placed, because
                // LayoutExpMerchButtons runs later in the layout. This keeps a region button from
                // being painted over the left-hand ones.
                if (rc.IsRectEmpty() || rc.left < m_iLeftBtnsRight)
                    continue;
                if (m_iChartType == 4 && (iId == 14 || iId == 15))
                    continue;
                // The weight button is drawn only for stock-like merchandise and not on chart type
                // 4. Its rectangle stays reserved, so the neighbours do not close the gap.
                if (iId == kBtnWeight && (!m_bMerchKindStockLike || m_iChartType == 4))
                    continue;
                Btn.DrawButton(&g);
            }
        } else if (m_iChartType != 5) {
            for (auto& [iId, Btn] : m_mapTrendBtns)
                if (!Btn.GetRect().IsRectEmpty())
                    Btn.DrawButton(&g);
        }
        if (m_iTopMerchBarHeight > 0 && m_iChartType != 4 && m_iChartType != 5)
            for (auto& [iId, Btn] : m_mapTopMerchBtns)
                if (!Btn.GetRect().IsRectEmpty())
                    Btn.DrawButton(&g);
        if (m_bShowExpBtn)
            for (auto& [iId, Btn] : m_mapExpMerchBtns)
                Btn.DrawButton(&g);
    }
    // The separator lines are drawn after the buttons so that no button covers them: the top and
    // bottom rows of the merchandise bar, if it has a height, and the last row of the tool bar.
    const COLORREF clrLine = pSkin->GetOneColor(ESOCToolBarSep);
    if (m_iTopMerchBarHeight > 0) {
        mem.FillSolidRect(0, 0, rcClient.Width(), 1, clrLine);
        mem.FillSolidRect(0, m_iTopMerchBarHeight - 1, rcClient.Width(), 1, clrLine);
    }
    mem.FillSolidRect(0, iHeight - 1, rcClient.Width(), 1, clrLine);
    dc.BitBlt(0, 0, rcClient.Width(), iHeight, &mem, 0, 0, SRCCOPY);
    // The bitmap is declared after the DC and so is destroyed before it; it has to be deselected
    // first because GDI does not delete a selected bitmap.
    mem.SelectObject(pOld);
}

void CIoViewChart::DrawIndexToolBar()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.Width() <= 0 || rcClient.Height() <= kIndexToolBarHeight)
        return;
    CClientDC dc(this);
    CDC mem;
    CBitmap bmp;
    // The bitmap has the size of the whole client area so that the tabs can be drawn at their
    // client coordinates without an offset. Only the strip at the bottom is filled and copied to
    // the screen.
    if (!mem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height()))
        return;
    CBitmap* pOld = mem.SelectObject(&bmp);
    CSkinManager* pSkin = CSkinManager::Ins();
    const CRect rcStrip(0, rcClient.bottom - kIndexToolBarHeight, rcClient.right, rcClient.bottom);
    mem.FillSolidRect(&rcStrip, pSkin->GetOneColor(ESOCToolBarBk));
    mem.FillSolidRect(rcStrip.left, rcStrip.top, rcStrip.Width(), 1, pSkin->GetOneColor(ESOCToolBarSep));
    mem.SetBkMode(TRANSPARENT);
    UpdateIndexToolBarChecks();
    // The overflow state is worked out afresh on each paint: the "more" button starts hidden and
    // the hidden list empty, and both are set again only if the tabs run out of room.
    if (m_pIndexMoreBtn)
        m_pIndexMoreBtn->SetVisiable(FALSE);
    m_aHiddenIndexTabs.clear();
    m_iFirstHiddenIndexId = -1;

    {
        Gdiplus::Graphics g(mem.GetSafeHdc());
        int iRunning = kIndexLabelWidth;
        bool bLatin = false, bLabelPlaced = false, bOverflow = false;
        CPolygonButton* pFirst = nullptr;
        CPolygonButton* pLast = nullptr;
        for (auto& [iId, Btn] : m_mapIndexTabs) {
            const CRect rc = Btn.GetRect();
            // Once a tab with a Latin first letter is met, it and the tabs after it in id order
            // take the smaller vertical text offset.
            if (!bLatin && ChartBtnStartsLatin(Btn.GetCaption(1)))
                bLatin = true;
            if (bLatin)
                Btn.SetTextOffPos(0, 1);
            // The label sits beside the tabs and takes top and bottom from the first tab that has
            // been laid out. It is created on the first paint that needs it and only moved after
            // that.
            if (rc.Height() > 0 && !bLabelPlaced) {
                const CRect rcLabel(0, rc.top, kIndexLabelWidth, rc.bottom);
                if (!m_pIndexLabelBtn) {
                    m_pIndexLabelBtn = std::make_unique<CNCButton>();
                    m_pIndexLabelBtn->CreateButton(L"K线指标", rcLabel, this, nullptr, 0, kBtnIndexLabel, L"");
                    m_pIndexLabelBtn->SetCaption(L"K線指標", FALSE, 0);
                    m_pIndexLabelBtn->SetClientDC(TRUE);
                    m_pIndexLabelBtn->EnableDrawEx(TRUE);
                    m_pIndexLabelBtn->SetDrawExLine(FALSE, FALSE);
                    m_pIndexLabelBtn->SetTextOffPos(0, 2);
                    m_pIndexLabelBtn->SetShowCaption(TRUE);
                    m_pIndexLabelBtn->SetFont(ChartBtnFontFace(), 9.0f, 0);
                } else {
                    m_pIndexLabelBtn->SetRect(rcLabel);
                }
                bLabelPlaced = true;
            }
            if (!bOverflow) {
                iRunning += rc.Width();
                // Room for the "more" button, as wide as the label, is kept free at the right. Say
                // the client is 800 wide and the label 60: the limit is 740, and with tabs 100
                // wide the running sum is 660 after six and 760 after seven, so the seventh is the
                // first one hidden.
                if (rcClient.Width() > 0 && rcClient.Width() - kIndexLabelWidth < iRunning) {
                    bOverflow = true;
                    const CRect rcMore(rcClient.right - kIndexLabelWidth, rc.top, rcClient.right - 1, rc.bottom);
                    if (!m_pIndexMoreBtn) {
                        m_pIndexMoreBtn = std::make_unique<CNCButton>();
                        m_pIndexMoreBtn->CreateButton(L"更多▲", rcMore, this, nullptr, 0, kBtnIndexMore, L"");
                        m_pIndexMoreBtn->SetCaption(L"更多▲", FALSE, 0);
                        m_pIndexMoreBtn->SetClientDC(TRUE);
                        m_pIndexMoreBtn->EnableDrawEx(TRUE);
                        m_pIndexMoreBtn->SetTextOffPos(0, 2);
                        m_pIndexMoreBtn->SetDrawExLine(FALSE, FALSE);
                        m_pIndexMoreBtn->SetFont(ChartBtnFontFace(), 9.0f, 0);
                    } else {
                        m_pIndexMoreBtn->SetRect(rcMore);
                    }
                    m_pIndexMoreBtn->SetVisiable(TRUE);
                    m_iFirstHiddenIndexId = iId;
                }
            }
            // After the first overflow the remaining tabs are hidden too, even if a narrower one
            // would fit, so the visible tabs remain an unbroken run in id order.
            if (!bOverflow) {
                Btn.SetVisiable(TRUE);
                Btn.DrawButton(&g);
                if (!pFirst)
                    pFirst = &Btn;
                pLast = &Btn;
            } else {
                Btn.SetVisiable(FALSE);
                // These pointers lead into m_mapIndexTabs and are good only until that map is
                // rebuilt. ShowHiddenIndexMenu builds its entries from them.
                m_aHiddenIndexTabs.push_back(&Btn);
            }
        }
        const T_SkinThreeColor Text = pSkin->GetThreeColor(ESTCTabText);
        const T_SkinThreeColor Bkg = pSkin->GetThreeColor(ESTCTabBk);
        const Gdiplus::Color Frame = Gdiplus::Color::FromCOLORREF(pSkin->GetOneColor(ESOCTabFrame));
        // Label and "more" button are coloured on each paint, so they follow a new skin without
        // being touched by ApplyToolBarColors. Either may be null if it has not been needed yet.
        for (CNCButton* p : {m_pIndexLabelBtn.get(), m_pIndexMoreBtn.get()}) {
            if (!p)
                continue;
            p->SetTextColor(Text);
            p->SetTextBkgColor(Bkg);
            p->SetTextFrameColor(Frame, Frame, Frame);
            p->SetBtnBkgColor(p == m_pIndexLabelBtn.get() ? COLORREF(0x3B3B3B) : pSkin->GetOneColor(ESOCTabBk));
            if (p->IsVisiable())
                p->DrawButton(&g);
        }
        if (pFirst) {
            const CRect rcFirst = pFirst->GetRect();
            // pLast is set whenever pFirst is. The frame ends at the "more" button if there is
            // one, otherwise at the last visible tab.
            const CRect rcEnd = (m_pIndexMoreBtn && m_pIndexMoreBtn->IsVisiable()) ? m_pIndexMoreBtn->GetRect()
                                                                                   : pLast->GetRect();
            // Read as blue, green, red, 0x5653FF is a light red. DrawRectangle takes a width and a
            // height, hence the subtractions: tabs from 60 to 500 give a left edge of 58 and a
            // width of 501 - 58 = 443.
            Gdiplus::Pen pen(Gdiplus::Color::FromCOLORREF(0x5653FF), 1.0f);
            g.DrawRectangle(&pen, rcFirst.left - 2, rcFirst.top - 1, rcEnd.right + 1 - (rcFirst.left - 2),
                            rcEnd.bottom + 1 - (rcFirst.top - 1));
        }
    }
    dc.BitBlt(rcStrip.left, rcStrip.top, rcStrip.Width(), rcStrip.Height(), &mem, rcStrip.left, rcStrip.top, SRCCOPY);
    mem.SelectObject(pOld);
}

// ---- pop-ups ---------------------------------------------------------------------------------------------

void CIoViewChart::ShowMoreCycleDropDown()
{
    if (!m_pCycleDropDown || !m_pCycleDropDown->GetSafeHwnd())
        return;
    // The cycle button works as a toggle: a click while the list is open closes it and builds
    // nothing.
    if (m_pCycleDropDown->IsWindowVisible()) {
        m_pCycleDropDown->ShowWindow(SW_HIDE);
        return;
    }
    // This array serves both this list and the hidden index menu, so each one empties it before
    // filling it with its own buttons.
    m_aPopupBtns.clear();
    CSkinManager* pSkin = CSkinManager::Ins();
    const bool bKLine = m_iChartType == 1 || m_iChartType == 8;
    const int iCurrent = bKLine && m_iKLineInterval >= 0 ? 32790 + m_iKLineInterval : -1;
    int y = 0, cx = 90;
    for (const T_CycleDropItem& Item : m_aCycleDropItems) {
        int w = 90, h = 31;
        // An image 90 wide and 93 high gives rows of 31, the same size as the fallback without an
        // image. An image less than three pixels high cannot hold three frames and is not used for
        // the size.
        if (Item.m_pImage && Item.m_pImage->GetWidth() > 0 && Item.m_pImage->GetHeight() >= 3) {
            w = int(Item.m_pImage->GetWidth());
            h = int(Item.m_pImage->GetHeight()) / 3;  // three stacked state frames
        }
        CNCButton Btn;
        Btn.CreateButton(Item.m_StrSimplified, CRect(0, y, w, y + h), m_pCycleDropDown.get(), Item.m_pImage, 3,
                         UINT(Item.m_iId), L"");
        Btn.SetCaption(Item.m_StrTraditional, FALSE, 0);
        Btn.SetClientDC(TRUE);
        Btn.SetFont(ChartBtnFontFace(), 9.0f, 0);
        // With an image the picture supplies the background; only a button without one needs
        // background colours.
        if (!Item.m_pImage)
            Btn.SetTextBkgColor(pSkin->GetThreeColor(ESTCColor4));
        Btn.SetTextColor(pSkin->GetThreeColor(ESTCColor5));
        if (bKLine)
            Btn.SetCheck(Item.m_iId == iCurrent, FALSE);
        m_aPopupBtns.push_back(Btn);
        y += h;
        // The window takes the width of the last row, which suits all rows because they share one
        // image.
        cx = w;
    }
    CRect rcMore;
    if (auto it = m_mapCycleBtns.find(kBtnCycleMore); it != m_mapCycleBtns.end())
        rcMore = it->second.GetRect();
    // The list is positioned in screen coordinates, one pixel below the "more" button and flush
    // with its left edge. If that button does not exist, the empty rectangle puts the list at the
    // chart's top left corner.
    ClientToScreen(&rcMore);
    const CRect rcWnd(rcMore.left, rcMore.bottom + 1, rcMore.left + cx, rcMore.bottom + 1 + y);
    m_pCycleDropDown->SetOwnerNames(CString(), CString());
    m_pCycleDropDown->SetButtons(m_aPopupBtns, rcWnd);
    m_pCycleDropDown->SetWindowPos(nullptr, rcWnd.left, rcWnd.top, rcWnd.Width(), rcWnd.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
    m_pCycleDropDown->ShowWindow(SW_SHOWNORMAL);
}

void CIoViewChart::ShowHiddenIndexMenu()
{
    m_aPopupBtns.clear();
    CNewMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    int iCount = 0;
    if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0]) {
        // The list is the one left by the last DrawIndexToolBar, so the menu offers the tabs that
        // found no room in that paint.
        for (CPolygonButton* pTab : m_aHiddenIndexTabs) {
            if (!pTab)
                continue;
            const CString StrSimplified = pTab->GetCaption(1);
            // An entry gets a check mark if its indicator is already found among the main chart's
            // indicators.
            const bool bShown = FindMainIndexParam(nullptr, StrSimplified) != nullptr;
            const UINT nId = pTab->GetControlId();
            menu.AppendODMenu(LgConvertTS(StrSimplified), MF_OWNERDRAW | (bShown ? MF_CHECKED : 0), nId);
            // The menu shows the name converted for the current language, so an invisible button
            // keeps the simplified name under the same command id.
            CNCButton Btn;
            Btn.CreateButton(L"", CRect(), this, nullptr, 3, nId, L"");
            Btn.SetCaption(StrSimplified, FALSE, 1);
            m_aPopupBtns.push_back(Btn);
            ++iCount;
        }
    }
    CRect rcMore;
    if (m_pIndexMoreBtn)
        rcMore = m_pIndexMoreBtn->GetRect();
    ClientToScreen(&rcMore);
    // Estimates the menu's height so that it can open upwards: with a system menu height of 20,
    // four entries need 4 * 20 + 3 * 4 = 92 pixels. Placing the top that far above the button lets
    // the menu end about where the button begins.
    const int iHeight = iCount * ::GetSystemMetrics(SM_CYMENU) + 3 * iCount;
    // The white skin's selection colour holds for this menu only.
    const COLORREF clrSel = CNewMenu::GetMenuItemSelColor();
    if (CSkinManager::GetSkinType() == 1)
        CNewMenu::SetMenuItemSelColor(0xE5E5E5);
    TrackChartMenuEx(&menu, CPoint(rcMore.right, rcMore.top - iHeight), TPM_VERTICAL | TPM_RIGHTALIGN);
    // The selection colour is one setting shared by the menus, so the saved value goes back as
    // soon as the menu call returns, whichever skin is active.
    CNewMenu::SetMenuItemSelColor(clrSel);
    menu.DestroyMenu();
}
