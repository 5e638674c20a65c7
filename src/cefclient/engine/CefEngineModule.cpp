// The browser engine module: page views over Qt WebEngine. The program loads it on the
// first page it shows (see CefEngine.h), after the application object exists.
#include "cefclient/CefEngine.h"

#include <QColor>
#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace {

class CefView final : public QWebEngineView, public ICefPage {
public:
    CefView()
    {
        connect(this, &QWebEngineView::loadStarted, this, [this] { m_bLoading = true; });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool) { m_bLoading = false; });
    }
    QWidget* Widget() override { return this; }
    void Load(const QString& StrUrl) override { load(QUrl(StrUrl)); }
    void Reload() override
    {
        if (!m_bLoading)
            reload();
    }
    void SetBackColor(int iRed, int iGreen, int iBlue) override { page()->setBackgroundColor(QColor(iRed, iGreen, iBlue)); }

private:
    bool m_bLoading = false;
};

QtMessageHandler g_pPrevHandler = nullptr;

// Qt 6 calls a late start of the engine deprecated; it is the start this module is for,
// so that one notice is not passed on.
void DropLateStartNotice(QtMsgType type, const QMessageLogContext& ctx, const QString& StrMsg)
{
    if (StrMsg.startsWith(QLatin1String("QtWebEngineQuick::initialize() called with QCoreApplication")))
        return;
    if (g_pPrevHandler)
        g_pPrevHandler(type, ctx, StrMsg);
}

bool StartEngine()
{
    static const bool s_bStarted = [] {
        // Software drawing for the engine's Qt Quick part: the windows stay raster windows.
        // With OpenGL drawing Qt would give the top-level window an OpenGL surface by
        // destroying and re-creating it the moment a view appears inside it.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        g_pPrevHandler = qInstallMessageHandler(DropLateStartNotice);
        // Creates the OpenGL share context the engine reads its surface format from.
        QtWebEngineQuick::initialize();
        qInstallMessageHandler(g_pPrevHandler);
        // A Qt that no longer starts the engine late leaves no share context: no engine
        // then, rather than a crash at the first view.
        return QOpenGLContext::globalShareContext() != nullptr;
    }();
    return s_bStarted;
}

} // namespace

extern "C" Q_DECL_EXPORT ICefPage* VexaCreateCefPage()
{
    if (!QCoreApplication::instance() || !StartEngine())
        return nullptr;
    return new CefView;
}
