// The browser engine module: page views over Qt WebEngine. The program loads it on the
// first page it shows (see CefEngine.h), after the application object exists.
//
// Pages reach the program through functions that a script, injected into every frame as
// its document is created, puts on the frame's window; each call goes over a QWebChannel
// to the view, which hands (name, arguments) to its client on the UI thread.
#include "cefclient/CefEngine.h"

#include <QAction>
#include <QColor>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QVariant>
#include <QWebChannel>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineQuotaRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string U8(const QString& Str)
{
    return Str.toStdString();
}

// The page functions as the host accepts them, whatever the page's script did: the name and
// the argument kinds each may send ("|"-separated shapes; "" is a message without arguments).
// The same table as kBindScript's; a page that talks to the channel directly gets no more.
struct T_PageFunction {
    const char* pszName;
    const char* pszShapes;
};
const T_PageFunction kPageFunctions[] = {
    {"ThirdLoginRsp", "TT"},      {"ReLoginPC", "|T"},         {"UserNicknameModify", "T"},
    {"SelcetModelType", "T"},     {"NativeOpenCfm", "T|TT|TIT"}, {"linkageWebTrend", "ITT"},
    {"queryIndustry", "T"},       {"queryUserInfoByWeb", ""},  {"queryuserblockInfo", ""},
    {"addUserStock", "TTB"},      {"ToLogin", ""},             {"OpenOutWeb", "T"},
    {"Register", ""},             {"ErrorBack", ""},           {"ShowWebDlg", "TTT"},
    {"CloseWebDlg", ""},          {"DownloadTrade", "T"},      {"CloseOnlineServDlg", ""},
    {"OnlineIme", "|T"},          {"executeNative", "T"},      {"callNativeCallback", "T"},
    {"ChangeChooseStockModle", "TT"}, {"OpenWebCfm", "TT"},    {"ChangeStockDecision", "T"},
    {"ChangeQuantitative", "T"},  {"FaceImageDownload", "T"},  {"NativeSelectStock", "T"},
};

bool IsShapeOf(const char* pszShapes, const std::string& strKinds)
{
    for (const char* p = pszShapes;;) {
        const char* pEnd = std::strchr(p, '|');
        const size_t n = pEnd ? size_t(pEnd - p) : std::strlen(p);
        if (n == strKinds.size() && std::strncmp(p, strKinds.data(), n) == 0)
            return true;
        if (!pEnd)
            return false;
        p = pEnd + 1;
    }
}

