// The page frame's layout element: "ChildFrame" with its placement, group settings,
// lock flags and face, then the pane tree (splitters of the control kit and default
// views). Every value goes into the text escaped, so names holding &, < or " read back.
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"

#include "app/AppServices.h"
#include "app/PlexarView.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

namespace {

// The default stands in only for a missing attribute; text that is no number gives 0 through atol.
long AttrLong(const TiXmlElement* pElement, const char* pszName, long lDefault)
{
    const char* p = pElement->Attribute(pszName);
    return p ? std::atol(p) : lDefault;
}

// For attribute values that may hold any text, such as window titles and font names; without it a
// quote in a title would end the attribute early.
CString Escaped(const CString& Str)
{
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

// TinyXML works with byte strings, so wide key names and text are turned into UTF-8 before they
// reach it.
std::string PageUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// The pointer returned belongs to the element and is valid only as long as the element is; the
// converted name is needed only during the call.
const char* Attr(const TiXmlElement* pElement, const CString& StrName)
{
    return pElement->Attribute(PageUtf8(StrName).c_str());
}

// A missing attribute and an empty one both come back as an empty string.
CString AttrW(const TiXmlElement* pElement, const CString& StrName)
{
    const char* p = Attr(pElement, StrName);
    return p ? CString(CA2W(p, CP_UTF8)) : CString();
}

// Colours are written as decimal numbers. The space in front of the key matters: FaceToXml
// searches for a space, the key and an equals sign to find out whether a key has been written.
void AppendColorPair(CString& Str, const CString& StrKey, long lValue)
{
    CString StrPair;
    StrPair.Format(L" %s=\"%i\" ", StrKey.GetString(), int(lValue));
    Str += StrPair;
}

// The five keys stand for the face name, height, weight, character set and output precision, in
// that order. ParseFaceObject reads the four numbers back by the same positions, so both must
// change together.
void AppendFontEntry(CString& Str, const CString aKeys[5], const CString& StrFace, const long aValues[4])
{
    CString StrEntry;
    StrEntry.Format(L" %s=\"%s\" %s=\"%i\" %s=\"%i\" %s=\"%i\" %s=\"%i\"", aKeys[0].GetString(),
                    Escaped(StrFace).GetString(), aKeys[1].GetString(), int(aValues[0]), aKeys[2].GetString(),
                    int(aValues[1]), aKeys[3].GetString(), int(aValues[2]), aKeys[4].GetString(), int(aValues[3]));
    Str += StrEntry;
}

void CurrentFontKeys(const CFaceScheme* pScheme, int iFont, CString aKeys[5])
{
    pScheme->SetKeyNames(iFont, aKeys[0], aKeys[1], aKeys[2], aKeys[3], aKeys[4]);
}

// The keys of a font in one skin.
void SkinFontKeys(const CFaceScheme* pScheme, int iFont, int iSkin, CString aKeys[5])
{
    CString aBase[5];
    pScheme->GetBaseKeyNames(iFont, aBase[0], aBase[1], aBase[2], aBase[3], aBase[4]);
    // The scheme's base names are turned into the names of the given skin, whichever skin is in
    // use now.
    for (int i = 0; i < 5; ++i)
        aKeys[i] = CFaceScheme::GetSkinKeyNameVal(aBase[i], iSkin);
}

// The layout text of a default view pane (the splitters of the kit write theirs).
CString PlexarPaneXml(CWnd* pPane, CView* pActiveView)
{
    // A null pane or one that is not a CPlexarView gives empty text.
    auto* pView = DYNAMIC_DOWNCAST(CPlexarView, CWnd::FromHandlePermanent(pPane ? pPane->GetSafeHwnd() : nullptr));
    if (!pView)
        return CString();
    // The mark is set or cleared on each view just before it is written, so that only the active
    // view carries it in the saved layout. CreatePlexarViewFromXml uses it after reading to choose
    // the view a tab page shows first.
    pView->m_bActiveXml = pView == pActiveView ? 1 : 0;
    return pView->ToXml();
}

// The kit's splitters write default view panes through the program's writer.
struct PaneWriterInstaller {
    // Runs during static initialization, so the writer is in place before the program starts
    // saving layouts.
    PaneWriterInstaller() { CBiSplitterWnd::SetPaneXmlWriter(&PlexarPaneXml); }
} const g_PaneWriterInstaller;

// The fonts in the order the layout keeps them: normal, small, big, text.
constexpr int kFontOrder[ESFCount] = {ESFNormal, ESFSmall, ESFBig, ESFText};

} // namespace

// ---- reading --------------------------------------------------------------------------------------

int CMPIChildFrame::FromXml(TiXmlElement* pElement)
{
    // Reads the page in a fixed order: placement and flags, then the face, then the pane tree. The
    // result is that of the tree; values that had to be replaced are reported through
    // m_bLayoutIncomplete instead.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return 0;
    m_bLayoutIncomplete = false;

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    const int iGroupId = int(AttrLong(pElement, "GroupId", 0));
    // A number outside the allowed ranges becomes 0 and marks the layout as not fully read: 40 is
    // replaced, 200 is kept.
    m_iGroupId = IsGroupIdValidValue(iGroupId) ? iGroupId : 0;
    m_bLayoutIncomplete |= m_iGroupId != iGroupId;
    wp.flags = UINT(AttrLong(pElement, "flag", 0));
    const long lShow = AttrLong(pElement, "showCmd", SW_SHOWNORMAL);
    // 0 would hide the page, so it becomes the normal state without being reported. A negative
    // value or one above SW_MAX is replaced too, but also marks the layout incomplete.
    wp.showCmd = (lShow >= 1 && lShow <= SW_MAX) ? UINT(lShow) : UINT(SW_SHOWNORMAL);
    m_bLayoutIncomplete |= lShow < 0 || lShow > SW_MAX;
    wp.ptMinPosition.x = AttrLong(pElement, "ptMinPosition.x", 0);
    wp.ptMinPosition.y = AttrLong(pElement, "ptMinPosition.y", 0);
    wp.ptMaxPosition.x = AttrLong(pElement, "ptMaxPosition.x", 0);
    wp.ptMaxPosition.y = AttrLong(pElement, "ptMaxPosition.y", 0);
    wp.rcNormalPosition.left = AttrLong(pElement, "NormalPosition.left", 0);
    wp.rcNormalPosition.right = AttrLong(pElement, "NormalPosition.right", 0);
    wp.rcNormalPosition.top = AttrLong(pElement, "NormalPosition.top", 0);
    wp.rcNormalPosition.bottom = AttrLong(pElement, "NormalPosition.bottom", 0);
    // A missing lockGroupId or CrossLink leaves the frame's present setting alone.
    if (const char* p = pElement->Attribute("lockGroupId"))
        m_bLockGroupId = std::atoi(p) != 0;
    // Has to be read before the panes are built, since each splitter receives m_iCrossLink when it
    // is created.
    if (const char* p = pElement->Attribute("CrossLink"))
        m_iCrossLink = std::atoi(p) != 0 ? 1 : 0;

    // Stays set while the window is placed and the panes are built, and is cleared just before the
    // final layout.
    m_bLoadingXml = true;
    SetWindowText(L"");
    // Set before SetWindowPlacement, which sends its size messages while the call is still
    // running.
    m_bMaxSize = wp.showCmd == SW_SHOWMAXIMIZED;
    SetWindowPlacement(&wp);
    InitialUpdateFrame(GetAppDocument(), TRUE);

    // A face that could not be read completely is not applied, but ReadFaceFromXml has by then
    // stored the skin texts it found.
    T_ChildFrameFaceObject Face;
    if (ReadFaceFromXml(pElement, Face))
        CFaceScheme::Instance()->UpdateChildFrameFaceObjectList(Face);

    if (const char* p = pElement->Attribute("lockSplit"))
        SetLockedSplit(std::atoi(p) != 0);

    int iResult = 0;
    // The first tab splitter, splitter or view element is the root of the pane tree and ends the
    // search; other elements before it are passed over.
    for (TiXmlElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement()) {
        const char* pszName = pChild->Value();
        if (std::strcmp(pszName, CTabSplitWnd::GetXmlElementValue()) == 0) {
            iResult = CreateTabSplitFromXml(pChild);
            break;
        }
        if (std::strcmp(pszName, CBiSplitterWnd::GetXmlElementValue()) == 0) {
            iResult = CreateBiSplitterFromXml(pChild, nullptr, 0);
            break;
        }
        if (std::strcmp(pszName, CPlexarView::GetXmlElementValue()) == 0) {
            iResult = CreatePlexarViewFromXml(pChild, nullptr, 0);
            break;
        }
    }
    // Covers both a tree that failed and an element without any pane in it, as iResult starts at
    // 0.
    m_bLayoutIncomplete |= iResult == 0;
    m_bLoadingXml = false;
    RecalcLayout(TRUE);
    return iResult;
}

bool CMPIChildFrame::IsGroupIdValidValue(int iId)
{
    // 0 stands for no group, 1 to 32 is the range GetFirstFreeGroupId hands out, and 128 to 256 is
    // accepted as well. Thus 33 and 127 are refused.
    return iId == 0 || (iId >= 1 && iId <= 32) || (iId >= 128 && iId <= 256);
}

// ---- writing --------------------------------------------------------------------------------------

CString CMPIChildFrame::ToXml(int iZIndex, LPCTSTR lpszPath, CString* pStrError)
{
    // Failures give empty text, with the reason in pStrError when the caller passed one.
    auto fail = [pStrError](LPCWSTR pszReason) {
        if (pStrError)
            *pStrError = pszReason;
        return CString();
    };
    if (!m_hWnd || !GetWindow(GW_CHILD))
        return fail(L"查找不到当前激活子框架");

    // GetWindowPlacement requires the length field to be filled in beforehand.
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    GetWindowPlacement(&wp);
    CString StrText;
    GetWindowText(StrText);

    const CString StrName(GetXmlElementValue());
    CString StrXml;
    StrXml.Format(L"<%s name=\"%s\" GroupId=\"%d\" zindex=\"%d\" flag=\"%u\" showCmd=\"%u\" "
                  L"ptMinPosition.x=\"%ld\" ptMinPosition.y=\"%ld\" ptMaxPosition.x=\"%ld\" ptMaxPosition.y=\"%ld\" "
                  L"NormalPosition.left=\"%ld\" NormalPosition.right=\"%ld\" NormalPosition.top=\"%ld\" "
                  L"NormalPosition.bottom=\"%ld\" lockSplit=\"%d\" lockGroupId=\"%d\" CrossLink=\"%d\" ",
                  StrName.GetString(), Escaped(StrText).GetString(), m_iGroupId, iZIndex, wp.flags, wp.showCmd,
                  long(wp.ptMinPosition.x), long(wp.ptMinPosition.y), long(wp.ptMaxPosition.x),
                  long(wp.ptMaxPosition.y), long(wp.rcNormalPosition.left), long(wp.rcNormalPosition.right),
                  long(wp.rcNormalPosition.top), long(wp.rcNormalPosition.bottom), m_bLockSplit ? 1 : 0,
                  m_bLockGroupId ? 1 : 0, m_iCrossLink != 0 ? 1 : 0);
    // The face is a run of attributes, so it must be added before the bracket that closes the
    // start tag.
    StrXml += FaceToXml();
    StrXml += L">\n";

    CPlexarView* pActive = GetActivePlexarView();
    // A single direct child of an unknown kind makes the whole save fail, rather than leaving a
    // layout with a gap.
    for (CWnd* p = GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT)) {
        CWnd* pChild = CWnd::FromHandlePermanent(p->GetSafeHwnd());
        if (auto* pTab = DYNAMIC_DOWNCAST(CTabSplitWnd, pChild))
            StrXml += pTab->ToXml();
        else if (auto* pSplit = DYNAMIC_DOWNCAST(CBiSplitterWnd, pChild))
            StrXml += pSplit->ToXml(pActive);
        else if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, pChild))
            StrXml += PlexarPaneXml(pView, pActive);
        else
            return fail(L"当前窗体类型不支持保存");
    }
    StrXml += L"</" + StrName + L"> \n";

    // With a null or empty path the text is only returned and no file is written.
    if (lpszPath && *lpszPath && !SaveXmlFile(lpszPath, StrXml.GetString()))
        return fail(L"保存文件失败");
    return StrXml;
}

