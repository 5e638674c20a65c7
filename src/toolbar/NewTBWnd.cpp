/*
 * Builds the main tool bar from two configured item lists, lays it out as an icon group, a
 * scrolling strip and a right-aligned group, and turns clicks on it into pages, charts and dialogs
 * of the main frame. The constructor loads the pictures, OnCreate makes the strip window, the
 * buttons and the two pop-up panels, and OnSize places them again. Buttons are values copied
 * between several lists, so a change to one list does not reach the others. They point at pictures
 * owned by this class, which is why a skin change has to hand out new pointers. Commands arrive in
 * OnCommand, which sorts them by id range, and check marks are worked out afterwards from the
 * active page.
 */
#include "toolbar/NewTBWnd.h"

#include "ioview/kline/IoViewKLine.h"
#include "plotcore/ChartRegion.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "centerhub/UserBlockManager.h"
#include "common/DlgExpandTool.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/IoViewDynSelectStock.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/DlgPullDown.h"
#include "toolbar/NewCaptionTBWnd.h"
#include "toolbar/NewTBChildWnd.h"
#include "toolbar/OpenCfmPage.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <iterator>

IMPLEMENT_DYNAMIC(CNewTBWnd, CWnd)

BEGIN_MESSAGE_MAP(CNewTBWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_WM_RBUTTONUP()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CNewTBWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(CDlgPullDown::kMsgClosed, &CNewTBWnd::OnPullDownClosed)
END_MESSAGE_MAP()

namespace {

// Groups handed to the skin manager together with an image number. The new-style and old-style
// number tables below each belong to one of them, so a number must not be looked up in the other
// group.
const wchar_t kGroupNew[] = L"ToolBar//new";
const wchar_t kGroupOld[] = L"ToolBar//old";
const wchar_t kGroupBar[] = L"ToolBar";
// Serves both to press a pick button on the page and to recognise it later as the pressed one. The
// two uses must stay equal or buttons 8065 and 8066 would not be checked.
const wchar_t kTarvelButtonName[] = L"Tarvel选股";

// Searches depth first through an element, its following siblings and their children. A null
// element ends the recursion with false. Elements other than Cell are not matched themselves, but
// their children are still searched, and a Cell without the attribute is passed over.
bool HasCellNamed(const TiXmlElement* pElement, const char* pszTab)
{
    for (const TiXmlElement* p = pElement; p; p = p->NextSiblingElement()) {
        const char* pszName = std::strcmp(p->Value(), "Cell") == 0 ? p->Attribute("virtualWnd") : nullptr;
        if ((pszName && std::strcmp(pszName, pszTab) == 0) || HasCellNamed(p->FirstChildElement(), pszTab))
            return true;
    }
    return false;
}

// Whether the quote page's file lays out a tab of that name (a user's copy may add one).
bool QuotePageHasTab(const char* pszTab)
{
    // The page file is read and parsed on each call. False also covers a page that is not
    // registered or a file that does not load, so the result does not prove that a readable page
    // lacks the tab.
    T_CfmFileInfo Info;
    TiXmlDocument Doc;
    return CCfmManager::Instance().QueryCfm(L"HangQing", &Info) && LoadTiXmlDoc(Doc, Info.m_StrPath) &&
           HasCellNamed(Doc.RootElement(), pszTab);
}

// Whether the quote page in force is the user's own and lays out no tab of that name: a page the
// user saved before the shipped one had it.
bool OwnQuotePageLacksTab(const char* pszTab)
{
    // The system test stands before the tab search, so a shipped page is answered without parsing
    // its file. An own page whose file does not load counts as lacking the tab.
    T_CfmFileInfo Info;
    return CCfmManager::Instance().QueryCfm(L"HangQing", &Info) && !Info.m_bSystem && !QuotePageHasTab(pszTab);
}

// The caller owns the picture and deletes it. Callers allow for a null result: the maps get no
// entry and the bar slots stay null.
Gdiplus::Image* LoadSkinImage(int iImage, const wchar_t* pszGroup)
{
    return ImageFromFile(CSkinManager::Ins()->GetImagePath(iImage, pszGroup));
}

// The skin image number of each new-style picture key.
int NewStyleSkinImage(int iKey, bool bMicroTrade)
{
    // The key is the picture number of a configured item, the result an image number in the
    // new-style group. Keys 5 and 6 depend on the micro-trade setting: key 5 gives 25 with it and
    // 30 without.
    switch (iKey) {
    case 0: return 27;
    case 1: return 21;
    case 2: return 27;
    case 3: return 28;
    case 4: return 30;
    case 5: return bMicroTrade ? 25 : 30;
    case 6: return bMicroTrade ? 22 : 30;
    case 24: return 23;
    case 25: return 29;
    case 26: return 38;
    case 30: return 39;
    case 32: return 54;
    case 41: return 49;
    case 42: return 50;
    case 43: return 51;
    case 44: return 38;
    case 45: return 52;
    case 60: return 32;
    case 61: return 33;
    case 62: return 31;
    case 67: return 53;
    case 82: return 55;
    case 83: return 56;
    case 90: return 57;
    case 91: return 58;
    case 92: return 59;
    default: break;
    }
    // These keys share one skin image, though LoadImages loads a separate object for each of them.
    // A key found nowhere, such as 50, gives -1: no picture is loaded and BuildButtons makes no
    // button for an item that uses it.
    if ((iKey >= 7 && iKey <= 23) || (iKey >= 27 && iKey <= 29) || iKey == 31 || (iKey >= 33 && iKey <= 40) ||
        iKey == 46 || iKey == 65 || iKey == 66 || (iKey >= 68 && iKey <= 81))
        return 30;
    return -1;
}

// The position is the picture key, so an entry put in the middle would shift the pictures of the
// items after it. Keys 33 and 34, images 96 and 95, are the two states of button 11023.
const int kOldStyleSkinImages[] = {61, 60, 80, 61, 62, 82, 73, 76, 85, 75, 87, 63, 65, 79, 74, 83, 64, 88,
                                   72, 86, 71, 66, 68, 70, 69, 67, 81, 89, 90, 91, 92, 93, 94, 96, 95};

// The fixed formula of each indicator button.
struct T_IndicatorButton {
    int iId;
    const wchar_t* pszFormula;
};
// RunIndicatorButton adds the formula named here, whatever the button's caption says. The check
// marks go the other way and ask the frame about the caption.
const T_IndicatorButton kIndicatorButtons[] = {
    {8053, L"MACD"}, {8055, L"KDJ"}, {8057, L"RSI"}, {8061, L"BOLL"},
    {8062, L"VOL"},  {8063, L"DMI"}, {8064, L"CCI"},
};

// Chooses between the simplified and the traditional text of a configured item; false means
// traditional.
bool IsChineseUi()
{
    return CLanguage::GetInistance().IsChinese();
}

CSize ImageSize(Gdiplus::Image* pImage, int iStates, CSize sizeDefault)
{
    // The states of a button lie under one another in its picture, so one button is the full width
    // and a share of the height. A picture of 90 by 124 with 4 states gives 90 by 31. Without a
    // picture the default keeps the button a usable size.
    if (!pImage)
        return sizeDefault;
    return CSize(int(pImage->GetWidth()), int(pImage->GetHeight()) / iStates);
}

} // namespace

// ---- construction ---------------------------------------------------------------------------

CNewTBWnd::CNewTBWnd(CWnd* pMainFrame) : m_pMainFrame(pMainFrame)
{
    // Fonts and pictures are ready before the window exists, because OnCreate builds the buttons
    // from both.
    InitFonts();
    LoadImages();
    m_StrUserBlockName = L"自选股";
}

CNewTBWnd::~CNewTBWnd()
{
    // The windows go before the pictures, since the buttons they work with point at those
    // pictures.
    delete m_pPullDown;
    delete m_pExpandTool;
    delete m_pStripWnd;
    for (Gdiplus::Image*& p : m_apBarImages) {
        delete p;
        p = nullptr;
    }
    FreeImages();
    // OnDestroy has already unregistered a bar whose window was destroyed in the normal way, hence
    // the test.
    if (CUiNotifyCenter::GetInistance()->IsRegistered(this))
        CUiNotifyCenter::GetInistance()->UnRegister(this);
}

BOOL CNewTBWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // A frame given to the constructor wins over the parent. This has to be settled before the
    // window is created, because OnCreate runs inside that call and already asks for the main
    // frame.
    if (!m_pMainFrame)
        m_pMainFrame = pParent;
    return CWnd::Create(NULL, lpszWindowName, dwStyle, rect, pParent, nID);
}

void CNewTBWnd::InitFonts()
{
    // Code that applies these fonts tests the face name first, so an empty name leaves a button
    // with its own default font.
    const CString StrFace = gFontFactory.GetExistFontName(L"SimSun");
    m_fontButton = CNCButton::T_NcFont(StrFace, 8.7f, 0);
    m_fontMenu = CNCButton::T_NcFont(StrFace, 8.7f, 0);
}

void CNewTBWnd::FreeImages()
{
    // Covers the two picture maps but not the bar images, which LoadImages and the destructor
    // delete themselves. Buttons that held one of these pictures now point at freed memory and
    // need a new picture before they are drawn.
    for (auto& kv : m_mapNewImages)
        delete kv.second;
    for (auto& kv : m_mapOldImages)
        delete kv.second;
    m_mapNewImages.clear();
    m_mapOldImages.clear();
}

void CNewTBWnd::LoadImages()
{
    // Runs in the constructor and on a skin change. In the second case buttons already exist, and
    // SkinNotifyUpdate has to renew their pictures before the bar may paint again.
    FreeImages();
    const bool bMicroTrade = CConfigManager::Instance()->IsNeedMicroTrade();
    // 92 is the highest key NewStyleSkinImage knows. A larger key added there needs this limit
    // raised as well, or its picture is never loaded.
    for (int iKey = 0; iKey <= 92; ++iKey) {
        const int iSkin = NewStyleSkinImage(iKey, bMicroTrade);
        if (iSkin < 0)
            continue;
        if (Gdiplus::Image* p = LoadSkinImage(iSkin, kGroupNew))
            m_mapNewImages[iKey] = p;
    }
    for (int iKey = 0; iKey < int(std::size(kOldStyleSkinImages)); ++iKey)
        if (Gdiplus::Image* p = LoadSkinImage(kOldStyleSkinImages[iKey], kGroupOld))
            m_mapOldImages[iKey] = p;
    // The slots are set to null as well as deleted, because LoadArrowImages at the end deletes the
    // two arrow slots again before filling them.
    for (Gdiplus::Image*& p : m_apBarImages) {
        delete p;
        p = nullptr;
    }
    m_apBarImages[kImgBackground] = LoadSkinImage(ESIPToolBarBk, kGroupBar);
    // The four tool pictures are images 97 to 100 and fill consecutive slots starting at
    // kImgTool0; ShowDrawToolPopup relies on the same order.
    for (int i = 0; i < 4; ++i)
        m_apBarImages[kImgTool0 + i] = LoadSkinImage(97 + i, kGroupOld);
    LoadArrowImages();
}

