// The report tab bar: a windowless strip a quote list shows above its grid, with the watch
// list ("自选股"), the recently viewed merchandise ("最近浏览") and one tab per user block;
// a tab shows that list in the owning list. The list gives it a rectangle, draws it into
// its own paint and hands it presses and commands. UI thread only.
#pragma once

#include "afx.h"

#include <map>
#include <memory>
#include <vector>

class CDlgPullDown;
class CIoViewReport;
class CMainFrame;
class CNCButton;
class CNewMenu;
class CTabNcButton;
class TiXmlElement;
namespace Gdiplus {
class Image;
}

namespace reportBar {

struct T_TopTabItem {
    CString name;
    int btnType = 11;
    int marketid = -1;
    CString cfmname;
    int reportHeadType = 4;
    int isSelected = 0;
    int Blockid = -1;
    int BlockType = -1;
    int reserved[6] = {};
};

class CReportBar {
public:
    enum : UINT {
        kCmdSettings = 32901,
        kCmdMore = 63103,
        kCmdRecent = 32002,
        kCmdOptions = 32005,
        kCmdUserBlockBase = 32000,
        kCmdBlockSettings = 32912,
        kCmdBlockMenuFirst = 22000,  // + block id: a block chosen in a button's block menu
        kCmdBlockMenuEnd = 32000,
    };
    enum { kBlockTypeBlocks = 4 };
    enum { kRowHeight = 32, kButtonWidth = 64 };
    enum { kTypeBlockById = 1, kTypePage = 2, kTypeMenu = 3, kTypeHeadType = 5, kTypeRecent = 7, kTypeOptions = 8,
           kTypeUserBlock = 9, kTypeSettings = 10, kTypeNone = 11 };

    explicit CReportBar(CIoViewReport* pOwner);
    ~CReportBar();
    CReportBar(const CReportBar&) = delete;
    CReportBar& operator=(const CReportBar&) = delete;

    // Reads the "TopTabbar" child (only a selected entry's reportHeadType is used), then
    // rebuilds the buttons; false only for a null element.
    bool FromXml(TiXmlElement* pElement);
    // The "TopTabbar" element, empty without buttons.
    CString ToXml() const;
    void SetRect(const CRect& rc);
    const CRect& GetRect() const { return m_rcBar; }
    int GetHeight() const { return m_bTwoRows ? 2 * kRowHeight : kRowHeight; }
    bool IsTwoRows() const { return m_bTwoRows; }
    void Draw(CDC* pDC);
    // Checks the tab under the point; true when one was hit.
    bool OnLButtonDown(CPoint pt);
    // True when the command was the bar's.
    bool OnCommand(UINT nId);
    void RebuildItems();
    void Rebuild();
    void CheckItemByName(const CString& StrName);
    void SyncWithCurTab();

    // The block menu of a menu button (btnType 3) of BlockType 4: with Blockid -1 every block
    // class, else the blocks of class Blockid, entries kCmdBlockMenuFirst + block id, checked
    // on the block the list shows. False (nothing to show) for another BlockType or a class
    // without a menu. The bar rebuilds its buttons from the built-in tabs and the user
    // blocks, so none of them is a menu button today; the menu stands ready for one.
    bool BuildBlockMenu(CNewMenu& Menu, const T_TopTabItem& Item);
    // Shows that menu below the button's rectangle (false when it would be empty); the choice
    // comes back as a command.
    bool OpenBlockMenu(UINT nButtonId, const T_TopTabItem& Item, const CRect& rcButton);
    // A block chosen in the bar's menu: shown in the list, the menu's button checked. True
    // when the command was the bar's (its menu was open and the id is a block entry).
    bool OnBlockMenuCommand(UINT nId);
    bool IsBlockMenuOpen() const { return m_bBlockMenuOpen; }
    CNCButton* GetSettingsButton() const { return m_pSettings.get(); }
    CNCButton* GetMoreButton() const { return m_pMore.get(); }
    // What the tests read.
    std::vector<UINT> GetButtonIds() const;
    CTabNcButton* GetButton(UINT nId) const;
    const T_TopTabItem* GetItem(UINT nId) const;
    int GetDrawnCount() const { return m_iDrawnCount; }
    std::vector<UINT> GetHiddenIds() const;
    CDlgPullDown* GetPullDown() const { return m_pPullDown.get(); }

private:
    struct T_Button {
        std::unique_ptr<CTabNcButton> pButton;
        T_TopTabItem Item;
        int iGroup = 0;
    };
    using Handler = void (CReportBar::*)(UINT nId, T_Button& Button);

    void AddButton(UINT nId, const T_TopTabItem& Item, int iGroup);
    void CheckButton(UINT nId, bool bRedraw);
    void SetTwoRows(bool bTwoRows);
    void TogglePullDown();
    Gdiplus::Image* SkinImage(Gdiplus::Image* pBlack, Gdiplus::Image* pWhite) const;

    void OnNothing(UINT, T_Button&) {}
    void OnBlockById(UINT, T_Button& Button);
    void OnPage(UINT, T_Button& Button);
    void OnHeadType(UINT, T_Button& Button);
    void OnRecent(UINT, T_Button& Button);
    void OnOptions(UINT, T_Button& Button);
    void OnUserBlock(UINT nId, T_Button& Button);
    void OnBlockSettings(UINT, T_Button&);
    void OnMenu(UINT nId, T_Button& Button);

    CIoViewReport* m_pOwner;
    CMainFrame* m_pMainFrame = nullptr;
    bool m_bTwoRows = true;
    CRect m_rcBar;
    std::map<UINT, T_Button> m_mapButtons;
    std::map<int, Handler> m_mapHandlers;
    std::unique_ptr<CNCButton> m_pSettings, m_pMore;
    Gdiplus::Image* m_pSettingsBlack = nullptr;
    Gdiplus::Image* m_pSettingsWhite = nullptr;
    Gdiplus::Image* m_pMoreBlack = nullptr;
    Gdiplus::Image* m_pMoreWhite = nullptr;
    Gdiplus::Image* m_pItemBlack = nullptr;
    Gdiplus::Image* m_pItemWhite = nullptr;
    Gdiplus::Image* m_pItemCheckBlack = nullptr;
    Gdiplus::Image* m_pItemCheckWhite = nullptr;
    std::unique_ptr<CDlgPullDown> m_pPullDown;
    CString m_StrPullDownChosen;
    int m_iDrawnCount = 0;
    bool m_bBlockMenuOpen = false;
    UINT m_nMenuButton = 0;
};

} // namespace reportBar
