// Draws the trade settings' pictures: the title band, the card backgrounds (normal, default,
// add card), the default broker logo, the card and page buttons (state strips stacked
// vertically) and the 我的交易 button.
//   g++ -std=c++17 -fPIC trade_corner.cpp $(pkg-config --cflags --libs Qt6Gui) -o trade_corner
//   QT_QPA_PLATFORM=offscreen ./trade_corner <resources/images>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {

// Starts a picture with every pixel transparent. QImage does not initialise its pixels, so without
// the fill, areas the caller leaves unpainted, such as those outside rounded corners, would hold
// garbage. Logo and Title skip this helper because they paint their whole area first.
QImage NewImage(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Paints from back to front: white body, tinted band from y 52 to 72, then the frame, which must
// come last so that it covers the band's ends.
void Card(const QString& path, QColor frame, int frameWidth)
{
    const int w = 180, h = 116;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    p.setBrush(QColor(238, 240, 248));
    p.drawRect(QRectF(1, 52, w - 2, 20));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(frame, frameWidth));
    // A pen straddles its path, so the path moves in by half the pen width to keep the stroke
    // inside the image. Width 2 gives inset 1 and a 178 x 114 rectangle, whose stroke reaches
    // exactly to the edges.
    const qreal inset = frameWidth / 2.0;
    p.drawRoundedRect(QRectF(inset, inset, w - 2 * inset, h - 2 * inset), 4, 4);
    p.end();
    img.save(path);
}

void AddCard(const QString& path)
{
    const int w = 180, h = 116;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 251, 254));
    QPen pen(QColor(170, 180, 205), 1.5, Qt::DashLine);
    p.setPen(pen);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 4, 4);
    p.setPen(QPen(QColor(0, 109, 255), 3, Qt::SolidLine, Qt::RoundCap));
    // The plus is centred on (90, 42) with arms of 16 pixels; the round caps add another 1.5 at
    // each end.
    p.drawLine(QPointF(w / 2.0, 26), QPointF(w / 2.0, 58));
    p.drawLine(QPointF(w / 2.0 - 16, 42), QPointF(w / 2.0 + 16, 42));
    // drawText takes its colour from the pen, so the pen is replaced after the plus is drawn.
    p.setPen(QColor(90, 100, 125));
    QFont f("Noto Sans CJK SC");
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRectF(0, 70, w, 24), Qt::AlignCenter, QString::fromUtf8("添加交易程序"));
    p.end();
    img.save(path);
}

void Logo(const QString& path)
{
    // This format carries no alpha, so the corners outside the disc stay white instead of
    // transparent.
    QImage img(45, 45, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 109, 255));
    p.drawEllipse(QRectF(2, 2, 41, 41));
    p.setBrush(QColor(255, 255, 255));
    // A plain building: roof, three columns, base.
    QPainterPath roof;
    roof.moveTo(11, 19);
    roof.lineTo(22.5, 11);
    roof.lineTo(34, 19);
    roof.closeSubpath();
    p.drawPath(roof);
    // Columns start at x 13.5, 20.5 and 27.5 and end at 31.5, which centres them on the disc's
    // middle, 22.5.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(13.5 + i * 7, 21, 4, 10));
    p.drawRect(QRectF(11, 32, 23, 3));
    p.end();
    img.save(path, "BMP");
}

void Exit(const QString& path)
{
    QImage img = NewImage(14, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 155, 170), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(3.5, 10.5));
    p.end();
    img.save(path);
}

// n state frames of w x h: normal, hover, pressed, disabled.
void Strip(const QString& path, int w, int h, int n, QColor frame, QColor fill, QColor hover, QColor press)
{
    // Frames are stacked downwards: 50 x 24 with n = 4 makes a 50 x 96 image.
    QImage img = NewImage(w, h * n);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Both colour tables have four entries, so n must not exceed 4. With n = 3 the grey disabled
    // look is left out.
    const QColor fills[4] = {fill, hover, press, QColor(240, 240, 242)};
    const QColor frames[4] = {frame, frame, frame.darker(115), QColor(205, 205, 210)};
    for (int s = 0; s < n; ++s) {
        p.setPen(QPen(frames[s], 1));
        p.setBrush(fills[s]);
        // The half-pixel offset puts the 1-pixel outline on whole pixels, keeping it sharp and
        // inside its own frame. For s = 2 and h = 24 the path runs from y 48.5 to 71.5, so the
        // stroke fills 48 to 72 and the next frame starts untouched.
        p.drawRoundedRect(QRectF(0.5, s * h + 0.5, w - 1, h - 1), 3, 3);
    }
    p.end();
    img.save(path);
}

void Title(const QString& path)
{
    const int w = 570, h = 60;
    QImage img(w, h, QImage::Format_ARGB32);
    QPainter p(&img);
    // The gradient runs corner to corner, so the colour shifts mostly from left to right with a
    // slight slant.
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(0, 92, 230));
    g.setColorAt(1, QColor(40, 140, 255));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    // Both circles deliberately overrun the band and are clipped by the image: this one spans y 0
    // to 140, the next reaches above the top and past the right edge.
    p.drawEllipse(QPointF(60, 70), 70, 70);
    p.drawEllipse(QPointF(520, -10), 60, 60);
    p.end();
    img.save(path);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must exist before AddCard runs, since Qt needs the application object for fonts and text.
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // QImage::save creates no directories, so Broker has to exist under the target directory
    // beforehand.
    const QString broker = dir + "/Broker/";
    Card(broker + "Bkg.png", QColor(220, 224, 235), 1);
    Card(broker + "DefaultBkg.png", QColor(254, 178, 59), 2);
    AddCard(broker + "MoreBK.png");
    Logo(broker + "brokerLogo.bmp");
    Exit(broker + "tradeExit.png");
    Strip(broker + "btnDefault.png", 50, 24, 4, QColor(200, 204, 215), QColor(255, 255, 255), QColor(244, 246, 252),
          QColor(228, 232, 242));
    Strip(broker + "btnLogin.png", 50, 24, 3, QColor(0, 109, 255), QColor(255, 255, 255), QColor(235, 243, 255),
          QColor(214, 230, 255));
    Strip(broker + "btnMyTrade.png", 90, 28, 3, QColor(0, 92, 230), QColor(0, 109, 255), QColor(30, 130, 255),
          QColor(0, 88, 210));
    Strip(dir + "/BtnNextPrev.png", 64, 24, 4, QColor(200, 204, 215), QColor(255, 255, 255), QColor(244, 246, 252),
          QColor(228, 232, 242));
    Title(dir + "/CapitonTrade.png");
    return 0;
}
