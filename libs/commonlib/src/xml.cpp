// TinyXML helpers: the XMLDATA root, loading through the path normaliser,
// printing and replacing files atomically.
#include "commonlib/XmlHelper.h"

#include "commonlib/CodeFile.h"
#include "commonlib/UserFile.h"
#include "cl_internal.h"

#include "damagedfile.h"
#include "winfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using commonlib::detail::Utf8;
using commonlib::detail::Wide;

// Builds, loads, prints and saves TinyXML documents, with file access through CCodeFile and
// LoadUserFile. Loading ends in LoadTiXmlDocFromText, which parses as UTF-8, and a document's
// Value holds its path, used by the CXmlDocument members that take none. The wide-path overloads
// do the work; the narrow ones convert and pass on. These names describe the root element that
// ConstructPlexarAppXmlDocHeader writes and IsXmlDataKind checks.
const char* GetXmlRootElement() { return "XMLDATA"; }
const char* GetXmlRootElementAttrVersion() { return "version"; }
const char* GetXmlRootElementAttrApp() { return "app"; }
const char* GetXmlRootElementAttrData() { return "data"; }
const char* GetXmlRootElementAttrCodeType() { return "codetype"; }
const char* GetXmlRootElementAttrReadOnly() { return "readonly"; }
const char* GetXmlRootElementAppValue() { return "plexar"; }

// Empties doc and gives it a declaration and a root, to which the caller adds its content. The
// document owns the returned root, so it must not be deleted. A null data returns null and leaves
// doc untouched; the other null arguments just omit their attribute.
TiXmlElement* ConstructPlexarAppXmlDocHeader(TiXmlDocument& doc, const char* data, const char* version,
                                             const char* codeType, const char* readOnly)
{
    if (!data)
        return nullptr;
    doc.Clear();
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement* root = new TiXmlElement(GetXmlRootElement());
    if (version)
        root->SetAttribute(GetXmlRootElementAttrVersion(), version);
    root->SetAttribute(GetXmlRootElementAttrApp(), GetXmlRootElementAppValue());
    root->SetAttribute(GetXmlRootElementAttrData(), data);
    if (codeType)
        root->SetAttribute(GetXmlRootElementAttrCodeType(), codeType);
    if (readOnly)
        root->SetAttribute(GetXmlRootElementAttrReadOnly(), readOnly);
    doc.LinkEndChild(root);
    return root;
}

// Parsing ends at the first NUL, so callers that read files look for one beforehand. Empty text
// counts as an error in TinyXML.
bool LoadTiXmlDocFromText(TiXmlDocument& doc, const std::string& text)
{
    doc.Clear();
    doc.ClearError();
    // A UTF-8 byte-order mark is fine; TinyXML skips it.
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !doc.Error();
}

