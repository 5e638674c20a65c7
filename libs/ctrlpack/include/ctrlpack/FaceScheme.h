// The face scheme: the 66 system colours and four system fonts of the current skin,
// the colours and fonts now in use, faces kept per view type and per child frame,
// the key names under which faces are written into layout XML, colour styles, the
// font-size steps and the embedded pages' font settings.
//
// Key names: every colour and font property has a base name ("ColorBackground",
// "NormalFontHeight"...). Its skin key name is the base name followed by "_Black" or
// "_White" (GetSkinKeyNameVal); its current key name is the skin key name of the
// skin in force. UI thread only.
#pragma once

#include "afx.h"

#include <string>
#include <vector>

struct T_IoViewObject;

// The system colour slots (66). Views index their colour tables with these.
enum E_SysColor {
    ESCBackground = 0,           // background
    ESCText = 1,                 // ordinary text
    ESCChartAxisLine = 2,        // chart grid, axes, frames
    ESCKLineRise = 3,            // rising candle
    ESCKLineKeep = 4,            // level / opening segment
    ESCKLineFall = 5,            // falling candle
    ESCRise = 6,                 // rise / buy text
    ESCKeep = 7,                 // unchanged text
    ESCFall = 8,                 // fall / sell text
    ESCVolume = 9,               // volume, table titles
    ESCAmount = 10,              // amount, mark fallback
    ESCGridFixedText = 11,       // header text
    ESCPriceLine = 12,           // the intraday chart's price line
    ESCGridSelected = 13,        // selected row background
    ESCGridFixedBk = 14,         // header background
    ESCBorder = 15,              // borders and separator lines
    ESCSpecialText = 16,         // highlighted text: titles, active tab, volumes
    ESCGuideLine1 = 17,          // indicator lines 1..16 (17..32); marks use 26..32
    ESCGuideLine2 = 18,
    ESCGuideLine3 = 19,
    ESCGuideLine4 = 20,
    ESCGuideLine5 = 21,
    ESCGuideLine6 = 22,
    ESCGuideLine7 = 23,
    ESCGuideLine8 = 24,
    ESCGuideLine9 = 25,
    ESCGuideLine10 = 26,
    ESCGuideLine11 = 27,
    ESCGuideLine12 = 28,
    ESCGuideLine13 = 29,
    ESCGuideLine14 = 30,
    ESCGuideLine15 = 31,
    ESCGuideLine16 = 32,
    ESCChartTitle = 33,
    ESCPanelTitle = 34,          // panel titles: code and name
    ESCPanelValue = 35,          // panel values
    ESCBuySide = 36,             // bid side
    ESCSellSide = 37,            // ask side
    ESCPanelLabel = 38,          // panel labels
    ESCPanelMerge = 39,
    ESCPanelTick = 40,
    ESCPanelFinance = 41,
    ESCPanelLink = 42,           // statistics and paging links
    ESCPanelDotLine = 43,
    ESCReportTime = 44,          // quote list columns 44..63
    ESCReportName = 45,
    ESCReportCode = 46,
    ESCReportPrice = 47,
    ESCReportColor48 = 48,
    ESCReportColor49 = 49,
    ESCReportLevelPrice = 50,
    ESCReportPrevClose = 51,
    ESCReportVolumeCur = 52,
    ESCReportVolumeTotal = 53,
    ESCReportColor54 = 54,
    ESCReportBidVolume = 55,
    ESCReportAskVolume = 56,
    ESCReportColor57 = 57,
    ESCReportColor58 = 58,
    ESCReportSellVolume = 59,
    ESCReportBuyVolume = 60,
    ESCReportColor61 = 61,
    ESCReportPreSettle = 62,
    ESCReportColor63 = 63,
    ESCChartRegionBk = 64,
    ESCChartRegion = 65,         // handed to chart regions
    ESCCount = 66
};

// The four system fonts.
enum E_SysFont {
    ESFNormal = 0,
    ESFSmall = 1,
    ESFBig = 2,
    ESFText = 3,
    ESFCount = 4
};

// Which views a face change reaches; modes 1 and 4 also say where faces are kept.
enum E_FaceEffectRange {
    EFERCurrentView = 0,
    EFERSameClass = 1,           // faces per view type
    EFERSameGroup = 2,
    EFERSameTab = 3,
    EFERSameChildFrame = 4,      // faces per child frame
    EFERAllViews = 5
};