// Whether (name, kinds, values) is a call of the table: a known name, one of its shapes, and
// each value of its kind (a text a string, an integer a whole number of 32 bits, a boolean).
bool IsPageFunctionCall(const std::string& strName, const std::string& strKinds, const QVariantList& aValues)
{
    if (qsizetype(strKinds.size()) != aValues.size())
        return false;
    const T_PageFunction* pRow = nullptr;
    for (const T_PageFunction& Row : kPageFunctions)
        if (strName == Row.pszName)
            pRow = &Row;
    if (!pRow || !IsShapeOf(pRow->pszShapes, strKinds))
        return false;
    for (size_t i = 0; i < strKinds.size(); ++i) {
        const QVariant& v = aValues[qsizetype(i)];
        const int iType = v.metaType().id();
        switch (strKinds[i]) {
        case 'T':
            if (iType != QMetaType::QString)
                return false;
            break;
        case 'I': {
            bool bOk = false;
            const double f = v.toDouble(&bOk);
            if (iType == QMetaType::QString || iType == QMetaType::Bool || !bOk || f != double(qint64(f)) ||
                f < -2147483648.0 || f > 2147483647.0)
                return false;
            break;
        }
        case 'B':
            if (iType != QMetaType::Bool)
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

// A page's text for the log: printable ASCII, cut short.
std::string LogText(const QString& Str)
{
    std::string s;
    for (QChar c : Str.left(40))
        s += (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('"')) ? char(c.unicode()) : '?';
    return s;
}

// The page functions and the arguments each sends. A shape per accepted argument count
// ("T" text, "I" integer, "B" boolean, one letter per argument sent), or: "*" any count,
// nothing read; ">XY" at least as many as letters, those read; "ime" the first argument
// when it is a string, else none; "-" nothing is ever sent.
const char* const kBindScript = R"JS(
(function () {
  if (window.__vexaBound) return;
  Object.defineProperty(window, '__vexaBound', { value: true });
  var table = [
    ['BrowerIdentifier', '-'], ['ThirdLoginRsp', {2: 'TT'}], ['ReLoginPC', {0: '', 1: 'T'}],
    ['UserNicknameModify', {1: 'T'}], ['SelcetModelType', {1: 'T'}],
    ['NativeOpenCfm', {1: 'T', 2: 'TT', 3: 'TIT'}], ['linkageWebTrend', {3: 'ITT'}],
    ['queryIndustry', {1: 'T'}], ['queryUserInfoByWeb', '*'], ['queryuserblockInfo', '*'],
    ['addUserStock', {3: 'TTB'}], ['ToLogin', '*'], ['OpenOutWeb', {1: 'T'}], ['Register', '*'],
    ['ErrorBack', '*'], ['ShowWebDlg', {3: 'TTT'}], ['CloseWebDlg', '*'], ['DownloadTrade', '>T'],
    ['CloseOnlineServDlg', '*'], ['OnlineIme', 'ime'], ['executeNative', '>T'],
    ['callNativeCallback', '>T'], ['ChangeChooseStockModle', {2: 'TT'}], ['OpenWebCfm', '>TT'],
    ['ChangeStockDecision', {1: 'T'}], ['ChangeQuantitative', '>T'], ['FaceImageDownload', '>T'],
    ['NativeSelectStock', {1: 'T'}]
  ];
  var bridge = null, waiting = [];
  var isTop = window === window.top;
  var rules = {};
  table.forEach(function (row) { rules[row[0]] = row[1]; });
  // The channel reaches the top frame; a sub-frame hands its calls to the top frame, which
  // passes on the origin the browser gives the sub-frame's message ('' for its own calls).
  function post(name, kinds, values, origin) {
    if (!isTop) {
      try { window.top.postMessage({ __vexaCall: [name, kinds, values] }, '*'); } catch (e) {}
      return;
    }
    if (bridge) bridge.send(name, kinds, values, origin); else waiting.push([name, kinds, values, origin]);
  }
  function postKey(code, which) {
    if (!isTop) {
      try { window.top.postMessage({ __vexaKey: [code, which] }, '*'); } catch (e) {}
      return;
    }
    if (bridge) bridge.key(code, which);
  }
  function ownFrame(w, src) {
    for (var i = 0; i < w.frames.length; ++i)
      if (w.frames[i] === src || ownFrame(w.frames[i], src)) return true;
    return false;
  }
  function wellFormed(name, kinds, values) {
    if (typeof name !== 'string' || !Object.prototype.hasOwnProperty.call(rules, name) || rules[name] === '-') return false;
    if (typeof kinds !== 'string' || !Array.isArray(values) || kinds.length !== values.length) return false;
    for (var i = 0; i < kinds.length; ++i) {
      var t = typeof values[i];
      if (!(kinds[i] === 'T' && t === 'string') && !(kinds[i] === 'I' && t === 'number') && !(kinds[i] === 'B' && t === 'boolean'))
        return false;
    }
    return true;
  }
  if (isTop) {
    window.addEventListener('message', function (ev) {
      var d = ev.data;
      if (!d || typeof d !== 'object' || !ownFrame(window, ev.source)) return;
      if (Array.isArray(d.__vexaCall) && wellFormed(d.__vexaCall[0], d.__vexaCall[1], d.__vexaCall[2]))
        post(d.__vexaCall[0], d.__vexaCall[1], d.__vexaCall[2], typeof ev.origin === 'string' && ev.origin ? ev.origin : 'null');
      else if (Array.isArray(d.__vexaKey) && typeof d.__vexaKey[0] === 'number')
        postKey(d.__vexaKey[0] | 0, d.__vexaKey[1] | 0);
      else if (Array.isArray(d.__vexaPopup) && typeof d.__vexaPopup[0] === 'string' && typeof d.__vexaPopup[1] === 'string')
        postPopup(d.__vexaPopup[0], d.__vexaPopup[1]);
    }, true);
  }
  // A new window the page names: the program shows its address under that name (no window
  // opens either way, so the page gets none back).
  function postPopup(url, name) {
    if (!isTop) {
      try { window.top.postMessage({ __vexaPopup: [url, name] }, '*'); } catch (e) {}
      return;
    }
    if (bridge) bridge.popup(url, name); else waitingPopups.push([url, name]);
  }
  var waitingPopups = [], nativeOpen = window.open;
  window.open = function (url, name) {
    if (typeof name === 'string' && name && ['_blank', '_self', '_parent', '_top'].indexOf(name.toLowerCase()) < 0) {
      var absolute = '';
      try { absolute = new URL(String(url === undefined ? '' : url), location.href).href; } catch (e) {}
      if (absolute) { postPopup(absolute, name); return null; }
    }
    return nativeOpen.apply(window, arguments);
  };
  function convert(kind, v) {
    if (kind === 'T') return typeof v === 'string' ? v : '';
    if (kind === 'I') return (typeof v === 'number' && Number.isInteger(v) && v >= -2147483648 && v <= 2147483647) ? v : 0;
    return typeof v === 'boolean' ? v : false;
  }
  function shapeOf(rule, n) {
    if (rule === '-') return null;
    if (rule === '*') return '';
    if (rule === 'ime') return '';
    if (typeof rule === 'string') return n >= rule.length - 1 ? rule.substring(1) : null;
    return Object.prototype.hasOwnProperty.call(rule, n) ? rule[n] : null;
  }
  table.forEach(function (row) {
    var name = row[0], rule = row[1];
    window[name] = function () {
      var shape = shapeOf(rule, arguments.length);
      if (shape === null) return undefined;
      if (rule === 'ime' && arguments.length > 0 && typeof arguments[0] === 'string') shape = 'T';
      var values = [];
      for (var i = 0; i < shape.length; ++i) values.push(convert(shape[i], arguments[i]));
      post(name, shape, values, '');
      return undefined;
    };
  });
  // Keys outside editable fields are the program's (shortcuts, keyboard spirit): the page
  // does not see them.
  function editable(el) {
    if (!el) return false;
    if (el.isContentEditable) return true;
    var tag = (el.tagName || '').toUpperCase();
    if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
    if (tag !== 'INPUT') return false;
    var t = (el.type || 'text').toLowerCase();
    return ['button', 'checkbox', 'radio', 'submit', 'reset', 'image', 'file', 'hidden', 'range', 'color'].indexOf(t) < 0;
  }
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (ev) {
      if (editable(ev.target) || editable(document.activeElement)) return;
      ev.preventDefault();
      ev.stopImmediatePropagation();
      if (type === 'keydown') postKey(ev.keyCode | 0, ev.which | 0);
    }, true);
  });
  function connect() {
    if (!isTop) return;
    if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') {
      setTimeout(connect, 20);
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.vexaBridge;
      var calls = waiting;
      waiting = [];
      calls.forEach(function (c) { bridge.send(c[0], c[1], c[2], c[3]); });
      var popups = waitingPopups;
      waitingPopups = [];
      popups.forEach(function (p) { bridge.popup(p[0], p[1]); });
    });
  }
  connect();
})();
)JS";

