// HTML text of the kits: a QTextDocument laid out to fit a width, drawn into a
// GDI device context, with its links hit-tested. Internal (Qt inside).
#pragma once

#include "wingdi.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTextDocument;

namespace ppkit::detail {

// The family a Windows face name maps to, at a point size.
QFont KitFont(const wchar_t* face, int pointSize, bool bold = false);

class HtmlText {
public:
    HtmlText();
    ~HtmlText();
    HtmlText(const HtmlText&) = delete;
    HtmlText& operator=(const HtmlText&) = delete;

    // Lays out text: HTML when it looks like markup, else plain text with its
    // line breaks kept. The width shrinks to the widest line (at most maxWidth).
    void SetContent(const std::wstring& text, const QFont& font, QColor textColor, QColor linkColor, int maxWidth);
    QSize Size() const;
    // Draws with the top-left corner at (x, y) (logical coordinates of hdc).
    void Draw(HDC hdc, int x, int y) const;
    // The link under a point (relative to the text's top-left corner), or empty.
    QString AnchorAt(QPoint pt) const;
    // Every link piece: its rectangle (relative to the top-left corner) and address.
    std::vector<std::pair<QRect, QString>> Links() const;
    // The text without markup.
    QString PlainText() const;

private:
    std::unique_ptr<QTextDocument> doc_;
    QColor color_;
};

} // namespace ppkit::detail
