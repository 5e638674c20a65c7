/*
 * Builds and runs the tab bar above a report list: two fixed tabs, 自选股 and 最近浏览, in the first row
 * and one tab per user block in the second. The buttons live in a map keyed by command id; its
 * order decides their place, which tabs are hidden when room runs out and what the pull-down
 * lists. Draw must have run before the hidden tabs are known, since it counts the drawn ones. A
 * click checks the button, and the command then reaches OnCommand, which picks a handler by the
 * tab's type; the handlers make the owning report show a block.
 */
#include "ioview/report/ReportBar.h"

#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/ReportBlockMenus.h"
#include "quotemodel/Language.h"
#include "stores/TabNcButton.h"
#include "toolbar/BarImages.h"
#include "toolbar/DlgPullDown.h"

#include <cstdlib>
#include <string>
#include <tinyxml.h>

namespace reportBar {

namespace {

CString FromAnsi(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_ACP)) : CString();
}

// A missing attribute leaves the caller's default in place; text that is no number gives 0.
void ReadInt(const TiXmlElement* pElement, const char* pszName, int& iOut)
{
    if (const char* psz = pElement->Attribute(pszName))
        iOut = std::atoi(psz);
}

// Block names are the user's: escaped so that one holding a quote or a bracket keeps the
// element readable.
CString Esc(const CString& Str)
{
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

int ImageHeight(Gdiplus::Image* p)
{
    return p ? int(p->GetHeight()) : 0;
}

int ImageWidth(Gdiplus::Image* p)
{
    return p ? int(p->GetWidth()) : 0;
}

} // namespace

CReportBar::CReportBar(CIoViewReport* pOwner) : m_pOwner(pOwner)
{
    m_pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // Maps a tab's type to its handler. The kTypeNone entry must stay, because OnCommand falls
    // back to it for unknown types and uses the result unchecked.
    m_mapHandlers = {
        {kTypeBlockById, &CReportBar::OnBlockById}, {kTypePage, &CReportBar::OnPage},
        {kTypeMenu, &CReportBar::OnMenu},
        {4, &CReportBar::OnNothing},                 {kTypeHeadType, &CReportBar::OnHeadType},
        {kTypeRecent, &CReportBar::OnRecent},        {kTypeOptions, &CReportBar::OnOptions},
        {kTypeUserBlock, &CReportBar::OnUserBlock},  {kTypeSettings, &CReportBar::OnBlockSettings},
        {kTypeNone, &CReportBar::OnNothing},
    };
    // The bar owns these images and deletes them in its destructor. Drawing tests them for null,
    // so a missing picture costs only its button or its look.
    m_pSettingsBlack = LoadBarImage(L"image//SkinBlack//SelfChooseSet.png");
    m_pSettingsWhite = LoadBarImage(L"image//SkinWhite//SelfChooseSet.png");
    m_pMoreBlack = LoadBarImage(L"image//SkinBlack//UserBlockMore.png");
    m_pMoreWhite = LoadBarImage(L"image//SkinWhite//UserBlockMore.png");
    m_pItemBlack = LoadBarImage(L"image//SkinBlack//ToolBar//new//subItemUncheck.png");
    m_pItemWhite = LoadBarImage(L"image//SkinWhite//ToolBar//new//subItemUncheck.png");
    m_pItemCheckBlack = LoadBarImage(L"image//SkinBlack//ToolBar//new//subItem.png");
    m_pItemCheckWhite = LoadBarImage(L"image//SkinWhite//ToolBar//new//subItem.png");
}

CReportBar::~CReportBar()
{
    // The buttons go before the images, because the settings, more and pull-down buttons were
    // given pointers to them.
    m_mapButtons.clear();
    m_pSettings.reset();
    m_pMore.reset();
    // The window is destroyed while the dialog object is still whole; from the base destructor its
    // own handlers would no longer run.
    if (m_pPullDown && m_pPullDown->GetSafeHwnd())
        m_pPullDown->DestroyWindow();
    m_pPullDown.reset();
    for (Gdiplus::Image* p : {m_pSettingsBlack, m_pSettingsWhite, m_pMoreBlack, m_pMoreWhite, m_pItemBlack, m_pItemWhite,
                              m_pItemCheckBlack, m_pItemCheckWhite})
        delete p;
}

