// The skin manager: the table resources/skin/skin.xml read once, lookups by the
// skin in force, and the skin type remembered per user in config/SkinType.xml.
#include "ctrlpack/SkinManager.h"

#include "ctrlpack/FaceScheme.h"
#include "afxres.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/UiNotify.h"

#include <map>
#include <string>
#include <vector>

namespace ctrlpack::skin {

// One id may occur in several groups. The entries keep their order in the XML, which decides the
// fallback in FindImage.
struct ImageEntry {
    int id = 0;
    CString group;   // normalised: '/' separators, no leading/trailing '/', lower case
    CString file;    // relative to the skin folder
};

// The description comes from the XML; the font is made on the first GetTradeFont call that asks
// for it. The raw pointer belongs to the manager, whose destructor deletes it.
struct TradeFont {
    LOGFONT lf{};
    CFont* font = nullptr;
};

} // namespace ctrlpack::skin

using ctrlpack::skin::ImageEntry;
using ctrlpack::skin::TradeFont;

namespace {

// "ToolBar//new", "ToolBar\\new", "/toolbar/new/" -> "toolbar/new".
CString NormaliseGroup(const CString& group)
{
    CString s = group;
    s.Replace(L'\\', L'/');
    // One pass only halves a run of slashes, so it repeats until nothing is replaced: "a////b"
    // becomes "a//b", then "a/b".
    while (s.Replace(L"//", L"/") > 0) {
    }
    s.Trim(L"/ ");
    s.MakeLower();
    return s;
}

// found reports only that the attribute is present. It is needed because the returned 0 is also
// the value of plain black.
COLORREF ReadColor(const TiXmlElement* e, const char* name, bool& found)
{
    const char* v = e->Attribute(name);
    found = v != nullptr;
    return v ? StrToColorRef(v, 0) : 0;
}

} // namespace

// Everything but skinType is filled once by Load and then only read, apart from the trade fonts
// created on demand. Colours and image ids with a fixed index range sit in arrays, sparse ids in
// maps.
struct CSkinManager::Impl {
    int skinType = ESTBlack;
    bool loaded = false;
    COLORREF one[ESTCount][ESOCOneColorCount] = {};
    // Known flags are kept per index, not per skin; they tell an entry that was read from one
    // still at its zero default.
    bool oneKnown[ESOCOneColorCount] = {};
    T_SkinThreeColor three[ESTCount][ESTCThreeColorCount] = {};
    bool threeKnown[ESTCThreeColorCount] = {};
    // Here the skin is the second index, while the colour tables above have it first.
    int imageIds[ESIICount][ESTCount] = {};
    bool imageIdKnown[ESIICount] = {};
    std::map<int, CString> imageIdFiles;   // image id -> file in the skin folder of that id
    // Filled together with imageIdFiles, so both maps hold the same keys. If an id is repeated,
    // the last file and skin read win.
    std::map<int, int> imageIdSkin;        // image id -> skin it belongs to
    std::vector<ImageEntry> images;
    std::map<int, COLORREF> tradeColors[ESTCount];
    std::map<int, TradeFont> tradeFonts;

    void Load();
    const ImageEntry* FindImage(int id, const CString& group) const;
};