class CefView;

// The object the page's functions reach over the channel.
class PageBridge : public QObject {
    Q_OBJECT
public:
    explicit PageBridge(CefView* pView) : m_pView(pView) {}
    // StrFrameOrigin: the calling sub-frame's origin, empty for the main frame.
    Q_INVOKABLE void send(const QString& StrName, const QString& StrKinds, const QVariantList& aValues,
                          const QString& StrFrameOrigin);
    Q_INVOKABLE void key(int iKeyCode, int iNative);
    // A new window the page asked for by name (window.open with a name).
    Q_INVOKABLE void popup(const QString& StrUrl, const QString& StrName);

private:
    CefView* m_pView;
    int m_iRefusalsTold = 0;  // a page that keeps sending is not told about for ever
};

// The page of a view: refuses outside protocols and hands new windows to the client.
class CefWebPage : public QWebEnginePage {
public:
    CefWebPage(QWebEngineProfile* pProfile, QObject* pParent) : QWebEnginePage(pProfile, pParent) {}
    ICefPageClient* m_pClient = nullptr;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool bMainFrame) override
    {
        (void)type, (void)bMainFrame;
        static const QStringList s_aSchemes = {"http", "https", "file", "about", "data", "blob", "qrc"};
        if (s_aSchemes.contains(url.scheme().toLower()))
            return true;
        // The engine would hand any other scheme to the desktop: only when the client lets it.
        return m_pClient && m_pClient->OnProtocolExecution(U8(url.toString()));
    }
};

