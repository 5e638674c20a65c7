// The face scheme: system colours and fonts per skin, the face in use, faces per
// view type and per child frame, key names, colour styles and font-size steps.
#include "ctrlpack/FaceScheme.h"

#include "ctrlpack/IoViewBase.h"
#include "ctrlpack/SkinManager.h"
#include "face_defaults.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

using namespace ctrlpack::face;

namespace {

// One shared object holds the skin's system values, the set now in use, and copies kept per view
// class and per child frame. The constructor fills the system values from tables and copies them
// into the set in use, which then seeds the face of each registered view class. GetIoViewFace
// picks the source for a view by m_iFaceEffectRange and falls back to the set in use. ToXml and
// FromXml carry the fonts, the colours in use and the view class faces. SetIoViewObjects has to
// come before loading, because saved faces are matched against its table.
CFaceScheme* g_pFaceScheme = nullptr;
T_IoViewObject* g_pIoViewObjects = nullptr;
int g_iIoViewObjectCount = 0;

// Compares field by field, and the name only up to its terminator, because the characters behind
// it may differ between equal fonts. A memcmp could then report a change, and GetSysFontObject
// would rebuild its CFont for nothing.
bool SameLogFont(const LOGFONT& a, const LOGFONT& b)
{
    if (a.lfHeight != b.lfHeight || a.lfWidth != b.lfWidth || a.lfEscapement != b.lfEscapement ||
        a.lfOrientation != b.lfOrientation || a.lfWeight != b.lfWeight || a.lfItalic != b.lfItalic ||
        a.lfUnderline != b.lfUnderline || a.lfStrikeOut != b.lfStrikeOut || a.lfCharSet != b.lfCharSet ||
        a.lfOutPrecision != b.lfOutPrecision || a.lfClipPrecision != b.lfClipPrecision ||
        a.lfQuality != b.lfQuality || a.lfPitchAndFamily != b.lfPitchAndFamily)
        return false;
    return wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// The position here is the offset inside a group of four in m_aFontProps: 0 height, 1 weight, 2
// character set, 3 output precision. ResetKeyNames writes the values in the same order, so the two
// must change together.
const wchar_t* const kFontPropNames[4] = {L"Height", L"Weight", L"CharSet", L"OutPrecision"};

// Rise/fall colour pairs swapped by the green-rise styles.
const int kRiseFallPairs[][2] = {{ESCKLineRise, ESCKLineFall},
                                 {ESCRise, ESCFall},
                                 {ESCBuySide, ESCSellSide},
                                 {ESCReportSellVolume, ESCReportBuyVolume}};

std::string ToUtf8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// Only the fields written here survive a save; width, underline and the others come from the font
// already in the slot on loading. wcsnlen keeps the read inside lfFaceName even when the name
// fills it without a terminator.
void WriteFont(TiXmlElement& parent, int index, const LOGFONT& lf)
{
    TiXmlElement e("Font");
    e.SetAttribute("index", index);
    SetXmlAttrW(&e, "face", std::wstring(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE)).c_str());
    e.SetAttribute("height", int(lf.lfHeight));
    e.SetAttribute("weight", int(lf.lfWeight));
    e.SetAttribute("charset", int(lf.lfCharSet));
    e.SetAttribute("outprecision", int(lf.lfOutPrecision));
    e.SetAttribute("italic", int(lf.lfItalic));
    parent.InsertEndChild(e);
}

// Reads the <Font index=..> children of an element into fonts[0..3].
void ReadFonts(const TiXmlElement* parent, LOGFONT* fonts)
{
    if (!parent)
        return;
    for (const TiXmlElement* e = parent->FirstChildElement("Font"); e; e = e->NextSiblingElement("Font")) {
        int i = GetXmlAttrInt(e, "index", -1);
        if (i < 0 || i >= ESFCount)
            continue;
        // Starts from the font already in the slot, so a missing attribute keeps its present
        // value.
        LOGFONT lf = fonts[i];
        // The name is copied out first because lf.lfFaceName is itself the default and gets
        // cleared next. Clearing it and copying at most LF_FACESIZE - 1 characters leaves a
        // terminator; a longer name is cut.
        std::wstring face = GetXmlAttrW(e, "face", lf.lfFaceName);
        memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
        wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        lf.lfHeight = GetXmlAttrInt(e, "height", lf.lfHeight);
        lf.lfWeight = GetXmlAttrInt(e, "weight", lf.lfWeight);
        lf.lfCharSet = (BYTE)GetXmlAttrInt(e, "charset", lf.lfCharSet);
        lf.lfOutPrecision = (BYTE)GetXmlAttrInt(e, "outprecision", lf.lfOutPrecision);
        lf.lfItalic = (BYTE)GetXmlAttrInt(e, "italic", lf.lfItalic);
        fonts[i] = lf;
    }
}

// Colours are stored under the key without a skin suffix. The skin is noted once on the scheme
// element, and FromXml compares it before it calls ReadColors.
void WriteColors(TiXmlElement& e, const COLORREF* colors)
{
    for (int i = 0; i < ESCCount; ++i)
        SetXmlAttrW(&e, ToUtf8(kSysColors[i].key).c_str(), ColorRefToStr(colors[i]).GetString());
}

void ReadColors(const TiXmlElement* e, COLORREF* colors)
{
    if (!e)
        return;
    for (int i = 0; i < ESCCount; ++i)
        if (const char* v = e->Attribute(ToUtf8(kSysColors[i].key).c_str()))
            colors[i] = StrToColorRef(v, colors[i]);
}

} // namespace