// Returns early, with loaded still false and the tables empty, if the file cannot be read or
// parsed or has no root. A missing section is no failure: its lookups just give their defaults.
void CSkinManager::Impl::Load()
{
    std::vector<BYTE> bytes;
    if (!platform::res::ReadResourceFile(L"skin/skin.xml", bytes))
        return;
    TiXmlDocument doc;
    if (!LoadTiXmlDocFromText(doc, std::string(bytes.begin(), bytes.end())))
        return;
    const TiXmlElement* root = doc.RootElement();
    if (!root)
        return;
    // The order must match the skin values, since s serves both as index here and as the skin in
    // the tables; SkinIndex reads them back with black as 0 and white as 1.
    const char* suffix[ESTCount] = {"_Black", "_White"};
    if (const TiXmlElement* sec = root->FirstChildElement("OneColors")) {
        for (const TiXmlElement* e = sec->FirstChildElement("Color"); e; e = e->NextSiblingElement("Color")) {
            int id = GetXmlAttrInt(e, "id", -1);
            if (id < 0 || id >= ESOCOneColorCount)
                continue;
            for (int s = 0; s < ESTCount; ++s) {
                bool found = false;
                COLORREF c = ReadColor(e, (std::string("value") + suffix[s]).c_str(), found);
                if (found)
                    one[s][id] = c;
                // One skin's value is enough to mark the index known; a skin whose attribute is
                // absent keeps 0.
                oneKnown[id] = oneKnown[id] || found;
            }
        }
    }
    if (const TiXmlElement* sec = root->FirstChildElement("ThreeColors")) {
        for (const TiXmlElement* e = sec->FirstChildElement("Color"); e; e = e->NextSiblingElement("Color")) {
            int id = GetXmlAttrInt(e, "id", -1);
            if (id < 0 || id >= ESTCThreeColorCount)
                continue;
            for (int s = 0; s < ESTCount; ++s) {
                bool f1 = false, f2 = false, f3 = false;
                T_SkinThreeColor t;
                t.m_clrNormal = ReadColor(e, (std::string("value1") + suffix[s]).c_str(), f1);
                t.m_clrHover = ReadColor(e, (std::string("value2") + suffix[s]).c_str(), f2);
                t.m_clrSelect = ReadColor(e, (std::string("value3") + suffix[s]).c_str(), f3);
                // A triple is stored only when it is complete, so one missing value leaves this
                // skin's three colours at their default.
                if (f1 && f2 && f3) {
                    three[s][id] = t;
                    threeKnown[id] = true;
                }
            }
        }
    }
    if (const TiXmlElement* sec = root->FirstChildElement("Images")) {
        for (const TiXmlElement* e = sec->FirstChildElement("Image"); e; e = e->NextSiblingElement("Image")) {
            ImageEntry entry;
            entry.id = GetXmlAttrInt(e, "id", -1);
            entry.group = NormaliseGroup(GetXmlAttrW(e, "group").c_str());
            entry.file = GetXmlAttrW(e, "file").c_str();
            if (entry.id >= 0 && !entry.file.IsEmpty())
                images.push_back(entry);
        }
    }
    if (const TiXmlElement* sec = root->FirstChildElement("ImageIDs")) {
        for (const TiXmlElement* e = sec->FirstChildElement("ImageID"); e; e = e->NextSiblingElement("ImageID")) {
            int index = GetXmlAttrInt(e, "index", -1);
            if (index < 0 || index >= ESIICount)
                continue;
            for (int s = 0; s < ESTCount; ++s) {
                int id = GetXmlAttrInt(e, (std::string("value") + suffix[s]).c_str(), -1);
                // An absent value becomes -1, which GetImageID later reports as not found, even
                // though the index itself is marked known below.
                imageIds[index][s] = id;
                CString file = GetXmlAttrW(e, (std::string("file") + suffix[s]).c_str()).c_str();
                if (id >= 0 && !file.IsEmpty()) {
                    imageIdFiles[id] = file;
                    imageIdSkin[id] = s;
                }
            }
            imageIdKnown[index] = true;
        }
    }
    if (const TiXmlElement* sec = root->FirstChildElement("TradeColors")) {
        for (const TiXmlElement* e = sec->FirstChildElement("Color"); e; e = e->NextSiblingElement("Color")) {
            int id = GetXmlAttrInt(e, "id", -1);
            // The id check stands in the loop condition, so a negative or missing id stores
            // nothing.
            for (int s = 0; s < ESTCount && id >= 0; ++s) {
                bool found = false;
                COLORREF c = ReadColor(e, (std::string("value") + suffix[s]).c_str(), found);
                if (found)
                    tradeColors[s][id] = c;
            }
        }
    }
    if (const TiXmlElement* sec = root->FirstChildElement("TradeFonts")) {
        for (const TiXmlElement* e = sec->FirstChildElement("Font"); e; e = e->NextSiblingElement("Font")) {
            int id = GetXmlAttrInt(e, "id", -1);
            if (id < 0)
                continue;
            // The zeroed lf supplies the terminator for the bounded face copy below and leaves the
            // remaining fields at 0.
            TradeFont f;
            f.lf.lfHeight = GetXmlAttrInt(e, "height", -12);
            f.lf.lfWeight = GetXmlAttrInt(e, "weight", FW_NORMAL);
            f.lf.lfCharSet = (BYTE)GetXmlAttrInt(e, "charset", DEFAULT_CHARSET);
            f.lf.lfQuality = PROOF_QUALITY;
            std::wstring face = GetXmlAttrW(e, "face", L"宋体");
            wcsncpy(f.lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
            // A repeated id replaces the earlier record. Nothing leaks, because no font has been
            // created at this stage.
            tradeFonts[id] = f;
        }
    }
    loaded = true;
}

// Looks for the id in the exact group and otherwise settles for the first entry with that id. With
// id 5 in "menu" and then "toolbar", the group "ToolBar\" finds the second, while "other" or an
// empty group finds the first. The result points into images, which does not change after Load.
const ImageEntry* CSkinManager::Impl::FindImage(int id, const CString& group) const
{
    CString g = NormaliseGroup(group);
    const ImageEntry* any = nullptr;
    for (const ImageEntry& e : images) {
        if (e.id != id)
            continue;
        if (e.group == g)
            return &e;
        if (!any)
            any = &e;
    }
    return any;
}

// ---- the singleton ----------------------------------------------------------------------------

CSkinManager* CSkinManager::s_pIns = nullptr;

CSkinManager::CSkinManager() : m_pImpl(new Impl)
{
    // The XML is read here, so the first Ins() call carries the cost of loading.
    m_pImpl->Load();
}

CSkinManager::~CSkinManager()
{
    for (auto& kv : m_pImpl->tradeFonts)
        delete kv.second.font;
    delete m_pImpl;
}

CSkinManager* CSkinManager::Ins()
{
    // Created on first use; the instance lives until Purge.
    if (!s_pIns)
        s_pIns = new CSkinManager;
    return s_pIns;
}

bool CSkinManager::HasInstance()
{
    // Lets a caller test for the manager without creating it and loading the table.
    return s_pIns != nullptr;
}

void CSkinManager::Purge()
{
    // Pointers from Ins() and the trade fonts die here. A later Ins() builds a new manager that
    // reads the XML again and starts with the black skin until Initialize or ChangeSkinType sets
    // another.
    delete s_pIns;
    s_pIns = nullptr;
}

// ---- skin type ----------------------------------------------------------------------------------

namespace {

CString SkinTypeFilePath()
{
    return CPathFactory::GetSaveConfigFileName(L"SkinType.xml", CString());
}

// Reads config/SkinType.xml: <XMLDATA data="SkinType" last="user"><Skin user=".." type=".."/>...
bool ReadSkinTypes(std::map<std::wstring, int>& types, std::wstring& last)
{
    CString path;
    // On failure types and last are left as they were, so callers pass them in empty and can go on
    // with no records.
    if (!CPathFactory::GetExistConfigFileName(path, L"SkinType.xml", CString()))
        return false;
    TiXmlDocument doc;
    if (LoadUserXmlDoc(doc, path.GetString()) == EUserXml::Missing || !doc.RootElement())
        return false;
    const TiXmlElement* root = doc.RootElement();
    last = GetXmlAttrW(root, "last");
    // If a user occurs twice, the later element wins; a missing type reads as 0.
    for (const TiXmlElement* e = root->FirstChildElement("Skin"); e; e = e->NextSiblingElement("Skin"))
        types[GetXmlAttrW(e, "user")] = GetXmlAttrInt(e, "type", 0);
    return true;
}

// Writes the whole document anew from the map, so a caller must pass the records of all users, not
// just the changed one.
void WriteSkinTypes(const std::map<std::wstring, int>& types, const std::wstring& last)
{
    TiXmlDocument doc;
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(doc, "SkinType", "1.0");
    SetXmlAttrW(root, "last", last.c_str());
    for (const auto& kv : types) {
        TiXmlElement e("Skin");
        SetXmlAttrW(&e, "user", kv.first.c_str());
        e.SetAttribute("type", kv.second);
        root->InsertEndChild(e);
    }
    SaveTiXmlDoc(doc, SkinTypeFilePath().GetString());
}

} // namespace

// Restores the skin of the user who last changed it. Without a record, or with a type that is
// neither black nor white, the current skin stays. The result tells whether the skin table was
// loaded, not whether a saved type was found.
bool CSkinManager::Initialize(bool bNeedMicroTrade)
{
    m_bNeedMicroTrade = bNeedMicroTrade;
    std::map<std::wstring, int> types;
    std::wstring last;
    if (ReadSkinTypes(types, last)) {
        auto it = types.find(last);
        if (it != types.end() && (it->second == ESTBlack || it->second == ESTWhite)) {
            m_pImpl->skinType = it->second;
            // The scheme is updated only if it already exists, whereas ChangeSkinType goes through
            // Instance() regardless.
            if (CFaceScheme::HasInstance())
                CFaceScheme::Instance()->ApplySkin(it->second);
        }
    }
    return m_pImpl->loaded;
}

int CSkinManager::GetSkinType()
{
    // Goes through Ins(), so asking for the type creates the manager if there is none yet.
    return Ins()->m_pImpl->skinType;
}

bool CSkinManager::ChangeSkinType(int iSkinType, const CString& StrUserName, bool bNotify)
{
    // Rejected before anything is changed, so a false result leaves the skin, the file and the
    // scheme untouched.
    if (iSkinType != ESTBlack && iSkinType != ESTWhite)
        return false;
    m_pImpl->skinType = iSkinType;

    std::map<std::wstring, int> types;
    std::wstring last;
    // The existing records are read first so that the rewrite keeps the other users. The result is
    // ignored: with no file the map starts empty and gets this one user.
    ReadSkinTypes(types, last);
    std::wstring user = StrUserName.GetString();
    types[user] = iSkinType;
    // This user also becomes the last one, whose skin Initialize restores at the next start.
    WriteSkinTypes(types, user);

    // The order matters: skinType is already set and the scheme is switched before the message
    // goes out, so whoever reacts to it reads the new skin's colours.
    CFaceScheme::Instance()->ApplySkin(iSkinType);
    if (bNotify)
        CUiNotifyCenter::GetInistance()->SendSkinUpdateMsg(ESFUSkin);
    return true;
}

int CSkinManager::GetSavedSkinType(const CString& StrUserName) const
{
    std::map<std::wstring, int> types;
    std::wstring last;
    if (ReadSkinTypes(types, last)) {
        auto it = types.find(StrUserName.GetString());
        if (it != types.end())
            return it->second;
    }
    // A user with no record gets the skin now in force.
    return m_pImpl->skinType;
}

CString CSkinManager::GetSkinFolderName(int iSkinType)
{
    // Any value other than white means black, the same rule as in SkinIndex, so folder and table
    // column agree.
    return iSkinType == ESTWhite ? CString(L"white") : CString(L"black");
}

// ---- colours ---------------------------------------------------------------------------------

namespace {
int SkinIndex(int skin)
{
    return skin == ESTWhite ? 1 : 0;
}
} // namespace

COLORREF CSkinManager::GetOneColor(int iIndex) const
{
    return GetOneColor(iIndex, static_cast<E_SkinType>(m_pImpl->skinType));
}

// Unlike the overloads that return a colour, this one tells an unknown index from real black; on
// false dwColor is left unchanged.
bool CSkinManager::GetOneColor(const E_SkinOneColor& eColor, DWORD& dwColor) const
{
    int i = static_cast<int>(eColor);
    if (i < 0 || i >= ESOCOneColorCount || !m_pImpl->oneKnown[i])
        return false;
    dwColor = GetOneColor(i);
    return true;
}

COLORREF CSkinManager::GetOneColor(int iIndex, E_SkinType eSkin) const
{
    // An index outside the table gives 0, which a caller cannot tell from black.
    if (iIndex < 0 || iIndex >= ESOCOneColorCount)
        return 0;
    return m_pImpl->one[SkinIndex(eSkin)][iIndex];
}

T_SkinThreeColor CSkinManager::GetThreeColor(int iIndex) const
{
    return GetThreeColor(iIndex, static_cast<E_SkinType>(m_pImpl->skinType));
}

T_SkinThreeColor CSkinManager::GetThreeColor(int iIndex, E_SkinType eSkin) const
{
    if (iIndex < 0 || iIndex >= ESTCThreeColorCount)
        return T_SkinThreeColor();
    return m_pImpl->three[SkinIndex(eSkin)][iIndex];
}

// Succeeds when the triple is known for at least one skin; on false the three outputs are not
// written.
bool CSkinManager::GetThreeColor(int iIndex, COLORREF& clr1, COLORREF& clr2, COLORREF& clr3) const
{
    if (iIndex < 0 || iIndex >= ESTCThreeColorCount || !m_pImpl->threeKnown[iIndex])
        return false;
    T_SkinThreeColor t = GetThreeColor(iIndex);
    clr1 = t.m_clrNormal;
    clr2 = t.m_clrHover;
    clr3 = t.m_clrSelect;
    return true;
}

// ---- images -------------------------------------------------------------------------------------

bool CSkinManager::GetImageID(const E_SkinImgID& eImgID, int& iImageID) const
{
    int i = static_cast<int>(eImgID);
    if (i < 0 || i >= ESIICount || !m_pImpl->imageIdKnown[i]) {
        // The output is set to -1 on failure too, which the overload returning an int relies on.
        iImageID = -1;
        return false;
    }
    iImageID = m_pImpl->imageIds[i][SkinIndex(m_pImpl->skinType)];
    // A known index may still have no id for the skin in force, so the value itself is checked as
    // well.
    return iImageID >= 0;
}

int CSkinManager::GetImageID(int iIndex) const
{
    int id = -1;
    GetImageID(static_cast<E_SkinImgID>(iIndex), id);
    return id;
}

CString CSkinManager::GetImagePathByID(int iImageID) const
{
    auto it = m_pImpl->imageIdFiles.find(iImageID);
    if (it == m_pImpl->imageIdFiles.end())
        return CString();
    // The folder follows the skin the id was listed under, not the one in force: an id read with
    // file_White resolves under skin/white even while black is active. The key is known to exist
    // in imageIdSkin, so [] inserts nothing.
    CString rel = L"skin/" + GetSkinFolderName(m_pImpl->imageIdSkin[iImageID]) + L"/" + it->second;
    return platform::res::ResourceFilePath(rel);
}

// An image has one file name for both skins, and only the folder differs: "a.png" becomes
// skin/black/a.png or skin/white/a.png. StrPath is emptied first, so a failed call never leaves an
// old path in it.
bool CSkinManager::GetImagePath(int iImage, E_SkinType eSkin, CString& StrPath, const CString& StrGroup) const
{
    StrPath.Empty();
    const ImageEntry* e = m_pImpl->FindImage(iImage, StrGroup);
    if (!e)
        return false;
    CString rel = L"skin/" + GetSkinFolderName(eSkin) + L"/" + e->file;
    StrPath = platform::res::ResourceFilePath(rel);
    return !StrPath.IsEmpty();
}

bool CSkinManager::GetImagePath(int iImage, CString& StrPath, const CString& StrGroup) const
{
    return GetImagePath(iImage, static_cast<E_SkinType>(SkinIndex(m_pImpl->skinType)), StrPath, StrGroup);
}

CString CSkinManager::GetImagePath(int iImage, const CString& StrGroup) const
{
    CString path;
    // The result can be ignored, since path is empty whenever the lookup fails.
    GetImagePath(iImage, path, StrGroup);
    return path;
}

// ---- trade window -------------------------------------------------------------------------------

COLORREF CSkinManager::GetTradeColor(int iIndex) const
{
    // Only the current skin's map is searched; a colour listed just for the other skin gives 0.
    const auto& m = m_pImpl->tradeColors[SkinIndex(m_pImpl->skinType)];
    auto it = m.find(iIndex);
    return it == m.end() ? 0 : it->second;
}

bool CSkinManager::GetTradeFont(int iIndex, LOGFONT& lf) const
{
    auto it = m_pImpl->tradeFonts.find(iIndex);
    if (it == m_pImpl->tradeFonts.end())
        return false;
    lf = it->second.lf;
    return true;
}

CFont* CSkinManager::GetTradeFont(int iIndex)
{
    auto it = m_pImpl->tradeFonts.find(iIndex);
    if (it == m_pImpl->tradeFonts.end())
        return nullptr;
    // Created once and then shared by later calls; the manager owns it, so callers must not delete
    // it. If creation yields null, the next call tries again.
    if (!it->second.font)
        it->second.font = CFaceScheme::CreateFontIndirectW(&it->second.lf);
    return it->second.font;
}