class CefView final : public QWebEngineView, public ICefPage {
public:
    explicit CefView(int iBrowserId) : m_iId(iBrowserId)
    {
        m_pPage = new CefWebPage(QWebEngineProfile::defaultProfile(), this);
        setPage(m_pPage);
        QWebEngineSettings* pSettings = m_pPage->settings();
        pSettings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        pSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        pSettings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);

        m_pBridge = new PageBridge(this);
        m_pBridge->setParent(this);
        auto* pChannel = new QWebChannel(this);
        pChannel->registerObject(QStringLiteral("vexaBridge"), m_pBridge);
        m_pPage->setWebChannel(pChannel);
        m_pPage->scripts().insert(BindScript());
        // The engine draws and takes input in a child widget of its own: its mouse presses
        // and keys are the user's.
        installEventFilter(this);
        for (QObject* pChild : children())
            if (pChild->isWidgetType())
                pChild->installEventFilter(this);

        connect(m_pPage, &QWebEnginePage::loadStarted, this, [this] {
            m_bLoading = true;
            if (m_pClient)
                m_pClient->OnLoadStart();
        });
        connect(m_pPage, &QWebEnginePage::loadFinished, this, [this](bool) {
            m_bLoading = false;
            if (m_pClient)
                m_pClient->OnLoadEnd();
        });
        connect(m_pPage, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !m_pClient)
                return;
            // A page the server answered with an error status is still a page (the status
            // comes as a positive code; negative ones are the engine's own failures).
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpErrorDomain && info.errorCode() > 0)
                return;
            const std::string strShow = m_pClient->OnLoadError(info.errorCode(), U8(info.url().toString()));
            const QUrl urlShow(QString::fromStdString(strShow));
            if (strShow.empty() || urlShow == info.url())
                return;
            // Once the engine is through with the failed load.
            QPointer<CefWebPage> pPage(m_pPage);
            QTimer::singleShot(0, m_pPage, [pPage, urlShow] {
                if (pPage)
                    pPage->load(urlShow);
            });
        });
        connect(m_pPage, &QWebEnginePage::titleChanged, this, [this](const QString& StrTitle) {
            if (m_pClient)
                m_pClient->OnTitleChange(U8(StrTitle), U8(m_pPage->url().toString()));
        });
        connect(m_pPage, &QWebEnginePage::quotaRequested, this, [this](QWebEngineQuotaRequest request) {
            if (m_pClient && m_pClient->OnQuotaRequest(request.requestedSize()))
                request.accept();
            else
                request.reject();
        });
        connect(m_pPage, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
            // No window is opened unless the client lets one (it never does: the program
            // shows the address itself); left unanswered, the request loads nothing.
            if (m_pClient)
                m_pClient->OnBeforePopup(std::string(), U8(request.requestedUrl().toString()));
        });
    }
    ~CefView() override
    {
        if (m_pClient)
            m_pClient->OnPageClosing(m_iId);
        m_pClient = nullptr;
        m_pPage->m_pClient = nullptr;
    }

    QWidget* Widget() override { return this; }
    void Load(const QString& StrUrl) override { m_pPage->load(QUrl(StrUrl)); }
    void Reload() override
    {
        if (!m_bLoading)
            m_pPage->triggerAction(QWebEnginePage::Reload);
    }
    bool IsLoading() const override { return m_bLoading; }
    void SetBackColor(int iRed, int iGreen, int iBlue) override { m_pPage->setBackgroundColor(QColor(iRed, iGreen, iBlue)); }
    int GetId() const override { return m_iId; }
    std::string GetUrl() const override { return U8(m_pPage->url().toString()); }
    void ExecuteJavaScript(const std::string& strScript) override
    {
        m_pPage->runJavaScript(QString::fromStdString(strScript));
    }
    void SetClient(ICefPageClient* pClient) override
    {
        m_pClient = pClient;
        m_pPage->m_pClient = pClient;
        if (pClient)
            pClient->OnPageCreated(m_iId);
    }
    ICefPageClient* Client() const { return m_pClient; }
    bool TakeUserInput(double fWithinSeconds) override
    {
        if (!m_bInputUntaken)
            return false;
        const std::chrono::duration<double> age = std::chrono::steady_clock::now() - m_LastInput;
        m_bInputUntaken = false;
        return age.count() <= fWithinSeconds;
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        switch (pEvent->type()) {
        case QEvent::ChildAdded:
            if (pWatched == this) {
                QObject* pChild = static_cast<QChildEvent*>(pEvent)->child();
                if (pChild && pChild->isWidgetType())
                    pChild->installEventFilter(this);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            m_LastInput = std::chrono::steady_clock::now();
            m_bInputUntaken = true;
            break;
        default:
            break;
        }
        return QWebEngineView::eventFilter(pWatched, pEvent);
    }

    // A drag the client refuses never reaches the page: ignored on entering, the view gets
    // neither its moves nor its drop.
    void dragEnterEvent(QDragEnterEvent* pEvent) override
    {
        int iOperations = 0;
        const Qt::DropActions actions = pEvent->possibleActions();
        if (actions & Qt::CopyAction)
            iOperations |= 1;
        if (actions & Qt::LinkAction)
            iOperations |= 2;
        if (actions & Qt::MoveAction)
            iOperations |= 16;
        if (m_pClient && m_pClient->OnDragEnter(iOperations)) {
            pEvent->ignore();
            return;
        }
        QWebEngineView::dragEnterEvent(pEvent);
    }

    // The engine's menu in Chinese, without history and source items, and the program's own
    // "刷新" last.
    void contextMenuEvent(QContextMenuEvent* pEvent) override
    {
        QMenu* pMenu = createStandardContextMenu();
        struct Label {
            QWebEnginePage::WebAction eAction;
            const char* pszText;
        };
        static const Label kLabels[] = {
            {QWebEnginePage::Reload, "刷新"},       {QWebEnginePage::ReloadAndBypassCache, "强制刷新"},
            {QWebEnginePage::Stop, "停止加载"},     {QWebEnginePage::Undo, "撤销"},
            {QWebEnginePage::Redo, "重做"},         {QWebEnginePage::Cut, "剪切"},
            {QWebEnginePage::Copy, "复制"},         {QWebEnginePage::Paste, "粘贴"},
            {QWebEnginePage::Unselect, "取消选择"}, {QWebEnginePage::SelectAll, "全选"},
            {QWebEnginePage::SavePage, "保存页面"}, {QWebEnginePage::CopyLinkToClipboard, "复制链接"},
            {QWebEnginePage::CopyImageToClipboard, "复制图片"},
        };
        for (const Label& l : kLabels)
            m_pPage->action(l.eAction)->setText(QString::fromUtf8(l.pszText));
        for (QWebEnginePage::WebAction eGone : {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::ViewSource,
                                                QWebEnginePage::InspectElement, QWebEnginePage::OpenLinkInNewWindow,
                                                QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewBackgroundTab,
                                                QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::DownloadImageToDisk,
                                                QWebEnginePage::DownloadMediaToDisk})
            pMenu->removeAction(m_pPage->action(eGone));
        if (!pMenu->actions().isEmpty())
            pMenu->addSeparator();
        QAction* pRefresh = pMenu->addAction(QString::fromUtf8("刷新"));
        connect(pRefresh, &QAction::triggered, this, [this] {
            const std::string strUrl = m_pClient ? m_pClient->OnRefreshCommand(U8(m_pPage->url().toString())) : std::string();
            if (strUrl.empty())
                m_pPage->triggerAction(QWebEnginePage::Reload);
            else
                m_pPage->load(QUrl(QString::fromStdString(strUrl)));
        });
        pMenu->setAttribute(Qt::WA_DeleteOnClose, true);
        pMenu->popup(pEvent->globalPos());
    }

private:
    static QWebEngineScript BindScript()
    {
        static const QString s_StrSource = [] {
            QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
            QString StrChannel;
            if (file.open(QIODevice::ReadOnly))
                StrChannel = QString::fromUtf8(file.readAll());
            return StrChannel + QLatin1Char('\n') + QString::fromUtf8(kBindScript);
        }();
        QWebEngineScript script;
        script.setName(QStringLiteral("vexa-page-functions"));
        script.setSourceCode(s_StrSource);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(true);
        return script;
    }

    CefWebPage* m_pPage = nullptr;
    PageBridge* m_pBridge = nullptr;
    ICefPageClient* m_pClient = nullptr;
    const int m_iId;
    bool m_bLoading = false;
    std::chrono::steady_clock::time_point m_LastInput;
    bool m_bInputUntaken = false;
};

