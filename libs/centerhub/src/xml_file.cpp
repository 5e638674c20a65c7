/*
 * Reads small XML files into a TinyXML document and writes them back with a printer of its own.
 * Both readers insist on a single root element; the file reader also reports a state and sets a
 * file with any other number of roots aside. Returned elements belong to the caller's document,
 * which must outlive them. Writing builds the complete text in memory before the file is touched.
 */
#include "xml_file.h"

#include "commonlib/XmlHelper.h"
#include "damagedfile.h"

#include <cstdlib>

namespace centerhub::detail {

namespace {

// Only the root element: text, comments and declarations around it are fine, a second
// top-level element is not.
const TiXmlElement* SingleRoot(const TiXmlDocument& doc)
{
    const TiXmlElement* root = doc.RootElement();
    return root && !root->NextSiblingElement() ? root : nullptr;
}

// TinyXML's printer would write the same values differently (" />", hexadecimal references,
// &apos;, single quotes around values holding '"'); these files keep the bytes they have
// always had, so existing files and older readers see no change.
void AppendEscaped(std::string& out, const char* v)
{
    // Works on single bytes: those of multi-byte UTF-8 characters are 0x80 or above, match no case
    // and pass unchanged. The value a<"b" becomes a&lt;&quot;b&quot;.
    for (; *v; ++v) {
        switch (*v) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default: out.push_back(*v);
        }
    }
}

// Recurses over child elements only, so text and comments inside an element are not written. An
// element at depth 2 is indented by four spaces.
void AppendElement(std::string& out, const TiXmlElement& e, int depth)
{
    out.append(size_t(depth) * 2, ' ');
    out += '<';
    out += e.Value();
    for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next()) {
        out += ' ';
        out += a->Name();
        out += "=\"";
        AppendEscaped(out, a->Value());
        out += '"';
    }
    const TiXmlElement* child = e.FirstChildElement();
    if (!child) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (; child; child = child->NextSiblingElement())
        AppendElement(out, *child, depth + 1);
    out.append(size_t(depth) * 2, ' ');
    out += "</";
    out += e.Value();
    out += ">\n";
}

}  // namespace

const TiXmlElement* ParseXmlText(TiXmlDocument& doc, const std::string& text)
{
    return LoadTiXmlDocFromText(doc, text) ? SingleRoot(doc) : nullptr;
}

const TiXmlElement* ReadXmlFile(TiXmlDocument& doc, const CString& StrPath, EUserXml* pState)
{
    EUserXml state = StrPath.IsEmpty() ? EUserXml::Missing : LoadUserXmlDoc(doc, StrPath.GetString());
    // Fetched before the file is set aside: the root lives in doc, not in the file, so a damaged
    // file still yields what was parsed.
    const TiXmlElement* root = state == EUserXml::Missing ? nullptr : doc.RootElement();
    // The loader accepts several roots, or none, as Loaded; such a file is turned into a damaged
    // one here.
    if (state == EUserXml::Loaded && !SingleRoot(doc)) {
        platform::sys::SetAsideDamagedFile(StrPath.GetString());
        state = EUserXml::Damaged;
    }
    if (pState)
        *pState = state;
    return root;
}

int XmlIntAttr(const TiXmlElement* e, const char* name, int fallback)
{
    const char* v = e ? e->Attribute(name) : nullptr;
    if (!v || !*v)
        return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // strtol must have stopped at the terminator: "12" gives 12, while "12px" gives the fallback.
    return *end == 0 ? int(n) : fallback;
}

std::string XmlText(const TiXmlElement& root)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    AppendElement(out, root, 0);
    return out;
}

bool WriteXmlFile(const CString& StrPath, const TiXmlElement& root)
{
    // An empty path fails before any text is built.
    return !StrPath.IsEmpty() && SaveXmlFile(StrPath.GetString(), XmlText(root).c_str());
}

}  // namespace centerhub::detail