Gdiplus::Image* CReportBar::SkinImage(Gdiplus::Image* pBlack, Gdiplus::Image* pWhite) const
{
    return CSkinManager::GetSkinType() == 1 ? pWhite : pBlack;
}

// ---- the element ----------------------------------------------------------------------------------

bool CReportBar::FromXml(TiXmlElement* pElement)
{
    // Without an element the buttons stay as they were.
    if (!pElement)
        return false;
    if (const TiXmlElement* pBar = pElement->FirstChildElement("TopTabbar")) {
        for (const TiXmlElement* pTab = pBar->FirstChildElement("tabbar"); pTab; pTab = pTab->NextSiblingElement("tabbar")) {
            T_TopTabItem Item;
            Item.name = FromAnsi(pTab->Attribute("name"));
            ReadInt(pTab, "btnType", Item.btnType);
            ReadInt(pTab, "marketid", Item.marketid);
            Item.cfmname = FromAnsi(pTab->Attribute("cfmname"));
            ReadInt(pTab, "reportHeadType", Item.reportHeadType);
            const char* pszSelected = pTab->Attribute("isSelected");
            Item.isSelected = pszSelected && std::atoi(pszSelected) == 1 ? 1 : 0;
            ReadInt(pTab, "Blockid", Item.Blockid);
            ReadInt(pTab, "BlockType", Item.BlockType);
            // Of the tabs read, only a selected one has an effect, handing its head type to the
            // owner; the buttons themselves come from RebuildItems.
            if (Item.isSelected && m_pOwner)
                m_pOwner->SetReportHeadType(Item.reportHeadType);
        }
    }
    // Runs even when the element has no TopTabbar, so the bar has its tabs after any element.
    RebuildItems();
    return true;
}

CString CReportBar::ToXml() const
{
    // A bar without buttons writes nothing at all, not an empty TopTabbar.
    if (m_mapButtons.empty())
        return CString();
    CString Str = L"<TopTabbar>\r\n";
    for (const auto& [nId, Button] : m_mapButtons) {
        const T_TopTabItem& Item = Button.Item;
        CString StrLine;
        // The selected state is taken from the button as it is now; Item.isSelected only holds the
        // state at creation.
        StrLine.Format(L"<tabbar name=\"%s\" btnType=\"%d\" marketid=\"%d\"  cfmname=\"%s\" reportHeadType=\"%d\" \t\t\t\t\t   "
                       L"isSelected=\"%d\" Blockid=\"%d\" BlockType=\"%d\"  />\r\n",
                       Esc(Item.name).GetString(), Item.btnType, Item.marketid, Esc(Item.cfmname).GetString(), Item.reportHeadType,
                       Button.pButton && Button.pButton->GetCheck() ? 1 : 0, Item.Blockid, Item.BlockType);
        Str += StrLine;
    }
    Str += L"</TopTabbar>\r\n";
    return Str;
}

// ---- buttons ----------------------------------------------------------------------------------------

void CReportBar::AddButton(UINT nId, const T_TopTabItem& Item, int iGroup)
{
    T_Button Button;
    Button.Item = Item;
    Button.iGroup = iGroup;
    Button.pButton = std::make_unique<CTabNcButton>();
    CTabNcButton& Btn = *Button.pButton;
    // The rectangle is empty until SetRect places the button, so a layout has to follow before it
    // can be drawn or hit.
    Btn.CreateButton(CLanguage::ConvertTS(Item.name, TRUE), CRect(), m_pOwner, nullptr, 3, nId);
    Btn.SetClientDC(TRUE);
    Btn.ShowRightSpliterLine(TRUE);
    Btn.ShowTopThreeDimeLine(TRUE);
    // Each button carries its caption in two forms, index 0 and index 1. The pull-down reads index
    // 1, while SyncWithCurTab compares the caption of the current language.
    Btn.SetCaption(CLanguage::ConvertTS(Item.name, FALSE), 0, 0);
    Btn.SetCaption(CLanguage::ConvertTS(Item.name, TRUE), 0, 1);
    Btn.SetCheckStatus(Item.isSelected != 0, FALSE);
    Btn.SetFont(L"Arial", 9.0f, 0);
    Btn.SetAreaOffset(CRect(1, 1, 1, 1));
    CSkinManager* pSkin = CSkinManager::Ins();
    Btn.SetTextColor(pSkin->GetThreeColor(1));
    Btn.SetTextBkgColor(pSkin->GetThreeColor(0));
    const COLORREF clrFrame = pSkin->GetOneColor(1);
    const Gdiplus::Color Frame = Gdiplus::Color::FromCOLORREF(clrFrame);
    Btn.SetTextFrameColor(Frame, Frame, Frame);
    Btn.SetBtnBkgColor(pSkin->GetOneColor(0));
    // Moving the entry moves only the pointer to the button, not the button itself. An entry with
    // the same id is replaced.
    m_mapButtons[nId] = std::move(Button);
}

