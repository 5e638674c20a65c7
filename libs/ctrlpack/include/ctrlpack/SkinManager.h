// The skin manager: which skin is in force (0 black, 1 white) and the skin's colour
// and image tables.
//
// One table (resources/skin/skin.xml) holds every entry for both skins: a colour
// element carries value_Black / value_White, an image element names its file, which
// lives in the folder named after the skin (resources/skin/black, .../white).
// Switching the skin changes what every later lookup returns and announces the
// change to the UI (CUiNotifyCenter::SendSkinUpdateMsg with ESFUSkin). UI thread only.
#pragma once

#include "afx.h"

// Skin types. Any value other than these two counts as black where a choice is made.
enum E_SkinType {
    ESTBlack = 0,
    ESTWhite = 1,
    ESTCount
};

// Single skin colours (GetOneColor). Numbers are what callers pass; the names say
// what the program paints with them.
enum E_SkinOneColor {
    ESOCTabBk = 0,               // tab strip / bar background
    ESOCTabFrame = 1,            // frame and separator line of tab strips
    ESOCDlgColor1 = 2,           // four colours of small tool dialogs (2..5)
    ESOCDlgColor2 = 3,
    ESOCDlgColor3 = 4,
    ESOCDlgColor4 = 5,
    ESOCPanelBk = 6,
    ESOCPanelText = 7,
    ESOCRichText = 8,            // text of information / rich-edit boxes
    ESOCRichBk = 9,              // their background; setting strips, search panels
    ESOCClientBk = 10,           // plain client areas of tool windows
    ESOCInfoBk = 11,
    ESOCStaticText = 12,         // static control texts of tool strips
    ESOCLabelText = 13,
    ESOCEditFrame1 = 14,
    ESOCEditBk1 = 15,
    ESOCEditBk2 = 16,            // also the second colour of view edits
    ESOCEditText1 = 17,
    ESOCEditText2 = 18,
    ESOCButtonText = 19,
    ESOCButtonTextHot = 20,
    ESOCToolBarBk = 21,          // tool bar / button background
    ESOCToolBarSep = 22,         // tool bar separators and button frames
    ESOCToolBarBorder = 23,
    ESOCViewBorder = 24,         // outer border ring of views and frames
    ESOCMenuBk = 25,             // owner-drawn menus: background
    ESOCMenuBitmapBk = 26,       //   icon column
    ESOCMenuItemSel = 27,        //   selected item
    ESOCMenuBorder = 28,         //   border
    ESOCMenuText = 29,           //   item text
    ESOCMenuSelText = 30,        //   selected item text
    ESOCMenuDisableText = 31,    //   disabled item text
    ESOCBottomLine1 = 32,
    ESOCBottomLine2 = 33,
    ESOCTitleText = 34,
    ESOCStatusBarBk = 35,
    ESOCStatusName = 36,
    ESOCStatusLine1 = 37,
    ESOCStatusLine2 = 38,
    ESOCTitleStrip = 39,
    ESOCColor40 = 40,
    ESOCColor41 = 41,
    ESOCColor42 = 42,
    ESOCActiveFrame = 43,        // frame of the active / hovered cell
    ESOCColor44 = 44,
    ESOCColor45 = 45,
    ESOCColor46 = 46,
    ESOCSearchEditBk = 47,       // search edit background
    ESOCColor48 = 48,
    ESOCSliderBorder = 49,
    ESOCSliderFill = 50,
    ESOCSubNameBk = 51,
    ESOCStrikeBk = 52,           // option chain: strike column
    ESOCStrikeText = 53,
    ESOCStrikeAtmText = 54,
    ESOCLinkText = 55,
    ESOCBottomBarBk = 56,
    ESOCStrikeText2 = 57,
    ESOCOneColorCount = 64
};

// Colour triples (GetThreeColor): the three colours of a state-drawn item, in the
// order normal, hover (or second state), selected / pressed.
enum E_SkinThreeColor {
    ESTCTabBk = 0,               // tab backgrounds
    ESTCTabText = 1,             // tab texts
    ESTCButtonBk = 2,            // text backgrounds of bar buttons
    ESTCButtonText = 3,          // texts of bar buttons
    ESTCColor4 = 4,
    ESTCColor5 = 5,
    ESTCColor6 = 6,
    ESTCMenuText = 7,            // title and menu buttons; first colour also captions
    ESTCThreeColorCount = 8
};

// Image ids (GetImageID): the black skin has the odd id, the white skin the even.
enum E_SkinImgID {
    ESIIImage0 = 0,
    ESIIImage1,
    ESIIImage2,
    ESIIImage3,
    ESIIImage4,
    ESIIImage5,
    ESIIImage6,
    ESIIImage7,
    ESIIImage8,
    ESIIImage9,
    ESIICount
};