// ---- CFontNode ----------------------------------------------------------------------------------

bool CFontNode::operator==(const CFontNode& other) const
{
    return SameLogFont(m_stLogfont, other.m_stLogfont);
}

// ---- construction -------------------------------------------------------------------------------

CFaceScheme::CFaceScheme()
{
    // The skin comes first: the key suffixes and the default colours below depend on it. Anything
    // but ESTWhite counts as black.
    m_iSkinType = CSkinManager::GetSkinType() == ESTWhite ? ESTWhite : ESTBlack;
    memset(m_aSysFonts, 0, sizeof(m_aSysFonts));
    memset(m_aSysFontObjectLf, 0, sizeof(m_aSysFontObjectLf));
    ResetKeyNames();
    for (int i = 0; i < ESCCount; ++i) {
        m_aSysColors[i].m_StrName = kSysColors[i].name;
        m_aSysColors[i].m_StrBaseKeyName = kSysColors[i].key;
        m_aSysColors[i].m_clrColor = GetDefaultSysColor(m_iSkinType, i);
        m_aNowUseColors[i] = m_aSysColors[i].m_clrColor;
    }
    InitFontsAsDefault();
    for (int i = 0; i < ESFCount; ++i)
        m_aNowUseFonts[i].SetFont(m_aSysFonts[i]);
    m_stH5Font.m_iAdditionalSize = int(-kSysFonts[ESFText].height);
    m_stH5Font.m_iDefaultSize = m_stH5Font.m_iAdditionalSize;
    BuildStyleData();
    // Comes last because a new face copies the colours and fonts in use. This also covers a table
    // that was registered before the object existed.
    EnsureTypeFaces();
}

CFaceScheme::~CFaceScheme()
{
    for (CFont*& f : m_apSysFontObjects) {
        delete f;
        f = nullptr;
    }
}

// Builds the object on first use. HasInstance asks without building one. After DelInstance the
// next call starts again from the defaults, and pointers into the old object are no longer valid.
CFaceScheme* CFaceScheme::Instance()
{
    if (!g_pFaceScheme)
        g_pFaceScheme = new CFaceScheme;
    return g_pFaceScheme;
}

bool CFaceScheme::HasInstance()
{
    return g_pFaceScheme != nullptr;
}

void CFaceScheme::DelInstance()
{
    delete g_pFaceScheme;
    g_pFaceScheme = nullptr;
}

void CFaceScheme::SetIoViewObjects(int iCount, T_IoViewObject* pObjects)
{
    // Pointer and count change as a pair: a null table, or a count of 0 or less, gives null and 0.
    // The table is kept by pointer and not copied, so it must stay alive as long as the scheme can
    // use it.
    g_pIoViewObjects = iCount > 0 ? pObjects : nullptr;
    g_iIoViewObjectCount = pObjects ? std::max(iCount, 0) : 0;
    if (g_pFaceScheme)
        g_pFaceScheme->EnsureTypeFaces();
}

int CFaceScheme::GetIoViewObjectCount()
{
    return g_iIoViewObjectCount;
}

T_IoViewObject* CFaceScheme::GetIoViewObjects()
{
    return g_pIoViewObjects;
}

// Builds the names for the skin in m_iSkinType, so it has to run again after that changes. It also
// puts the font property values back to those of the table.
void CFaceScheme::ResetKeyNames()
{
    CString suffix = GetSkinSuffix(m_iSkinType);
    for (int i = 0; i < ESCCount; ++i)
        m_aSysColors[i].m_StrKeyName = CString(kSysColors[i].key) + suffix;
    for (int f = 0; f < ESFCount; ++f) {
        int g = GetFontDefaultPropGroup(f);
        for (int p = 0; p < 4; ++p) {
            T_FontDefaultProp& prop = m_aFontProps[g + p];
            prop.m_StrBaseKeyName = CString(kSysFonts[f].baseName) + L"Font" + kFontPropNames[p];
            prop.m_StrKeyName = prop.m_StrBaseKeyName + suffix;
        }
        const SysFontDef& d = kSysFonts[f];
        m_aFontProps[g + 0].m_lValue = d.height;
        m_aFontProps[g + 1].m_lValue = d.weight;
        m_aFontProps[g + 2].m_lValue = d.charSet;
        m_aFontProps[g + 3].m_lValue = d.outPrecision;
    }
}