void CReportBar::RebuildItems()
{
    // Old buttons are destroyed here, so pointers from GetButton or GetItem must not be kept
    // across a rebuild. The checks are lost too: 自选股 starts checked.
    m_mapButtons.clear();
    T_TopTabItem Options;
    Options.name = L"自选股";
    Options.btnType = kTypeOptions;
    Options.isSelected = 1;
    AddButton(kCmdOptions, Options, 1);
    T_TopTabItem Recent;
    Recent.name = L"最近浏览";
    Recent.btnType = kTypeRecent;
    AddButton(kCmdRecent, Recent, 1);
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    for (int i = 0; i < int(aBlocks.GetSize()); ++i) {
        T_TopTabItem Item;
        Item.name = aBlocks[i].m_StrName;
        Item.btnType = kTypeUserBlock;
        // Ids count down from the base by the block's index: block 0 has the base itself, block 3
        // the base minus 3. OnUserBlock undoes this, so the bar must be rebuilt when the order of
        // the blocks changes.
        AddButton(kCmdUserBlockBase - UINT(i), Item, 2);
    }
}

void CReportBar::Rebuild()
{
    RebuildItems();
    // The new buttons have empty rectangles until this call lays them out in the bar's present
    // place.
    SetRect(m_rcBar);
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->InvalidateRect(&m_rcBar, FALSE);
}

std::vector<UINT> CReportBar::GetButtonIds() const
{
    std::vector<UINT> aIds;
    for (const auto& [nId, Button] : m_mapButtons)
        aIds.push_back(nId);
    return aIds;
}

CTabNcButton* CReportBar::GetButton(UINT nId) const
{
    auto it = m_mapButtons.find(nId);
    return it == m_mapButtons.end() ? nullptr : it->second.pButton.get();
}

const T_TopTabItem* CReportBar::GetItem(UINT nId) const
{
    auto it = m_mapButtons.find(nId);
    return it == m_mapButtons.end() ? nullptr : &it->second.Item;
}

std::vector<UINT> CReportBar::GetHiddenIds() const
{
    std::vector<UINT> aIds;
    int i = 0;
    // The drawn tabs are the first ones in map order, so the rest is hidden: with 9 tabs and 6
    // drawn, the last 3. The answer is that of the latest Draw.
    for (const auto& [nId, Button] : m_mapButtons)
        if (i++ >= m_iDrawnCount)
            aIds.push_back(nId);
    return aIds;
}

// ---- layout and drawing -----------------------------------------------------------------------------

void CReportBar::SetRect(const CRect& rc)
{
    // The height passed in is ignored; the bar takes its height from GetHeight.
    m_rcBar = CRect(rc.left, rc.top, rc.left + rc.Width(), rc.top + GetHeight());
    int xFirst = m_rcBar.left, xSecond = m_rcBar.left;
    for (auto& [nId, Button] : m_mapButtons) {
        // Each row has its own running x, so both start at the left edge. The third tab of the
        // second row begins two button widths from it.
        const bool bSecond = Button.Item.btnType == kTypeUserBlock || Button.Item.btnType == 6;
        int& x = bSecond ? xSecond : xFirst;
        const int y = m_rcBar.top + (bSecond ? kRowHeight : 0);
        Button.pButton->SetRect(CRect(x, y, x + kButtonWidth, y + kRowHeight));
        x += kButtonWidth;
    }
}