CString CMPIChildFrame::MakeDefaultXml(CString& StrXml, int bEmpty, const CRect& rcBase, CIoViewBase* pView)
{
    // The page is 800 by 600, set off from the base by 24 and 40: a base at 0, 0 gives 24, 40,
    // 824, 640. In a client area 1000 wide, a base at 200 would end at 1024, so the page goes to
    // the corner 0, 0 instead.
    CRect rc(rcBase.left + 24, rcBase.top + 40, rcBase.left + 24 + 800, rcBase.top + 40 + 600);
    if (CWnd* pMain = AfxGetMainWnd()) {
        CRect rcClient;
        pMain->GetClientRect(&rcClient);
        // A client area of 10 pixels or less, as when the main window is minimized, says nothing
        // about the room there is, so the position is then left as computed.
        if (rcClient.Width() > 10 && rcClient.Height() > 10 &&
            (rc.right >= rcClient.right || rc.bottom >= rcClient.bottom))
            rc.SetRect(0, 0, 800, 600);
    }
    // A new page takes over the group of the frame constructed last, or group 1 if there is none.
    const CMPIChildFrame* pLast = GetLastConstructed();
    const int iGroupId = pLast ? pLast->GetGroupId() : 1;

    StrXml.Format(L"<%s name=\"%s\" GroupId=\"%d\" zindex=\"0\" flag=\"0\" showCmd=\"3\" ptMinPosition.x=\"-1\" "
                  L"ptMinPosition.y=\"-1\" ptMaxPosition.x=\"-4\" ptMaxPosition.y=\"-30\" NormalPosition.left=\"%d\" "
                  L"NormalPosition.right=\"%d\" NormalPosition.top=\"%d\" NormalPosition.bottom=\"%d\" lockSplit=\"0\" "
                  L"lockGroupId=\"1\">\n",
                  CString(GetXmlElementValue()).GetString(), Escaped(AfxGetAppName() ? AfxGetAppName() : L"").GetString(),
                  iGroupId, rc.left, rc.right, rc.top, rc.bottom);
    // The pane's manager makes its default element (no views when bEmpty), around the quote
    // list given, else an intraday chart.
    StrXml += CPlexarView::GetDefaultXml(iGroupId, bEmpty, dynamic_cast<CIoViewReport*>(pView));
    StrXml += L"</" + CString(GetXmlElementValue()) + L">\n";
    return StrXml;
}

