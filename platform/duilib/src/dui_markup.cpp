// CMarkup (layout files parsed into elements and attributes) and
// CDialogBuilder (control trees from them).
#include "dui_internal.h"

#include "afxres.h"

#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace DuiLib {

using namespace detail;

// ---- CMarkup ----------------------------------------------------------------------------------------
struct CMarkup::Impl {
    // One element of the tree. The links are indexes into the nodes vector rather than pointers,
    // since the vector moves its elements when it grows; -1 means there is no such neighbour.
    struct Node {
        std::wstring name;
        std::vector<std::pair<std::wstring, std::wstring>> attrs;
        // Text found directly inside the element, joined over several pieces: text x, then a child
        // element, then text y gives xy.
        std::wstring value;
        int parent = -1;
        int firstChild = -1;
        // Lets ParseInto append a child without walking the sibling chain. CMarkupNode does not
        // read it.
        int lastChild = -1;
        int nextSibling = -1;
    };
    // Kept in document order, so a parent comes before its children and the root is at index 0,
    // which GetRoot relies on.
    std::vector<Node> nodes;
    std::wstring error;
    // Holds the line and column for a syntax error, or the requested file name when LoadFromFile
    // could not read the file.
    std::wstring location;
};

// The result of Load is not reported here, so a caller that passes text has to ask IsValid
// afterwards. A null pointer gives an empty document to be loaded later.
CMarkup::CMarkup(LPCTSTR pstrXML) : m_pImpl(new Impl)
{
    if (pstrXML)
        Load(pstrXML);
}

CMarkup::~CMarkup()
{
    delete m_pImpl;
}

// A failed parse clears the nodes, so having at least one node means that the last parse succeeded
// and Release was not called since.
bool CMarkup::IsValid() const
{
    return !m_pImpl->nodes.empty();
}

// Takes effect at the next load only, because whitespace is dropped while parsing and a tree
// already built is not revisited.
void CMarkup::SetPreserveWhitespace(bool bPreserve)
{
    m_bPreserveWhitespace = bPreserve;
}

// Drops the tree but keeps the error text. Nodes handed out earlier become invalid, and string
// pointers taken from them must no longer be used.
void CMarkup::Release()
{
    m_pImpl->nodes.clear();
}

namespace {

// An attribute's value into the caller's buffer, cut to fit; false without one.
bool CopyValue(LPCTSTR v, LPTSTR out, SIZE_T cchMax)
{
    if (!v || !out || cchMax == 0)
        return false;
    // One place is kept for the terminator: with cchMax 4 the value hello is stored as hel and the
    // result is still true, so a cut value is not reported as a failure.
    std::wstring s = std::wstring(v).substr(0, cchMax - 1);
    std::wmemcpy(out, s.c_str(), s.size() + 1);
    return true;
}

// Builds the flat node list in one pass over the reader. The stack holds the indexes of the open
// elements, so its top is the parent of whatever comes next. Every call first wipes the former
// tree and error, and a failure leaves no nodes behind.
bool ParseInto(CMarkup::Impl* impl, QXmlStreamReader& xml, bool preserveWhitespace)
{
    impl->nodes.clear();
    impl->error.clear();
    impl->location.clear();
    std::vector<int> stack;
    while (!xml.atEnd()) {
        QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            CMarkup::Impl::Node n;
            // QXmlStreamReader's name() is the local name, so a namespace prefix does not become
            // part of the stored name. The same goes for the attributes.
            n.name = xml.name().toString().toStdWString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                n.attrs.emplace_back(a.name().toString().toStdWString(), a.value().toString().toStdWString());
            // The index is taken before the push, so it is the place the new node is about to get.
            int idx = int(impl->nodes.size());
            n.parent = stack.empty() ? -1 : stack.back();
            impl->nodes.push_back(std::move(n));
            if (!stack.empty()) {
                // This reference is taken after push_back on purpose: the push may move all nodes,
                // and a reference from before it would dangle.
                auto& parent = impl->nodes[size_t(stack.back())];
                // Append to the chain of children. For a parent with children A and then B,
                // firstChild is A, A's nextSibling is B, and lastChild moves on from A to B.
                if (parent.lastChild >= 0)
                    impl->nodes[size_t(parent.lastChild)].nextSibling = idx;
                else
                    parent.firstChild = idx;
                parent.lastChild = idx;
            } else if (idx > 0) {
                break;  // a second top-level element: keep the first
            }
            stack.push_back(idx);
        } else if (t == QXmlStreamReader::EndElement) {
            if (!stack.empty())
                stack.pop_back();
        } else if (t == QXmlStreamReader::Characters && !stack.empty()) {
            // Indentation between tags arrives as whitespace-only text and is dropped unless asked
            // for. Text that has other characters too keeps its spaces.
            if (!preserveWhitespace && xml.isWhitespace())
                continue;
            impl->nodes[size_t(stack.back())].value += xml.text().toString().toStdWString();
        }
    }
    // Input that merely stops too early is accepted: the elements read up to there stay, even if
    // their end tags are absent. Any other reader error discards the whole tree, so callers never
    // see half of a malformed one.
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        impl->error = xml.errorString().toStdWString();
        impl->location = (QStringLiteral("line %1, column %2").arg(xml.lineNumber()).arg(xml.columnNumber()))
                             .toStdWString();
        impl->nodes.clear();
        return false;
    }
    // Reached by input without any element, such as an empty string, which ends too early but
    // leaves nothing to keep.
    if (impl->nodes.empty()) {
        impl->error = L"no element";
        return false;
    }
    return true;
}

} // namespace