// Skin image files (GetImagePath). Button images are strips of three states stacked
// vertically, tool bar icons strips of four.
enum E_SkinImgPath {
    ESIPCaptionBack = 3,         // "MainMenu": title bar background
    ESIPLogo = 4,
    ESIPCaptionSeparator = 6,
    ESIPTabButton = 7,
    ESIPWideTabButton = 8,
    ESIPLoginButton = 10,
    ESIPWindowButton = 11,       // four columns by two rows
    ESIPUserCenter = 12,
    ESIPComboIcon = 13,
    ESIPAboutButton = 14,
    ESIPSubMenu1 = 15,           // "MainMenu//SubMenu"
    ESIPSubMenu2 = 16,
    ESIPSubMenu3 = 17,
    ESIPSubMenu4 = 18,
    ESIPToolBarBk = 19,          // "ToolBar"
    ESIPToolNewFirst = 20,       // "ToolBar//new": 20..59
    ESIPToolNewLast = 59,
    ESIPToolOldFirst = 60,       // "ToolBar//old": 60..100
    ESIPToolOldLast = 100,
    ESIPChartDropItem = 101,
    ESIPChartButton19 = 102,
    ESIPChartButton21 = 103,
    ESIPViewButton = 104,
    ESIPSearch = 109,            // search box icon
    ESIPCollapse = 110,          // "HKSellInfo"
    ESIPExpand = 111,
    ESIPExpandButton = 112,
    ESIPBarImage = 113,
    ESIPSplitLeft = 122,         // splitter corner buttons
    ESIPSplitRight = 123,
    ESIPSplitTop = 124,
    ESIPSplitBottom = 125,
    ESIPCount = 126
};

// The three colours of a colour triple.
struct T_SkinThreeColor {
    COLORREF m_clrNormal = 0;
    COLORREF m_clrHover = 0;
    COLORREF m_clrSelect = 0;
};

class CFont;

class CSkinManager {
public:
    // The singleton; created (with the table loaded and the black skin) on first use.
    static CSkinManager* Ins();
    // Whether the singleton exists now (Ins() would create it).
    static bool HasInstance();
    // Deletes the singleton; the next Ins() starts afresh.
    static void Purge();

    // Reads the skin type saved for the last user (the table itself is read when the
    // manager is made). False when the table could not be read: lookups then give 0
    // and empty paths.
    bool Initialize(bool bNeedMicroTrade = false);
    bool IsNeedMicroTrade() const { return m_bNeedMicroTrade; }

    // The skin in force: 0 black, 1 white.
    static int GetSkinType();
    // Switches the skin, remembers it for the user (empty: the anonymous user), makes
    // the face scheme follow the skin's colours, then (bNotify) announces ESFUSkin to
    // every IUiNotifyMsg receiver. False for a type other than 0 and 1. Switching to
    // the skin in force still saves and notifies.
    bool ChangeSkinType(int iSkinType, const CString& StrUserName = CString(), bool bNotify = true);
    // The skin type remembered for a user (the current one when none was saved).
    int GetSavedSkinType(const CString& StrUserName) const;
    // "black" / "white": the folder of the skin's images.
    static CString GetSkinFolderName(int iSkinType);

    // Single colours of the current skin (0 for an unknown index).
    COLORREF GetOneColor(int iIndex) const;
    bool GetOneColor(const E_SkinOneColor& eColor, DWORD& dwColor) const;   // false when unknown
    // The same colour in a given skin, whatever skin is in force.
    COLORREF GetOneColor(int iIndex, E_SkinType eSkin) const;

    // Colour triples of the current skin.
    T_SkinThreeColor GetThreeColor(int iIndex) const;
    bool GetThreeColor(int iIndex, COLORREF& clr1, COLORREF& clr2, COLORREF& clr3) const;
    T_SkinThreeColor GetThreeColor(int iIndex, E_SkinType eSkin) const;

    // Image ids of the current skin; false (and -1) for an unknown kind.
    bool GetImageID(const E_SkinImgID& eImgID, int& iImageID) const;
    int GetImageID(int iIndex) const;
    // Path of the image file behind an image id of either skin; empty when unknown.
    CString GetImagePathByID(int iImageID) const;

    // Path of a skin image of the current skin (openable with Gdiplus::Image or
    // LoadImage). The group ("MainMenu", "ToolBar//new", "HKSellInfo"...) selects
    // among images sharing a number; empty means the image's usual group. False (and
    // an empty path) when the table has no such image or its file is missing.
    bool GetImagePath(int iImage, CString& StrPath, const CString& StrGroup = CString()) const;
    CString GetImagePath(int iImage, const CString& StrGroup) const;
    // The same for a given skin.
    bool GetImagePath(int iImage, E_SkinType eSkin, CString& StrPath, const CString& StrGroup = CString()) const;

    // Colours and fonts of the trade login window (0 for unknown colours).
    COLORREF GetTradeColor(int iIndex) const;
    // A font owned by the skin manager (valid until Purge); null for an unknown index.
    CFont* GetTradeFont(int iIndex);
    bool GetTradeFont(int iIndex, LOGFONT& lf) const;

    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

private:
    CSkinManager();
    ~CSkinManager();
    struct Impl;
    Impl* m_pImpl;
    bool m_bNeedMicroTrade = false;
    static CSkinManager* s_pIns;
};
