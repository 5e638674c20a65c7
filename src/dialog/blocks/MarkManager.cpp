/*
 * Keeps at most one mark, a circled number or a text, for each merchandise of the logged-in user.
 * The map by key is the main store; an XML document mirrors it for the file, and a second map by
 * CMerch pointer is built when first asked for. Instance loads the file again when the user name
 * changes, so callers should fetch the store through it each time. A change goes to the key map,
 * then the document and file, then the pointer map if that is built, and last to the listeners,
 * who can therefore already query the new state.
 */
#include "dialog/blocks/MarkManager.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <cwctype>

namespace {

const char kMarkData[] = "markData";
const char kMarkElement[] = "mark";
const char kAttrKey[] = "merchId";
const char kAttrType[] = "markType";
const char kAttrTip[] = "markTip";
constexpr int kMaxCodeLength = 199;

// Null when the application document is missing or of another class; callers then act as if no
// user were logged in.
CAbsCenterManager* CurrentCenter()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

std::string KeyUtf8(const CString& StrKey)
{
    return UnicodeToUtf8(std::wstring(StrKey.GetString()));
}

// The first "mark" element of the key, compared as the file holds it (UTF-8 bytes).
TiXmlElement* FindMarkElement(TiXmlElement* pRoot, const std::string& key)
{
    for (TiXmlElement* p = pRoot ? pRoot->FirstChildElement(kMarkElement) : nullptr; p;
         p = p->NextSiblingElement(kMarkElement)) {
        const char* pszKey = p->Attribute(kAttrKey);
        if (pszKey && key == pszKey)
            return p;
    }
    return nullptr;
}

}  // namespace

// ---- the record and its key ------------------------------------------------------------------

T_MarkData::T_MarkData(E_MarkType eType)
{
    static const wchar_t* const kLabels[] = {L"", L"①", L"②", L"③", L"④", L"⑤", L"⑥"};
    // A value outside the range becomes EMT_Count, which the store treats as no mark, and the
    // label table is then not indexed. For EMT_Text the label is empty, and the text has to be set
    // separately.
    m_eType = int(eType) >= 0 && int(eType) < EMT_Count ? eType : EMT_Count;
    if (m_eType != EMT_Count)
        m_StrTip = kLabels[m_eType];
}

CString GetMarkTypeLabel(int eType)
{
    if (eType == EMT_Text)
        return L"文字";
    if (eType >= EMT_1 && eType <= EMT_6)
        return T_MarkData(E_MarkType(eType)).m_StrTip;
    return CString();
}

// The market number is padded with zeros to eight characters so that it can be split from a code
// that also starts with digits: market 1 and code "600000" give "00000001600000".
CString MakeMarkKey(long iMarketId, const CString& StrCode)
{
    CString StrKey;
    StrKey.Format(L"%08d%s", int(iMarketId), StrCode.GetString());
    return StrKey;
}

bool ParseMarkKey(const CString& StrKey, long& iMarketId, CString& StrCode)
{
    // As "%08d%s" reads it: at most eight characters of number, then the code up to white space.
    const wchar_t* p = StrKey.GetString();
    while (*p && std::iswspace(*p))
        ++p;
    // The sign counts towards the eight characters, matching the padding of MakeMarkKey: -5 is
    // written as "-0000005", one sign and seven digits.
    const wchar_t* const pNumber = p;
    bool bNegative = false;
    if (*p == L'-' || *p == L'+') {
        bNegative = *p == L'-';
        ++p;
    }
    long iValue = 0;
    int nDigits = 0;
    // The width limit does the splitting. "00000001600000" stops after eight characters with the
    // value 1 and leaves "600000" as the code; a shorter number such as in "1ABC" stops at the
    // first character that is no digit.
    while (p - pNumber < 8 && *p >= L'0' && *p <= L'9') {
        iValue = iValue * 10 + (*p - L'0');
        ++p;
        ++nDigits;
    }
    if (nDigits == 0)
        return false;
    while (*p && std::iswspace(*p))
        ++p;
    const wchar_t* const pCode = p;
    while (*p && !std::iswspace(*p))
        ++p;
    // A longer code would be cut to another merchandise's key: not read at all.
    if (p == pCode || p - pCode > kMaxCodeLength)
        return false;
    // Both outputs are written only on success, so after a false return the caller's values are
    // unchanged.
    iMarketId = bNegative ? -iValue : iValue;
    StrCode = CString(pCode, int(p - pCode));
    return true;
}

// ---- listeners ---------------------------------------------------------------------------------