void PageBridge::send(const QString& StrName, const QString& StrKinds, const QVariantList& aValues,
                      const QString& StrFrameOrigin)
{
    ICefPageClient* pClient = m_pView->Client();
    if (!pClient)
        return;
    if (!IsPageFunctionCall(U8(StrName), U8(StrKinds), aValues)) {
        if (m_iRefusalsTold < 20) {
            ++m_iRefusalsTold;
            std::fprintf(stderr, "[vexa] page message \"%s\" (%s) refused: not a page function of the program\n",
                         LogText(StrName).c_str(), LogText(StrKinds).c_str());
        }
        return;
    }
    std::vector<T_CefMessageArg> aArgs;
    for (qsizetype i = 0; i < StrKinds.size(); ++i) {
        T_CefMessageArg arg;
        const QVariant& v = aValues[i];
        switch (StrKinds[i].toLatin1()) {
        case 'I':
            arg.m_eKind = T_CefMessageArg::Int;
            arg.m_iValue = v.toInt();
            break;
        case 'B':
            arg.m_eKind = T_CefMessageArg::Bool;
            arg.m_bValue = v.toBool();
            break;
        default:
            arg.m_eKind = T_CefMessageArg::Text;
            arg.m_strText = U8(v.toString());
            break;
        }
        aArgs.push_back(std::move(arg));
    }
    pClient->OnProcessMessage(U8(StrName), aArgs, U8(StrFrameOrigin));
}