bool CMarkup::Load(LPCTSTR pstrXML)
{
    QXmlStreamReader xml(ToQ(pstrXML));
    return ParseInto(m_pImpl, xml, m_bPreserveWhitespace);
}

// The tree holds its own strings, so the caller may free the buffer after the call. A null buffer
// returns before parsing and leaves the former tree and error as they were.
bool CMarkup::LoadFromMem(BYTE* pByte, DWORD dwSize, int encoding)
{
    if (!pByte)
        return false;
    QByteArray bytes(reinterpret_cast<const char*>(pByte), qsizetype(dwSize));
    // UTF-16 without the FF FE mark has to be decoded here, since the reader is given no hint
    // about it. The bytes 3C 00 then count as one character, and an odd last byte is ignored by
    // the division by two. With the mark, or in another encoding, the reader works out the
    // encoding from the bytes themselves.
    if (encoding == XMLFILE_ENCODING_UNICODE && !(bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE)) {
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        QXmlStreamReader xml(text);
        return ParseInto(m_pImpl, xml, m_bPreserveWhitespace);
    }
    QXmlStreamReader xml(bytes);
    return ParseInto(m_pImpl, xml, m_bPreserveWhitespace);
}

bool CMarkup::LoadFromFile(LPCTSTR pstrFilename, int encoding)
{
    QByteArray bytes;
    // ParseInto is not reached in this case, so the former tree is cleared here to keep IsValid
    // truthful.
    if (!ReadSkinFile(ToQ(pstrFilename), &bytes)) {
        m_pImpl->nodes.clear();
        m_pImpl->error = L"file not found";
        m_pImpl->location = pstrFilename ? pstrFilename : L"";
        return false;
    }
    return LoadFromMem(reinterpret_cast<BYTE*>(bytes.data()), DWORD(bytes.size()), encoding);
}

// Without an error the buffer receives an empty string. Longer text is cut to cchMax - 1
// characters plus the terminator.
void CMarkup::GetLastErrorMessage(LPTSTR pstrMessage, SIZE_T cchMax) const
{
    if (!pstrMessage || cchMax == 0)
        return;
    std::wstring s = m_pImpl->error.substr(0, cchMax - 1);
    std::wmemcpy(pstrMessage, s.c_str(), s.size() + 1);
}

void CMarkup::GetLastErrorLocation(LPTSTR pstrSource, SIZE_T cchMax) const
{
    if (!pstrSource || cchMax == 0)
        return;
    std::wstring s = m_pImpl->location.substr(0, cchMax - 1);
    std::wmemcpy(pstrSource, s.c_str(), s.size() + 1);
}

CMarkupNode CMarkup::GetRoot()
{
    if (m_pImpl->nodes.empty())
        return CMarkupNode();
    return CMarkupNode(this, 0);
}

