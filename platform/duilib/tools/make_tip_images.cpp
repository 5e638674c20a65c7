// Draws the images of the tip boxes into a skin folder tree (run once; the PNG
// files are kept with the layouts):
//   duilib-make-images <resources/duilib>
// Tips/<skin>/common/icon_close.png: a 36 x 12 strip of the close glyph in its
// normal, hot and pushed looks, side by side.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdio>

namespace {

void DrawCross(QPainter& p, int x0, QColor color)
{
    QPen pen(color, 1.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(x0 + 2.0, 2.0), QPointF(x0 + 10.0, 10.0));
    p.drawLine(QPointF(x0 + 10.0, 2.0), QPointF(x0 + 2.0, 10.0));
}

bool CloseStrip(const QString& path, QColor normal, QColor hot, QColor pushed)
{
    QImage img(36, 12, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawCross(p, 0, normal);
    DrawCross(p, 12, hot);
    DrawCross(p, 24, pushed);
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return img.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <resources/duilib folder>\n", argv[0]);
        return 2;
    }
    QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = CloseStrip(root + "/Tips/black/common/icon_close.png", QColor(0x9A, 0x9A, 0x9A), QColor(0xFF, 0xFF, 0xFF),
                         QColor(0xDC, 0x14, 0x3C));
    ok = CloseStrip(root + "/Tips/white/common/icon_close.png", QColor(0x99, 0x99, 0x99), QColor(0x33, 0x33, 0x33),
                    QColor(0xFF, 0x15, 0x2F)) && ok;
    return ok ? 0 : 1;
}