void CNewTBWnd::LoadArrowImages()
{
    // Arrow buttons made earlier still point at the pictures deleted here. OnCreate therefore
    // makes its arrows after this call, and SkinNotifyUpdate sets their pictures again.
    delete m_apBarImages[kImgArrowBack];
    delete m_apBarImages[kImgArrowForward];
    m_apBarImages[kImgArrowBack] = LoadSkinImage(34, kGroupNew);
    m_apBarImages[kImgArrowForward] = LoadSkinImage(35, kGroupNew);
}

Gdiplus::Image* CNewTBWnd::GetNewStyleImage(int iPic) const
{
    // Null for a key without a picture; the lookup does not add an entry, as the index operator of
    // the map would.
    auto it = m_mapNewImages.find(iPic);
    return it == m_mapNewImages.end() ? nullptr : it->second;
}

Gdiplus::Image* CNewTBWnd::GetOldStyleImage(int iPic) const
{
    auto it = m_mapOldImages.find(iPic);
    return it == m_mapOldImages.end() ? nullptr : it->second;
}

Gdiplus::Image* CNewTBWnd::GetButtonImage(int iId) const
{
    // Goes from a command id through the configured item to its picture key. The old-style list is
    // searched first, so its picture wins for an id that stands in both lists. Null when neither
    // list has the id or its picture did not load.
    for (const T_OldToolBarItem& Item : CConfigManager::Instance()->GetOldToolBarItems())
        if (Item.m_iCommand == iId)
            return GetOldStyleImage(Item.m_iPic);
    for (const T_NewToolBarItem& Item : CConfigManager::Instance()->GetNewToolBarItems())
        if (Item.m_iCommand == iId)
            return GetNewStyleImage(Item.m_iPic);
    return nullptr;
}

CNCButton& CNewTBWnd::FindButton(ButtonList& aButtons, int iId)
{
    // Callers can chain a call on the result without testing it, because an unknown id yields a
    // blank button that belongs to no list. That blank is shared and reset on each miss, so a
    // reference to it should not be kept. A reference into a list lasts only until the list is
    // refilled.
    for (CNCButton& btn : aButtons)
        if (int(btn.GetControlId()) == iId)
            return btn;
    static CNCButton s_blank;
    s_blank = CNCButton();  // a caller may have changed it
    return s_blank;
}

CMainFrame* CNewTBWnd::GetMainFrame() const
{
    // Falls back to the application's main window when no frame was given. The cast gives null for
    // a window of another class, so callers have to test the result.
    CWnd* pWnd = m_pMainFrame ? m_pMainFrame : AfxGetMainWnd();
    return DYNAMIC_DOWNCAST(CMainFrame, pWnd);
}

bool CNewTBWnd::AppAndFramePresent() const
{
    return AfxGetApp() && GetMainFrame();
}

int CNewTBWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // From here the order matters: the saved style is read before the strip is shown or hidden,
    // the strip window exists before the buttons are built, and the arrow pictures are loaded
    // before the arrow buttons take them.
    m_tipWnd.Create(this);
    // The style the user chose last time (new when none was saved).
    if (CMainFrame* pFrame = GetMainFrame())
        if (CAbsCenterManager* pCenter = pFrame->GetCenterManager())
            m_bOldStyle = ReadSavedOldStyle(pCenter->GetUserName());
    // The strip window must precede BuildButtons: strip buttons take it as their parent, and the
    // layout gives it its size. It works directly on the strip list, so it needs no copy of its
    // own.
    if (!m_pStripWnd) {
        m_pStripWnd = new CNewTBChildWnd(this, &m_aStrip);
        if (!m_pStripWnd->Create(NULL, L"tbsub", WS_CHILD | WS_VISIBLE, CRect(0, 0, kBarHeight, kBarHeight), this,
                                 kStripWindowId)) {
            // The bar carries on without a strip. The other methods test this pointer, and the
            // window handle where they use it, before they touch the strip.
            delete m_pStripWnd;
            m_pStripWnd = nullptr;
        } else {
            CUiNotifyCenter::GetInistance()->Register(m_pStripWnd);
        }
    }
    BuildButtons();
    LoadArrowImages();
    m_aArrows.clear();
    const int aArrowIds[] = {kArrowForward, kArrowBack};
    for (int iId : aArrowIds) {
        CNCButton btn;
        // The arrows start empty and hidden. DrawBar gives them their place and decides which to
        // show, from the scroll state of the strip.
        btn.CreateButton(L"", CRect(0, 0, 0, 0), this,
                         m_apBarImages[iId == kArrowForward ? kImgArrowForward : kImgArrowBack], 3, UINT(iId));
        btn.SetNeedDBuffering(FALSE);
        btn.SetClientDC(TRUE);
        btn.SetVisiable(FALSE);
        m_aArrows.push_back(btn);
    }
    if (!m_pPullDown) {
        m_pPullDown = new CDlgPullDown(this);
        m_pPullDown->CreatePullDown();
    }
    if (!m_pExpandTool) {
        m_pExpandTool = new CDlgExpandTool(this);
        m_pExpandTool->Create(CDlgExpandTool::IDD, this);
    }
    // Done explicitly because the strip window is created visible, while the saved style may be
    // the old one that hides it.
    ShowStripWindow(!m_bOldStyle);
    // No idle timer: its ticks would have nothing to do.
    CUiNotifyCenter::GetInistance()->Register(this);
    return 0;
}

void CNewTBWnd::OnDestroy()
{
    // Both registrations made in OnCreate end here, while the windows still exist, so that no
    // notification reaches a window that is gone.
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    if (m_pStripWnd)
        CUiNotifyCenter::GetInistance()->UnRegister(m_pStripWnd);
    CWnd::OnDestroy();
}

// ---- building and layout ----------------------------------------------------------------------

void CNewTBWnd::CreateBarButton(const CRect& rc, Gdiplus::Image* pImage, UINT nStates, int iId,
                                const CString& StrCaption, bool bIconGroup, int iType, int iOffX, int iOffY)
{
    // Creates one button and stores copies of it in the lists it belongs to. Whatever the copies
    // should share has to be set before the first push_back.
    CNCButton btn;
    btn.CreateButton(StrCaption, rc, this, pImage, nStates, UINT(iId));
    if (GetSafeHwnd()) {
        // A button covering the whole client area at this moment neither paints nor reacts.
        CRect rcClient;
        GetClientRect(&rcClient);
        CRect rcLeft;
        // SubtractRect returns zero when nothing of the client area is left outside the button.
        if (!rcLeft.SubtractRect(&rcClient, &rc))
            btn.SetNotCreate();
    }
    btn.SetClientDC(TRUE);
    btn.SetShowCaption(TRUE);
    btn.SetNoWrap(TRUE);
    if (!m_fontButton.m_StrName.IsEmpty())
        btn.SetFont(m_fontButton);
    btn.SetTextColor(CSkinManager::Ins()->GetThreeColor(7));
    // Icon buttons live in the icon list alone and skip the captioned lists, so OnNewStyleCommand
    // cannot find them.
    if (bIconGroup) {
        if (!StrCaption.IsEmpty())
            btn.SetTextOffPos(7, 0);
        m_aIcons.push_back(btn);
        return;
    }
    btn.SetTextOffPos(iOffX, iOffY);
    m_aAllCaptioned.push_back(btn);
    // Types 0 and 1 belong to the strip and get the strip window as parent, so that they work in
    // its coordinates. Type 1 is also noted as first column, which LayoutStrip needs for its
    // column break. Type 2 is the right group and keeps the bar as parent.
    if (iType == 0 || iType == 1) {
        if (m_pStripWnd)
            btn.SetParentWnd(m_pStripWnd);
        if (iType == 1)
            m_aFirstColumn.push_back(btn);
        m_aStripCandidates.push_back(btn);
    } else if (iType == 2) {
        m_aRight.push_back(btn);
    }
}

void CNewTBWnd::AddConfiguredButton(const T_NewToolBarItem& Item, int& x, int y, int w, int h, int iType)
{
    // An item without a picture gets no button and leaves x as it was, so no gap appears in its
    // group.
    Gdiplus::Image* pImage = GetNewStyleImage(Item.m_iPic);
    if (!pImage)
        return;
    const CString StrCaption = IsChineseUi() ? Item.m_StrSimpleName : Item.m_StrTraditionalName;
    CreateBarButton(CRect(x, y, x + w, y + h), pImage, 3, Item.m_iCommand, StrCaption, false, iType, Item.m_iX,
                    Item.m_iY);
    // A hidden item keeps its button but never enters the strip (a right-group one stays).
    if (Item.m_bHide && (iType == 0 || iType == 1) && !m_aStripCandidates.empty())
        m_aStripCandidates.back().SetVisiable(FALSE);
    // The position is provisional. LayoutStrip and AlignRightGroup compute x anew from the widths,
    // so a hidden strip item that advances x here leaves no hole in the final layout.
    x += w;
}