CMerchMarkChangeListener::~CMerchMarkChangeListener()
{
    // The store holds bare pointers, so a listener takes itself out before it is gone; otherwise
    // the next change would call a destroyed object.
    CMarkManager::Instance().RemoveMerchMarkChangeListener(this);
}

// ---- the store ---------------------------------------------------------------------------------

CMarkManager::CMarkManager() = default;

CMarkManager& CMarkManager::Instance()
{
    // Marks set while nobody is logged in are lost at the next login, because loading clears both
    // maps. Listeners stay registered across such a reload and are not told about it.
    static CMarkManager s_Instance;
    // The file belongs to the user logged in: read at the first use after a login. Without a
    // user the store keeps to memory, so no other user's file is ever written.
    // Asked on every lookup: the user's name alone is compared, the path built only anew.
    if (!s_Instance.m_bLoaded || CurrentUser() != s_Instance.m_StrUser)
        s_Instance.LoadMarkFile();
    return s_Instance;
}

CString CMarkManager::CurrentUser()
{
    CAbsCenterManager* pCenter = CurrentCenter();
    return pCenter ? pCenter->GetUserName() : CString();
}

CString CMarkManager::GetMarkFilePath()
{
    const CString StrUser = CurrentUser();
    if (StrUser.IsEmpty())
        return CString();
    // The empty path returned without a user is what makes SaveDocument skip the writing.
    return CPathFactory::GetPrivateConfigPath(StrUser) + L"marks.xml";
}

CMerchManager* CMarkManager::CurrentMerchManager()
{
    CAbsCenterManager* pCenter = CurrentCenter();
    return pCenter ? pCenter->GetMerchManager() : nullptr;
}

// Clearing m_bLoaded makes the next Instance call read the file again. Registered listeners are
// kept.
void CMarkManager::ResetForTest()
{
    m_mapKeyMarks.RemoveAll();
    m_mapMerchMarks.RemoveAll();
    m_bMerchMapValid = 0;
    m_Doc.Clear();
    m_StrFilePath.Empty();
    m_StrUser.Empty();
    m_bLoaded = false;
}

int CMarkManager::LoadMarkFile()
{
    // Set before anything can fail, together with the user name below, so a failed load is not
    // tried again at every Instance call.
    m_bLoaded = true;
    // Two empty maps agree, so the pointer map counts as valid on the early returns below.
    m_bMerchMapValid = 1;
    m_mapKeyMarks.RemoveAll();
    m_mapMerchMarks.RemoveAll();
    m_Doc.Clear();
    m_StrUser = CurrentUser();
    m_StrFilePath = GetMarkFilePath();

    // A damaged file is moved aside (the user is told) before anything can be written over it.
    if (m_StrFilePath.IsEmpty() || LoadUserXmlDoc(m_Doc, m_StrFilePath) != EUserXml::Loaded) {
        // Drops whatever a failed load left and builds a new root, so that later marks have a
        // place to go. Nothing is written to disk until the first change.
        m_Doc.Clear();
        return ConstructPlexarAppXmlDocHeader(m_Doc, kMarkData) ? 1 : 0;
    }
    TiXmlElement* pRoot = m_Doc.RootElement();
    if (!pRoot)
        return 0;
    // Entries that fail a check are skipped in memory only. Their elements stay in the document
    // and go back to the file with the next save.
    for (TiXmlElement* p = pRoot->FirstChildElement(kMarkElement); p; p = p->NextSiblingElement(kMarkElement)) {
        const char* pszKey = p->Attribute(kAttrKey);
        if (!pszKey)
            continue;
        const CString StrKey(Utf8ToUnicode(pszKey).c_str());
        long iMarketId = 0;
        CString StrCode;
        T_MarkData Existing;
        // The first valid entry of a key wins; later ones with the same key are ignored.
        if (!ParseMarkKey(StrKey, iMarketId, StrCode) || m_mapKeyMarks.Lookup(StrKey, Existing))
            continue;
        int iType = 0;
        if (p->QueryIntAttribute(kAttrType, &iType) != TIXML_SUCCESS || iType < EMT_Text || iType > EMT_6)
            continue;
        T_MarkData Mark(static_cast<E_MarkType>(iType));
        // A text mark without text is skipped. Numbered marks take their label from the
        // constructor, and a tip stored with them is not read.
        if (iType == EMT_Text) {
            const char* pszTip = p->Attribute(kAttrTip);
            if (!pszTip || !*pszTip)
                continue;
            Mark.m_StrTip = Utf8ToUnicode(pszTip).c_str();
        }
        m_mapKeyMarks.SetAt(StrKey, Mark);
    }
    // With marks loaded the pointer map is stale, so GetMarkMap builds it at the next request
    // instead of looking up each merchandise during the load.
    m_bMerchMapValid = m_mapKeyMarks.IsEmpty() ? 1 : 0;
    return 1;
}