bool LoadTiXmlDoc(TiXmlDocument& doc, LPCWSTR path)
{
    std::string bytes;
    if (!path || !*path || !CCodeFile::ReadPlainFile(path, bytes)) {
        doc.Clear();
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (bytes.find('\0') != std::string::npos) {
        // TinyXML parses a C string: a NUL would silently cut the document.
        doc.Clear();
        doc.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    bool ok = LoadTiXmlDocFromText(doc, bytes);
    // Set after parsing, and also when parsing failed, so that a later SaveFile without a path
    // knows its file.
    doc.SetValue(Utf8(path));
    return ok;
}

bool LoadTiXmlDoc(TiXmlDocument& doc, const char* path)
{
    return LoadTiXmlDoc(doc, path ? Wide(path).c_str() : nullptr);
}

// The lambda judges the bytes and LoadUserFile turns its verdict into the returned state. After a
// failure doc may still hold the elements that could be read, which LoadUrls makes use of. A null
// pszKind accepts any kind of document.
EUserXml LoadUserXmlDoc(TiXmlDocument& doc, LPCWSTR path, const char* pszKind)
{
    doc.Clear();
    doc.ClearError();
    const EUserFile state = LoadUserFile(path, [&](const std::string& bytes) {
        // The loader stops at a NUL: what comes before it may still read.
        const size_t nul = bytes.find('\0');
        if (nul != std::string::npos) {
            LoadTiXmlDocFromText(doc, bytes.substr(0, nul));
            return false;
        }
        if (!LoadTiXmlDocFromText(doc, bytes))
            return false;
        if (!pszKind || IsXmlDataKind(doc, pszKind))
            return true;
        doc.Clear();  // another kind of document: nothing of it is ours
        return false;
    });
    if (path)
        doc.SetValue(Utf8(path));
    // Text cut at a NUL may parse cleanly and a missing file gives no parse error; setting one
    // here makes doc.Error() agree with the state.
    if (state != EUserFile::Loaded && !doc.Error())
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return state;
}

// Both the root's name and its data attribute must match, case included. The null tests come
// before the strcmp calls that depend on them.
bool IsXmlDataKind(const TiXmlDocument& doc, const char* pszKind)
{
    const TiXmlElement* pRoot = doc.RootElement();
    const char* pszData = pRoot ? pRoot->Attribute(GetXmlRootElementAttrData()) : nullptr;
    return pRoot && std::strcmp(pRoot->Value(), GetXmlRootElement()) == 0 && pszData && pszKind &&
           std::strcmp(pszData, pszKind) == 0;
}

std::string TiXmlDocToString(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    std::string text = printer.CStr();
    bool hasDeclaration = false;
    for (const TiXmlNode* n = doc.FirstChild(); n; n = n->NextSibling())
        if (n->ToDeclaration())
            hasDeclaration = true;
    // The text is always handed out with a declaration; one already among the document's top-level
    // nodes is not doubled.
    if (!hasDeclaration)
        text.insert(0, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n");
    return text;
}

// An empty path is refused, so SaveFile without a path fails on a document that was never given
// one.
bool SaveTiXmlDoc(const TiXmlDocument& doc, LPCWSTR path)
{
    if (!path || !*path)
        return false;
    return CCodeFile::WritePlainFile(path, TiXmlDocToString(doc));
}

bool SaveTiXmlDoc(const TiXmlDocument& doc, const char* path)
{
    return path && SaveTiXmlDoc(doc, Wide(path).c_str());
}

// Writes the text as given, without parsing it first.
bool SaveXmlFile(LPCWSTR path, const char* utf8Text)
{
    if (!path || !*path || !utf8Text)
        return false;
    return CCodeFile::WritePlainFile(path, utf8Text);
}

bool SaveXmlFile(LPCWSTR path, LPCWSTR text) { return text && SaveXmlFile(path, Utf8(text).c_str()); }
bool SaveXmlFile(const char* path, LPCWSTR text) { return path && text && SaveXmlFile(Wide(path).c_str(), text); }
bool SaveXmlFile(const char* path, const char* utf8Text)
{
    return path && SaveXmlFile(Wide(path).c_str(), utf8Text);
}

// Reads the input once and writes to a separate string, so the '&' of an added entity is not
// escaped again: "a<b&c" becomes "a&lt;b&amp;c".
template <typename S>
static S EscapeImpl(const S& in)
{
    S out;
    for (auto c : in) {
        switch (c) {
        case '&': out += S{'&', 'a', 'm', 'p', ';'}; break;
        case '<': out += S{'&', 'l', 't', ';'}; break;
        case '>': out += S{'&', 'g', 't', ';'}; break;
        case '"': out += S{'&', 'q', 'u', 'o', 't', ';'}; break;
        case '\'': out += S{'&', 'a', 'p', 'o', 's', ';'}; break;
        default: out += c;
        }
    }
    return out;
}

// Meant for text put together by hand: TinyXML escapes attribute values itself when printing, so
// escaping them before SetAttribute would do it twice.
std::string XmlEscape(const std::string& utf8Text) { return EscapeImpl(utf8Text); }
std::wstring XmlEscape(const std::wstring& text) { return EscapeImpl(text); }

// The default stands in for a missing attribute only; one that is present but empty gives an empty
// string.
std::wstring GetXmlAttrW(const TiXmlElement* element, const char* name, const wchar_t* def)
{
    const char* v = element && name ? element->Attribute(name) : nullptr;
    return v ? Wide(v) : std::wstring(def ? def : L"");
}

// atoi reads leading digits, so "12px" gives 12, and text without a number gives 0, not def.
int GetXmlAttrInt(const TiXmlElement* element, const char* name, int def)
{
    const char* v = element && name ? element->Attribute(name) : nullptr;
    return v ? std::atoi(v) : def;
}

// A null value writes an empty attribute; it does not remove it.
void SetXmlAttrW(TiXmlElement* element, const char* name, const wchar_t* value)
{
    if (element && name)
        element->SetAttribute(name, Utf8(value ? value : L"").c_str());
}

// Nine significant digits are enough to read a float back unchanged, but not every double:
// 1234567890 becomes "1.23456789e+09".
std::string FloatToXmlText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void SetXmlAttrFloat(TiXmlElement* element, const char* name, double value)
{
    if (element && name)
        element->SetAttribute(name, FloatToXmlText(value).c_str());
}

// The encoding argument is ignored. The path is converted to a new wide string before the load
// sets Value again.
bool CXmlDocument::LoadFile(TiXmlEncoding) { return LoadTiXmlDoc(*this, Value()); }
bool CXmlDocument::LoadFile(const char* path, TiXmlEncoding) { return LoadTiXmlDoc(*this, path); }
bool CXmlDocument::LoadFile(LPCWSTR path) { return LoadTiXmlDoc(*this, path); }
bool CXmlDocument::SaveFile() const { return SaveTiXmlDoc(*this, Value()); }
bool CXmlDocument::SaveFile(const char* path) const { return SaveTiXmlDoc(*this, path); }
bool CXmlDocument::SaveFile(LPCWSTR path) const { return SaveTiXmlDoc(*this, path); }