void CNewTBWnd::BuildButtons()
{
    // The lists are emptied before the configuration is looked at, so an empty configuration
    // leaves a bar without buttons rather than with the previous ones.
    m_aIcons.clear();
    m_aAllCaptioned.clear();
    m_aRight.clear();
    m_aStripCandidates.clear();
    m_aStrip.clear();
    m_aFirstColumn.clear();
    m_iIconGroupWidth = 0;
    const CConfigManager& Config = *CConfigManager::Instance();
    const std::vector<T_OldToolBarItem> aOld = Config.GetOldToolBarItems();
    const std::vector<T_NewToolBarItem> aNew = Config.GetNewToolBarItems();
    if (aOld.empty() || aNew.empty())
        return;  // both lists are needed

    int x = 0, y = 0, iPrevWidth = 0;
    for (const T_OldToolBarItem& Item : aOld) {
        Gdiplus::Image* pImage = GetOldStyleImage(Item.m_iPic);
        if (!pImage)
            continue;
        const int w = int(pImage->GetWidth());
        // Old-style pictures hold four states, new-style ones further down hold three. The divisor
        // must agree with the state count given to CreateBarButton.
        const int h = int(pImage->GetHeight()) / 4;
        // Icons fill a column from top to bottom before the next one starts. With icons 20 wide
        // and half the bar high, the first two stand at x 0 and the third goes to the top at x 20.
        if (h + y > kBarHeight) {  // the column is full
            y = 0;
            x += iPrevWidth;
        }
        CreateBarButton(CRect(x, y, x + w, y + h), pImage, 4, Item.m_iCommand, CString(), true, 0, 0, 0);
        iPrevWidth = w;
        y += h;
        m_iIconGroupWidth = x + w;
    }

    int iStripX = 0;
    m_iRightCursor = 0;
    y = 0;
    // Both captioned groups draw on the same y, so the row of an item depends on the items before
    // it in the list, whichever group they are in. LayoutStrip assigns the strip rows again, while
    // the right group keeps the y from here.
    for (const T_NewToolBarItem& Item : aNew) {
        Gdiplus::Image* pImage = GetNewStyleImage(Item.m_iPic);
        if (!pImage)
            continue;
        const int w = int(pImage->GetWidth());
        const int h = int(pImage->GetHeight()) / 3;
        // Returning to the top row does not touch x: AddConfiguredButton has already moved the
        // cursor past the previous button.
        if (h + y > kBarHeight)
            y = 0;
        // Type 2 goes to the right group and type 1 to the first column; a fixed type with another
        // value is treated as an ordinary strip button.
        if (Item.m_iFixedType == 2)
            AddConfiguredButton(Item, m_iRightCursor, y, w, h, 2);
        else
            AddConfiguredButton(Item, iStripX, y, w, h, Item.m_iFixedType == 1 ? 1 : 0);
        y += h;
    }
    // Without the micro-trade engine (the configuration asks for it) 微交易 has nothing to show.
    if (!Config.IsNeedMicroTrade())
        for (ButtonList* pList : {&m_aIcons, &m_aAllCaptioned, &m_aStripCandidates, &m_aFirstColumn, &m_aRight})
            for (CNCButton& btn : *pList)
                if (btn.GetControlId() == 11022 || btn.GetControlId() == 8018)
                    btn.EnableButton(FALSE, FALSE);
    // Comes last because it copies the candidates into the strip list. Buttons disabled above stay
    // disabled there only if that happened before the copy.
    PlaceStripWindow(false);
}

void CNewTBWnd::LayoutStrip()
{
    // The strip list is refilled from the candidates, which do not carry the check marks set on
    // the strip buttons. Callers that want the marks kept have to set them again, as OnSize does.
    m_aStrip.clear();
    for (const CNCButton& btn : m_aStripCandidates)
        if (btn.IsVisiable())
            m_aStrip.push_back(btn);
    if (m_aStrip.empty())
        return;
    const size_t iFirstColumn = m_aFirstColumn.size();
    int x = 0, y = 0, iPrevWidth = 0;
    for (size_t i = 0; i < m_aStrip.size(); ++i) {
        CNCButton& btn = m_aStrip[i];
        const CRect rcOld = btn.GetRect();
        const int w = rcOld.Width(), h = rcOld.Height();
        // After an odd first column the next button begins a column of its own.
        const bool bBoundary = i == iFirstColumn && (iFirstColumn % 2) == 1;
        if (h + y > kBarHeight) {
            y = 0;
            x += iPrevWidth;
        }
        if (bBoundary) {
            y = 0;
            x += iPrevWidth;
        }
        btn.SetRect(CRect(x, y, x + w, y + h));
        iPrevWidth = w;
        y += h;
    }
}

void CNewTBWnd::AlignRightGroup()
{
    if (!GetSafeHwnd())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int x = rcClient.right;
    // Runs from the last button to the first, so each ends where its right neighbour begins. In a
    // client area 1000 wide, buttons of 60 and 80 end up at 860 to 920 and 920 to 1000. Top and
    // bottom stay as they were.
    for (auto it = m_aRight.rbegin(); it != m_aRight.rend(); ++it) {
        CRect rc = it->GetRect();
        const int w = rc.Width();
        rc.right = x;
        x -= w;
        rc.left = x;
        it->SetRect(rc);
    }
}

int CNewTBWnd::GetRightGroupWidth() const
{
    if (m_aRight.empty())
        return 0;
    // Valid after AlignRightGroup, when the first button is the leftmost and the last the
    // rightmost. For buttons from 860 to 1000 the result is 140.
    return m_aRight.back().GetRect().right - m_aRight.front().GetRect().left;
}

void CNewTBWnd::PlaceStripWindow(bool bKeepLayout)
{
    int a1 = 0, a2 = 0;
    // Room kept free for the scroll arrows, 10 less than the width of each picture. If one of the
    // two is missing, nothing is reserved for either.
    if (m_apBarImages[kImgArrowBack] && m_apBarImages[kImgArrowForward]) {
        a1 = int(m_apBarImages[kImgArrowBack]->GetWidth()) - 10;
        a2 = int(m_apBarImages[kImgArrowForward]->GetWidth()) - 10;
    }
    // The lists are laid out before the window tests below, so the buttons have their positions
    // even when there is no strip window or frame yet. With bKeepLayout the buttons, their marks
    // and their scrolled positions stay untouched.
    if (!bKeepLayout) {
        LayoutStrip();
        AlignRightGroup();
    }
    CMainFrame* pFrame = GetMainFrame();
    if (!m_pStripWnd || !m_pStripWnd->GetSafeHwnd() || !pFrame)
        return;
    // The bar's own width: the MDI client is laid out after the rebar, so during a resize it
    // still has its old width and the strip would lag one resize behind.
    CRect rcSpace;
    GetClientRect(&rcSpace);
    // The strip gets what the other parts leave. With 1200 of client width, 200 of icons, 140 of
    // right group and two arrow pictures 30 wide, 1200 - 200 - 140 - 20 - 20 leaves 820. A bar too
    // narrow for its groups gives 0, not a negative width.
    const int iWidth = std::max(0, rcSpace.Width() - m_iIconGroupWidth - GetRightGroupWidth() - a1 - a2);
    CRect rcStrip;
    m_pStripWnd->GetWindowRect(&rcStrip);
    ScreenToClient(&rcStrip);
    // Moved without a repaint, because the RedrawWindow call below draws the strip once in its
    // final state.
    m_pStripWnd->MoveWindow(m_iIconGroupWidth, rcStrip.top, iWidth, std::max(int(kBarHeight), rcStrip.Height()), FALSE);
    // In the old style the strip is sized but stays hidden.
    if (!m_bOldStyle)
        m_pStripWnd->ShowWindow(SW_SHOW);
    m_pStripWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Invalidate(FALSE);
}

void CNewTBWnd::UncheckRightGroup(int iExceptId)
{
    // An id that no right-group button has clears the marks of the whole group.
    for (CNCButton& btn : m_aRight)
        if (int(btn.GetControlId()) != iExceptId)
            btn.SetCheckStatus(FALSE, FALSE);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CNewTBWnd::ShowStripWindow(bool bShow)
{
    if (m_pStripWnd && m_pStripWnd->GetSafeHwnd())
        m_pStripWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CNewTBWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimised bar has no usable client area, and a layout made for it would squeeze the strip
    // to nothing.
    if (nType == SIZE_MINIMIZED)
        return;
    if (m_bOldStyle)
        ShowStripWindow(false);
    else
        PlaceStripWindow(false);
    // PlaceStripWindow has just refilled the strip list from unmarked candidates, so the check
    // marks are worked out again.
    UpdateCheckStatusFromActivePage();
}

// ---- painting ---------------------------------------------------------------------------------

void CNewTBWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawBar(dc);
}

void CNewTBWnd::DrawBar(CDC& dc)
{
    CRect rc;
    GetClientRect(&rc);
    // At least one pixel, so that the bitmap and the copy at the end still have an area when the
    // client area is empty.
    const int iWidth = std::max(1, rc.Width());
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, iWidth, kBarHeight);
    CBitmap* pOld = memDC.SelectObject(&bmp);
    memDC.SetBkMode(TRANSPARENT);
    memDC.FillSolidRect(0, 0, iWidth, kBarHeight, CSkinManager::Ins()->GetOneColor(ESOCToolBarBk));
    {
        // The inner block ends the life of the Graphics object before plain GDI draws the
        // separator lines on the same device context; mixing the two while it is alive can leave
        // its output unflushed.
        Gdiplus::Graphics graphics(memDC.GetSafeHdc());
        if (Gdiplus::Image* pBack = m_apBarImages[kImgBackground]) {
            // The source rectangle spans the whole width of the picture, so a wider bar stretches
            // it. The wrap mode governs how pixels are sampled at the edges of that stretch.
            Gdiplus::ImageAttributes attr;
            attr.SetWrapMode(Gdiplus::WrapModeTile);
            graphics.DrawImage(pBack, Gdiplus::Rect(0, 0, iWidth, 53), 0, 0, INT(pBack->GetWidth()), kBarHeight,
                               Gdiplus::UnitPixel, &attr);
        }
        for (CNCButton& btn : m_aIcons)
            btn.DrawButton(&graphics);
        for (CNCButton& btn : m_aRight)
            btn.DrawButton(&graphics);
        if (m_pStripWnd && m_pStripWnd->GetSafeHwnd() && m_pStripWnd->IsWindowVisible()) {
            const int iState = m_pStripWnd->GetScrollState();
            CRect rcStrip;
            m_pStripWnd->GetWindowRect(&rcStrip);
            ScreenToClient(&rcStrip);
            // The arrows are placed on each paint because the strip may have moved. For a strip
            // from 200 to 1020 they take 170 to 200 and 1020 to 1050. HitTest uses these
            // rectangles, so the arrows react where they were last painted.
            for (CNCButton& btn : m_aArrows) {
                const bool bBack = int(btn.GetControlId()) == kArrowBack;
                bool bVisible = false;
                if (iState == CNewTBChildWnd::kBothCut)
                    bVisible = true;
                else if (iState == CNewTBChildWnd::kLeftCut)
                    bVisible = bBack;
                else if (iState == CNewTBChildWnd::kRightCut)
                    bVisible = !bBack;
                btn.SetVisiable(bVisible);
                btn.SetRect(bBack ? CRect(rcStrip.left - 30, rc.top, rcStrip.left, rc.bottom)
                                  : CRect(rcStrip.right, rc.top, rcStrip.right + 30, rc.bottom));
                btn.DrawButton(&graphics);
            }
        } else {
            for (CNCButton& btn : m_aArrows)
                btn.SetVisiable(FALSE);  // no strip, nothing to scroll
        }
    }
    CPen pen(PS_SOLID, 1, CSkinManager::GetSkinType() == 0 ? RGB(18, 18, 18) : RGB(226, 226, 226));
    CPen* pOldPen = memDC.SelectObject(&pen);
    // The separators take their place from the last icon and the first right-group button, 15
    // pixels outside each, so they rely on the order of those lists.
    if (!m_aIcons.empty()) {
        const int x = m_aIcons.back().GetRect().right + 15;
        memDC.MoveTo(x, 0);
        memDC.LineTo(x, kBarHeight);
    }
    if (!m_aRight.empty()) {
        const int x = m_aRight.front().GetRect().left - 15;
        memDC.MoveTo(x, 0);
        memDC.LineTo(x, kBarHeight);
    }
    // Pen and bitmap are taken out of the device context before their destructors run, since GDI
    // objects must not be deleted while selected. The copy to the screen has to come while the
    // bitmap is still selected.
    memDC.SelectObject(pOldPen);
    dc.BitBlt(0, 0, iWidth, kBarHeight, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOld);
}