// Entry 0 is the custom style, which gets only a name here and which GetStyleData refuses. Entries
// 1 to 4 pair each skin with a rise colour: the red-rise ones take the default colours as they
// are, the green-rise ones swap both members of each pair in kRiseFallPairs.
void CFaceScheme::BuildStyleData()
{
    m_aStyleData.clear();
    T_StyleData custom;
    custom.m_StrName = L"自定义";
    m_aStyleData.push_back(custom);
    struct {
        const wchar_t* name;
        int skin;
        bool greenRises;
    } const styles[] = {{L"深色背景绿涨红跌", ESTBlack, true},
                        {L"深色背景红涨绿跌", ESTBlack, false},
                        {L"浅色背景绿涨红跌", ESTWhite, true},
                        {L"浅色背景红涨绿跌", ESTWhite, false}};
    for (const auto& s : styles) {
        T_StyleData d;
        d.m_StrName = s.name;
        for (int i = 0; i < ESCCount; ++i)
            d.m_aColors[i] = GetDefaultSysColor(s.skin, i);
        if (s.greenRises)
            for (const auto& pair : kRiseFallPairs)
                std::swap(d.m_aColors[pair[0]], d.m_aColors[pair[1]]);
        m_aStyleData.push_back(d);
    }
}

void CFaceScheme::EnsureTypeFaces()
{
    for (int i = 0; i < g_iIoViewObjectCount; ++i) {
        CRuntimeClass* cls = g_pIoViewObjects[i].m_pRuntimeClass;
        // A class that has a face keeps it, so running this again for a new table resets nothing;
        // only newly listed classes start from the set in use.
        if (!cls || FindTypeFace(cls) >= 0)
            continue;
        T_IoViewTypeFaceObject face;
        face.m_pIoViewClass = cls;
        std::copy(m_aNowUseColors, m_aNowUseColors + ESCCount, face.m_aColors);
        std::copy(m_aNowUseFonts, m_aNowUseFonts + ESFCount, face.m_aFonts);
        m_aIoViewTypeFaces.push_back(face);
    }
}

int CFaceScheme::FindTypeFace(const CRuntimeClass* pClass) const
{
    for (size_t i = 0; i < m_aIoViewTypeFaces.size(); ++i)
        if (m_aIoViewTypeFaces[i].m_pIoViewClass == pClass)
            return int(i);
    return -1;
}

// Puts the colours back to the new skin's defaults, including those set by hand, while the fonts
// in use stay. ResetKeyNames reads m_iSkinType, so that is set first. The style list holds both
// skins and needs no change.
void CFaceScheme::ApplySkin(int iSkinType)
{
    m_iSkinType = iSkinType == ESTWhite ? ESTWhite : ESTBlack;
    ResetKeyNames();
    for (int i = 0; i < ESCCount; ++i) {
        m_aSysColors[i].m_clrColor = GetDefaultSysColor(m_iSkinType, i);
        m_aNowUseColors[i] = m_aSysColors[i].m_clrColor;
    }
    // Faces kept per type and per frame carry the old skin's colours: they follow.
    for (T_IoViewTypeFaceObject& f : m_aIoViewTypeFaces)
        std::copy(m_aNowUseColors, m_aNowUseColors + ESCCount, f.m_aColors);
    for (T_ChildFrameFaceObject& f : m_aChildFrameFaces)
        std::copy(m_aNowUseColors, m_aNowUseColors + ESCCount, f.m_aColors);
}

// ---- system colours -----------------------------------------------------------------------------

COLORREF CFaceScheme::GetDefaultSysColor(int iSkinType, int iColor)
{
    // 0 is also the colour black, so a caller cannot tell a bad index from a black entry.
    if (iColor < 0 || iColor >= ESCCount)
        return 0;
    return iSkinType == ESTWhite ? kSysColors[iColor].white : kSysColors[iColor].black;
}

COLORREF CFaceScheme::GetSysColor(E_SysColor eColor) const
{
    int i = static_cast<int>(eColor);
    return i >= 0 && i < ESCCount ? m_aSysColors[i].m_clrColor : 0;
}

// Reads the set in use, where GetSysColor reads the system value. SetSysColor changes only the
// latter, so the two can differ.
COLORREF CFaceScheme::GetSysColorEx(E_SysColor eColor) const
{
    int i = static_cast<int>(eColor);
    return i >= 0 && i < ESCCount ? m_aNowUseColors[i] : 0;
}