// One font (a LOGFONT).
class CFontNode {
public:
    CFontNode() { memset(&m_stLogfont, 0, sizeof(m_stLogfont)); }
    explicit CFontNode(const LOGFONT& lf) : m_stLogfont(lf) {}

    void SetFont(const LOGFONT* pLogFont)
    {
        if (pLogFont)
            m_stLogfont = *pLogFont;
    }
    void SetFont(const LOGFONT& lf) { m_stLogfont = lf; }
    const LOGFONT* GetFont() const { return &m_stLogfont; }
    LOGFONT* GetFont() { return &m_stLogfont; }

    // Byte-for-byte equality (face names compared up to their terminator).
    bool operator==(const CFontNode& other) const;
    bool operator!=(const CFontNode& other) const { return !(*this == other); }

    LOGFONT m_stLogfont;
};

// A system colour slot: display name, current key name, base key name and the
// slot's system colour in the skin in force.
struct T_SysColorObject {
    CString m_StrName;           // display name (Chinese)
    CString m_StrKeyName;        // current key name (XML attribute)
    CString m_StrBaseKeyName;    // base key name
    COLORREF m_clrColor = 0;
};

// A default font property: the current key name, its base name and the value
// taken when an attribute is missing. Sixteen of them, in groups of four (height,
// weight, character set, output precision): 0..3 big, 4..7 normal, 8..11 small,
// 12..15 text font.
struct T_FontDefaultProp {
    CString m_StrKeyName;
    CString m_StrBaseKeyName;
    long m_lValue = 0;
};

// The face (colours and fonts) of a view type (mode 1).
struct T_IoViewTypeFaceObject {
    CRuntimeClass* m_pIoViewClass = nullptr;
    COLORREF m_aColors[ESCCount] = {};
    CFontNode m_aFonts[ESFCount];
};

// The face of a child frame (mode 4).
struct T_ChildFrameFaceObject {
    CWnd* m_pChildFrame = nullptr;
    COLORREF m_aColors[ESCCount] = {};
    CFontNode m_aFonts[ESFCount];
};

// A named colour style ("深色背景红涨绿跌"...): 66 colours.
struct T_StyleData {
    CString m_StrName;
    COLORREF m_aColors[ESCCount] = {};
};

// Font settings of embedded web pages.
struct T_CefH5Font {
    int m_iAdditionalSize = 0;   // size chosen by the user (pixels)
    int m_iDefaultSize = 0;      // the text font's default size (pixels)
    BYTE m_bBold = 0;
    BYTE m_bRaiseRed = 1;        // rise shown red (else green)
    BYTE m_bRaiseTint = 0;       // light (tinted) rise colours
};

class CFaceScheme {
public:
    // The singleton (created on first use, with the defaults of the skin in force).
    static CFaceScheme* Instance();
    static bool HasInstance();
    static void DelInstance();

    // The view-type table; kept by address (it stays valid for the program's life).
    // Every entry gets a view-type face made from the colours and fonts now in use.
    static void SetIoViewObjects(int iCount, T_IoViewObject* pObjects);
    static int GetIoViewObjectCount();
    static T_IoViewObject* GetIoViewObjects();

    // Loads the user's saved face scheme (IoViewFaceObjectToXml wrote it); without
    // one, the defaults. A damaged file is moved aside and the user told; what was read
    // before the damage applies (false then). The user name also names the file later
    // saves go to.
    bool Contruct(const CString& StrUserName);
    // Saves the face scheme of the user of Contruct; false without one.
    bool IoViewFaceObjectToXml();
    // The whole scheme as UTF-8 XML text and back (FromXml: false when not parsed).
    std::string ToXml() const;
    bool FromXml(const std::string& StrUtf8);
    // The file of a user's scheme.
    static CString GetUserFaceFilePath(const CString& StrUserName);

    // Makes the system colours, key names and fonts those of a skin; the colours in
    // use become the new system colours. The skin manager calls this on a switch.
    void ApplySkin(int iSkinType);
    int GetSkin() const { return m_iSkinType; }

