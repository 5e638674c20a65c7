// Draws the detail view's period-picker pictures: the period button and OK button strips
// (normal, hover, checked, stacked) and the picker's background.
//   g++ -std=c++17 -fPIC period_picker.cpp $(pkg-config --cflags --libs Qt6Gui) -o period_picker
//   QT_QPA_PLATFORM=offscreen ./period_picker <resources/image>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace {

void Strip(const QString& path, int w, int h)
{
    QImage img(w, h * 3, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor tops[3] = {QColor(253, 251, 240), QColor(255, 244, 204), QColor(246, 219, 140)};
    const QColor bottoms[3] = {QColor(242, 236, 212), QColor(250, 228, 170), QColor(236, 196, 96)};
    const QColor frames[3] = {QColor(214, 203, 166), QColor(201, 170, 96), QColor(170, 130, 48)};
    for (int s = 0; s < 3; ++s) {
        const QRect r(0, s * h, w, h);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, tops[s]);
        g.setColorAt(1, bottoms[s]);
        p.fillRect(r, g);
        p.setPen(frames[s]);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.end();
    img.save(path);
}

void Background(const QString& path, int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(250, 248, 234));
    p.setPen(QColor(201, 170, 96));
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(226, 214, 176));
    p.drawLine(1, 40, w - 2, 40);
    p.end();
    img.save(path);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    Strip(dir + "/checkPeriod.png", 226, 38);
    Strip(dir + "/checkPeriodOK.png", 56, 24);
    Background(dir + "/checkPeriodBK.png", 231, 602);
    return 0;
}