void CFaceScheme::SetSysColor(E_SysColor eColor, COLORREF clr)
{
    int i = static_cast<int>(eColor);
    if (i >= 0 && i < ESCCount)
        m_aSysColors[i].m_clrColor = clr;
}

const T_SysColorObject* CFaceScheme::GetSysColorObject(int iIndex) const
{
    return iIndex >= 0 && iIndex < ESCCount ? &m_aSysColors[iIndex] : nullptr;
}

// ---- system fonts -------------------------------------------------------------------------------

void CFaceScheme::GetDefaultSysFont(E_SysFont eFont, LOGFONT& lf)
{
    int i = static_cast<int>(eFont);
    if (i < 0 || i >= ESFCount)
        i = ESFNormal;
    // Zeroing first leaves the face name terminated, since the copy below stops at LF_FACESIZE - 1
    // characters, and clears the fields that are not set here.
    memset(&lf, 0, sizeof(lf));
    const SysFontDef& d = kSysFonts[i];
    lf.lfHeight = d.height;
    lf.lfWeight = d.weight;
    lf.lfCharSet = (BYTE)d.charSet;
    lf.lfOutPrecision = (BYTE)d.outPrecision;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    wcsncpy(lf.lfFaceName, d.face, LF_FACESIZE - 1);
}

void CFaceScheme::InitFontsAsDefault()
{
    for (int i = 0; i < ESFCount; ++i)
        GetDefaultSysFont(static_cast<E_SysFont>(i), m_aSysFonts[i]);
}

// Returns the live entry, so a caller can change the font through the pointer without SetSysFont.
// A bad index gives the normal font, whereas SetSysFont ignores one.
LOGFONT* CFaceScheme::GetSysFont(E_SysFont eFont)
{
    int i = static_cast<int>(eFont);
    if (i < 0 || i >= ESFCount)
        i = ESFNormal;
    return &m_aSysFonts[i];
}

void CFaceScheme::SetSysFont(E_SysFont eFont, const LOGFONT& lf)
{
    int i = static_cast<int>(eFont);
    if (i >= 0 && i < ESFCount)
        m_aSysFonts[i] = lf;
}

// The scheme owns the CFont, so callers must not delete it. It is kept with the LOGFONT it was
// made from, and since m_aSysFonts can change through the pointer from GetSysFont, the two are
// compared on each call. A difference deletes the old object, and pointers from earlier calls are
// dead from then on. A failed creation stores null, so the next call tries again.
CFont* CFaceScheme::GetSysFontObject(E_SysFont eFont)
{
    int i = static_cast<int>(eFont);
    if (i < 0 || i >= ESFCount)
        i = ESFNormal;
    if (m_apSysFontObjects[i] && SameLogFont(m_aSysFontObjectLf[i], m_aSysFonts[i]))
        return m_apSysFontObjects[i];
    delete m_apSysFontObjects[i];
    m_apSysFontObjects[i] = CreateFontIndirectW(&m_aSysFonts[i]);
    m_aSysFontObjectLf[i] = m_aSysFonts[i];
    return m_apSysFontObjects[i];
}

// The caller owns the returned CFont and has to delete it. A null argument or a failed creation
// gives null.
CFont* CFaceScheme::CreateFontIndirectW(const LOGFONT* pLogFont)
{
    if (!pLogFont)
        return nullptr;
    CFont* font = new CFont;
    if (!font->CreateFontIndirect(pLogFont)) {
        delete font;
        return nullptr;
    }
    return font;
}

// ---- colours and fonts in use -------------------------------------------------------------------

void CFaceScheme::GetNowUseColors(COLORREF aColors[ESCCount]) const
{
    std::copy(m_aNowUseColors, m_aNowUseColors + ESCCount, aColors);
}

void CFaceScheme::SetNowUseColors(const COLORREF aColors[ESCCount])
{
    if (aColors)
        std::copy(aColors, aColors + ESCCount, m_aNowUseColors);
}

void CFaceScheme::GetNowUseFonts(CFontNode aFonts[ESFCount]) const
{
    std::copy(m_aNowUseFonts, m_aNowUseFonts + ESFCount, aFonts);
}

void CFaceScheme::SetNowUseFonts(const CFontNode aFonts[ESFCount])
{
    if (aFonts)
        std::copy(aFonts, aFonts + ESFCount, m_aNowUseFonts);
}

// ---- faces per view type / child frame ----------------------------------------------------------