// ---- mouse ------------------------------------------------------------------------------------

int CNewTBWnd::HitTest(CPoint pt, int& iKind)
{
    // Arrows are tested first because they are drawn over the area beside the strip. iKind is not
    // written for them or for the icons, so callers set it to 1 beforehand and read 2 as a hit in
    // the right group.
    for (CNCButton& btn : m_aArrows)
        if (btn.GetCreate() && btn.PtInButton(pt, TRUE))
            return int(btn.GetControlId());
    return HitTestGroups(pt, iKind);
}

int CNewTBWnd::HitTestGroups(CPoint pt, int& iKind)
{
    // The strip's width divides the bar into zones, and a hidden strip still counts with its last
    // width. Without a strip window the right zone starts directly after the icons.
    int iStripWidth = 0;
    if (m_pStripWnd && m_pStripWnd->GetSafeHwnd()) {
        CRect rc;
        m_pStripWnd->GetWindowRect(&rc);
        iStripWidth = rc.Width();
    }
    // With icons 200 wide and a strip of 820, the right group is searched beyond x 1020 and the
    // icons below x 200. Points between, both borders included, give -1: the strip window handles
    // its own mouse input.
    if (pt.x > m_iIconGroupWidth + iStripWidth) {
        for (CNCButton& btn : m_aRight)
            if (btn.GetCreate() && btn.PtInButton(pt, FALSE)) {
                iKind = 2;
                return int(btn.GetControlId());
            }
    } else if (pt.x < m_iIconGroupWidth) {
        for (CNCButton& btn : m_aIcons)
            if (btn.GetCreate() && btn.PtInButton(pt, TRUE))
                return int(btn.GetControlId());
    }
    return -1;
}

CString CNewTBWnd::GetIconTip(int iId) const
{
    // The text comes from the configured item, not from the button, which has no caption in the
    // icon group. An id that is not listed gives an empty tip.
    for (const T_OldToolBarItem& Item : CConfigManager::Instance()->GetOldToolBarItems())
        if (Item.m_iCommand == iId)
            return IsChineseUi() ? Item.m_StrSimpleTip : Item.m_StrTraditionalTip;
    return CString();
}

void CNewTBWnd::TrackRightGroupHover(CPoint pt)
{
    int iKind = 1;
    const int iHit = HitTestGroups(pt, iKind);
    // Nothing happens while the pointer stays on the same button, which keeps mouse moves from
    // repainting it again and again.
    if (iHit == m_iHoverRightId)
        return;
    // m_iHoverRightId also takes icon ids, because the hit test covers both groups. The kind
    // stored with it tells whether the id belongs to a right-group button that has to be told
    // about the leave.
    if (m_iHoverKind == 2 && m_iHoverRightId != -1)
        FindButton(m_aRight, m_iHoverRightId).MouseLeave(TRUE);
    m_iHoverKind = iKind;
    m_iHoverRightId = iHit;
    if (iKind == 2 && iHit != -1)
        FindButton(m_aRight, iHit).MouseHover(TRUE);
}

void CNewTBWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // Two hover states are kept side by side: this call looks after the right group, the code
    // below after arrows and icons through m_iHoverLeftId.
    TrackRightGroupHover(point);
    int iKind = 1;
    const int iHit = HitTest(point, iKind);
    if (iHit == kArrowBack || iHit == kArrowForward) {
        m_iHoverLeftId = iHit;
        FindButton(m_aArrows, iHit).MouseHover(TRUE);
    } else if (iHit >= 11000 && iHit <= 11100) {
        if (m_tipWnd.GetSafeHwnd())
            m_tipWnd.Show(point, GetIconTip(iHit), L"");
        if (iHit != m_iHoverLeftId) {
            if (m_iHoverLeftId != -1)
                FindButton(m_aIcons, m_iHoverLeftId).MouseLeave(TRUE);
            FindButton(m_aIcons, iHit).MouseHover(TRUE);
            m_iHoverLeftId = iHit;
        }
    } else if (iHit != -1 && m_tipWnd.GetSafeHwnd()) {
        m_tipWnd.Hide();
    }
    // Windows reports a mouse leave once per request, so the request is renewed on each move;
    // otherwise OnMouseLeave would stop coming after the first time.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    CWnd::OnMouseMove(nFlags, point);
}

void CNewTBWnd::OnMouseLeave()
{
    if (m_iHoverLeftId == kArrowBack || m_iHoverLeftId == kArrowForward) {
        FindButton(m_aArrows, m_iHoverLeftId).MouseLeave(TRUE);
        m_iHoverLeftId = -1;
    } else if (m_iHoverLeftId >= 11000 && m_iHoverLeftId <= 11100) {
        if (m_tipWnd.GetSafeHwnd())
            m_tipWnd.Hide();
        FindButton(m_aIcons, m_iHoverLeftId).MouseLeave(TRUE);
        m_iHoverLeftId = -1;
    } else {
        // The id may be that of an icon. FindButton then returns its blank button, and the call
        // has no effect on the right group.
        if (m_iHoverRightId != -1)
            FindButton(m_aRight, m_iHoverRightId).MouseLeave(TRUE);
        m_iHoverRightId = -1;
    }
}

void CNewTBWnd::OnLButtonDown(UINT, CPoint point)
{
    int iKind = 1;
    const int iHit = HitTest(point, iKind);
    if (iHit == -1)
        return;
    // Icons are pressed without being checked and leave the marks of the right group alone.
    // Another hit clears those marks first, so that at most the button just pressed is marked
    // again.
    if (iHit >= 11000 && iHit <= 11100) {
        FindButton(m_aIcons, iHit).LButtonDown(TRUE);
        return;
    }
    for (CNCButton& btn : m_aRight)
        btn.SetCheckStatus(FALSE, FALSE);
    if (iKind == 2) {
        CNCButton& btn = FindButton(m_aRight, iHit);
        btn.LButtonDown(TRUE);
        btn.SetCheckStatus(TRUE, FALSE);
        const CString StrCaption = btn.GetCaption();
        // These act once and never stay checked.
        if (StrCaption == L"预警" || StrCaption == L"屏幕" || StrCaption == L"刷新")
            btn.SetCheckStatus(FALSE, FALSE);
        // The watch list may have a button in both groups. The one in the strip is marked too, so
        // the two agree at once, and the strip window has to be redrawn separately because it
        // paints its own buttons.
        if (StrCaption == L"自选") {
            for (CNCButton& s : m_aStrip)
                if (s.GetCaption() == L"自选") {
                    s.SetCheckStatus(TRUE, FALSE);
                    break;
                }
            if (m_pStripWnd && m_pStripWnd->GetSafeHwnd())
                m_pStripWnd->Invalidate(FALSE);
        }
    }
    Invalidate(FALSE);
}

void CNewTBWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Windows sends a double-click message in place of the second button-down message. Handling it
    // as a press makes two quick clicks count as two.
    OnLButtonDown(nFlags, point);
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CNewTBWnd::OnLButtonUp(UINT, CPoint point)
{
    int iKind = 1;
    const int iHit = HitTest(point, iKind);
    if (iHit == -1)
        return;
    // An arrow runs no command of its own: its release starts the strip's scroll, with true for
    // kArrowForward. Icons and right-group buttons get the release passed on to them.
    if (iHit == kArrowBack || iHit == kArrowForward) {
        if (m_pStripWnd && m_pStripWnd->GetSafeHwnd())
            m_pStripWnd->StartScroll(iHit == kArrowForward);
    } else if (iHit >= 11000 && iHit <= 11100) {
        FindButton(m_aIcons, iHit).LButtonUp(TRUE);
    } else if (iKind == 2) {
        FindButton(m_aRight, iHit).LButtonUp(TRUE);
    }
}

void CNewTBWnd::OnRButtonUp(UINT, CPoint)
{
    // With the id forgotten, the next move over the same icon counts as entering it and sends
    // MouseHover again.
    if (m_iHoverLeftId != -1)
        m_iHoverLeftId = -1;
}

// ---- style --------------------------------------------------------------------------------------

CString CNewTBWnd::GetStyleFilePath(const CString& StrUser)
{
    return CPathFactory::GetSaveConfigFileName(L"ToolbarType.ini", StrUser);
}

bool CNewTBWnd::ReadSavedOldStyle(const CString& StrUser)
{
    // Without a user name there is no file to read, and the new style applies. The same holds for
    // a missing entry and for text other than old, compared without regard to case.
    if (StrUser.IsEmpty())
        return false;
    wchar_t szValue[16] = {};
    ::GetPrivateProfileStringW(L"ToolbarType", L"Type", L"new", szValue, DWORD(std::size(szValue)),
                               GetStyleFilePath(StrUser));
    return CString(szValue).CompareNoCase(L"old") == 0;
}

bool CNewTBWnd::SaveStyle(const CString& StrUser, bool bOld)
{
    // The style is kept per user, so nothing is written before a user is known. False also reports
    // a failed write.
    if (StrUser.IsEmpty())
        return false;
    return ::WritePrivateProfileStringW(L"ToolbarType", L"Type", bOld ? L"old" : L"new", GetStyleFilePath(StrUser)) !=
           FALSE;
}

void CNewTBWnd::ToggleStyle()
{
    m_bOldStyle = !m_bOldStyle;
    if (!GetAppDocument())
        return;
    ShowStripWindow(!m_bOldStyle);
    // While the old style was on, OnSize only hid the strip, so its width may be out of date.
    // Passing true corrects the window without laying out the buttons again, which keeps their
    // scrolled positions and check marks.
    if (!m_bOldStyle)
        PlaceStripWindow(true);
    if (GetSafeHwnd())
        Invalidate(FALSE);
    CMainFrame* pFrame = GetMainFrame();
    CAbsCenterManager* pCenter = pFrame ? pFrame->GetCenterManager() : nullptr;
    if (pCenter)
        SaveStyle(pCenter->GetUserName(), m_bOldStyle);
}

