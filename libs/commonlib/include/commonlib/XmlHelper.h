// XML through commonlib: TinyXML 1 (TiXmlDocument, TiXmlElement...) and the
// helpers every settings, layout and workspace file goes through.
//
// Loading: TinyXML's own LoadFile opens the path as given with fopen, so use
// LoadTiXmlDoc here (or CXmlDocument): the path may use '\' and doubled
// separators and names in any case (platform::sys::NativePath), and files that
// commonlib keeps sealed (CCodeFile) are opened transparently.
// Saving: SaveTiXmlDoc prints through TinyXML (attribute values escaped) and
// replaces the file atomically; a failed save leaves the old file as it was.
// Files the program writes are UTF-8 and declare encoding="utf-8".
#pragma once

#include "commonlib/UserFile.h"
#include "wintypes.h"

#include <string>
#include <tinyxml.h>

// ---- the XMLDATA root ------------------------------------------------------------------
// Every settings, layout and workspace document has the root
// <XMLDATA version="..." app="plexar" data="<kind>" ...>.
const char* GetXmlRootElement();                 // "XMLDATA"
const char* GetXmlRootElementAttrVersion();      // "version"
const char* GetXmlRootElementAttrApp();          // "app"
const char* GetXmlRootElementAttrData();         // "data"
const char* GetXmlRootElementAttrCodeType();     // "codetype"
const char* GetXmlRootElementAttrReadOnly();     // "readonly"
const char* GetXmlRootElementAppValue();         // "plexar"

// Empties `doc`, gives it the declaration (1.0, utf-8) and the XMLDATA root with
// app="plexar", data=`data` and, when not null, version, codetype and readonly.
// Returns the root (owned by the document); null when data is null.
TiXmlElement* ConstructPlexarAppXmlDocHeader(TiXmlDocument& doc, const char* data, const char* version = nullptr,
                                             const char* codeType = nullptr, const char* readOnly = nullptr);

// ---- loading -------------------------------------------------------------------------------
// Reads and parses the file (UTF-8). False when it cannot be read or is not
// well-formed (doc.ErrorDesc() then says why). Narrow paths are UTF-8.
bool LoadTiXmlDoc(TiXmlDocument& doc, LPCWSTR path);
bool LoadTiXmlDoc(TiXmlDocument& doc, const char* path);
// Parses UTF-8 text held in memory.
bool LoadTiXmlDocFromText(TiXmlDocument& doc, const std::string& text);

// ---- the user's files ---------------------------------------------------------------------
// For the files under the home folder whose loaders fall back to a default (the
// user's blocks, settings, schemes, workspaces, pages...), by the rule of
// commonlib/UserFile.h: a file that exists but cannot be read (no permission, a
// folder in its place, a sealed file that does not open), is not well formed or,
// with `pszKind`, is not an XMLDATA document of that kind is damaged: it is moved
// aside and the user told before the caller can write anything in its place, and
// `doc` keeps what parsed before the damage (nothing of a document of another kind),
// so the caller keeps what it can read (doc.RootElement() may be null).
using EUserXml = EUserFile;
EUserXml LoadUserXmlDoc(TiXmlDocument& doc, LPCWSTR path, const char* pszKind = nullptr);
// Whether the root is <XMLDATA data="kind">.
bool IsXmlDataKind(const TiXmlDocument& doc, const char* pszKind);

// ---- saving --------------------------------------------------------------------------------
// The document as TinyXML prints it (indented, values escaped); a missing
// declaration is added as <?xml version="1.0" encoding="utf-8" ?>.
std::string TiXmlDocToString(const TiXmlDocument& doc);
// Replaces the file with the printed document, atomically; creates missing folders.
bool SaveTiXmlDoc(const TiXmlDocument& doc, LPCWSTR path);
bool SaveTiXmlDoc(const TiXmlDocument& doc, const char* path);
// Replaces the file with ready XML text, atomically (wide text is written as
// UTF-8, narrow text as given). The text is not re-printed: build it with the
// XML library or escape values with XmlEscape.
bool SaveXmlFile(LPCWSTR path, LPCWSTR text);
bool SaveXmlFile(LPCWSTR path, const char* utf8Text);
bool SaveXmlFile(const char* path, LPCWSTR text);
bool SaveXmlFile(const char* path, const char* utf8Text);

// `text` with & < > " ' written as entities, for values put into XML text by hand.
std::string XmlEscape(const std::string& utf8Text);
std::wstring XmlEscape(const std::wstring& text);

// ---- attribute helpers --------------------------------------------------------------------
// The attribute as wide text (decoded from UTF-8); `def` when missing.
std::wstring GetXmlAttrW(const TiXmlElement* element, const char* name, const wchar_t* def = L"");
int GetXmlAttrInt(const TiXmlElement* element, const char* name, int def = 0);
// Sets the attribute from wide text (stored as UTF-8).
void SetXmlAttrW(TiXmlElement* element, const char* name, const wchar_t* value);
// A number as text with enough digits ("%.9g") that a float reads back unchanged.
std::string FloatToXmlText(double value);
void SetXmlAttrFloat(TiXmlElement* element, const char* name, double value);

// A TinyXML document whose LoadFile/SaveFile go through the helpers above.
class CXmlDocument : public TiXmlDocument {
public:
    CXmlDocument() = default;
    explicit CXmlDocument(const char* path) : TiXmlDocument(path) {}
    bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    bool LoadFile(const char* path, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    bool LoadFile(LPCWSTR path);
    bool SaveFile() const;
    bool SaveFile(const char* path) const;
    bool SaveFile(LPCWSTR path) const;
};
