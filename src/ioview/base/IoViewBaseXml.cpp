// The shared part of a view's layout element: the common attributes, the colour and font
// overrides kept per skin, and the relation ids by which linked views follow each other.
#include "ioview/base/IoViewBase.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

namespace {

// The XML library works on UTF-8 bytes while the views keep wide strings, so text passes through
// this function and VXWide at that border.
std::string VXUtf8(const CString& Str)
{
    return std::string(CT2A(Str, CP_UTF8));
}

// Null, which is how a missing attribute arrives, becomes an empty string.
CString VXWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// Null when the attribute is missing. The text belongs to the element, so it must be used or
// copied before the element changes or goes away.
const char* VXAttr(const TiXmlElement* pElement, const CString& StrKey)
{
    return pElement->Attribute(VXUtf8(StrKey).c_str());
}

// A value as it may stand between double quotes (the overrides are attribute text).
CString VXEscaped(const CString& StrValue)
{
    TIXML_STRING Out;
    TiXmlBase::EncodeString(TIXML_STRING(VXUtf8(StrValue).c_str()), &Out);
    return VXWide(Out.c_str());
}

// Adds one attribute as text, with a space in front so that pairs can follow each other directly:
// NormalFontName and Arial give NormalFontName="Arial" after a blank. Only the value is escaped;
// the key has to be a valid attribute name already.
void VXAppendPair(CString& Str, const CString& StrKey, const CString& StrValue, bool bTrailingSpace)
{
    Str += L" " + StrKey + L"=\"" + VXEscaped(StrValue) + L"\"";
    if (bTrailingSpace)
        Str += L" ";
}

CString VXDecimal(long lValue)
{
    CString Str;
    Str.Format(L"%i", int(lValue));
    return Str;
}

// The face-name key names of the four fonts, in font order (normal, small, big, text).
const wchar_t* const kVXFontNameBases[ESFCount] = {L"NormalFontName", L"SmallFontName", L"BigFontName", L"TextFontName"};

// The skin whose text a stored override text belongs to, told by its key suffixes.
bool VXBelongsToOtherSkin(int iSkin, const CString& Str)
{
    // Skin 0 goes with keys ending in _Black and skin 1 with _White. Empty text and any other skin
    // number are never turned away.
    return (iSkin == 0 && Str.Find(L"_White") >= 0) || (iSkin == 1 && Str.Find(L"_Black") >= 0);
}

// Applies the current-skin colours of an element to a colour table.
void VXApplyColors(const TiXmlElement* pElement, COLORREF* pColors)
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    // Bounded by both counts, because the scheme's count alone could run past the end of a table
    // of ESCCount colours. A colour without an attribute keeps its present value.
    for (int i = 0; i < pScheme->GetSysColorObjectCount() && i < ESCCount; ++i) {
        const T_SysColorObject* pObject = pScheme->GetSysColorObject(i);
        if (const char* psz = pObject ? VXAttr(pElement, pObject->m_StrKeyName) : nullptr)
            pColors[i] = StrToColorRef(VXWide(psz), pColors[i]);
    }
}

// The default serves only for a missing attribute; text that is not a number reads as 0.
long VXReadProp(const TiXmlElement* pElement, const CString& StrKey, long lDefault)
{
    const char* psz = VXAttr(pElement, StrKey);
    return psz ? std::atol(psz) : lDefault;
}

// Applies the current-skin fonts of an element to the four fonts.
void VXApplyFonts(const TiXmlElement* pElement, CFontNode* pFonts)
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    for (int i = 0; i < ESFCount; ++i) {
        CString StrName, StrHeight, StrWeight, StrCharSet, StrOutPrecision;
        pScheme->SetKeyNames(i, StrName, StrHeight, StrWeight, StrCharSet, StrOutPrecision);
        // The face name decides: without it the font stays as it is, even if the element gives its
        // height or weight.
        const char* pszFace = VXAttr(pElement, StrName);
        if (!pszFace)
            continue;
        // A font's defaults stand in four consecutive entries from this index on: height, weight,
        // character set and output precision, read below as offsets 0 to 3.
        const int iGroup = CFaceScheme::GetFontDefaultPropGroup(i);
        auto prop = [&](int iOffset) -> long {
            const T_FontDefaultProp* pProp = pScheme->GetFontDefaultProp(iGroup + iOffset);
            return pProp ? VXReadProp(pElement, pProp->m_StrKeyName, pProp->m_lValue) : 0;
        };
        LOGFONT lf;
        // Clears the fields that are not stored, and the characters behind the face name too.
        // SaveFontsToXml compares the whole structure byte by byte, so leftovers here would make
        // equal fonts look different.
        std::memset(&lf, 0, sizeof(lf));
        // Cuts a long face name to LF_FACESIZE - 1 characters and always ends it with a null.
        lstrcpyn(lf.lfFaceName, VXWide(pszFace), LF_FACESIZE);
        lf.lfHeight = prop(0);
        lf.lfWeight = prop(1);
        lf.lfCharSet = BYTE(prop(2));
        lf.lfOutPrecision = BYTE(prop(3));
        pFonts[i].SetFont(lf);
    }
}