// ---- notifications ------------------------------------------------------------------------------

bool CNewTBWnd::UiNotifyUpdate()
{
    // After the rebuild, button 11023 is given the picture of its current state again, since it
    // does not follow its configured picture key. The check marks are worked out again for the
    // same reason: the buttons are new.
    RebuildButtons();
    if (Gdiplus::Image* p = GetOldStyleImage(m_bIcon11023State ? 33 : 34))
        FindButton(m_aIcons, 11023).SetImage(p);
    CheckPageButton(0, CString());
    return true;
}

void CNewTBWnd::SkinNotifyUpdate(const E_SkinFaceUpdate&)
{
    // Redrawing is off until the end, because between LoadImages and the loops below the buttons
    // point at pictures already deleted.
    if (GetSafeHwnd())
        SetRedraw(FALSE);
    LoadImages();
    const T_SkinThreeColor clrText = CSkinManager::Ins()->GetThreeColor(7);
    // The lists hold separate copies, so each one needs its pictures renewed. The first-column
    // list is left out because the layout reads nothing but its size.
    ButtonList* aLists[] = {&m_aIcons, &m_aAllCaptioned, &m_aStrip, &m_aStripCandidates, &m_aRight};
    for (ButtonList* pList : aLists)
        for (CNCButton& btn : *pList) {
            // This button shows one of two pictures according to its state, so a lookup by command
            // id would bring back the configured one instead.
            if (btn.GetControlId() == 11023) {
                btn.SetImage(GetOldStyleImage(m_bIcon11023State ? 33 : 34));
                continue;
            }
            if (Gdiplus::Image* p = GetButtonImage(int(btn.GetControlId()))) {
                btn.SetImage(p);
                btn.SetTextColor(clrText);
            } else {
                btn.SetImage(nullptr);  // its old picture is gone with the old skin
            }
        }
    // The open list's items hold pictures of the old skin: it closes and is refilled when next opened.
    m_aMenu.clear();
    if (m_pPullDown) {
        m_pPullDown->SetButtons(ButtonList(), CRect());
        if (m_pPullDown->GetSafeHwnd())
            m_pPullDown->ShowWindow(SW_HIDE);
    }
    // A hidden tool panel can wait: ShowDrawToolPopup makes its buttons afresh from the current
    // pictures whenever it opens.
    if (m_pExpandTool && m_pExpandTool->GetSafeHwnd() && m_pExpandTool->IsWindowVisible())
        for (int i = 0; i < 4; ++i) {
            CNCButton& btn = m_pExpandTool->GetButtonById(14000 + i);
            btn.SetImage(m_apBarImages[kImgTool0 + i]);
            btn.SetTextColor(clrText);
        }
    ShowStripWindow(!m_bOldStyle);
    FindButton(m_aArrows, kArrowForward).SetImage(m_apBarImages[kImgArrowForward]);
    FindButton(m_aArrows, kArrowBack).SetImage(m_apBarImages[kImgArrowBack]);
    if (GetSafeHwnd()) {
        // Turning redraw back on does not paint what was held back, so the bar is invalidated as
        // well.
        SetRedraw(TRUE);
        Invalidate(FALSE);
    }
}

// ---- check state and frame services -------------------------------------------------------------

bool CNewTBWnd::GetActivePageName(CString& StrName) const
{
    CMainFrame* pFrame = GetMainFrame();
    if (!pFrame || !pFrame->GetSafeHwnd())
        return false;
    // The active MDI child may be missing or of another class; both give false and leave StrName
    // as the caller had it.
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pFrame->MDIGetActive());
    if (!pPage)
        return false;
    CCfmManager& Manager = CCfmManager::Instance();
    if (Manager.GetUserName().IsEmpty())
        return false;  // the user's folder was not set yet
    T_CfmFileInfo Info;
    if (!Manager.QueryCfm(pPage->GetCfmName(), &Info))
        return false;
    StrName = Info.m_StrName;
    return true;
}

bool CNewTBWnd::GetQuoteContainerTab(CString& StrTab) const
{
    (void)StrTab;  // the quote-list container does not report its current tab yet
    return false;
}

int CNewTBWnd::UpdateCheckStatusFromActivePage()
{
    CMainFrame* pFrame = GetMainFrame();
    // Without a page as active child the marks stay as they were, instead of being cleared.
    if (!pFrame || !pFrame->GetSafeHwnd() || !DYNAMIC_DOWNCAST(CMPIChildFrame, pFrame->MDIGetActive()))
        return 0;
    CString StrPage;
    if (!GetActivePageName(StrPage))
        return 0;
    // Works on the strip list, the buttons the user sees. An id that is not in the strip falls to
    // FindButton's blank button, so rows for unconfigured buttons do no harm. The strip is redrawn
    // once at the end.
    auto Check = [this](int iId, bool bCheck) { FindButton(m_aStrip, iId).SetCheckStatus(bCheck, FALSE); };
    struct T_PageButton {
        const wchar_t* pszPage;
        int iId;
    };
    static const T_PageButton kPlain[] = {
        {L"ZiXuanGu", 8048},     {L"NativePanorama", 8052}, {L"ZiJinPaiMing", 8060}, {L"ZhanLveCaoPan", 8056},
        {L"ZhanLveKanPan", 8054}, {L"GeGuZiJin", 8059},      {L"Quistral", 8041},     {L"Brannoch", 8040},
    };
    // The row whose page name matches is checked and the others are cleared: on page ZiXuanGu
    // button 8048 gets the mark and the other seven lose it.
    for (const T_PageButton& Row : kPlain)
        Check(Row.iId, StrPage == Row.pszPage);

    if (StrPage == L"HangQing") {
        CString StrTab;
        // When the current tab is not known, 8033 and 8051 keep the marks they had on the quote
        // page; leaving the page clears both.
        if (GetQuoteContainerTab(StrTab)) {
            Check(8033, true);
            Check(8051, StrTab == L"rmbk");
        }
    } else {
        Check(8033, false);
        Check(8051, false);
    }

    if (StrPage == L"TarvelXuanGu") {
        Check(8039, true);
        if (CIoViewDynSelectStock* pView = pFrame->FindDynSelectStockInActivePage()) {
            if (pView->GetPressedButton().CompareNoCase(kTarvelButtonName) == 0) {
                // The indexes 8 and 4 are those RunTarvelStrategy presses for 8065 and 8066, so
                // the two places have to change together. If another button is pressed on the
                // page, both marks stay unchanged.
                const bool bFirst = pView->GetPressedIndex() == 8;
                Check(8065, bFirst);
                Check(8066, !bFirst && pView->GetPressedIndex() == 4);
            }
        }
    } else {
        Check(8039, false);
        Check(8065, false);
        Check(8066, false);
    }

    const int aIndicatorIds[] = {8053, 8055, 8057, 8061, 8062, 8064};
    if (StrPage == L"KXianFenXi") {
        for (int iId : aIndicatorIds) {
            // The caption serves as the formula name when the frame is asked. It is empty when the
            // strip lacks the button, and that indicator is skipped.
            const CString StrCaption = GetIndicatorCaption(iId);
            if (StrCaption.IsEmpty())
                continue;
            DWORD dwFlags = 0;
            if (!pFrame->GetFomularFlags(StrCaption, dwFlags))
                break;  // without the formula the update stops here
            Check(iId, pFrame->IsIndexInActiveKLine(StrCaption));
        }
    } else {
        for (int iId : aIndicatorIds)
            Check(iId, false);
    }
    if (m_pStripWnd && m_pStripWnd->GetSafeHwnd())
        m_pStripWnd->Invalidate(FALSE);
    return 0;
}

LRESULT CNewTBWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_bChecksStale) {
        // Cleared before the update, so a change signalled while it runs is picked up at the next
        // idle pass. Idle messages come often, and the flag keeps them from doing the page lookup
        // each time.
        m_bChecksStale = false;
        UpdateCheckStatusFromActivePage();
    }
    return 0;
}

void CNewTBWnd::CheckPageButton(int, const CString&)
{
    // Both arguments are ignored: the marks follow from the active page, not from the button or
    // name a caller passes.
    UpdateCheckStatusFromActivePage();
}

void CNewTBWnd::UncheckAllButtons()
{
    for (CNCButton& btn : m_aRight)
        btn.SetCheckStatus(FALSE, FALSE);
    for (CNCButton& btn : m_aStrip)
        btn.SetCheckStatus(FALSE, FALSE);
    if (GetSafeHwnd())
        Invalidate(FALSE);
    if (m_pStripWnd && m_pStripWnd->GetSafeHwnd())
        m_pStripWnd->Invalidate(FALSE);
}

CString CNewTBWnd::GetIndicatorCaption(int iId)
{
    static const int kIds[] = {8053, 8055, 8057, 8061, 8062, 8064};
    // Ids outside this list give an empty text, which callers take as not an indicator.
    if (std::find(std::begin(kIds), std::end(kIds), iId) == std::end(kIds))
        return CString();
    return CLanguage::ConvertTS(FindButton(m_aStrip, iId).GetCaption(), TRUE);
}

CMerch* CNewTBWnd::GetCurrentMerch() const
{
    CMainFrame* pFrame = GetMainFrame();
    if (!pFrame || !GetAppDocument())
        return nullptr;
    CIoViewBase* pView = pFrame->GetActiveIoView();
    // A container view is replaced by the view of its current page, since that is the one that
    // shows an instrument.
    if (auto* pContainer = DYNAMIC_DOWNCAST(CIoViewContainer, pView))
        pView = pContainer->GetCurPageIoView();
    if (pView)
        if (CMerch* pMerch = pView->GetMerchXml())
            return pMerch;
    // When no view supplies an instrument, code 600000 of market 1 stands in. The result is still
    // null without a centre or instrument manager, or when that code is not found, so callers test
    // it.
    CAbsCenterManager* pCenter = pFrame->GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(L"600000", 1) : nullptr;
}

void CNewTBWnd::HideImDialog()
{
    ++m_iHideImCount;  // no instant-messaging dialog docks with the frame yet
}

void CNewTBWnd::SetImDialogHeight(int iHeight)
{
    // Above 488 the dialog gets the fixed height 415; up to that it is iHeight less 98, so 400
    // gives 302. The top edge stays where it is.
    m_rectImDialog.bottom = m_rectImDialog.top + (iHeight - 73 > 415 ? 415 : iHeight - 98);
}

void CNewTBWnd::OffsetImDialogRect(int dx, int dy)
{
    m_rectImDialog.OffsetRect(dx, dy);
}

// ---- commands -----------------------------------------------------------------------------------