// ---- face -----------------------------------------------------------------------------------------

bool CMPIChildFrame::ParseFaceObject(TiXmlElement* pElement, T_ChildFrameFaceObject& Face)
{
    // Colours are all or nothing: the first missing one ends the reading with false. A font may be
    // left out by its face name, but once named it needs all four numbers. On false, Face may be
    // partly filled and must not be applied.
    if (!pElement)
        return false;
    const CFaceScheme* pScheme = CFaceScheme::Instance();
    Face.m_pChildFrame = this;
    for (int i = 0; i < pScheme->GetSysColorObjectCount(); ++i) {
        const T_SysColorObject* pColor = pScheme->GetSysColorObject(i);
        // The current key names are used, so the element must hold the keys of the skin in use
        // now.
        const char* p = pColor ? Attr(pElement, pColor->m_StrKeyName) : nullptr;
        if (!p)
            return false;
        Face.m_aColors[i] = COLORREF(std::atol(p));
    }
    for (int iFont : kFontOrder) {
        CString aKeys[5];
        CurrentFontKeys(pScheme, iFont, aKeys);
        const char* pszFace = Attr(pElement, aKeys[0]);
        if (!pszFace)
            continue;  // this font keeps what it has
        long aValues[4] = {};
        for (int k = 0; k < 4; ++k) {
            const char* p = Attr(pElement, aKeys[k + 1]);
            if (!p)
                return false;
            aValues[k] = std::atol(p);
        }
        LOGFONT lf = {};
        // The name is cut to LF_FACESIZE - 1 characters, 31, with a terminating null.
        lstrcpyn(lf.lfFaceName, CString(CA2W(pszFace, CP_UTF8)), LF_FACESIZE);
        lf.lfHeight = aValues[0];
        lf.lfWeight = aValues[1];
        lf.lfCharSet = BYTE(aValues[2]);
        lf.lfOutPrecision = BYTE(aValues[3]);
        Face.m_aFonts[iFont].SetFont(lf);
    }
    return true;
}