// The text joined in skin order, leaving out a text stored under the wrong skin.
CString VXJoinSkins(const std::map<int, CString>& map)
{
    CString Str;
    for (const auto& [iSkin, StrText] : map)
        if (!VXBelongsToOtherSkin(iSkin, StrText))
            Str += StrText;
    return Str;
}

}  // namespace

void CIoViewBase::SetColorsFromXml(TiXmlElement* pElement)
{
    if (!pElement)
        return;
    // The current skin's colours take effect at once. The texts gathered below are for later:
    // SetIoViewFontColor applies them after a change of skin, and SaveColorsToXml writes them out
    // again, when the element is no longer at hand.
    VXApplyColors(pElement, m_aIoViewColor);

    CFaceScheme* pScheme = CFaceScheme::Instance();
    m_mapSkinColorXml.clear();
    // Both skins get an entry, an empty one if the element has no colours for them. Nothing is
    // written to the colour table here, so the loop need not stop at ESCCount.
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        CString StrText;
        for (int i = 0; i < pScheme->GetSysColorObjectCount(); ++i) {
            const T_SysColorObject* pObject = pScheme->GetSysColorObject(i);
            if (!pObject)
                continue;
            const CString StrKey = CFaceScheme::GetSkinKeyNameVal(pObject->m_StrBaseKeyName, iSkin);
            // The value was decoded when the element was parsed, and VXAppendPair escapes it
            // again, so the stored text can be parsed once more.
            if (const char* psz = VXAttr(pElement, StrKey))
                VXAppendPair(StrText, StrKey, VXWide(psz), true);
        }
        m_mapSkinColorXml[iSkin] = StrText;
    }
}

void CIoViewBase::SetFontsFromXml(TiXmlElement* pElement)
{
    if (!pElement)
        return;
    // Like the colours, the current skin's fonts are set first and the texts per skin are gathered
    // afterwards.
    VXApplyFonts(pElement, m_aIoViewFont);

    CFaceScheme* pScheme = CFaceScheme::Instance();
    m_mapSkinFontXml.clear();
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        CString StrText;
        for (int j = 0; j < ESFCount; ++j) {
            // A font without a face name for this skin is left out of the text altogether.
            const char* pszFace = VXAttr(pElement, CFaceScheme::GetSkinKeyNameVal(kVXFontNameBases[j], iSkin));
            if (!pszFace)
                continue;
            const int iGroup = CFaceScheme::GetFontDefaultPropGroup(j);
            // A number the element lacks is filled with the scheme's default, so a stored font has
            // all four numbers; an entry without a default stays 0.
            long alValues[4] = {};
            for (int k = 0; k < 4; ++k) {
                const T_FontDefaultProp* pProp = pScheme->GetFontDefaultProp(iGroup + k);
                if (pProp)
                    alValues[k] = VXReadProp(pElement, CFaceScheme::GetSkinKeyNameVal(pProp->m_StrBaseKeyName, iSkin),
                                           pProp->m_lValue);
            }
            CString StrName, StrHeight, StrWeight, StrCharSet, StrOutPrecision;
            pScheme->SetKeyNames(j, StrName, StrHeight, StrWeight, StrCharSet, StrOutPrecision);
            VXAppendPair(StrText, StrName, VXWide(pszFace), false);
            VXAppendPair(StrText, StrHeight, VXDecimal(alValues[0]), false);
            VXAppendPair(StrText, StrWeight, VXDecimal(alValues[1]), false);
            VXAppendPair(StrText, StrCharSet, VXDecimal(alValues[2]), false);
            VXAppendPair(StrText, StrOutPrecision, VXDecimal(alValues[3]), false);
        }
        m_mapSkinFontXml[iSkin] = StrText;
    }
}