// ---- CMarkupNode ------------------------------------------------------------------------------------
CMarkupNode::CMarkupNode() = default;

// A node is only an owner pointer and an index, cheap to copy and owning nothing. It must not
// outlive its CMarkup, and after a reload the same index refers to the new tree.
CMarkupNode::CMarkupNode(CMarkup* pOwner, int iPos) : m_iPos(iPos), m_pOwner(pOwner) {}

// The bounds are tested against the current node list, so a node from before Release or a shorter
// reload is found invalid instead of reading past the end.
bool CMarkupNode::IsValid() const
{
    return m_pOwner && m_iPos >= 0 && m_iPos < int(m_pOwner->m_pImpl->nodes.size());
}

CMarkupNode CMarkupNode::GetParent()
{
    if (!IsValid())
        return CMarkupNode();
    int p = m_pOwner->m_pImpl->nodes[size_t(m_iPos)].parent;
    return p < 0 ? CMarkupNode() : CMarkupNode(m_pOwner, p);
}

// Being invalid is how a walk ends: the last child returns an invalid node, and calling this on an
// invalid node returns another one, so loops need no extra test.
CMarkupNode CMarkupNode::GetSibling()
{
    if (!IsValid())
        return CMarkupNode();
    int s = m_pOwner->m_pImpl->nodes[size_t(m_iPos)].nextSibling;
    return s < 0 ? CMarkupNode() : CMarkupNode(m_pOwner, s);
}

CMarkupNode CMarkupNode::GetChild()
{
    if (!IsValid())
        return CMarkupNode();
    int c = m_pOwner->m_pImpl->nodes[size_t(m_iPos)].firstChild;
    return c < 0 ? CMarkupNode() : CMarkupNode(m_pOwner, c);
}

CMarkupNode CMarkupNode::GetChild(LPCTSTR pstrName)
{
    // Element names are compared without regard to case, and the first match in document order
    // wins.
    for (CMarkupNode n = GetChild(); n.IsValid(); n = n.GetSibling())
        if (_wcsicmp(n.GetName(), pstrName) == 0)
            return n;
    return CMarkupNode();
}

bool CMarkupNode::HasSiblings() const
{
    return IsValid() && m_pOwner->m_pImpl->nodes[size_t(m_iPos)].nextSibling >= 0;
}

bool CMarkupNode::HasChildren() const
{
    return IsValid() && m_pOwner->m_pImpl->nodes[size_t(m_iPos)].firstChild >= 0;
}

// The pointer refers to the string inside the tree and stays good until the next load, Release or
// the end of the CMarkup. An invalid node gives null, not an empty string.
LPCTSTR CMarkupNode::GetName() const
{
    return IsValid() ? m_pOwner->m_pImpl->nodes[size_t(m_iPos)].name.c_str() : nullptr;
}

LPCTSTR CMarkupNode::GetValue() const
{
    return IsValid() ? m_pOwner->m_pImpl->nodes[size_t(m_iPos)].value.c_str() : nullptr;
}

bool CMarkupNode::HasAttributes()
{
    return IsValid() && !m_pOwner->m_pImpl->nodes[size_t(m_iPos)].attrs.empty();
}

bool CMarkupNode::HasAttribute(LPCTSTR pstrName)
{
    return GetAttributeValue(pstrName) != nullptr;
}

int CMarkupNode::GetAttributeCount()
{
    return IsValid() ? int(m_pOwner->m_pImpl->nodes[size_t(m_iPos)].attrs.size()) : 0;
}

LPCTSTR CMarkupNode::GetAttributeName(int iIndex)
{
    // GetAttributeCount is 0 for an invalid node, so this range test also covers that case.
    if (iIndex < 0 || iIndex >= GetAttributeCount())
        return nullptr;
    return m_pOwner->m_pImpl->nodes[size_t(m_iPos)].attrs[size_t(iIndex)].first.c_str();
}

LPCTSTR CMarkupNode::GetAttributeValue(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetAttributeCount())
        return nullptr;
    return m_pOwner->m_pImpl->nodes[size_t(m_iPos)].attrs[size_t(iIndex)].second.c_str();
}