// Reads the element twice: once strictly, with the current keys, into Face, and once leniently for
// skins 0 and 1, into the texts kept for a later skin change. The result speaks only of the first
// reading.
bool CMPIChildFrame::ReadFaceFromXml(TiXmlElement* pElement, T_ChildFrameFaceObject& Face)
{
    const bool bResult = ParseFaceObject(pElement, Face);
    // Texts of an earlier layout are dropped even when there is no element to read.
    m_mapSkinFaceTexts.clear();
    if (!pElement)
        return bResult;
    const CFaceScheme* pScheme = CFaceScheme::Instance();
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        CString StrColors, StrFonts;
        for (int i = 0; i < pScheme->GetSysColorObjectCount(); ++i) {
            const T_SysColorObject* pColor = pScheme->GetSysColorObject(i);
            if (!pColor)
                continue;
            const CString StrKey = CFaceScheme::GetSkinKeyNameVal(pColor->m_StrBaseKeyName, iSkin);
            // A colour missing for this skin is simply left out of its text; ParseFaceObject will
            // refuse that text later if the skin is applied.
            if (const char* p = Attr(pElement, StrKey))
                AppendColorPair(StrColors, StrKey, std::atol(p));
        }
        for (int iFont : kFontOrder) {
            // Kept under the skin's own keys, so that each skin's text stays its own.
            CString aKeys[5];
            SkinFontKeys(pScheme, iFont, iSkin, aKeys);
            if (!Attr(pElement, aKeys[0]))
                continue;
            // The defaults of a font lie in a row from this index, one for each of the four
            // numbers.
            const int iGroup = CFaceScheme::GetFontDefaultPropGroup(iFont);
            long aValues[4] = {};
            for (int k = 0; k < 4; ++k) {
                const char* p = Attr(pElement, aKeys[k + 1]);
                const T_FontDefaultProp* pDefault = pScheme->GetFontDefaultProp(iGroup + k);
                // The value in the layout wins, then the scheme's default, then 0. Unlike in
                // ParseFaceObject, a missing number does not spoil the font.
                aValues[k] = p ? std::atol(p) : (pDefault ? pDefault->m_lValue : 0);
            }
            AppendFontEntry(StrFonts, aKeys, AttrW(pElement, aKeys[0]), aValues);
        }
        // Stored even when empty, so both skins have an entry after each reading.
        m_mapSkinFaceTexts[iSkin] = StrColors + StrFonts;
    }
    return bResult;
}