// Besides returning the text, this rebuilds m_aSysColorSave and replaces the current skin's entry
// in m_mapSkinColorXml, so saving changes the view's state.
CString CIoViewBase::SaveColorsToXml()
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    m_aSysColorSave.RemoveAll();
    for (int i = 0; i < pScheme->GetSysColorObjectCount() && i < ESCCount; ++i) {
        const T_SysColorObject* pObject = pScheme->GetSysColorObject(i);
        // Only colours that differ from the scheme's are saved. The others carry no attribute and
        // go on following the scheme.
        if (pObject && m_aIoViewColor[i] != pScheme->GetSysColor(i)) {
            T_SysColorSave Save;
            Save.m_StrKeyName = pObject->m_StrKeyName;
            Save.m_clrColor = m_aIoViewColor[i];
            m_aSysColorSave.Add(Save);
        }
    }
    CString StrText;
    for (INT_PTR i = 0; i < m_aSysColorSave.GetSize(); ++i)
        if (StrText.Find(m_aSysColorSave[i].m_StrKeyName) < 0)
            VXAppendPair(StrText, m_aSysColorSave[i].m_StrKeyName, ColorRefToStr(m_aSysColorSave[i].m_clrColor), true);
    // Just the current skin's text is made anew from the live table. The other skin's entry is
    // still the one read from the layout, and joining the two keeps its colours through a save
    // made under this skin.
    m_mapSkinColorXml[CSkinManager::GetSkinType()] = StrText;
    return VXJoinSkins(m_mapSkinColorXml);
}

CString CIoViewBase::SaveFontsToXml()
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    m_aSysFontSave.RemoveAll();
    for (int i = 0; i < ESFCount; ++i) {
        const LOGFONT* pSys = pScheme->GetSysFont(i);
        // One differing field, be it only the height, is enough for the font to be saved with its
        // face name and all four numbers.
        if (pSys && std::memcmp(pSys, m_aIoViewFont[i].GetFont(), sizeof(LOGFONT)) != 0) {
            T_SysFontSave Save;
            Save.m_iFontIndex = i;
            Save.m_lf = *m_aIoViewFont[i].GetFont();
            m_aSysFontSave.Add(Save);
        }
    }
    CString StrText;
    for (INT_PTR i = 0; i < m_aSysFontSave.GetSize(); ++i) {
        const T_SysFontSave& Save = m_aSysFontSave[i];
        CString StrName, StrHeight, StrWeight, StrCharSet, StrOutPrecision;
        pScheme->SetKeyNames(Save.m_iFontIndex, StrName, StrHeight, StrWeight, StrCharSet, StrOutPrecision);
        if (StrText.Find(StrName) >= 0 || StrText.Find(StrHeight) >= 0 || StrText.Find(StrWeight) >= 0 ||
            StrText.Find(StrCharSet) >= 0 || StrText.Find(StrOutPrecision) >= 0)
            continue;
        VXAppendPair(StrText, StrName, Save.m_lf.lfFaceName, false);
        VXAppendPair(StrText, StrHeight, VXDecimal(Save.m_lf.lfHeight), false);
        VXAppendPair(StrText, StrWeight, VXDecimal(Save.m_lf.lfWeight), false);
        VXAppendPair(StrText, StrCharSet, VXDecimal(Save.m_lf.lfCharSet), false);
        VXAppendPair(StrText, StrOutPrecision, VXDecimal(Save.m_lf.lfOutPrecision), false);
    }
    // As with the colours, only the current skin's entry is replaced and the other is carried
    // along.
    m_mapSkinFontXml[CSkinManager::GetSkinType()] = StrText;
    return VXJoinSkins(m_mapSkinFontXml);
}