bool CFaceScheme::GetIoViewTypeFaceObject(CWnd* pIoView, T_IoViewTypeFaceObject& out) const
{
    if (!pIoView)
        return false;
    int i = FindTypeFace(pIoView->GetRuntimeClass());
    if (i < 0) {
        // The first table class the view is a kind of, in table order.
        for (int k = 0; k < g_iIoViewObjectCount && i < 0; ++k) {
            CRuntimeClass* cls = g_pIoViewObjects[k].m_pRuntimeClass;
            if (cls && pIoView->IsKindOf(cls))
                i = FindTypeFace(cls);
        }
        // Faces can exist for classes outside the table, put there by
        // UpdateIoViewTypeFaceObjectList or left from an earlier table.
        for (size_t k = 0; k < m_aIoViewTypeFaces.size() && i < 0; ++k)
            if (m_aIoViewTypeFaces[k].m_pIoViewClass && pIoView->IsKindOf(m_aIoViewTypeFaces[k].m_pIoViewClass))
                i = int(k);
    }
    if (i < 0)
        return false;
    out = m_aIoViewTypeFaces[i];
    return true;
}

bool CFaceScheme::GetIoViewTypeFaceObject(const CRuntimeClass* pClass, T_IoViewTypeFaceObject& out) const
{
    if (!pClass)
        return false;
    int i = FindTypeFace(pClass);
    // A base class is found only through the table here. Table order decides, not closeness: if a
    // distant base is listed ahead of a nearer one and both have a face, the distant one is taken.
    for (int k = 0; k < g_iIoViewObjectCount && i < 0; ++k) {
        CRuntimeClass* cls = g_pIoViewObjects[k].m_pRuntimeClass;
        if (cls && pClass->IsDerivedFrom(cls))
            i = FindTypeFace(cls);
    }
    if (i < 0)
        return false;
    out = m_aIoViewTypeFaces[i];
    return true;
}

// Keeps one face per class by replacing the old entry. A face without a class is dropped, since no
// lookup by class could find it.
void CFaceScheme::UpdateIoViewTypeFaceObjectList(const T_IoViewTypeFaceObject& face)
{
    if (!face.m_pIoViewClass)
        return;
    int i = FindTypeFace(face.m_pIoViewClass);
    if (i >= 0)
        m_aIoViewTypeFaces[i] = face;
    else
        m_aIoViewTypeFaces.push_back(face);
}

bool CFaceScheme::GetIoViewTypeFaceObjectByIndex(int iIndex, T_IoViewTypeFaceObject& out) const
{
    if (iIndex < 0 || iIndex >= GetIoViewTypeFaceObjectCount())
        return false;
    out = m_aIoViewTypeFaces[iIndex];
    return true;
}

bool CFaceScheme::GetChildFrameFaceObject(CWnd* pWnd, T_ChildFrameFaceObject& out) const
{
    // Starts at the window itself and climbs, so the nearest window with a face wins. The handle
    // is checked before GetParent, which needs a real window.
    for (CWnd* p = pWnd; p;) {
        for (const T_ChildFrameFaceObject& f : m_aChildFrameFaces)
            if (f.m_pChildFrame == p) {
                out = f;
                return true;
            }
        if (!p->GetSafeHwnd())
            break;
        p = p->GetParent();
    }
    return false;
}

// Frames are told apart by address alone. DelChildFrameFaceObject has to be called when a frame
// goes away, or a later frame created at the same address would pick up the old face.
void CFaceScheme::UpdateChildFrameFaceObjectList(const T_ChildFrameFaceObject& face)
{
    if (!face.m_pChildFrame)
        return;
    for (T_ChildFrameFaceObject& f : m_aChildFrameFaces)
        if (f.m_pChildFrame == face.m_pChildFrame) {
            f = face;
            return;
        }
    m_aChildFrameFaces.push_back(face);
}

void CFaceScheme::DelChildFrameFaceObject(CWnd* pChildFrame)
{
    m_aChildFrameFaces.erase(std::remove_if(m_aChildFrameFaces.begin(), m_aChildFrameFaces.end(),
                                            [&](const T_ChildFrameFaceObject& f) {
                                                return f.m_pChildFrame == pChildFrame;
                                            }),
                             m_aChildFrameFaces.end());
}