    // ---- system colours ------------------------------------------------------------------
    COLORREF GetSysColor(E_SysColor eColor) const;    // system colour of the skin (0 out of range)
    COLORREF GetSysColorEx(E_SysColor eColor) const;  // colour now in use
    COLORREF GetSysColor(int iColor) const { return GetSysColor(static_cast<E_SysColor>(iColor)); }
    COLORREF GetSysColorEx(int iColor) const { return GetSysColorEx(static_cast<E_SysColor>(iColor)); }
    void SetSysColor(E_SysColor eColor, COLORREF clr);
    int GetSysColorObjectCount() const { return ESCCount; }
    const T_SysColorObject* GetSysColorObject(int iIndex) const;      // null out of range
    // The default system colour of a slot in a skin.
    static COLORREF GetDefaultSysColor(int iSkinType, int iColor);

    // ---- system fonts --------------------------------------------------------------------
    LOGFONT* GetSysFont(E_SysFont eFont);                // index 4 or more: font 0
    LOGFONT* GetSysFont(int iFont) { return GetSysFont(static_cast<E_SysFont>(iFont)); }
    // A GDI font of the system font (owned by the scheme, rebuilt when the font changes).
    CFont* GetSysFontObject(E_SysFont eFont);
    CFont* GetSysFontObject(int iFont) { return GetSysFontObject(static_cast<E_SysFont>(iFont)); }
    void SetSysFont(E_SysFont eFont, const LOGFONT& lf);
    // Resets the system fonts to the defaults.
    void InitFontsAsDefault();
    static void GetDefaultSysFont(E_SysFont eFont, LOGFONT& lf);

    // ---- colours and fonts now in use ----------------------------------------------------
    void GetNowUseColors(COLORREF aColors[ESCCount]) const;
    const COLORREF* GetNowUseColors() const { return m_aNowUseColors; }
    void SetNowUseColors(const COLORREF aColors[ESCCount]);
    void GetNowUseFonts(CFontNode aFonts[ESFCount]) const;
    const CFontNode* GetNowUseFonts() const { return m_aNowUseFonts; }
    void SetNowUseFonts(const CFontNode aFonts[ESFCount]);

    // ---- faces per view type and per child frame -----------------------------------------
    // The face of the view's type (exact run-time class first, then the first table
    // class the view is a kind of). False (out untouched) when none.
    bool GetIoViewTypeFaceObject(CWnd* pIoView, T_IoViewTypeFaceObject& out) const;
    bool GetIoViewTypeFaceObject(const CRuntimeClass* pClass, T_IoViewTypeFaceObject& out) const;
    // Replaces the face of its class (or adds it).
    void UpdateIoViewTypeFaceObjectList(const T_IoViewTypeFaceObject& face);
    int GetIoViewTypeFaceObjectCount() const { return static_cast<int>(m_aIoViewTypeFaces.size()); }
    bool GetIoViewTypeFaceObjectByIndex(int iIndex, T_IoViewTypeFaceObject& out) const;

    // The face of a child frame: the window itself or its nearest registered ancestor.
    bool GetChildFrameFaceObject(CWnd* pWnd, T_ChildFrameFaceObject& out) const;
    void UpdateChildFrameFaceObjectList(const T_ChildFrameFaceObject& face);
    void DelChildFrameFaceObject(CWnd* pChildFrame);
    int GetChildFrameFaceObjectCount() const { return static_cast<int>(m_aChildFrameFaces.size()); }

    // The face a newly created view takes, by the mode: mode 1 its type's face, mode 4
    // the face of the child frame it sits in (not the main window); otherwise, or when
    // there is none, the colours and fonts now in use. Returns the source: 1 type face,
    // 4 child-frame face, 0 the global face.
    int GetIoViewFace(CWnd* pIoView, COLORREF aColors[ESCCount], CFontNode aFonts[ESFCount]) const;

    // ---- mode (face-effect range) ---------------------------------------------------------
    // m_iFaceEffectRange: 1 faces per view type, 4 per child frame, other one global
    // face; m_iPreFaceEffectRange: the previous / stored mode, restored after a change;
    // m_iUserFaceFlag: cleared when every view was reset to the defaults.
    int GetFaceEffectRange() const { return m_iFaceEffectRange; }
    void SetFaceEffectRange(int iRange) { m_iFaceEffectRange = iRange; }
    int GetPreFaceEffectRange() const { return m_iPreFaceEffectRange; }
    void SetPreFaceEffectRange(int iRange) { m_iPreFaceEffectRange = iRange; }
    int GetMode() const { return m_iFaceEffectRange; }
    void SetMode(int iMode) { m_iFaceEffectRange = iMode; }
    int GetPreMode() const { return m_iPreFaceEffectRange; }
    void SetPreMode(int iMode) { m_iPreFaceEffectRange = iMode; }