LPCTSTR CMarkupNode::GetAttributeValue(LPCTSTR pstrName)
{
    if (!IsValid() || !pstrName)
        return nullptr;
    for (const auto& [name, value] : m_pOwner->m_pImpl->nodes[size_t(m_iPos)].attrs)
        if (name == pstrName)
            return value.c_str();
    return nullptr;
}

bool CMarkupNode::GetAttributeValue(int iIndex, LPTSTR pstrValue, SIZE_T cchMax)
{
    return CopyValue(GetAttributeValue(iIndex), pstrValue, cchMax);
}

bool CMarkupNode::GetAttributeValue(LPCTSTR pstrName, LPTSTR pstrValue, SIZE_T cchMax)
{
    return CopyValue(GetAttributeValue(pstrName), pstrValue, cchMax);
}

// ---- CDialogBuilder ----------------------------------------------------------------------------------
CDialogBuilder::CDialogBuilder() = default;

CDialogBuilder::~CDialogBuilder() = default;

CMarkup* CDialogBuilder::GetMarkup()
{
    return &m_xml;
}

void CDialogBuilder::GetLastErrorMessage(LPTSTR pstrMessage, SIZE_T cchMax) const
{
    m_xml.GetLastErrorMessage(pstrMessage, cchMax);
}

void CDialogBuilder::GetLastErrorLocation(LPTSTR pstrSource, SIZE_T cchMax) const
{
    m_xml.GetLastErrorLocation(pstrSource, cchMax);
}

// Decides where the layout comes from. A pointer that is no resource number is either the markup
// itself, when its first character after blanks or a byte order mark is an opening angle bracket,
// or else a file name. A number is looked up in the resource DLL. All ways fill m_xml, and the
// other overload then builds the controls.
CControlUI* CDialogBuilder::Create(STRINGorID xml, STRINGorID type, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent)
{
    if (!IS_INTRESOURCE(xml.m_lpstr)) {
        const wchar_t* p = xml.m_lpstr;
        while (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n' || *p == 0xFEFF)
            ++p;
        if (*p == L'<') {
            if (!m_xml.Load(xml.m_lpstr))
                return nullptr;
        } else if (!m_xml.LoadFromFile(xml.m_lpstr)) {
            return nullptr;
        }
    } else {
        HINSTANCE dll = CPaintManagerUI::GetResourceDll();
        // Only the lookup falls back to this type. m_pstrtype gets the type as passed, and _Parse
        // uses it to decide whether an Include source is a resource number or a file name.
        LPCTSTR resType = type.m_lpstr ? type.m_lpstr : L"xml";
        HRSRC hResource = ::FindResourceW(dll, xml.m_lpstr, resType);
        if (!hResource)
            return nullptr;
        HGLOBAL hGlobal = ::LoadResource(dll, hResource);
        if (!hGlobal)
            return nullptr;
        m_pstrtype = type.m_lpstr;
        DWORD size = ::SizeofResource(dll, hResource);
        auto* data = static_cast<BYTE*>(::LockResource(hGlobal));
        // LoadFromMem takes a writable pointer while resource memory is read-only, so it is given
        // a copy.
        std::vector<BYTE> copy(data, data + size);
        if (!m_xml.LoadFromMem(copy.data(), size))
            return nullptr;
    }
    return Create(pCallback, pManager, pParent);
}

// Works on what m_xml already holds, so a load must come first. The images, fonts and default
// attributes under a Window root are registered before any control is made, because _Parse looks
// up the defaults while it applies attributes.
CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager, CControlUI* pParent)
{
    m_pCallback = pCallback;
    CMarkupNode root = m_xml.GetRoot();
    if (!root.IsValid())
        return nullptr;
    bool isWindow = _wcsicmp(root.GetName(), L"Window") == 0;
    if (pManager && isWindow) {
        for (CMarkupNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
            LPCTSTR cls = node.GetName();
            auto attr = [&](LPCTSTR name) { return node.GetAttributeValue(name); };
            auto boolAttr = [&](LPCTSTR name) { return ParseBool(attr(name)); };
            if (_wcsicmp(cls, L"Image") == 0) {
                LPCTSTR name = attr(L"name");
                if (name)
                    pManager->AddImage(name, attr(L"restype"), ParseColor(attr(L"mask")), false, boolAttr(L"shared"));
            } else if (_wcsicmp(cls, L"Font") == 0) {
                LPCTSTR id = attr(L"id");
                // A font without an id gets the number of custom fonts as its id: with two
                // registered, the next one becomes 2.
                int nId = id ? _wtoi(id) : int(pManager->GetCustomFontCount());
                LPCTSTR face = attr(L"name");
                int size = attr(L"size") ? _wtoi(attr(L"size")) : 12;
                bool bold = boolAttr(L"bold"), underline = boolAttr(L"underline"), italic = boolAttr(L"italic");
                bool shared = boolAttr(L"shared");
                if (face && nId >= 0) {
                    pManager->AddFont(nId, face, size, bold, underline, italic, shared);
                    if (boolAttr(L"default"))
                        pManager->SetDefaultFont(face, size, bold, underline, italic, shared);
                }
            } else if (_wcsicmp(cls, L"Default") == 0) {
                LPCTSTR name = attr(L"name");
                LPCTSTR value = attr(L"value");
                if (name && value)
                    pManager->AddDefaultAttributeList(name, value, boolAttr(L"shared"));
            }
        }
        // Window attributes are applied only when the manager has a window to put them on.
        if (pManager->GetPaintWindow()) {
            for (int i = 0; i < root.GetAttributeCount(); i++)
                pManager->SetWindowAttribute(root.GetAttributeName(i), root.GetAttributeValue(i));
        }
    }
    if (isWindow)
        return _Parse(&root, pParent, pManager);
    // A layout whose root is a control (an included page): the root is the control.
    return _Parse(nullptr, pParent, pManager);
}