void CReportBar::Draw(CDC* pDC)
{
    if (!pDC)
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    pDC->FillSolidRect(m_rcBar, pSkin->GetOneColor(0));
    Gdiplus::Graphics Graphics(pDC->GetSafeHdc());
    Gdiplus::Image* pSettingsImage = SkinImage(m_pSettingsBlack, m_pSettingsWhite);
    const int iSettingsWidth = ImageWidth(pSettingsImage);
    int iSum = 0;
    bool bHidden = false;
    // Starts with no width at the left edge, so that the icons begin there if no tab is drawn.
    CRect rcLast(m_rcBar.left, m_rcBar.top, m_rcBar.left, m_rcBar.top + kRowHeight);
    m_iDrawnCount = 0;
    for (auto& [nId, Button] : m_mapButtons) {
        CTabNcButton& Btn = *Button.pButton;
        const int iWidth = Btn.GetRect().Width();
        // Once one tab is hidden all later ones are hidden too, even a narrower one. GetHiddenIds
        // relies on the drawn tabs being an unbroken run from the start.
        if (bHidden || iSum + iSettingsWidth > m_rcBar.Width()) {
            bHidden = true;
            Btn.SetVisiable(FALSE);
            continue;
        }
        iSum += iWidth;
        Btn.SetVisiable(TRUE);
        Btn.DrawButton(&Graphics);
        rcLast = Btn.GetRect();
        ++m_iDrawnCount;
    }
    // The icons are chained from here: the more button stands 5 pixels right of the last drawn
    // tab, and the settings button 5 pixels right of whichever comes last.
    CRect rcAnchor = rcLast;
    Gdiplus::Image* pMoreImage = SkinImage(m_pMoreBlack, m_pMoreWhite);
    if (bHidden && pMoreImage) {
        if (!m_pMore) {
            m_pMore = std::make_unique<CNCButton>();
            m_pMore->CreateButton(L"", CRect(), m_pOwner, pMoreImage, 3, kCmdMore);
            m_pMore->SetClientDC(TRUE);
        }
        // The image is set at each drawing, because the skin may have changed since the button was
        // created.
        m_pMore->SetImage(pMoreImage);
        // The picture holds three states one above the other, so a button is a third of its
        // height: a picture 48 high gives 16, centred 4 pixels down in a tab 24 high.
        const int h = ImageHeight(pMoreImage) / 3, w = ImageWidth(pMoreImage);
        const int y = rcLast.top + (rcLast.Height() - h) / 2;
        m_pMore->SetRect(CRect(rcLast.right + 5, y, rcLast.right + 5 + w, y + h));
        m_pMore->SetVisiable(TRUE);
        m_pMore->DrawButton(&Graphics);
        rcAnchor = m_pMore->GetRect();
    } else if (m_pMore) {
        // When the tabs fit again the button is hidden but kept for the next time.
        m_pMore->SetVisiable(FALSE);
    }
    if (pSettingsImage) {
        if (!m_pSettings) {
            m_pSettings = std::make_unique<CNCButton>();
            m_pSettings->CreateButton(L"", CRect(), m_pOwner, pSettingsImage, 3, kCmdSettings);
            m_pSettings->SetClientDC(TRUE);
        }
        m_pSettings->SetImage(pSettingsImage);
        const int h = ImageHeight(pSettingsImage) / 3;
        const int y = rcAnchor.top + (rcAnchor.Height() - h) / 2;
        m_pSettings->SetRect(CRect(rcAnchor.right + 5, y, rcAnchor.right + 5 + iSettingsWidth, y + h));
        m_pSettings->SetVisiable(TRUE);
        m_pSettings->DrawButton(&Graphics);
    }
}

// ---- input --------------------------------------------------------------------------------------------

void CReportBar::CheckButton(UINT nId, bool bRedraw)
{
    auto it = m_mapButtons.find(nId);
    // An id without a tab changes nothing.
    if (it == m_mapButtons.end())
        return;
    it->second.pButton->SetCheckStatus(TRUE, bRedraw ? TRUE : FALSE);
    // Tabs exclude each other only within their group, so 自选股 can stay checked together with one
    // of the user blocks.
    for (auto& [nOther, Button] : m_mapButtons)
        if (nOther != nId && Button.iGroup == it->second.iGroup)
            Button.pButton->SetCheckStatus(FALSE, bRedraw ? TRUE : FALSE);
}

bool CReportBar::OnLButtonDown(CPoint pt)
{
    // The visibility test is needed because SetRect gives hidden tabs a rectangle as well. A hit
    // only moves the check; the action follows through OnCommand.
    for (auto& [nId, Button] : m_mapButtons)
        if (Button.pButton->IsVisiable() && Button.pButton->PtInButton(pt)) {
            CheckButton(nId, true);
            return true;
        }
    return false;
}

