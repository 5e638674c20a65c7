// HTML text of the kits over QTextDocument.
#include "pp_html.h"

#include "gdi/gdi_internal.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ppkit::detail {

// Lays out message text with QTextDocument and draws it through the QPainter behind a GDI device
// context. Callers pass a font to SetContent, which replaces the document and fixes its width;
// size, drawing, link and plain text queries then read that one layout. Positions are relative to
// the text's top-left corner, so a caller subtracts its own offset before asking for the link
// under a point.
QFont KitFont(const wchar_t* face, int pointSize, bool bold)
{
    QFont f(platform::gdi::MapFaceName(QString::fromWCharArray(face)));
    f.setPointSize(std::max(pointSize, 1));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

HtmlText::HtmlText() : doc_(std::make_unique<QTextDocument>()) {}

HtmlText::~HtmlText() = default;

void HtmlText::SetContent(const std::wstring& text, const QFont& font, QColor textColor, QColor linkColor,
                          int maxWidth)
{
    color_ = textColor;
    doc_ = std::make_unique<QTextDocument>();
    doc_->setDocumentMargin(0);
    doc_->setDefaultFont(font);
    doc_->setUndoRedoEnabled(false);
    // The style sheet must be in place before setHtml, since it affects only HTML parsed after it
    // is set.
    doc_->setDefaultStyleSheet(QStringLiteral("a { color: %1; text-decoration: underline; }").arg(linkColor.name()));
    QString s = QString::fromWCharArray(text.c_str(), qsizetype(text.size()));
    if (Qt::mightBeRichText(s)) {
        doc_->setHtml(s);
    } else {
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        doc_->setPlainText(s);
    }
    // Fit: lay out at the widest allowed, then shrink to the widest line.
    doc_->setTextWidth(std::max(maxWidth, 16));
    // With maxWidth 520 and a widest line of 130.4 the final width is 132: rounded up to 131, plus
    // one pixel so that rounding cannot wrap that line again.
    qreal ideal = doc_->idealWidth();
    doc_->setTextWidth(std::min<qreal>(std::ceil(ideal) + 1, std::max(maxWidth, 16)));
}

QSize HtmlText::Size() const
{
    QSizeF s = doc_->size();
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void HtmlText::Draw(HDC hdc, int x, int y) const
{
    QPainter* p = platform::gdi::ActivePainter(hdc);
    if (!p)
        return;
    p->save();
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setBackgroundMode(Qt::TransparentMode);  // the DC's OPAQUE mode would box every run of text
    p->translate(x, y);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // This colour applies to text that sets none of its own.
    ctx.palette.setColor(QPalette::Text, color_);
    ctx.clip = QRectF(QPointF(0, 0), doc_->size());
    doc_->documentLayout()->draw(p, ctx);
    p->restore();
}

QString HtmlText::AnchorAt(QPoint pt) const
{
    return doc_->documentLayout()->anchorAt(QPointF(pt));
}

std::vector<std::pair<QRect, QString>> HtmlText::Links() const
{
    std::vector<std::pair<QRect, QString>> out;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        QTextLayout* lay = b.layout();
        if (!lay)
            continue;
        QRectF br = doc_->documentLayout()->blockBoundingRect(b);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().isAnchor())
                continue;
            QString href = f.charFormat().anchorHref();
            // Fragment positions count from the start of the document, line positions from the
            // start of the block. A fragment at 12 in a block at 10 with length 5 covers 2 to 7; a
            // line break at 4 splits it into 2 to 4 and 4 to 7, giving two rectangles with the
            // same address.
            int start = f.position() - b.position(), end = start + f.length();
            for (int i = 0; i < lay->lineCount(); ++i) {
                QTextLine line = lay->lineAt(i);
                int s = std::max(start, line.textStart()), e = std::min(end, line.textStart() + line.textLength());
                if (s >= e)
                    continue;
                // In right-to-left text the end lies left of the start, hence the minimum and the
                // absolute width.
                qreal x1 = line.cursorToX(s), x2 = line.cursorToX(e);
                QRectF r(br.x() + std::min(x1, x2), br.y() + line.y(), std::abs(x2 - x1), line.height());
                out.emplace_back(r.toAlignedRect(), href);
            }
        }
    }
    return out;
}

QString HtmlText::PlainText() const
{
    return doc_->toPlainText();
}

} // namespace ppkit::detail
