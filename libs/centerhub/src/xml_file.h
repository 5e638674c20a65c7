// centerhub's own XML files (user blocks, report columns): read with TinyXML through
// commonlib's loader, written in the layout these files have always had.
#pragma once

#include "afxstr.h"
#include "commonlib/XmlHelper.h"

#include <string>
#include <tinyxml.h>

namespace centerhub::detail {

// Parses UTF-8 text; the root element, or null when the text is not well formed or has
// no single root element.
const TiXmlElement* ParseXmlText(TiXmlDocument& doc, const std::string& text);
// Reads and parses one of the user's files the same way. A damaged file (unreadable, not
// well formed, a second root) is moved aside and the user told (LoadUserXmlDoc); the root
// is then what parsed before the damage, null when nothing did. *pState tells how it went.
const TiXmlElement* ReadXmlFile(TiXmlDocument& doc, const CString& StrPath, EUserXml* pState = nullptr);

// An integer attribute; `fallback` unless the whole value is a decimal number.
int XmlIntAttr(const TiXmlElement* e, const char* name, int fallback);

// The document rooted at `root`: the UTF-8 declaration, elements and attributes only, two
// spaces of indentation, empty elements closed with "/>", and & < > " and tab, line feed
// and carriage return written as references, so every value reads back exactly.
std::string XmlText(const TiXmlElement& root);
// Replaces the file with XmlText(root) atomically, creating missing folders.
bool WriteXmlFile(const CString& StrPath, const TiXmlElement& root);

}  // namespace centerhub::detail