// Puts the stored overrides of the current skin back into the live colours and fonts. What the
// text does not name keeps its present value, so this lays overrides over the tables and does not
// reset them.
void CIoViewBase::SetIoViewFontColor()
{
    const int iSkin = CSkinManager::GetSkinType();
    auto apply = [](const std::map<int, CString>& map, int iSkin, const wchar_t* pszWrap, auto&& fn) {
        auto it = map.find(iSkin);
        if (it == map.end() || it->second.IsEmpty())
            return;
        CString StrXml;
        // The stored text is a bare run of attributes; wrapped as one element it can go through
        // the same reading functions as a layout element.
        StrXml.Format(pszWrap, (LPCWSTR)it->second);
        TiXmlDocument Doc;
        Doc.Parse(VXUtf8(StrXml).c_str(), nullptr, TIXML_ENCODING_UTF8);
        // Text that does not parse is dropped as a whole, and the live table stays as it was.
        if (const TiXmlElement* pRoot = Doc.Error() ? nullptr : Doc.RootElement())
            fn(pRoot);
    };
    apply(m_mapSkinColorXml, iSkin, L"<Color %s />", [this](const TiXmlElement* p) { VXApplyColors(p, m_aIoViewColor); });
    apply(m_mapSkinFontXml, iSkin, L"<Font %s />", [this](const TiXmlElement* p) { VXApplyFonts(p, m_aIoViewFont); });
}

// Splits a comma-separated list and adds to the ids already held, so a second call extends the
// list. Empty parts are skipped: "a,,b" adds a and b.
void CIoViewBase::SetBindRelativeViewId(const CString& StrIds)
{
    int iStart = 0;
    // The last part has no comma behind it and ends at the string's length. For "7,12" the first
    // round takes 7 and moves to 2; the second finds no comma, takes 12 up to 4 and moves to 5,
    // which ends the loop.
    while (iStart <= StrIds.GetLength()) {
        int iComma = StrIds.Find(L',', iStart);
        if (iComma < 0)
            iComma = StrIds.GetLength();
        const CString StrId = StrIds.Mid(iStart, iComma - iStart);
        if (!StrId.IsEmpty())
            m_aBindRelativeViewIds.Add(StrId);
        iStart = iComma + 1;
    }
}

// The counterpart of SetBindRelativeViewId. Ids are joined without any escaping of commas, so an
// id that contains one would come back as two.
CString CIoViewBase::ToBindViewIdString() const
{
    CString Str;
    for (INT_PTR i = 0; i < m_aBindRelativeViewIds.GetSize(); ++i) {
        if (i)
            Str += L",";
        Str += m_aBindRelativeViewIds[i];
    }
    return Str;
}

// The test runs one way: it looks for this view's id in the other view's list and ignores this
// view's own list. With the id 2 here and the list 1,2 there it is true; calling it the other way
// round can give another answer.
bool CIoViewBase::IsRelative(const CIoViewBase* pOther) const
{
    if (!pOther)
        return false;
    // A view without an id and one without a list belong together by default. If only one of the
    // two is unset, the search below decides, and with an empty list it finds nothing.
    if (m_StrRelativeId.IsEmpty() && pOther->m_aBindRelativeViewIds.IsEmpty())
        return true;
    for (INT_PTR i = 0; i < pOther->m_aBindRelativeViewIds.GetSize(); ++i)
        if (pOther->m_aBindRelativeViewIds[i] == m_StrRelativeId)
            return true;
    return false;
}

CString CIoViewBase::GetIoViewXmlName() const
{
    return CIoViewManager::GetIoViewString(this);
}

CString CIoViewBase::ToXmlSimple()
{
    // Every value goes through the XML library, so a tab name holding &, < or " stays
    // readable; the override texts are read back into attributes for the same reason.
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), VXUtf8(GetIoViewXmlName()).c_str());
    // The two names are written as a pair: if one is set, the other appears too, even when it is
    // empty.
    if (!m_StrTabName.IsEmpty() || !m_StrTabTradName.IsEmpty()) {
        Element.SetAttribute(GetXmlElementAttrShowTabName(), VXUtf8(m_StrTabName).c_str());
        Element.SetAttribute(GetXmlElementAttrShowTabTradName(), VXUtf8(m_StrTabTradName).c_str());
    }
    // Without a merchandise the code is empty and the market is -1. FromXmlSimple sees the empty
    // code and makes no lookup.
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? VXUtf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : -1);
    if (!m_StrRelativeId.IsEmpty())
        Element.SetAttribute(GetXmlElementAttrRelativeID(), VXUtf8(m_StrRelativeId).c_str());
    if (!m_aBindRelativeViewIds.IsEmpty())
        Element.SetAttribute(GetXmlElementAttrBindRelavtiveViewID(), VXUtf8(ToBindViewIdString()).c_str());
    // The extra attributes go in before the colours and fonts that FinishIoViewXml adds. Setting
    // an attribute that exists replaces its value, so an override of the same name would win.
    AddXmlExtraAttributes(Element);

    return FinishIoViewXml(Element);
}