BOOL CNewTBWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!AppAndFramePresent())
        return CWnd::OnCommand(wParam, lParam);
    // The whole value is taken as the id, so a message that carries a notification code in its
    // high word falls outside the numeric ranges below.
    const UINT nId = UINT(wParam);
    // An lParam of 1 marks a right click; it is filtered out first so that it cannot trigger the
    // button's normal command.
    if (lParam == 1)
        return OnButtonRightCommand(nId);
    if (nId == kCmdToggleStyle) {
        ToggleStyle();
        return TRUE;
    }
    if (nId >= 11000 && nId <= 11100)
        return OnOldStyleCommand(nId, wParam, lParam);
    if ((nId >= 12700 && nId <= 12800) || (nId >= 12900 && nId <= 12930))
        return CWnd::OnCommand(wParam, lParam);
    // Rows of the user-block list: the id is 12400 plus the index, so 12402 opens the third block.
    // With no blocks left the command is swallowed.
    if (nId >= 12400 && nId <= 12500) {
        CBlockArray aBlocks;
        CUserBlockManager::Instance()->GetBlocks(aBlocks);
        if (aBlocks.GetSize() == 0)
            return TRUE;
        ShowUserBlock(int(nId) - 12400);
        return CWnd::OnCommand(wParam, lParam);
    }
    if (nId == 12600) {
        GetMainFrame()->ShowUserBlockManager();
        return CWnd::OnCommand(wParam, lParam);
    }
    // Has to stand before the 8000 to 8090 range, which contains this id and would send it to
    // OnNewStyleCommand.
    if (nId == 8017) {
        ShowMyBlocksMenu();
        return TRUE;
    }
    // The list of all captioned buttons is passed, so a command is found whether its button stands
    // in the strip, in the right group or is hidden.
    if (nId >= 8000 && nId <= 8090)
        return OnNewStyleCommand(m_aAllCaptioned, nId, wParam, lParam);
    if (nId >= 9000 && nId <= 9100)
        return CWnd::OnCommand(wParam, lParam);
    if (nId >= 12100 && nId <= 12200)
        return TRUE;
    if (nId >= 12201 && nId <= 12300) {
        OpenCustomScreen(int(nId));
        return TRUE;
    }
    CMainFrame* pFrame = GetMainFrame();
    // Ids 14000 to 14003 are the four buttons of the tool panel, in the order ShowDrawToolPopup
    // creates them. They are also passed on to the base class afterwards.
    switch (nId) {
    case 14000:
        pFrame->PostMessage(WM_COMMAND, 2306, 0);  // the alarm-line drawing bar
        break;
    case 14001:
        pFrame->OnScreenCapture();
        break;
    case 14002:
        if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pFrame->GetActiveIoView()))
            pKLine->ShowPrePrice();
        break;
    case 14003:
        CChartRegion::SetSelfDrawType(32, nullptr);
        break;
    default:
        break;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CNewTBWnd::OnButtonRightCommand(UINT)
{
    return TRUE;  // a right click is taken and nothing follows
}

void CNewTBWnd::ShowUserBlock(int iIndex)
{
    // The blocks are read again because they may have changed since the list was opened. An index
    // that no longer fits falls back to the first block.
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    if (aBlocks.GetSize() == 0)
        return;
    if (iIndex < 0 || iIndex >= int(aBlocks.GetSize()))
        iIndex = 0;
    const CString StrName = aBlocks[iIndex].m_StrName;
    CMainFrame* pFrame = GetMainFrame();
    // The watch-list page comes to the front first, and the block is chosen after that.
    pFrame->ActivateCfmFrame(L"ZiXuanGu", 0);
    pFrame->ShowBlockByName(StrName, 1);  // a user block
    m_StrLastUserBlock = StrName;
}

void CNewTBWnd::OpenCustomScreen(int iId)
{
    if (!m_pPullDown)
        return;
    // The page is found by the caption of the row, so the pull-down must still hold its items. The
    // conversion undoes the one made for display; an empty caption opens nothing, but the list is
    // closed all the same.
    const CString StrCaption = m_pPullDown->FindItem(iId).GetCaption();
    if (!StrCaption.IsEmpty())
        ::OpenCfmPage(CLanguage::ConvertTS(StrCaption, TRUE));
    if (m_pPullDown->GetSafeHwnd())
        m_pPullDown->ShowWindow(SW_HIDE);
}