void PageBridge::popup(const QString& StrUrl, const QString& StrName)
{
    if (ICefPageClient* pClient = m_pView->Client())
        pClient->OnBeforePopup(U8(StrName), U8(StrUrl));
}

void PageBridge::key(int iKeyCode, int iNative)
{
    if (ICefPageClient* pClient = m_pView->Client())
        pClient->OnKeyDown(iKeyCode, iNative);
}

// Downloads keep the file name the page suggests, in the folder the client names.
void HandleDownload(QWebEngineDownloadRequest* pDownload)
{
    auto* pView = pDownload->page() ? qobject_cast<QWebEngineView*>(QWebEngineView::forPage(pDownload->page())) : nullptr;
    auto* pCef = dynamic_cast<CefView*>(pView);
    ICefPageClient* pClient = pCef ? pCef->Client() : nullptr;
    if (!pClient) {
        pDownload->cancel();
        return;
    }
    const QString StrPath = QString::fromStdString(pClient->OnBeforeDownload(U8(pDownload->suggestedFileName())));
    if (StrPath.isEmpty()) {
        pDownload->cancel();
        return;
    }
    const QFileInfo info(StrPath);
    pDownload->setDownloadDirectory(info.absolutePath());
    pDownload->setDownloadFileName(info.fileName());
    pDownload->accept();
}