void CReportBar::CheckItemByName(const CString& StrName)
{
    // Compares the name as stored, not the converted caption, and stops at the first match.
    for (auto& [nId, Button] : m_mapButtons)
        if (Button.Item.name == StrName) {
            CheckButton(nId, true);
            return;
        }
}

bool CReportBar::OnCommand(UINT nId)
{
    auto it = m_mapButtons.find(nId);
    if (it == m_mapButtons.end()) {
        // The settings and more buttons are not in the map, so their ids are handled here. An id
        // that is neither is reported as not handled and left to the caller.
        if (nId == kCmdSettings) {
            if (m_pOwner && m_pOwner->GetSafeHwnd())
                m_pOwner->PostMessage(WM_COMMAND, kCmdBlockSettings, 0);
            return true;
        }
        if (nId == kCmdMore) {
            TogglePullDown();
            return true;
        }
        return false;
    }
    T_Button& Button = it->second;
    const std::vector<UINT> aHidden = GetHiddenIds();
    if (std::find(aHidden.begin(), aHidden.end(), nId) != aHidden.end()) {
        // A tab chosen from the pull-down.
        if (CTabNcButton* pOptions = GetButton(kCmdOptions))
            pOptions->SetCheckStatus(FALSE, FALSE);
        // Read before the check is set below, to tell a new choice from a repeated one.
        const bool bWasChecked = Button.pButton->GetCheck() != FALSE;
        // TogglePullDown marks the entry with this caption the next time it opens.
        m_StrPullDownChosen = Button.pButton->GetCaption(1);
        if (m_pPullDown && m_pPullDown->GetSafeHwnd())
            m_pPullDown->ShowWindow(SW_HIDE);
        // Choosing the tab that is already checked only closes the pull-down; its block is not
        // loaded again.
        if (bWasChecked)
            return true;
        Button.pButton->SetCheckStatus(TRUE, FALSE);
    }
    auto itHandler = m_mapHandlers.find(Button.Item.btnType);
    if (itHandler == m_mapHandlers.end())
        itHandler = m_mapHandlers.find(kTypeNone);
    (this->*(itHandler->second))(nId, Button);
    return true;
}