// Fills both arrays and returns the range that supplied them, which may not be the one configured:
// a view whose class or frames have no face gets the set in use and EFERCurrentView.
int CFaceScheme::GetIoViewFace(CWnd* pIoView, COLORREF aColors[ESCCount], CFontNode aFonts[ESFCount]) const
{
    if (m_iFaceEffectRange == EFERSameClass && pIoView) {
        T_IoViewTypeFaceObject face;
        if (GetIoViewTypeFaceObject(pIoView, face)) {
            std::copy(face.m_aColors, face.m_aColors + ESCCount, aColors);
            std::copy(face.m_aFonts, face.m_aFonts + ESFCount, aFonts);
            return EFERSameClass;
        }
    } else if (m_iFaceEffectRange == EFERSameChildFrame && pIoView) {
        CWnd* pMain = AfxGetMainWnd();
        // Begins with the parent and stops at the main window, so a face recorded for the view
        // itself or for the main window is not used here. The nearest frame wins.
        for (CWnd* p = pIoView->GetSafeHwnd() ? pIoView->GetParent() : nullptr; p && p != pMain;
             p = p->GetSafeHwnd() ? p->GetParent() : nullptr) {
            auto it = std::find_if(m_aChildFrameFaces.begin(), m_aChildFrameFaces.end(),
                                   [&](const T_ChildFrameFaceObject& f) { return f.m_pChildFrame == p; });
            if (it != m_aChildFrameFaces.end()) {
                std::copy(it->m_aColors, it->m_aColors + ESCCount, aColors);
                std::copy(it->m_aFonts, it->m_aFonts + ESFCount, aFonts);
                return EFERSameChildFrame;
            }
        }
    }
    GetNowUseColors(aColors);
    GetNowUseFonts(aFonts);
    return EFERCurrentView;
}

// ---- key names ----------------------------------------------------------------------------------

CString CFaceScheme::GetSkinSuffix(int iSkinType)
{
    return iSkinType == ESTWhite ? CString(L"_White") : CString(L"_Black");
}

CString CFaceScheme::GetSkinKeyNameVal(const CString& StrBaseName, int iSkinType)
{
    return StrBaseName + GetSkinSuffix(iSkinType);
}

// Gives the first of a font's four slots among the 16 properties: big 0, normal 4, small 8, text
// 12. The weight of the small font is therefore at 8 + 1 = 9. A bad index lands on the normal
// font.
int CFaceScheme::GetFontDefaultPropGroup(int iFont)
{
    switch (iFont) {
    case ESFSmall: return 8;
    case ESFBig: return 0;
    case ESFText: return 12;
    default: return 4;
    }
}

void CFaceScheme::GetBaseKeyNames(int iFont, CString& StrName, CString& StrHeight, CString& StrWeight,
                                  CString& StrCharSet, CString& StrOutPrecision) const
{
    if (iFont < 0 || iFont >= ESFCount)
        iFont = ESFNormal;
    int g = GetFontDefaultPropGroup(iFont);
    StrName = CString(kSysFonts[iFont].baseName) + L"FontName";
    StrHeight = m_aFontProps[g + 0].m_StrBaseKeyName;
    StrWeight = m_aFontProps[g + 1].m_StrBaseKeyName;
    StrCharSet = m_aFontProps[g + 2].m_StrBaseKeyName;
    StrOutPrecision = m_aFontProps[g + 3].m_StrBaseKeyName;
}

// Fills the five strings and sets nothing in the scheme. Each base name gets the suffix of the
// current skin, so under the white skin they all end in "_White".
void CFaceScheme::SetKeyNames(int iFont, CString& StrName, CString& StrHeight, CString& StrWeight,
                              CString& StrCharSet, CString& StrOutPrecision) const
{
    GetBaseKeyNames(iFont, StrName, StrHeight, StrWeight, StrCharSet, StrOutPrecision);
    CString suffix = GetSkinSuffix(m_iSkinType);
    StrName += suffix;
    StrHeight += suffix;
    StrWeight += suffix;
    StrCharSet += suffix;
    StrOutPrecision += suffix;
}

CString CFaceScheme::GetKeyNameNormalFontName() const
{
    return GetSkinKeyNameVal(L"NormalFontName", m_iSkinType);
}

CString CFaceScheme::GetKeyNameSmallFontName() const
{
    return GetSkinKeyNameVal(L"SmallFontName", m_iSkinType);
}

CString CFaceScheme::GetKeyNameBigFontName() const
{
    return GetSkinKeyNameVal(L"BigFontName", m_iSkinType);
}

CString CFaceScheme::GetKeyNameTextFontName() const
{
    return GetSkinKeyNameVal(L"TextFontName", m_iSkinType);
}

const T_FontDefaultProp* CFaceScheme::GetFontDefaultProp(int iIndex) const
{
    return iIndex >= 0 && iIndex < 16 ? &m_aFontProps[iIndex] : nullptr;
}

// ---- colour styles ------------------------------------------------------------------------------

const T_StyleData* CFaceScheme::GetStyleData(int iIndex) const
{
    // Index 0, the custom entry, is refused along with anything out of range. The pointer aims
    // into the style list and holds as long as that is not rebuilt.
    if (iIndex <= 0 || iIndex >= int(m_aStyleData.size()))
        return nullptr;
    return &m_aStyleData[iIndex];
}

bool CFaceScheme::GetStyleData(int iIndex, COLORREF aColors[ESCCount]) const
{
    const T_StyleData* d = GetStyleData(iIndex);
    if (!d || !aColors)
        return false;
    std::copy(d->m_aColors, d->m_aColors + ESCCount, aColors);
    return true;
}