// Returns a new control that the caller owns, or null for an unknown name, which _Parse then
// offers to the callback. Names are compared without regard to case.
CControlUI* CDialogBuilder::CreateControlByName(LPCTSTR pstrClass)
{
    if (!pstrClass)
        return nullptr;
    struct Entry {
        const wchar_t* name;
        CControlUI* (*make)();
    };
    static const Entry kControls[] = {
        {L"Control", [] { return static_cast<CControlUI*>(new CControlUI); }},
        {L"Container", [] { return static_cast<CControlUI*>(new CContainerUI); }},
        {L"VerticalLayout", [] { return static_cast<CControlUI*>(new CVerticalLayoutUI); }},
        {L"HorizontalLayout", [] { return static_cast<CControlUI*>(new CHorizontalLayoutUI); }},
        {L"TabLayout", [] { return static_cast<CControlUI*>(new CTabLayoutUI); }},
        {L"ChildLayout", [] { return static_cast<CControlUI*>(new CChildLayoutUI); }},
        {L"Label", [] { return static_cast<CControlUI*>(new CLabelUI); }},
        {L"Text", [] { return static_cast<CControlUI*>(new CTextUI); }},
        {L"Button", [] { return static_cast<CControlUI*>(new CButtonUI); }},
        {L"Option", [] { return static_cast<CControlUI*>(new COptionUI); }},
        {L"CheckBox", [] { return static_cast<CControlUI*>(new CCheckBoxUI); }},
        {L"Progress", [] { return static_cast<CControlUI*>(new CProgressUI); }},
        {L"Edit", [] { return static_cast<CControlUI*>(new CEditUI); }},
        {L"RichEdit", [] { return static_cast<CControlUI*>(new CRichEditUI); }},
        {L"Combo", [] { return static_cast<CControlUI*>(new CComboUI); }},
        {L"List", [] { return static_cast<CControlUI*>(new CListUI); }},
        {L"ListHeader", [] { return static_cast<CControlUI*>(new CListHeaderUI); }},
        {L"ListHeaderItem", [] { return static_cast<CControlUI*>(new CListHeaderItemUI); }},
        {L"ListElement", [] { return static_cast<CControlUI*>(new CListLabelElementUI); }},
        {L"ListLabelElement", [] { return static_cast<CControlUI*>(new CListLabelElementUI); }},
        {L"ListTextElement", [] { return static_cast<CControlUI*>(new CListTextElementUI); }},
        {L"ListContainerElement", [] { return static_cast<CControlUI*>(new CListContainerElementUI); }},
        {L"ScrollBar", [] { return static_cast<CControlUI*>(new CScrollBarUI); }},
        {L"DateTime", [] { return static_cast<CControlUI*>(new CDateTimeUI); }},
        {L"GifAnim", [] { return static_cast<CControlUI*>(new CGifAnimUI); }},
    };
    for (const Entry& e : kControls)
        if (_wcsicmp(e.name, pstrClass) == 0)
            return e.make();
    return nullptr;
}