// Refreshes the kept text of the current skin from the live face, then joins the texts of all
// skins into one run of attributes. Without a live face for this frame the kept texts are written
// as they are.
CString CMPIChildFrame::FaceToXml()
{
    if (CFaceScheme::HasInstance()) {
        const CFaceScheme* pScheme = CFaceScheme::Instance();
        T_ChildFrameFaceObject Face;
        if (pScheme->GetChildFrameFaceObject(this, Face) && Face.m_pChildFrame == this) {
            CString StrColors, StrFonts;
            for (int i = 0; i < pScheme->GetSysColorObjectCount(); ++i) {
                const T_SysColorObject* pColor = pScheme->GetSysColorObject(i);
                // An attribute may appear only once in an XML tag, so a key shared by two colours
                // is written the first time only. The space and equals sign in the search keep a
                // key from matching inside a longer one.
                if (pColor && StrColors.Find(L" " + pColor->m_StrKeyName + L"=") < 0)
                    AppendColorPair(StrColors, pColor->m_StrKeyName, long(Face.m_aColors[i]));
            }
            for (int iFont : kFontOrder) {
                CString aKeys[5];
                CurrentFontKeys(pScheme, iFont, aKeys);
                // One key already written is enough to leave out the whole font, since its entry
                // would repeat that attribute.
                bool bSeen = false;
                for (const CString& StrKey : aKeys)
                    bSeen = bSeen || StrFonts.Find(L" " + StrKey + L"=") >= 0;
                if (bSeen)
                    continue;
                const LOGFONT* pLf = Face.m_aFonts[iFont].GetFont();
                const long aValues[4] = {pLf->lfHeight, pLf->lfWeight, long(pLf->lfCharSet),
                                         long(pLf->lfOutPrecision)};
                AppendFontEntry(StrFonts, aKeys, pLf->lfFaceName, aValues);
            }
            // Replaces the text read from the layout for this skin, so changes made since then are
            // saved.
            m_mapSkinFaceTexts[CSkinManager::GetSkinType()] = StrColors + StrFonts;
        }
    }
    CString StrFace;
    for (const auto& [iSkin, StrText] : m_mapSkinFaceTexts) {
        // Skin 0 must not carry keys marked _White, nor skin 1 keys marked _Black. One such key
        // leaves out the whole text of that skin, as it would repeat attributes belonging to the
        // other.
        if ((iSkin == 0 && StrText.Find(L"_White") >= 0) || (iSkin == 1 && StrText.Find(L"_Black") >= 0))
            continue;
        StrFace += StrText;
    }
    return StrFace;
}