// ---- font sizes ---------------------------------------------------------------------------------

long CFaceScheme::GetFontHeight(BOOL bLarger, long lHeight) const
{
    // LOGFONT heights may be negative, so the search runs on the size and the sign is put back. If
    // the sizes were 12, 14 and 16, -14 would go to -16 or -12, and 13 to 14 or 12. The table must
    // ascend for the first hit to be the nearest. Beyond either end the height comes back
    // unchanged.
    if (lHeight == 0)
        return 0;
    long sign = lHeight < 0 ? -1 : 1;
    long h = lHeight * sign;
    if (bLarger) {
        for (int i = 0; i < kFontHeightCount; ++i)
            if (kFontHeights[i] > h)
                return kFontHeights[i] * sign;
    } else {
        for (int i = kFontHeightCount - 1; i >= 0; --i)
            if (kFontHeights[i] < h)
                return kFontHeights[i] * sign;
    }
    return lHeight;
}

std::vector<int> CFaceScheme::GetAllCanUseFontHeight() const
{
    return std::vector<int>(kFontHeights, kFontHeights + kFontHeightCount);
}

// ---- embedded pages -----------------------------------------------------------------------------

void CFaceScheme::SetH5FontHeight(int iHeight)
{
    m_stH5Font.m_iAdditionalSize = iHeight < 0 ? -iHeight : iHeight;
}

void CFaceScheme::SetH5FontBlod(bool bBold)
{
    m_stH5Font.m_bBold = bBold ? 1 : 0;
}

void CFaceScheme::SetH5RaiseStyle(bool bRaiseRed, bool bLight)
{
    m_stH5Font.m_bRaiseRed = bRaiseRed ? 1 : 0;
    m_stH5Font.m_bRaiseTint = bLight ? 1 : 0;
}

// ---- persistence --------------------------------------------------------------------------------

CString CFaceScheme::GetUserFaceFilePath(const CString& StrUserName)
{
    return CPathFactory::GetSaveConfigFileName(L"FaceScheme.xml", StrUserName);
}

// Leaves out the system colours and the child frame faces; the latter hang on window pointers,
// which mean nothing in another run. InsertEndChild adds a copy of the element, so an element must
// be complete before it is inserted.
std::string CFaceScheme::ToXml() const
{
    TiXmlDocument doc;
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(doc, "FaceScheme", "1.0");
    TiXmlElement scheme("FaceScheme");
    scheme.SetAttribute("skin", m_iSkinType);
    scheme.SetAttribute("range", m_iFaceEffectRange);
    scheme.SetAttribute("prerange", m_iPreFaceEffectRange);
    scheme.SetAttribute("userflag", m_iUserFaceFlag);

    TiXmlElement h5("H5");
    h5.SetAttribute("size", m_stH5Font.m_iAdditionalSize);
    h5.SetAttribute("default", m_stH5Font.m_iDefaultSize);
    h5.SetAttribute("bold", m_stH5Font.m_bBold);
    h5.SetAttribute("red", m_stH5Font.m_bRaiseRed);
    h5.SetAttribute("tint", m_stH5Font.m_bRaiseTint);
    scheme.InsertEndChild(h5);

    TiXmlElement sysFonts("SysFonts");
    for (int i = 0; i < ESFCount; ++i)
        WriteFont(sysFonts, i, m_aSysFonts[i]);
    scheme.InsertEndChild(sysFonts);

    TiXmlElement nowFonts("NowFonts");
    for (int i = 0; i < ESFCount; ++i)
        WriteFont(nowFonts, i, m_aNowUseFonts[i].m_stLogfont);
    scheme.InsertEndChild(nowFonts);

    TiXmlElement nowColors("NowColors");
    WriteColors(nowColors, m_aNowUseColors);
    scheme.InsertEndChild(nowColors);

    for (const T_IoViewTypeFaceObject& f : m_aIoViewTypeFaces) {
        if (!f.m_pIoViewClass)
            continue;
        TiXmlElement e("IoViewType");
        e.SetAttribute("class", f.m_pIoViewClass->m_lpszClassName);
        WriteColors(e, f.m_aColors);
        for (int i = 0; i < ESFCount; ++i)
            WriteFont(e, i, f.m_aFonts[i].m_stLogfont);
        scheme.InsertEndChild(e);
    }
    root->InsertEndChild(scheme);
    return TiXmlDocToString(doc);
}