void CReportBar::SetTwoRows(bool bTwoRows)
{
    // An unchanged state must not trigger another layout.
    if (m_bTwoRows == bTwoRows)
        return;
    m_bTwoRows = bTwoRows;
    if (m_pOwner && m_pOwner->GetSafeHwnd()) {
        CRect rc;
        m_pOwner->GetClientRect(&rc);
        // A size message with the unchanged client size makes the owner go through its size
        // handling again. It is posted, so the layout runs after the current handler is done.
        m_pOwner->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
}

void CReportBar::TogglePullDown()
{
    if (!m_pOwner || !m_pOwner->GetSafeHwnd())
        return;
    if (!m_pPullDown) {
        m_pPullDown = std::make_unique<CDlgPullDown>(m_pOwner);
        if (!m_pPullDown->CreatePullDown()) {
            // A failed creation leaves no half-made dialog behind, and the next click tries again.
            m_pPullDown.reset();
            return;
        }
    }
    // The same button closes the list when it is open.
    if (m_pPullDown->IsWindowVisible()) {
        m_pPullDown->ShowWindow(SW_HIDE);
        return;
    }
    Gdiplus::Image* pItem = SkinImage(m_pItemBlack, m_pItemWhite);
    Gdiplus::Image* pChecked = SkinImage(m_pItemCheckBlack, m_pItemCheckWhite);
    // Without the item picture the size falls back to the bar's own row height and twice its
    // button width.
    const int iItemHeight = pItem ? ImageHeight(pItem) / 3 : kRowHeight;
    const int iWidth = pItem ? ImageWidth(pItem) : kButtonWidth * 2;
    std::vector<CNCButton> aItems;
    int y = 0;
    // Entries are stacked without gaps and keep the id of their tab, so a choice names the same
    // command as the tab itself. Three entries 20 high stand at 0, 20 and 40 in a window 62 high.
    for (UINT nId : GetHiddenIds()) {
        const CString StrCaption = GetButton(nId)->GetCaption(1);
        const bool bChecked = StrCaption == m_StrPullDownChosen;
        CNCButton Item;
        Item.CreateButton(StrCaption, CRect(0, y, iWidth, y + iItemHeight), m_pPullDown.get(), bChecked && pChecked ? pChecked : pItem,
                          3, nId);
        Item.SetNoWrap(TRUE);
        Item.SetTextColor(CSkinManager::Ins()->GetThreeColor(7));
        Item.SetCheckStatus(bChecked, FALSE);
        aItems.push_back(Item);
        y += iItemHeight;
    }
    // The list opens just below the more button, in screen coordinates; without that button the
    // bar is the anchor.
    CRect rcMore = m_pMore ? m_pMore->GetRect() : m_rcBar;
    m_pOwner->ClientToScreen(&rcMore);
    m_pPullDown->SetButtons(aItems, rcMore);
    m_pPullDown->MoveWindow(rcMore.left, rcMore.bottom + 1, iWidth + 2, int(aItems.size()) * iItemHeight + 2);
    m_pPullDown->ShowWindow(SW_SHOW);
}

// ---- following the list -----------------------------------------------------------------------------------

void CReportBar::SyncWithCurTab()
{
    const T_BlockDesc* pDesc = m_pOwner ? m_pOwner->GetCurTabBlockDesc() : nullptr;
    if (!pDesc)
        return;
    // Converted to the language the buttons now show, because the comparison below is with their
    // visible caption.
    CString StrWanted = CLanguage::ConvertTS(pDesc->m_StrBlockName, CNCButton::GetLanguageStatus());
    const bool bDefault =
        pDesc->m_eType == T_BlockDesc::EBTUserBlock && pDesc->m_StrBlockName == CUserBlockManager::GetDefaultUserOptionsBlockName();
    // The default block of the user's options goes by the caption 全部 here, not by its own name.
    if (bDefault)
        StrWanted = L"全部";
    // Only the second group follows the list. If no caption matches, all its tabs end up
    // unchecked; nothing is redrawn here.
    for (auto& [nId, Button] : m_mapButtons)
        if (Button.iGroup == 2)
            Button.pButton->SetCheckStatus(Button.pButton->GetCaption() == StrWanted, FALSE);
}

// ---- handlers ------------------------------------------------------------------------------------------

void CReportBar::OnBlockById(UINT, T_Button& Button)
{
    // A market id of -1 means the tab names no block.
    if (Button.Item.marketid != -1 && m_pMainFrame)
        m_pMainFrame->ShowBlockById(Button.Item.marketid);
}

void CReportBar::OnPage(UINT, T_Button& Button)
{
    if (!Button.Item.cfmname.IsEmpty() && m_pMainFrame)
        m_pMainFrame->OpenCfmByName(Button.Item.cfmname);
}

void CReportBar::OnHeadType(UINT, T_Button& Button)
{
    if (!m_pOwner)
        return;
    // Set before the tab is shown, so that the list is shown with the new head type.
    m_pOwner->SetReportHeadType(Button.Item.reportHeadType);
    m_pOwner->ShowCurTab();
}

void CReportBar::OnRecent(UINT nId, T_Button&)
{
    // The frame is looked up again in case there was none when the bar was constructed. If there
    // is still none, the list is shown empty.
    CMainFrame* pFrame = m_pMainFrame ? m_pMainFrame : dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!m_pOwner)
        return;
    T_BlockDesc Desc;
    Desc.m_eType = T_BlockDesc::EBTRecentList;
    Desc.m_StrBlockName = L"最近浏览";
    // The recent list is no configured block, so it carries the invalid id and cannot be mistaken
    // for one.
    Desc.m_iId = CBlockInfo::GetInvalidId();
    if (pFrame) {
        CArray<T_RecentMerch, const T_RecentMerch&> aRecent;
        pFrame->GetRecentMerchList(aRecent);
        for (INT_PTR i = 0; i < aRecent.GetSize(); ++i)
            if (aRecent[i].m_pMerch)
                Desc.m_aMerchs.Add(aRecent[i].m_pMerch);
    }
    m_pOwner->ShowBlock(Desc);
    CheckButton(nId, true);
    // The second row holds only user blocks, which do not belong to the recent list; OnOptions
    // brings it back.
    SetTwoRows(false);
}

void CReportBar::OnOptions(UINT nId, T_Button&)
{
    if (!m_pOwner)
        return;
    if (T_Block* pBlock = CUserBlockManager::Instance()->GetUserOptionsBlock()) {
        m_pOwner->ShowBlock(T_BlockDesc::OfUserBlock(*pBlock));
        CheckButton(nId, true);
    } else {
        // Without an options block the present rows are rebuilt and the check stays where it was,
        // yet the bar still goes to two rows.
        m_pOwner->RebuildRows();
    }
    SetTwoRows(true);
}

