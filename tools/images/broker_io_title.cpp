// Draws the broker in/out view's title pictures of both skins:
//   g++ -std=c++17 -fPIC broker_io_title.cpp $(pkg-config --cflags --libs Qt6Gui) -o broker_io_title
//   QT_QPA_PLATFORM=offscreen ./broker_io_title <resources/image>
// The view stretches the picture over its title band (the view's width, 65 pixels high).
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace {

struct Look {
    const char* folder;
    QColor top, bottom, line, title, subtitle;
};

void Draw(const Look& look, const QString& dir)
{
    const int w = 1000, h = 65;
    QImage img(w, h, QImage::Format_ARGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, look.top);
    g.setColorAt(1, look.bottom);
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(0, h - 1, w, 1), look.line);

    // Three bars in the colours of the three groups' totals.
    const QColor bars[3] = {QColor(243, 96, 10), QColor(62, 187, 243), QColor(254, 122, 191)};
    const int heights[3] = {30, 22, 14};
    for (int i = 0; i < 3; ++i) {
        const QRectF r(24 + i * 11, 48 - heights[i], 8, heights[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(bars[i]);
        p.drawRoundedRect(r, 1.5, 1.5);
    }

    QFont title("WenQuanYi Micro Hei");
    title.setPixelSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(look.title);
    p.drawText(QRect(70, 8, 600, 30), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("经纪进出次数统计"));

    QFont sub("WenQuanYi Micro Hei");
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(look.subtitle);
    p.drawText(QRect(71, 38, 700, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("今日各经纪买进、卖出的次数，按成交额分三组"));
    p.end();
    img.save(dir + "/" + look.folder + "/BrokerIO_Title.png");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/image");
    Draw({"SkinBlack", QColor(36, 40, 48), QColor(20, 22, 27), QColor(58, 63, 72), QColor(232, 193, 90),
          QColor(154, 160, 168)},
         dir);
    Draw({"SkinWhite", QColor(248, 250, 253), QColor(232, 237, 244), QColor(200, 208, 218), QColor(31, 63, 119),
          QColor(107, 115, 128)},
         dir);
    return 0;
}