unsigned long CMarkManager::QueryMark(const CMerch* pMerch, T_MarkData& Mark) const
{
    if (!pMerch)
        return 0;
    return QueryMark(pMerch->GetMarketId(), pMerch->GetCode(), Mark);
}

// Returns 1 and fills Mark when there is one; otherwise returns 0 and leaves Mark as the caller
// passed it.
unsigned long CMarkManager::QueryMark(long iMarketId, const CString& StrCode, T_MarkData& Mark) const
{
    if (m_mapKeyMarks.IsEmpty())
        return 0;  // no key to build for a list without marks
    return m_mapKeyMarks.Lookup(MakeMarkKey(iMarketId, StrCode), Mark) ? 1 : 0;
}

unsigned long CMarkManager::SetMark(const CMerch* pMerch, const T_MarkData& Mark)
{
    if (!pMerch)
        return 0;
    return SetMark(pMerch->GetMarketId(), pMerch->GetCode(), Mark);
}

unsigned long CMarkManager::SetMark(const CMerch* pMerch, E_MarkType eType)
{
    return SetMark(pMerch, T_MarkData(eType));
}

unsigned long CMarkManager::SetMark(long iMarketId, const CString& StrCode, const T_MarkData& Mark)
{
    const CString StrKey = MakeMarkKey(iMarketId, StrCode);
    T_MarkData MarkOld;
    // Setting the same mark again counts as success but neither writes the file nor tells the
    // listeners.
    if (m_mapKeyMarks.Lookup(StrKey, MarkOld) && MarkOld == Mark)
        return 1;
    // A refused mark leaves the old one in place. EMT_Count is refused too, so a mark can be taken
    // away only through RemoveMark.
    if (int(Mark.m_eType) < EMT_Text || Mark.m_eType >= EMT_Count || (Mark.m_eType == EMT_Text && Mark.m_StrTip.IsEmpty()))
        return 0;
    m_mapKeyMarks.SetAt(StrKey, Mark);
    WriteMarkElement(StrKey, Mark);
    UpdateMerchMark(iMarketId, StrCode, Mark);
    // MarkOld holds the previous mark, or a default record when there was none.
    NotifyMarkChanged(iMarketId, StrCode, MarkOld);
    return 1;
}

void CMarkManager::RemoveMark(const CMerch* pMerch)
{
    if (pMerch)
        RemoveMark(pMerch->GetMarketId(), pMerch->GetCode());
}

void CMarkManager::RemoveMark(long iMarketId, const CString& StrCode)
{
    const CString StrKey = MakeMarkKey(iMarketId, StrCode);
    T_MarkData MarkOld;
    const bool bHad = m_mapKeyMarks.Lookup(StrKey, MarkOld) != FALSE;
    m_mapKeyMarks.RemoveKey(StrKey);
    // Runs even when memory holds no mark, so an element that was skipped while loading can be
    // removed as well. Listeners are told only if a mark was really there.
    RemoveMarkElement(StrKey);
    UpdateMerchMark(iMarketId, StrCode, T_MarkData());
    if (bHad)
        NotifyMarkChanged(iMarketId, StrCode, MarkOld);
}

const CMerchMarkMap& CMarkManager::GetMarkMap()
{
    // Without a merchandise manager the build fails and the flag stays 0, so the caller gets an
    // empty map and the next call tries again.
    if (!m_bMerchMapValid)
        BuildMerchMarkMap();
    return m_mapMerchMarks;
}

void CMarkManager::AddMerchMarkChangeListener(CMerchMarkChangeListener* pListener)
{
    if (!pListener)
        return;
    // A listener registered twice would be told twice; this also lets the removal stop at its
    // first hit. The store does not own the pointer.
    for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
        if (m_aListeners[i] == pListener)
            return;
    m_aListeners.Add(pListener);
}

void CMarkManager::RemoveMerchMarkChangeListener(CMerchMarkChangeListener* pListener)
{
    if (!pListener)
        return;
    for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
        if (m_aListeners[i] == pListener) {
            m_aListeners.RemoveAt(i);
            return;
        }
}

// ---- the file -----------------------------------------------------------------------------------