// Answers false only before the first member is changed, so refused text leaves the scheme as it
// was. After that, scheme settings and fonts absent from the text keep their present values.
bool CFaceScheme::FromXml(const std::string& StrUtf8)
{
    TiXmlDocument doc;
    if (!LoadTiXmlDocFromText(doc, StrUtf8) || !doc.RootElement())
        return false;
    const TiXmlElement* scheme = doc.RootElement()->FirstChildElement("FaceScheme");
    if (!scheme)
        return false;
    // Colours saved under the other skin are not this skin's: keep the defaults.
    bool sameSkin = GetXmlAttrInt(scheme, "skin", -1) == m_iSkinType;
    m_iFaceEffectRange = GetXmlAttrInt(scheme, "range", m_iFaceEffectRange);
    m_iPreFaceEffectRange = GetXmlAttrInt(scheme, "prerange", m_iPreFaceEffectRange);
    m_iUserFaceFlag = GetXmlAttrInt(scheme, "userflag", m_iUserFaceFlag);
    if (const TiXmlElement* h5 = scheme->FirstChildElement("H5")) {
        m_stH5Font.m_iAdditionalSize = GetXmlAttrInt(h5, "size", m_stH5Font.m_iAdditionalSize);
        m_stH5Font.m_iDefaultSize = GetXmlAttrInt(h5, "default", m_stH5Font.m_iDefaultSize);
        m_stH5Font.m_bBold = (BYTE)GetXmlAttrInt(h5, "bold", m_stH5Font.m_bBold);
        m_stH5Font.m_bRaiseRed = (BYTE)GetXmlAttrInt(h5, "red", m_stH5Font.m_bRaiseRed);
        m_stH5Font.m_bRaiseTint = (BYTE)GetXmlAttrInt(h5, "tint", m_stH5Font.m_bRaiseTint);
    }
    ReadFonts(scheme->FirstChildElement("SysFonts"), m_aSysFonts);
    LOGFONT now[ESFCount];
    for (int i = 0; i < ESFCount; ++i)
        now[i] = m_aNowUseFonts[i].m_stLogfont;
    ReadFonts(scheme->FirstChildElement("NowFonts"), now);
    for (int i = 0; i < ESFCount; ++i)
        m_aNowUseFonts[i].SetFont(now[i]);
    // Has to come before the view classes are read, because their colours start from the set in
    // use.
    if (sameSkin)
        ReadColors(scheme->FirstChildElement("NowColors"), m_aNowUseColors);
    for (const TiXmlElement* e = scheme->FirstChildElement("IoViewType"); e;
         e = e->NextSiblingElement("IoViewType")) {
        const char* name = e->Attribute("class");
        CRuntimeClass* cls = nullptr;
        // Saved names are looked up in the registered table, so while no table is set every
        // IoViewType element is skipped.
        for (int k = 0; k < g_iIoViewObjectCount && name && !cls; ++k) {
            CRuntimeClass* c = g_pIoViewObjects[k].m_pRuntimeClass;
            if (c && c->m_lpszClassName && strcmp(c->m_lpszClassName, name) == 0)
                cls = c;
        }
        if (!cls)
            continue;
        T_IoViewTypeFaceObject face;
        face.m_pIoViewClass = cls;
        // Colours and fonts missing from the element fall back to the set in use, not to the face
        // the class had before.
        std::copy(m_aNowUseColors, m_aNowUseColors + ESCCount, face.m_aColors);
        if (sameSkin)
            ReadColors(e, face.m_aColors);
        LOGFONT fonts[ESFCount];
        for (int i = 0; i < ESFCount; ++i)
            fonts[i] = m_aNowUseFonts[i].m_stLogfont;
        ReadFonts(e, fonts);
        for (int i = 0; i < ESFCount; ++i)
            face.m_aFonts[i].SetFont(fonts[i]);
        UpdateIoViewTypeFaceObjectList(face);
    }
    return true;
}

bool CFaceScheme::Contruct(const CString& StrUserName)
{
    // Recorded before the file is looked for, so that a user without a file can still save one
    // through IoViewFaceObjectToXml.
    m_StrUserName = StrUserName;
    m_bUserSet = true;
    CString path;
    if (!CPathFactory::GetExistConfigFileName(path, L"FaceScheme.xml", StrUserName))
        return false;
    TiXmlDocument doc;
    // A damaged file is kept aside; what parsed before the damage still applies.
    const EUserXml state = LoadUserXmlDoc(doc, path.GetString());
    if (state == EUserXml::Missing || !doc.RootElement())
        return false;
    // FromXml stands first in the test so that it runs for a damaged file too; the answer is then
    // false although parts of the scheme may have changed.
    return FromXml(TiXmlDocToString(doc)) && state == EUserXml::Loaded;
}

bool CFaceScheme::IoViewFaceObjectToXml()
{
    // Until Contruct has been called there is no user name to build the path from.
    if (!m_bUserSet)
        return false;
    return SaveXmlFile(GetUserFaceFilePath(m_StrUserName).GetString(), ToXml().c_str());
}
