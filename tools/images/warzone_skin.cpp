// Draws the war zone's combo box, close glyph and shade pictures into the skin zip's tree:
// Tab/common/ComboBox/Combo_{nor1,over1,down1}.png (130 x 24: frame and drop arrow, the arrow
// in the last 20 pixels, stretched with corner='2,2,20,2'), Tab/common/close_{normal,hover,
// pushed}.png (18 x 18) and Tab/image/Bkg.png (the shade's backing, drawn faded).
//   g++ -std=c++17 -fPIC warzone_skin.cpp $(pkg-config --cflags --libs Qt6Gui) -o warzone_skin
//   QT_QPA_PLATFORM=offscreen ./warzone_skin <resources/duilib>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

// One row per picture: Combo takes both the output name and the colours from it, so a new state
// needs only another row in main's table.
struct ComboLook {
    const char* file;
    QColor frame, fill, arrowBk, arrow;
};

bool Combo(const QString& dir, const ComboLook& look)
{
    const int w = 130, h = 24, arrowW = 20;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(look.fill);
    QPainter p(&img);
    // Covers x 110 to 128 and y 1 to 22, leaving the outermost pixel on the top, right and bottom
    // for the frame.
    p.fillRect(QRect(w - arrowW, 1, arrowW - 1, h - 2), look.arrowBk);
    p.setPen(look.frame);
    // With a 1-pixel pen drawRect reaches one pixel beyond the given size, hence w - 1 and h - 1
    // to land on column 129 and row 23.
    p.drawRect(QRect(0, 0, w - 1, h - 1));
    // Switched on only now, so the frame stays crisp and just the arrow's slanted edges are
    // smoothed.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tri;
    // The centre is (120, 12), so the arrow spans x 115.5 to 124.5 and y 10 to 15.
    const double cx = w - arrowW / 2.0, cy = h / 2.0;
    tri.moveTo(cx - 4.5, cy - 2.0);
    tri.lineTo(cx + 4.5, cy - 2.0);
    tri.lineTo(cx, cy + 3.0);
    tri.closeSubpath();
    p.fillPath(tri, look.arrow);
    p.end();
    return img.save(dir + "/" + look.file);
}

// A fully transparent bk means that no plate is drawn behind the cross.
struct CloseLook {
    const char* file;
    QColor bk, cross;
};

bool Close(const QString& dir, const CloseLook& look)
{
    const int s = 18;
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (look.bk.alpha()) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.bk);
        p.drawRoundedRect(QRectF(0, 0, s, s), 2, 2);
    }
    p.setPen(QPen(look.cross, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(13, 13));
    p.drawLine(QPointF(13, 5), QPointF(5, 13));
    p.end();
    return img.save(dir + "/" + look.file);
}

}  // namespace

int main(int argc, char** argv)
{
    // Built before the argument check because Qt removes the options it recognises from argc and
    // argv, leaving the directory as argv[1].
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: warzone_skin <resources/duilib>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + "/Tab";
    const QString combo = root + "/common/ComboBox", common = root + "/common", image = root + "/image";
    // mkpath creates missing parents and accepts existing directories, so reruns work; the saves
    // below need these directories.
    for (const QString& d : {combo, common, image})
        QDir().mkpath(d);
    bool ok = true;
    const ComboLook combos[] = {
        {"Combo_nor1.png", QColor(0xC8, 0xC8, 0xC8), Qt::white, Qt::white, QColor(0x66, 0x66, 0x66)},
        {"Combo_over1.png", QColor(0x29, 0x8D, 0xD4), Qt::white, QColor(0xE8, 0xF2, 0xFB), QColor(0x29, 0x8D, 0xD4)},
        {"Combo_down1.png", QColor(0x29, 0x8D, 0xD4), Qt::white, QColor(0xC1, 0xE3, 0xFF), QColor(0x1F, 0x6F, 0xAB)},
    };
    // &= does not short-circuit, so after one failed save the remaining pictures are still
    // attempted, and the exit code becomes 1.
    for (const ComboLook& c : combos)
        ok &= Combo(combo, c);
    const CloseLook closes[] = {
        {"close_normal.png", Qt::transparent, QColor(0x55, 0x55, 0x55)},
        {"close_hover.png", QColor(0xFB, 0xE3, 0xE3), QColor(0xE8, 0x3A, 0x3A)},
        {"close_pushed.png", QColor(0xE8, 0x3A, 0x3A), Qt::white},
    };
    for (const CloseLook& c : closes)
        ok &= Close(common, c);
    QImage bkg(16, 16, QImage::Format_RGB32);
    bkg.fill(Qt::white);
    ok &= bkg.save(image + "/Bkg.png");
    return ok ? 0 : 1;
}