// Makes the controls for the children of pRoot and adds them to pParent, calling itself for nested
// elements. Returns the first control made at this level, or null.
CControlUI* CDialogBuilder::_Parse(CMarkupNode* pRoot, CControlUI* pParent, CPaintManagerUI* pManager)
{
    CControlUI* pReturn = nullptr;
    // Without a node: the markup's root element is the one control to make.
    CMarkupNode first = pRoot ? pRoot->GetChild() : m_xml.GetRoot();
    // Without pRoot the step yields an invalid node, so the loop runs once, for the root element
    // alone.
    for (CMarkupNode node = first; node.IsValid(); node = pRoot ? node.GetSibling() : CMarkupNode()) {
        LPCTSTR pstrClass = node.GetName();
        // These tags describe resources, not controls; Create has already read those it handles.
        if (_wcsicmp(pstrClass, L"Image") == 0 || _wcsicmp(pstrClass, L"Font") == 0 ||
            _wcsicmp(pstrClass, L"Default") == 0 || _wcsicmp(pstrClass, L"Style") == 0)
            continue;
        if (_wcsicmp(pstrClass, L"Include") == 0) {
            LPCTSTR source = node.GetAttributeValue(L"source");
            if (!source)
                continue;
            int count = node.GetAttributeValue(L"count") ? _wtoi(node.GetAttributeValue(L"count")) : 1;
            for (int i = 0; i < count; i++) {
                // Each round uses a builder of its own, so the markup being walked here is not
                // replaced. It gets the same parent and adds its controls there itself, so nothing
                // is added again below.
                CDialogBuilder builder;
                CControlUI* pControl = nullptr;
                if (m_pstrtype)
                    pControl = builder.Create(UINT(_wtoi(source)), m_pstrtype, m_pCallback, pManager, pParent);
                else
                    pControl = builder.Create(source, (UINT)0, m_pCallback, pManager, pParent);
                if (!pReturn)
                    pReturn = pControl;
            }
            continue;
        }
        CControlUI* pControl = CreateControlByName(pstrClass);
        // The callback is asked only for names the table does not know, so it cannot replace a
        // built-in control.
        if (!pControl && m_pCallback)
            pControl = m_pCallback->CreateControl(pstrClass);
        if (!pControl)
            continue;  // an unknown tag is left out with its children
        // The subtree is complete before the control joins its parent and before its own
        // attributes are set.
        if (node.HasChildren())
            _Parse(&node, pControl, pManager);
        if (pParent) {
            auto* pContainer = static_cast<IContainerUI*>(pParent->GetInterface(DUI_CTR_ICONTAINER));
            // If the parent is no container or refuses the child, nobody has taken ownership, so
            // the control is deleted here.
            if (!pContainer || !pContainer->Add(pControl)) {
                delete pControl;
                continue;
            }
        }
        CControlUI* parentNow = pControl->GetParent();
        if (pManager) {
            // The manager is attached for the time the attributes are applied and taken off again
            // below. The defaults of the class go first, so that the element's own attributes
            // override them.
            pControl->SetManager(pManager, parentNow, false);
            if (LPCTSTR def = pManager->GetDefaultAttributeList(pstrClass))
                pControl->ApplyAttributeList(def);
        }
        for (int i = 0; i < node.GetAttributeCount(); i++)
            pControl->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
        if (pManager)
            pControl->SetManager(nullptr, parentNow, false);
        if (!pReturn)
            pReturn = pControl;
    }
    return pReturn;
}

} // namespace DuiLib