void CMPIChildFrame::ReapplySkinFace()
{
    // Applies the text kept for the skin now in use. It looks up the skin type itself, so the
    // switch has to be made before this is called.
    auto it = m_mapSkinFaceTexts.find(CSkinManager::GetSkinType());
    if (it == m_mapSkinFaceTexts.end() || it->second.IsEmpty())
        return;
    CString StrXml;
    // The kept text is only a list of attributes; wrapping it in an element lets ParseFaceObject
    // read it just like the layout.
    StrXml.Format(L"<Face %s />", it->second.GetString());
    TiXmlDocument Doc;
    Doc.Parse(PageUtf8(StrXml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    T_ChildFrameFaceObject Face;
    // Text that does not parse or lacks a colour leaves the present face untouched.
    if (Doc.RootElement() && ParseFaceObject(Doc.RootElement(), Face))
        CFaceScheme::Instance()->UpdateChildFrameFaceObjectList(Face);
}

void CMPIChildFrame::ClearSkinFace(int iSkinType)
{
    // Creates an empty entry if the skin had none. ReapplySkinFace treats empty text like a
    // missing one, and FaceToXml fills it again when that skin is in use and the frame has a live
    // face.
    m_mapSkinFaceTexts[iSkinType].Empty();
}

CString CMPIChildFrame::GetSkinFaceText(int iSkinType) const
{
    // Uses find rather than the index operator, which would add an entry; an unknown skin gives
    // empty text.
    auto it = m_mapSkinFaceTexts.find(iSkinType);
    return it == m_mapSkinFaceTexts.end() ? CString() : it->second;
}
