// A small XML element tree for centerhub's own files (user blocks, report columns):
// elements, attributes and nothing else (text, comments and declarations are skipped).
// UTF-8 in and out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace centerhub::detail {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attrs;
    std::vector<std::unique_ptr<XmlElement>> children;

    const std::string* Attr(std::string_view key) const;
    std::string AttrOr(std::string_view key, std::string_view fallback = {}) const;
    int IntAttr(std::string_view key, int fallback) const;
    void SetAttr(std::string_view key, std::string_view value);
    XmlElement& AddChild(std::string_view childName);
};

// Parses a document; returns the root element or null when the text is not well formed.
std::unique_ptr<XmlElement> ParseXml(std::string_view text, std::string* error = nullptr);
// Writes a document (UTF-8 declaration, two-space indentation).
std::string WriteXml(const XmlElement& root);

}  // namespace centerhub::detail