std::vector<T_CefCookie>& PendingCookies()
{
    static std::vector<T_CefCookie> s_aCookies;
    return s_aCookies;
}

void StoreCookies()
{
    QWebEngineCookieStore* pStore = QWebEngineProfile::defaultProfile()->cookieStore();
    for (const T_CefCookie& c : PendingCookies()) {
        QNetworkCookie cookie(QByteArray::fromStdString(c.m_strName), QByteArray::fromStdString(c.m_strValue));
        cookie.setDomain(QString::fromStdString(c.m_strDomain));
        cookie.setSecure(true);
        cookie.setHttpOnly(false);
        pStore->setCookie(cookie, QUrl(QString::fromStdString(c.m_strUrl)));
    }
    PendingCookies().clear();
}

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

bool g_bStarted = false;

std::string& UserAgent()
{
    static std::string s_strUserAgent;
    return s_strUserAgent;
}

void ApplyUserAgent()
{
    if (!UserAgent().empty())
        QWebEngineProfile::defaultProfile()->setHttpUserAgent(QString::fromStdString(UserAgent()));
}

bool StartEngine()
{
    static const bool s_bStarted = [] {
        // No remote debugging and no switch that turns web security or plug-ins off: the
        // pages run with the program's user data reachable through the bridge.
        qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
        QStringList aFlags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        aFlags.removeIf([](const QString& StrFlag) {
            return StrFlag.startsWith(QLatin1String("--remote-debugging")) ||
                   StrFlag.startsWith(QLatin1String("--disable-web-security")) ||
                   StrFlag.startsWith(QLatin1String("--enable-plugins")) ||
                   StrFlag.startsWith(QLatin1String("--ppapi"));
        });
        for (const char* const* ppSwitch = CefEngineSwitches(); *ppSwitch; ++ppSwitch)
            if (!aFlags.contains(QLatin1String(*ppSwitch)))
                aFlags.append(QLatin1String(*ppSwitch));
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", aFlags.join(QLatin1Char(' ')).toLocal8Bit());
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
        if (QOpenGLContext::globalShareContext() == nullptr)
            return false;
        QWebEngineProfile* pProfile = QWebEngineProfile::defaultProfile();
        QObject::connect(pProfile, &QWebEngineProfile::downloadRequested, pProfile, &HandleDownload);
        g_bStarted = true;
        ApplyUserAgent();
        StoreCookies();
        return true;
    }();
    return s_bStarted;
}

} // namespace

extern "C" Q_DECL_EXPORT ICefPage* VexaCreateCefPage(int iBrowserId)
{
    if (!QCoreApplication::instance() || !StartEngine())
        return nullptr;
    return new CefView(iBrowserId);
}

extern "C" Q_DECL_EXPORT void VexaSetCefCookies(const T_CefCookie* pCookies, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        PendingCookies().push_back(pCookies[i]);
    if (g_bStarted)
        StoreCookies();
}

extern "C" Q_DECL_EXPORT void VexaSetCefUserAgent(const char* pszUserAgentUtf8)
{
    UserAgent() = pszUserAgentUtf8 ? pszUserAgentUtf8 : "";
    if (g_bStarted)
        ApplyUserAgent();
}

#include "CefEngineModule.moc"