void CMarkManager::SaveDocument()
{
    // A failed save leaves the old file whole; memory keeps the change.
    if (!m_StrFilePath.IsEmpty())
        SaveTiXmlDoc(m_Doc, m_StrFilePath);
}

void CMarkManager::WriteMarkElement(const CString& StrKey, const T_MarkData& Mark)
{
    TiXmlElement* pRoot = m_Doc.RootElement();
    if (!pRoot)
        return;  // a file without root: changes stay in memory
    const std::string key = KeyUtf8(StrKey);
    TiXmlElement* pMark = FindMarkElement(pRoot, key);
    if (!pMark) {
        TiXmlElement Element(kMarkElement);
        Element.SetAttribute(kAttrKey, key.c_str());
        // InsertEndChild stores a copy of the local element, so the attributes below must be set
        // on the node it returns.
        pMark = pRoot->InsertEndChild(Element)->ToElement();
    }
    // A numbered mark is saved as its type alone. Removing the tip matters when a text mark
    // becomes a numbered one, since the old text would otherwise stay in the file.
    pMark->SetAttribute(kAttrType, int(Mark.m_eType));
    if (Mark.m_eType == EMT_Text)
        pMark->SetAttribute(kAttrTip, UnicodeToUtf8(std::wstring(Mark.m_StrTip.GetString())).c_str());
    else
        pMark->RemoveAttribute(kAttrTip);
    SaveDocument();
}

void CMarkManager::RemoveMarkElement(const CString& StrKey)
{
    TiXmlElement* pRoot = m_Doc.RootElement();
    if (StrKey.IsEmpty() || !pRoot)
        return;
    if (TiXmlElement* pMark = FindMarkElement(pRoot, KeyUtf8(StrKey)))
        pRoot->RemoveChild(pMark);
    SaveDocument();
}

// ---- the merchandise-keyed map ------------------------------------------------------------------

void CMarkManager::UpdateMerchMark(long iMarketId, const CString& StrCode, const T_MarkData& Mark)
{
    if (!m_bMerchMapValid)
        return;  // built on demand later
    CMerchManager* pMerchs = CurrentMerchManager();
    CMerch* pMerch = nullptr;
    // A merchandise the manager does not know cannot be entered by pointer; its mark is still kept
    // under its key.
    if (!pMerchs || !pMerchs->FindMerch(StrCode, int(iMarketId), pMerch) || !pMerch)
        return;
    if (Mark.m_eType >= EMT_Count)
        m_mapMerchMarks.RemoveKey(pMerch);
    else if (Mark.m_eType != EMT_Text || !Mark.m_StrTip.IsEmpty())
        m_mapMerchMarks.SetAt(pMerch, Mark);
}

int CMarkManager::BuildMerchMarkMap()
{
    m_mapMerchMarks.RemoveAll();
    CMerchManager* pMerchs = CurrentMerchManager();
    if (!pMerchs)
        return 0;
    // Keys that do not parse or have no merchandise are left out of the pointer map but stay in
    // the key map. GetNextAssoc advances pos and makes it null after the last pair.
    for (POSITION pos = m_mapKeyMarks.GetStartPosition(); pos;) {
        CString StrKey;
        T_MarkData Mark;
        m_mapKeyMarks.GetNextAssoc(pos, StrKey, Mark);
        long iMarketId = 0;
        CString StrCode;
        CMerch* pMerch = nullptr;
        if (ParseMarkKey(StrKey, iMarketId, StrCode) && pMerchs->FindMerch(StrCode, int(iMarketId), pMerch) && pMerch)
            m_mapMerchMarks.SetAt(pMerch, Mark);
    }
    // Set only after a full pass, so UpdateMerchMark does not add single marks to a map that was
    // never built.
    m_bMerchMapValid = 1;
    return 1;
}

void CMarkManager::NotifyMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld)
{
    // By index over the live array: a listener that leaves while told does not make the next
    // one skipped twice, and one that left is not called.
    for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i) {
        CMerchMarkChangeListener* p = m_aListeners[i];
        if (!p)
            continue;
        p->OnMerchMarkChanged(iMarketId, StrCode, MarkOld);
        // With A, B and C registered, if B leaves at index 1 then C moves there; stepping back to
        // 0 lets the loop reach 1 again and call C. Only the pointer value of p is compared, so p
        // may have been deleted during its call.
        if (i < m_aListeners.GetSize() && m_aListeners[i] != p)
            --i;  // it left: the next one moved into its place
    }
}