void CIoViewBase::AddFaceAttributes(TiXmlElement& Element)
{
    // The override texts hold escaped values. Parsing them gives the plain values back, which the
    // printer then escapes once; copied over as they are, they would be escaped twice.
    const CString StrOverrides = SaveColorsToXml() + L" " + SaveFontsToXml();
    TiXmlDocument Doc;
    Doc.Parse(VXUtf8(L"<Face " + StrOverrides + L" />").c_str(), nullptr, TIXML_ENCODING_UTF8);
    // If the joined text does not parse, the element is written without any overrides, and the
    // rest of it is still saved.
    if (const TiXmlElement* pFace = Doc.Error() ? nullptr : Doc.RootElement())
        for (const TiXmlAttribute* p = pFace->FirstAttribute(); p; p = p->Next())
            Element.SetAttribute(p->Name(), p->Value());
}

CString CIoViewBase::FinishIoViewXml(TiXmlElement& Element)
{
    AddFaceAttributes(Element);
    // Without indent and line breaks the element comes out on a single line, which the test of its
    // last three characters depends on.
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("");
    Element.Accept(&Printer);
    // The length is tested first because a shorter text would make the start position wrap around.
    // An element with children ends in its own end tag, fails the test and passes through
    // unchanged.
    std::string StrOut = Printer.CStr();
    // "<IoView ... />" becomes a start tag, a line break and the end tag.
    if (StrOut.size() >= 3 && StrOut.compare(StrOut.size() - 3, 3, " />") == 0)
        StrOut = StrOut.substr(0, StrOut.size() - 3) + ">\n</" + GetXmlElementValue() + ">";
    return VXWide(StrOut.c_str()) + L"\n";
}

// Gives a new view of the named type the form ToXmlSimple writes for one without a merchandise,
// with no names, relations or overrides.
CString CIoViewBase::GetDefaultXmlSimple(const CString& StrXmlName)
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), VXUtf8(StrXmlName).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(), "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), "-1");
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("");
    Element.Accept(&Printer);
    // The same reshaping as in FinishIoViewXml; a change to the form there has to be made here as
    // well.
    std::string StrOut = Printer.CStr();
    if (StrOut.size() >= 3 && StrOut.compare(StrOut.size() - 3, 3, " />") == 0)
        StrOut = StrOut.substr(0, StrOut.size() - 3) + ">\n</" + GetXmlElementValue() + ">";
    return VXWide(StrOut.c_str()) + L"\n";
}

bool CIoViewBase::FromXmlSimple(TiXmlElement* pElement)
{
    // An element of another name is turned away before any member is touched.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    // A missing attribute leaves its member as it was, here and for the members below, so reading
    // into a view already in use does not clear it.
    if (const char* psz = pElement->Attribute(GetXmlElementAttrShowTabName()))
        m_StrTabName = VXWide(psz);
    if (const char* psz = pElement->Attribute(GetXmlElementAttrShowTabTradName()))
        m_StrTabTradName = VXWide(psz);
    if (const char* psz = pElement->Attribute(GetXmlElementAttrRelativeID()))
        m_StrRelativeId = VXWide(psz);
    // This adds to the ids the view already holds, so reading a second element into the same view
    // collects the ids of both.
    if (const char* psz = pElement->Attribute(GetXmlElementAttrBindRelavtiveViewID()))
        SetBindRelativeViewId(VXWide(psz));

    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    // The center has to be set before the layout is read, or the merchandise is not looked up at
    // all. A failed lookup leaves m_pMerchXml alone and does not make the read fail.
    if (pszCode && *pszCode && pszMarket && m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager()) {
            CMerch* pMerch = nullptr;
            if (pMerchs->FindMerch(VXWide(pszCode), std::atoi(pszMarket), pMerch) && pMerch)
                m_pMerchXml = pMerch;
        }

    // Comes last and does not depend on the merchandise, so a view whose code is unknown still
    // gets its colours and fonts.
    SetColorsFromXml(pElement);
    SetFontsFromXml(pElement);
    return true;
}