    int m_iFaceEffectRange = EFERSameClass;
    int m_iPreFaceEffectRange = EFERSameClass;
    int m_iUserFaceFlag = 0;

    // ---- key names ------------------------------------------------------------------------
    // The five current key names of a font (face name, height, weight, character set,
    // output precision); an index outside 0..3 gives font 0's.
    void SetKeyNames(int iFont, CString& StrName, CString& StrHeight, CString& StrWeight, CString& StrCharSet,
                     CString& StrOutPrecision) const;
    // The same as base names (without the skin suffix).
    void GetBaseKeyNames(int iFont, CString& StrName, CString& StrHeight, CString& StrWeight, CString& StrCharSet,
                         CString& StrOutPrecision) const;
    // Current key names of the face names.
    CString GetKeyNameNormalFontName() const;
    CString GetKeyNameSmallFontName() const;
    CString GetKeyNameBigFontName() const;
    CString GetKeyNameTextFontName() const;
    // Base name + "_Black" (skin 0) or "_White" (skin 1; any other value: black).
    static CString GetSkinKeyNameVal(const CString& StrBaseName, int iSkinType);
    static CString GetSkinSuffix(int iSkinType);
    int GetFontDefaultPropCount() const { return 16; }
    const T_FontDefaultProp* GetFontDefaultProp(int iIndex) const;   // null out of range
    // First property of a font's default-property group (normal 4, small 8, big 0, text 12).
    static int GetFontDefaultPropGroup(int iFont);

    // ---- colour styles --------------------------------------------------------------------
    // Entry 0 is "自定义" (no colours of its own); 1..4 deep/light backgrounds with
    // green/red rises, in the skin's colours otherwise.
    const std::vector<T_StyleData>& GetStyleDataArray() const { return m_aStyleData; }
    const T_StyleData* GetStyleData(int iIndex) const;                  // null for 0 / out of range
    bool GetStyleData(int iIndex, COLORREF aColors[ESCCount]) const;

    // ---- font sizes -----------------------------------------------------------------------
    // One step larger (bLarger) or smaller than lHeight (the sign is kept; a height
    // between steps moves to the next step). At the largest/smallest step the height
    // is returned unchanged.
    long GetFontHeight(BOOL bLarger, long lHeight) const;
    // The usable font heights in pixels, ascending.
    std::vector<int> GetAllCanUseFontHeight() const;

    // ---- embedded pages -------------------------------------------------------------------
    const T_CefH5Font& GetH5Font() const { return m_stH5Font; }
    void SetH5FontHeight(int iHeight);      // pixels (sign ignored)
    void SetH5FontBlod(bool bBold);
    void SetH5RaiseStyle(bool bRaiseRed, bool bLight);
    // The bold switch of the font menu (the same flag as the page font's).
    bool GetFontBold() const { return m_stH5Font.m_bBold != 0; }

    // A new GDI font from a LOGFONT; the caller deletes it. Null when not created.
    static CFont* CreateFontIndirectW(const LOGFONT* pLogFont);
    static CFont* CreateFontIndirectW(const LOGFONT& lf) { return CreateFontIndirectW(&lf); }

    CFaceScheme(const CFaceScheme&) = delete;
    CFaceScheme& operator=(const CFaceScheme&) = delete;

private:
    CFaceScheme();
    ~CFaceScheme();
    void ResetKeyNames();
    void BuildStyleData();
    void EnsureTypeFaces();
    int FindTypeFace(const CRuntimeClass* pClass) const;

    int m_iSkinType = 0;
    T_SysColorObject m_aSysColors[ESCCount];
    LOGFONT m_aSysFonts[ESFCount];
    CFont* m_apSysFontObjects[ESFCount] = {};
    LOGFONT m_aSysFontObjectLf[ESFCount];
    COLORREF m_aNowUseColors[ESCCount] = {};
    CFontNode m_aNowUseFonts[ESFCount];
    T_FontDefaultProp m_aFontProps[16];
    std::vector<T_IoViewTypeFaceObject> m_aIoViewTypeFaces;
    std::vector<T_ChildFrameFaceObject> m_aChildFrameFaces;
    std::vector<T_StyleData> m_aStyleData;
    T_CefH5Font m_stH5Font;
    CString m_StrUserName;
    bool m_bUserSet = false;
};