void CNewTBWnd::UncheckButton(ButtonList& aButtons, int iId)
{
    FindButton(aButtons, iId).SetCheckStatus(FALSE, TRUE);
    if (m_pStripWnd && m_pStripWnd->GetSafeHwnd())
        m_pStripWnd->Invalidate(FALSE);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// A quote-page button on a user's own quote page saved before the page had the button's tab:
// the market the quote menu lists for it in its group (iMarketId, or the group's first entry) in
// the page's list instead. False when the page in force has the tab (the shipped one has them all).
bool CNewTBWnd::ShowMarketInOldQuotePage(CMainFrame* pFrame, const char* pszTab, const wchar_t* pszGroup, int iMarketId)
{
    if (!OwnQuotePageLacksTab(pszTab))
        return false;
    for (const T_QuoteMenu& Group : CConfigManager::Instance()->GetQuoteMenus()) {
        if (Group.m_StrSimpleName != pszGroup || Group.m_aItems.empty())
            continue;
        // The first entry is the fallback when the market id is not in the group. Callers pass -1
        // to ask for that first entry, provided no entry carries the id -1.
        const T_QuoteMenuItem* pItem = &Group.m_aItems.front();
        for (const T_QuoteMenuItem& Item : Group.m_aItems)
            if (Item.m_iMarketId == iMarketId)
                pItem = &Item;
        // On the quote page's own list, which comes to the front as for the other quote buttons.
        // An entry of a report kind (the index lists) is taken as the market of its id, as the
        // quote menu takes it: no tab of the list carries such a kind.
        const int iKind = pItem->m_iMarketType == 3 ? 1 : pItem->m_iMarketType;
        // If the page does not take the market, the search goes on with a further group of the
        // same name. When none works the caller gets false and opens the tab in the usual way.
        if (pFrame->ShowReportInPage(L"HangQing", L"hq", iKind, pItem->m_iMarketId))
            return true;
    }
    return false;
}

void CNewTBWnd::ShowQuoteTab(CMainFrame* pFrame, const char* pszTab, const wchar_t* pszGroup, int iMarketId)
{
    // The tab name is narrow text because it is compared with attributes of the XML file; it is
    // widened here for the frame.
    if (!ShowMarketInOldQuotePage(pFrame, pszTab, pszGroup, iMarketId))
        pFrame->ShowPageTab(L"HangQing", CString(pszTab));
}

// Returns true when it opened the page and false when an existing tab or page was merely brought
// forward. On false the command handlers return at once, without the check update and the
// base-class call.
bool CNewTBWnd::RunWatchList()
{
    CMainFrame* pFrame = GetMainFrame();
    const CString StrCaption = LgConvertTS(m_StrUserBlockName);
    if (pFrame->HasCaptionTab(StrCaption)) {
        // The tab exists: its page only comes to the front, its tab checked.
        CNewCaptionTBWnd* pTabs = CNewCaptionTBWnd::GetInstance();
        if (pTabs && pTabs->HasTabCaption(StrCaption))
            pTabs->CheckTabByCaption(StrCaption);
        else if (CMPIChildFrame* pPage = CCfmManager::Instance().FindCfmFrame(L"ZiXuanGu"))
            pFrame->MDIActivate(pPage);
        return false;
    }
    ::OpenCfmPage(L"ZiXuanGu");
    return true;
}

void CNewTBWnd::RunIndicatorButton(int iId)
{
    for (const T_IndicatorButton& Row : kIndicatorButtons)
        if (Row.iId == iId) {
            CMainFrame* pFrame = GetMainFrame();
            // These two have the frame try view 33352 first; the other indicators are added
            // without that step.
            if (iId == 8053 || iId == 8055)
                pFrame->TryShowIoViewWithMerch(33352);
            pFrame->AddIndexToKLineView(Row.pszFormula);
            return;
        }
}

void CNewTBWnd::RunWebPageInNewPage(const CString& StrAlias, const CString& StrTitle)
{
    // The alias is resolved at each click, so the address is not fixed in the command table.
    const CString StrUrl = UrlParser(StrAlias).GetUrl();
    GetMainFrame()->LoadCfmChildFrame(L"WangYe", StrUrl, StrTitle, 0);
}

void CNewTBWnd::RunTarvelStrategy(int iIndex)
{
    ::OpenCfmPage(L"TarvelXuanGu");
    // The view is looked up in the active page, so the page has to be opened first. If it did not
    // open, there is no view and nothing is pressed.
    if (CIoViewDynSelectStock* pView = GetMainFrame()->FindDynSelectStockInActivePage())
        pView->PressTarvelPickButton(kTarvelButtonName, iIndex);
}

BOOL CNewTBWnd::OnNewStyleCommand(ButtonList& aButtons, UINT nId, WPARAM wParam, LPARAM lParam)
{
    CMainFrame* pFrame = GetMainFrame();
    if (!AfxGetApp() || !pFrame)
        return CWnd::OnCommand(wParam, lParam);
    CNCButton* pButton = nullptr;
    // Two conditions must hold before a command runs: a button with the id exists in the list, and
    // the configuration still names it. Failing either, the message goes to the base class.
    for (CNCButton& btn : aButtons)
        if (btn.GetControlId() == nId) {
            pButton = &btn;
            break;
        }
    if (!pButton)
        return CWnd::OnCommand(wParam, lParam);
    // A button acts only when the tool-bar file lists it.
    const std::vector<T_NewToolBarItem>& aItems = CConfigManager::Instance()->GetNewToolBarItems();
    const bool bListed = std::any_of(aItems.begin(), aItems.end(),
                                     [&](const T_NewToolBarItem& Item) { return Item.m_iCommand == int(nId); });
    if (!bListed)
        return CWnd::OnCommand(wParam, lParam);
    // Opens a list and changes no page, so it leaves before the switch and skips the check update.
    if (nId == 8016) {
        ShowCustomScreensMenu();
        return CWnd::OnCommand(wParam, lParam);
    }
    const int iId = int(nId);
    // Posted commands run after this handler has returned, so the check update at its end does not
    // see their effect yet.
    auto PostFrame = [pFrame](UINT nCmd) { pFrame->PostMessage(WM_COMMAND, nCmd, 0); };
    // Used by buttons that open a dialog or act once: there is no page whose presence would
    // justify a lasting mark.
    auto Uncheck = [&]() { UncheckButton(aButtons, iId); };
    CMerch* pMerch = nullptr;
    switch (iId) {
    case 8000:
        pFrame->ShowUrlInPage(L"ABPanFenXi", UrlParser(L"alias://abMarketAnalysis").GetUrl(), CString(), 1);
        break;
    case 8001:
    case 8047:
        if ((pMerch = GetCurrentMerch()) != nullptr)
            pFrame->ShowMerchChart(iId == 8001 ? 33351 : 33352, pMerch->m_MerchInfo.m_StrMerchCode,
                                   pMerch->m_MerchInfo.m_iMarketId, 1);
        break;
    case 8002: PostFrame(2330); break;
    case 8003: pFrame->ShowImmediateMonitoringDlg(); Uncheck(); break;
    case 8004: ::OpenCfmPage(L"DaLiShi"); break;
    case 8005: pFrame->RunFormulaManager(); Uncheck(); break;
    case 8006: pFrame->RunChooseStockDlg(); Uncheck(); break;
    case 8007:
        if (pFrame->m_wndStatusBar.GetSafeHwnd())
            pFrame->ShowConditionAlarmDialog();
        Uncheck();
        break;
    case 8008: pFrame->OnMainMenuHkFinanceInfo(); break;
    case 8009: ::OpenCfmPage(L"ZiJinPaiMing"); break;
    case 8010: ::OpenCfmPage(L"GangGuChengJiaoTongJi"); break;
    case 8011: pFrame->ShowCurrentMerchKLine(); break;
    case 8012: PostFrame(2339); Uncheck(); break;
    case 8013: PostFrame(2328); Uncheck(); break;
    case 8014:
        if ((pMerch = GetCurrentMerch()) != nullptr)
            pFrame->ShowMarketProfileDlg(pMerch);
        Uncheck();
        break;
    case 8015:
        if ((pMerch = GetCurrentMerch()) != nullptr)
            pFrame->ShowHourGlassDlg(pMerch);
        Uncheck();
        break;
    case 8018: pFrame->ShowMicroTrade(); break;
    case 8019:
        if (!ShowMarketInOldQuotePage(pFrame, "ggsc", L"港股市场", 2002))
            pFrame->ShowReportInPage(L"HangQing", L"ggsc", 3, 78);
        break;
    case 8020: ShowQuoteTab(pFrame, "ggqh", L"港股市场", 2002); break;
    case 8021: pFrame->ShowPageTab(L"HangQing", L"rgz"); break;
    case 8022: ShowQuoteTab(pFrame, "nxz", L"港股市场", 2004); break;
    case 8023:
        // An old own quote page without the ranking tab: the ranking page.
        if (OwnQuotePageLacksTab("rmph"))
            ::OpenCfmPage(L"PaiHangBiao");
        else
            pFrame->ShowPageTab(L"HangQing", L"rmph");
        break;
    case 8024: PostFrame(2331); break;
    case 8026: PostFrame(2310); break;
    case 8027: PostFrame(2400); Uncheck(); break;
    case 8028: PostFrame(2311); break;
    case 8029: PostFrame(2409); break;
    case 8030: PostFrame(2410); break;
    case 8031:
    case 8033:
    case 8035: {
        // One tab serves three buttons, which differ in the market: 8031 asks for 1004, 8033 for 1
        // and 8035 for 1008.
        const int iMarket = iId == 8031 ? 1004 : iId == 8033 ? 1 : 1008;
        if (!ShowMarketInOldQuotePage(pFrame, "agsc", L"沪深市场", iMarket))
            pFrame->ShowReportInPage(L"HangQing", L"agsc", 1, iMarket);
        break;
    }
    case 8032: ShowQuoteTab(pFrame, "gnqh", L"国内期货", -1); break;
    case 8034: ShowQuoteTab(pFrame, "qqzs", L"全球指数", -1); break;
    case 8036: ShowQuoteTab(pFrame, "ggsc", L"港股市场", 2002); break;
    case 8037: pFrame->ShowPageTab(L"HongKongHot", CString()); break;
    case 8038: pFrame->OnMainMenuMarketRadar(); Uncheck(); break;
    case 8039: ::OpenCfmPage(L"TarvelXuanGu"); break;
    case 8040: ::OpenCfmPage(L"Brannoch"); break;
    case 8041: ::OpenCfmPage(L"Quistral"); break;
    case 8046: pFrame->RefreshChildViews(TRUE); break;
    case 8048:
    case 8049:
        if (!RunWatchList())
            return 0;
        break;
    case 8050:
        if (pFrame->m_wndStatusBar.GetSafeHwnd())
            pFrame->ShowConditionAlarmDialog();
        break;
    case 8051:
        // Without a hot-blocks tab in the quote page its own page shows the block list.
        if (QuotePageHasTab("rmbk"))
            pFrame->ShowPageTab(L"HangQing", L"rmbk");
        else
            pFrame->ShowHotBlockReport();
        break;
    case 8052: ::OpenCfmPage(L"NativePanorama"); break;
    case 8053:
    case 8055:
    case 8057:
    case 8061:
    case 8062:
    case 8063:
    case 8064:
        RunIndicatorButton(iId);
        break;
    case 8054: ::OpenCfmPage(L"ZhanLveKanPan"); break;
    case 8056: ::OpenCfmPage(L"ZhanLveCaoPan"); break;
    case 8058: RunWebPageInNewPage(L"alias://longhubang", L"龙虎榜"); break;
    case 8059: ::OpenCfmPage(L"GeGuZiJin"); break;
    case 8060: ::OpenCfmPage(L"ZiJinPaiMing"); break;
    case 8065: RunTarvelStrategy(8); break;
    case 8066: RunTarvelStrategy(4); break;
    case 8067: RunWebPageInNewPage(L"alias://teachcenter", L"教学中心"); break;
    case 8068: RunWebPageInNewPage(L"alias://fundOpenAccount", L"基金开户"); break;
    case 8070: RunWebPageInNewPage(L"alias://livevideo", L"直播"); break;
    case 8072: RunDiagnoseMerch(); break;
    case 11003:
        if (!RunWatchList())
            return 0;
        break;
    case 11009: pFrame->ShowUserBlockManager(); break;
    default: break;
    }
    // Reached by the commands that break out of the switch; the page they opened is active now, so
    // the marks can follow it.
    UpdateCheckStatusFromActivePage();
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CNewTBWnd::OnOldStyleCommand(UINT nId, WPARAM wParam, LPARAM lParam)
{
    CMainFrame* pFrame = GetMainFrame();
    if (!AfxGetApp() || !pFrame)
        return CWnd::OnCommand(wParam, lParam);
    // The same two conditions as for the new-style commands: the icon must exist on the bar and be
    // named in the configuration.
    bool bFound = false;
    for (const CNCButton& btn : m_aIcons)
        bFound = bFound || btn.GetControlId() == nId;
    if (!bFound)
        return CWnd::OnCommand(wParam, lParam);
    const std::vector<T_OldToolBarItem>& aItems = CConfigManager::Instance()->GetOldToolBarItems();
    if (std::none_of(aItems.begin(), aItems.end(),
                     [&](const T_OldToolBarItem& Item) { return Item.m_iCommand == int(nId); }))
        return CWnd::OnCommand(wParam, lParam);
    auto ShowChart = [&](int iCommand) {
        // Does nothing when no instrument can be determined.
        if (CMerch* pMerch = GetCurrentMerch())
            pFrame->ShowMerchChart(iCommand, pMerch->m_MerchInfo.m_StrMerchCode, pMerch->m_MerchInfo.m_iMarketId, 1);
    };
    // False also when the active host view is of another class, so the two split commands then do
    // nothing.
    auto SplitUnlocked = [&]() {
        auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, pFrame->GetActiveHostView());
        return pHost && !pHost->IsSplitLocked();
    };
    switch (nId) {
    case 11000: pFrame->PostMessage(WM_COMMAND, CMainFrame::kCmdCloseActivePage, 0); break;
    case 11001: ::OpenCfmPage(L"HangQing"); break;
    case 11002: pFrame->OnViewCommand(34012); break;
    case 11003:
        if (!RunWatchList())
            return 0;
        break;
    case 11004: pFrame->NewPage(); break;
    case 11005: ShowChart(33352); break;
    case 11006:
        if (SplitUnlocked())
            pFrame->OnViewCommand(34009);
        break;
    case 11007: ShowChart(33353); break;
    case 11008:
        if (SplitUnlocked())
            pFrame->OnViewCommand(34010);
        break;
    case 11009: pFrame->ShowUserBlockManager(); break;
    case 11010: pFrame->ToggleViewZoom(pFrame->GetActiveIoView()); break;
    case 11011: pFrame->OnProfitLossCmd(); break;
    case 11012: pFrame->PostMessage(WM_COMMAND, 35150, 0); break;
    case 11013: pFrame->ConnectQuoteServers(); break;
    case 11014: pFrame->ChangeActiveViewFontSize(0); break;
    case 11015: pFrame->DisconnectQuoteServers(); break;
    case 11016: pFrame->ChangeActiveViewFontSize(1); break;
    case 11017: pFrame->RefreshChildViews(FALSE); break;
    case 11018: pFrame->ToggleLockGroupId(); break;
    case 11019: pFrame->SaveChartFile(); break;
    case 11020: pFrame->ShowSelfDrawBarChecked(); break;
    case 11021: pFrame->ShowKlineFilesDlg(); break;
    case 11022: pFrame->ShowMicroTrade(); break;
    case 11023: {
        // The flag picks the picture, key 33 when set and 34 when not. It is kept as a member
        // because a skin change or a rebuild has to restore the matching picture.
        m_bIcon11023State = !m_bIcon11023State;
        CNCButton& btn = FindButton(m_aIcons, 11023);
        btn.SetImage(GetOldStyleImage(m_bIcon11023State ? 33 : 34));
        // The pop-up is placed in screen coordinates, so the button's rectangle is converted
        // first.
        CRect rc = btn.GetRect();
        if (GetSafeHwnd())
            ClientToScreen(&rc);
        ShowDrawToolPopup(rc.left, rc.top, rc.right, rc.bottom);
        break;
    }
    default: break;
    }
    return CWnd::OnCommand(wParam, lParam);
}

bool CNewTBWnd::IsNumberText(const CString& StrText)
{
    // Digits and dots are accepted in whatever order, so 8.5 passes, but so do a lone dot and
    // 1.2.3. A sign, a blank or an empty text gives false.
    if (StrText.IsEmpty())
        return false;
    for (int i = 0; i < StrText.GetLength(); ++i) {
        const wchar_t c = StrText[i];
        if (!((c >= L'0' && c <= L'9') || c == L'.'))
            return false;
    }
    return true;
}

void CNewTBWnd::ShowDrawToolPopup(int, int, int iRight, int iBottom)
{
    if (!m_pExpandTool || !m_pExpandTool->GetSafeHwnd())
        return;
    // The same button opens and closes the panel; a press while it is visible only hides it.
    if (m_pExpandTool->IsWindowVisible()) {
        m_pExpandTool->ShowWindow(SW_HIDE);
        return;
    }
    static const wchar_t* const kSimple[] = {L"预警线", L"画笔", L"开收线", L"高低线"};
    static const wchar_t* const kTraditional[] = {L"預警線", L"畫筆", L"開收線", L"高低線"};
    std::vector<CNCButton> aButtons;
    CDlgExpandTool::TipMap mapTips;
    int x = 0, iHeight = 0;
    CNCButton::T_NcFont font = m_fontButton;
    // No configured size text reaches the bar: the panel takes the default size.
    font.m_Size = ToolFontSize(CString());
    const T_SkinThreeColor clrText = CSkinManager::Ins()->GetThreeColor(7);
    for (int i = 0; i < 4; ++i) {
        Gdiplus::Image* pImage = m_apBarImages[kImgTool0 + i];
        // Four states per picture, or 90 by 31 when the picture is missing, so the panel keeps a
        // sensible size.
        const CSize size = ImageSize(pImage, 4, CSize(90, 31));
        CNCButton btn;
        btn.CreateButton(L"", CRect(x, 0, x + size.cx, size.cy), m_pExpandTool, pImage, 4, UINT(14000 + i));
        btn.SetClientDC(TRUE);
        if (!font.m_StrName.IsEmpty())
            btn.SetFont(font);
        if (!pImage)
            btn.SetTextBkgColor(Gdiplus::Color(0x00C8C8C8), Gdiplus::Color(0x004646E6), Gdiplus::Color(0x004646E6));
        btn.SetTextColor(clrText);
        // 画笔 starts the screen-capture program: without it here the button is disabled and
        // its tip says why.
        const bool bNoCapture = i == 1 && GetMainFrame() &&
                                !GetMainFrame()->CanStartOutsideProgram(CMainFrame::OutsideProgramOfCommand(14001));
        if (bNoCapture)
            btn.EnableButton(FALSE, FALSE);
        aButtons.push_back(btn);
        mapTips[14000 + i] = bNoCapture ? std::make_pair(CString(L"画笔: 本机未安装截图程序, 此功能不可用"),
                                                         CString(L"畫筆: 本機未安裝截圖程序, 此功能不可用"))
                                        : std::make_pair(CString(kSimple[i]), CString(kTraditional[i]));
        x += size.cx;
        iHeight = size.cy;
    }
    m_pExpandTool->SetButtons(aButtons);
    m_pExpandTool->SetTipTexts(mapTips);
    // Below the button, right-aligned with it, but never over the caption tab bar beneath the
    // tool bar: the row stays open until the button is pressed again and would hide the tabs.
    int iTop = iBottom + 1;
    if (CNewCaptionTBWnd* pTabs = CNewCaptionTBWnd::GetInstance(); pTabs && pTabs->GetSafeHwnd() &&
                                                                   pTabs->IsWindowVisible()) {
        CRect rcTabs;
        pTabs->GetWindowRect(&rcTabs);
        // Here x has grown to the total width of the panel. With the button's bottom at 80 the
        // panel would start at 81; a tab bar from 80 to 110 that overlaps it sideways moves the
        // start to 111.
        if (rcTabs.bottom > iTop && rcTabs.top <= iTop + iHeight && rcTabs.right > iRight - x && rcTabs.left < iRight)
            iTop = rcTabs.bottom + 1;
    }
    m_pExpandTool->MoveWindow(iRight - x, iTop, x, iHeight);
    m_pExpandTool->ShowWindow(SW_SHOW);
}

void CNewTBWnd::PlacePullDown(const CRect& rcButtonScreen, const CString& StrTitle)
{
    int iHeight = 0, iWidth = 0;
    // The rows have equal size, so the width of the last one serves for the list, while the
    // heights add up: five rows of 31 make 155. m_aMenu must be filled before this call.
    for (const CNCButton& btn : m_aMenu) {
        iHeight += btn.GetRect().Height();
        iWidth = btn.GetRect().Width();
    }
    const CRect rc(rcButtonScreen.left + 2, rcButtonScreen.bottom + 2, rcButtonScreen.left + 2 + iWidth,
                   rcButtonScreen.bottom + 2 + iHeight);
    m_pPullDown->MoveWindow(&rc);
    m_pPullDown->SetButtons(m_aMenu, rc);
    m_pPullDown->SetOwnerNames(StrTitle, StrTitle);
    m_pPullDown->ShowWindow(SW_SHOW);
    m_pPullDown->SetFocus();
}

namespace {
// A menu item of the pull-down: row iRow of items iWidth x iHeight.
CNCButton MakeMenuItem(CWnd* pParent, Gdiplus::Image* pImage, int iRow, int iWidth, int iHeight, UINT nId,
                       const CString& StrCaption, const CNCButton::T_NcFont& font)
{
    CNCButton btn;
    // Rows are stacked in the client area of the pull-down: with a height of 31, row 2 spans 62 to
    // 93.
    btn.CreateButton(StrCaption, CRect(0, iRow * iHeight, iWidth, (iRow + 1) * iHeight), pParent, pImage, 3, nId);
    btn.SetClientDC(TRUE);
    btn.SetShowCaption(TRUE);
    btn.SetNoWrap(TRUE);
    if (!font.m_StrName.IsEmpty())
        btn.SetFont(font);
    btn.SetTextOffPos(15, 0);
    btn.SetTextColor(CSkinManager::Ins()->GetThreeColor(7));
    return btn;
}
} // namespace

LRESULT CNewTBWnd::OnPullDownClosed(WPARAM, LPARAM)
{
    // Remembers which list closed and when, for ListJustClosed. The shown id is then reset, since
    // no list is open any more.
    m_iClosedListId = m_iShownListId;
    m_dwListClosedTick = ::GetTickCount();
    m_iShownListId = 0;
    return 0;
}

bool CNewTBWnd::ListJustClosed(int iId)
{
    constexpr DWORD kReclickMs = 500;
    // A click on a list's own button can close the list before the button's command arrives, and
    // the command would open it again. A list closed at tick 1000 stays shut for a command at 1200
    // but opens at 1600. The unsigned difference also holds when the tick counter wraps.
    const bool bJust = m_iClosedListId == iId && ::GetTickCount() - m_dwListClosedTick < kReclickMs;
    // The answer is given once: after a question about either list the memory is gone, so the next
    // click opens normally.
    m_iClosedListId = 0;
    return bJust;
}

void CNewTBWnd::ShowMyBlocksMenu()
{
    if (!m_pPullDown || !m_pPullDown->GetSafeHwnd())
        return;
    if (m_pPullDown->IsWindowVisible()) {
        m_pPullDown->ShowWindow(SW_HIDE);
        // Hiding the list here is a deliberate close, and the id is cleared so that it does not
        // count as the list on show.
        m_iShownListId = 0;
        return;
    }
    if (ListJustClosed(8017))
        return;
    const CString StrTitle = IsChineseUi() ? L"我的板块" : L"我的板塊";
    m_aMenu.clear();
    Gdiplus::Image* pImage = GetNewStyleImage(62);
    const CSize size = ImageSize(pImage, 3, CSize(90, 31));
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    const int iCount = int(aBlocks.GetSize());
    // Runs one step past the last block to add the row that opens the block manager. With three
    // blocks the ids are 12400, 12401, 12402 and 12600, and without blocks the manager row stands
    // alone.
    for (int i = 0; i <= iCount; ++i) {
        const bool bLast = i == iCount;
        const CString StrCaption = LgConvertTS(bLast ? CString(L"自定义板块") : aBlocks[i].m_StrName);
        m_aMenu.push_back(MakeMenuItem(m_pPullDown, pImage, i, size.cx, size.cy, bLast ? 12600 : UINT(12400 + i),
                                       StrCaption, m_fontMenu));
    }
    // The strip list holds the button's current position, in coordinates of the strip window, so
    // that window does the conversion to the screen.
    CRect rcButton = FindButton(m_aStrip, 8017).GetRect();
    if (m_pStripWnd && m_pStripWnd->GetSafeHwnd())
        m_pStripWnd->ClientToScreen(&rcButton);
    PlacePullDown(rcButton, StrTitle);
    m_iShownListId = 8017;
}

void CNewTBWnd::ShowCustomScreensMenu()
{
    if (!m_pPullDown || !m_pPullDown->GetSafeHwnd())
        return;
    if (m_pPullDown->IsWindowVisible()) {
        m_pPullDown->ShowWindow(SW_HIDE);
        m_iShownListId = 0;
        return;
    }
    if (ListJustClosed(8016))
        return;
    const CString StrTitle = LgConvertTS(L"自定屏幕");
    m_aMenu.clear();
    Gdiplus::Image* pImage = GetNewStyleImage(62);
    const CSize size = ImageSize(pImage, 3, CSize(90, 31));
    CCfmManager::CfmMap mapPages;
    CCfmManager::Instance().GetUserOnlyCfmList(mapPages);
    int k = 0;
    for (const auto& kv : mapPages) {
        const CString& StrName = kv.second.m_StrName;
        // Skipped entries do not advance k, so rows and ids stay without gaps and the first row
        // shown has id 12201.
        if (StrName == L"null")
            continue;
        CNCButton btn = MakeMenuItem(m_pPullDown, pImage, k, size.cx, size.cy, UINT(12201 + k),
                                     CLanguage::ConvertTS(StrName, TRUE), m_fontMenu);
        // The caption shown is converted for the display language; OpenCustomScreen converts it
        // back with the opposite flag to get the page name.
        btn.SetCaption(CLanguage::ConvertTS(StrName, FALSE), FALSE, 0);
        m_aMenu.push_back(btn);
        ++k;
    }
    // With no rows there is nothing to place, so the user is asked whether to create a screen. The
    // return leaves m_iShownListId alone because no list was opened.
    if (k == 0) {
        if (TipsMessageBox(L"您还没有自定义屏幕, 是否新建屏幕?", AfxGetAppName(), MB_YESNO) == IDYES)
            if (CMainFrame* pFrame = GetMainFrame())
                pFrame->PostMessage(WM_COMMAND, 2514, 0);
        return;
    }
    CRect rcButton = FindButton(m_aStrip, 8016).GetRect();
    if (m_pStripWnd && m_pStripWnd->GetSafeHwnd())
        m_pStripWnd->ClientToScreen(&rcButton);
    PlacePullDown(rcButton, StrTitle);
    m_iShownListId = 8016;
}
