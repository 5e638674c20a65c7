// The small records the configuration manager fills from its files: the system
// configuration's lists, the quote menus, the tool-bar items and layout, the indicator
// groups and the authentication component's links.
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <vector>

class TiXmlElement;

// ---- system configuration ----------------------------------------------------------------

// A help-centre menu entry.
class CMenuConfig {
public:
    virtual ~CMenuConfig() = default;
    // False for a missing element; otherwise copies each of Name, ResId and Url present.
    virtual bool FromXml(const TiXmlElement* pElement);

    CString m_StrName;
    CString m_StrResId;
    CString m_StrUrl;
};

// A button with pictures. Each text holds at most 259 characters; a longer attribute is
// cut there.
class CButtonConfig {
public:
    enum { kTextSize = 260 };
    CButtonConfig();
    virtual ~CButtonConfig() = default;
    // False for a missing element; otherwise empties Name and Pic and copies each of
    // Name, Pic, Pic2 and Pic3 present.
    virtual bool FromXml(const TiXmlElement* pElement);

    wchar_t m_szName[kTextSize];
    wchar_t m_szPic[kTextSize];
    wchar_t m_szPic2[kTextSize];
    wchar_t m_szPic3[kTextSize];
};

// An external-account login button.
class CButtonWebConfig : public CButtonConfig {
public:
    // The button's pictures, then Url (false without it) and PageName when present.
    bool FromXml(const TiXmlElement* pElement) override;

    CString m_StrUrl;
    CString m_StrPageName;
};

// The size of one dialog or window, found by its ID.
struct CWndSize {
    CString m_StrId;
    CString m_StrTitle;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

// A market of the buy/sell panel and the number of bid/ask levels it shows (1 to 5).
struct T_BuySellMarket {
    int m_iMarketId = 0;
    int m_iLevels = 5;
};

struct T_NewsTreeId {
    int m_iMenuID = 0;
    int m_iTreeID = 0;
};

// A quote market entry: its name and the page file it opens.
struct T_QuoteMarketCfg {
    CString m_StrName;
    CString m_StrCfmName;
};

// ---- quote menus ---------------------------------------------------------------------------

struct T_QuoteMenuItem {
    int m_iMarketType = 0;
    int m_iMarketId = -1;
    CString m_StrSimpleName;
    CString m_StrTraditionalName;
    int m_iPic = 7;
    CString m_StrCfmName;
    CString m_StrVirtualId;
    int m_iReserved = 0;
};

struct T_QuoteMenu {
    CString m_StrSimpleName;
    CString m_StrTraditionalName;
    CString m_StrVirtualId;
    int m_iMarketId = -1;
    int m_iPic = 7;
    CString m_StrCfmName;
    int m_iReserved = 0;
    std::vector<T_QuoteMenuItem> m_aItems;
};

// ---- tool bars -----------------------------------------------------------------------------

struct T_NewToolBarSubItem {
    int m_iNumber = 0;
    CString m_StrCode;
    CString m_StrSimpleName;
    CString m_StrTraditionalName;
    int m_iPic = 0;
    bool m_bHasCode = false;
};

struct T_NewToolBarItem {
    int m_iCommand = -1;
    CString m_StrCode;
    CString m_StrSimpleName;
    CString m_StrTraditionalName;
    int m_iPic = 0;
    int m_iFixedType = 0;
    bool m_bHide = true;
    int m_iX = 0;
    int m_iY = 0;
    bool m_bHasCode = false;
    std::vector<T_NewToolBarSubItem> m_aSubItems;
};

struct T_OldToolBarSubItem {
    int m_iNumber = 0;
    int m_iCommand = 0;
    CString m_StrSimpleTip;
    CString m_StrTraditionalTip;
    int m_iPic = 0;
};

struct T_OldToolBarItem {
    int m_iCommand = -1;
    CString m_StrCode;
    CString m_StrSimpleTip;
    CString m_StrTraditionalTip;
    int m_iPic = 0;
    std::vector<T_OldToolBarSubItem> m_aSubItems;
};

// Layout records of the tool bar: kind 3 a column, 1 a button, 2 a button's child.
struct T_ToolBarButtonCfg {
    COLORREF m_clrText = RGB(187, 193, 199);
    float m_fFontSize = 0.0f;
    int m_iKind = 1;
    HBITMAP m_hImage = nullptr;
    std::vector<T_ToolBarButtonCfg> m_aChildren;
};

struct T_ToolBarColumnCfg {
    COLORREF m_clrText = RGB(187, 193, 199);
    float m_fFontSize = 0.0f;
    int m_iKind = 3;
    std::vector<T_ToolBarButtonCfg> m_aButtons;
};

struct T_ToolBarCfg {
    COLORREF m_clrText = RGB(187, 193, 199);
    float m_fFontSize = 0.0f;
    int m_iKind = 4;
    HBITMAP m_hBackImage = nullptr;
    CString m_StrBackImage;
    CString m_StrSimpleBtnFontName = L"宋体";
    CString m_StrCategoryBtnFontName = L"宋体";
    CString m_StrSimpleBtnFontSize = L"9";
    CString m_StrCategoryBtnFontSize = L"9";
    int m_iHeight = 0;
    int m_iLeftSpace = 0;
    int m_iTopSpace = 0;
    int m_iBottomSpace = 0;
    std::vector<T_ToolBarColumnCfg> m_aColumns;
};

// ---- indicator groups ----------------------------------------------------------------------

struct T_IndexGroupItem {
    int m_iRegion = -1;
    CString m_StrName;
    int m_iRegionMainIndex = 0;
};

// ---- authentication links ------------------------------------------------------------------

// A link of the authentication component: the name, two further texts, the two addresses
// and three numbers, the third of which enables the link.
struct T_AuthLink {
    CString m_StrName;
    CString m_StrText1;
    CString m_StrText2;
    CString m_StrUrl1;
    CString m_StrUrl2;
    int m_iValue1 = 0;
    int m_iValue2 = 0;
    int m_iEnabled = 0;
};