void CReportBar::OnUserBlock(UINT nId, T_Button&)
{
    if (!m_pOwner)
        return;
    // The index is won back from the id: the base minus 2 is block 2. The block is looked up
    // afresh and may be gone by now, in which case the list stays.
    T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(int(kCmdUserBlockBase) - int(nId));
    if (!pBlock)
        return;
    m_pOwner->ShowBlock(T_BlockDesc::OfUserBlock(*pBlock));
    m_pOwner->InvalidateRect(&m_rcBar, FALSE);
}

void CReportBar::OnBlockSettings(UINT, T_Button&)
{
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_COMMAND, kCmdBlockSettings, 0);
}

// ---- block menus -------------------------------------------------------------------------------------

bool CReportBar::BuildBlockMenu(CNewMenu& Menu, const T_TopTabItem& Item)
{
    if (Item.BlockType != kBlockTypeBlocks)
        return false;
    const T_BlockDesc* pCur = m_pOwner ? m_pOwner->GetCurTabBlockDesc() : nullptr;
    // Only a logic block counts as the current one. For other lists the invalid id is passed on,
    // so a foreign id that happens to be equal is not taken for a menu entry.
    const int iCur = pCur && pCur->m_eType == T_BlockDesc::EBTLogicBlock ? pCur->m_iId : CBlockInfo::GetInvalidId();
    // A Blockid of -1 asks for all classes, any other value for the blocks of that one class.
    if (Item.Blockid == -1)
        return blockMenus::AppendAllClasses(Menu, kCmdBlockMenuFirst, iCur, false);
    return blockMenus::AppendClassBlocks(Menu, Item.Blockid, kCmdBlockMenuFirst, iCur);
}

bool CReportBar::OpenBlockMenu(UINT nButtonId, const T_TopTabItem& Item, const CRect& rcButton)
{
    if (!m_pOwner)
        return false;
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    // An empty menu would open as nothing at all.
    if (!BuildBlockMenu(Menu, Item) || Menu.GetMenuItemCount() == 0)
        return false;
    // Set before the menu is shown, because OnBlockMenuCommand refuses ids while no menu counts as
    // open. The button is remembered so that it is checked only once a block has been chosen.
    m_bBlockMenuOpen = true;
    m_nMenuButton = nButtonId;
    CPoint pt(rcButton.left, rcButton.bottom);
    if (m_pOwner->GetSafeHwnd())
        m_pOwner->ClientToScreen(&pt);
    m_pOwner->TrackListMenu(Menu, TPM_LEFTALIGN | TPM_TOPALIGN, pt, m_pOwner);
    return true;
}

bool CReportBar::OnBlockMenuCommand(UINT nId)
{
    // The end of the id range is exclusive. The flag is cleared next, so one opening accepts one
    // command.
    if (!m_bBlockMenuOpen || nId < kCmdBlockMenuFirst || nId >= kCmdBlockMenuEnd)
        return false;
    m_bBlockMenuOpen = false;
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    // The command id is the first menu id plus the block id: first plus 37 looks for block 37.
    const CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(int(nId - kCmdBlockMenuFirst)) : nullptr;
    // The command was the menu's own, so it counts as handled even if the block cannot be found.
    if (!pBlock || !m_pOwner)
        return true;
    T_BlockDesc Desc;
    Desc.m_eType = T_BlockDesc::EBTLogicBlock;
    Desc.m_iId = pBlock->m_blockInfo.m_iBlockId;
    Desc.m_StrBlockName = pBlock->m_blockInfo.m_StrBlockName;
    // The description gets its own array of merchandise pointers, independent of the
    // configuration's array.
    Desc.m_aMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
    m_pOwner->ShowBlock(Desc);
    CheckButton(m_nMenuButton, true);
    if (m_pOwner->GetSafeHwnd())
        m_pOwner->InvalidateRect(&m_rcBar, FALSE);
    return true;
}

void CReportBar::OnMenu(UINT nId, T_Button& Button)
{
    // The menu hangs from the lower left corner of the tab's rectangle.
    OpenBlockMenu(nId, Button.Item, Button.pButton ? Button.pButton->GetRect() : CRect());
}

} // namespace reportBar
