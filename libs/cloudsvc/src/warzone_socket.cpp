/*
 * Keeps a WebSocket link open on a worker thread, passes incoming JSON events to a callback and
 * re-sends the wanted subscriptions whenever the link connects. Callers change a mutex-guarded set
 * from their own threads, while socket work is queued to a context object living in the worker
 * thread. A lost link schedules a new open after a delay shared by all instances. Destruction
 * first stops the socket on its own thread, then ends that thread.
 */
#include "warzone_socket.h"

#include "cloudsvc/CloudClient.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"

#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <atomic>
#include <mutex>
#include <set>
#include <utility>

namespace zvq_cloudengine {

namespace {

std::atomic<int> g_iRetryMs{5000};

// With kind 3 and text "day" this gives {"action":"subscribe","event":3,"period":"day"}, with no
// line feed at the end.
std::string Message(const char* action, int eKind, const std::string& strText)
{
    Json::Value v;
    v["action"] = action;
    v["event"] = eKind;
    v["period"] = strText;
    Json::FastWriter w;
    w.omitEndingLineFeed();
    return w.write(v);
}

}  // namespace

struct CWarZoneSocket::Impl {
    Deliver fnDeliver;
    std::string strUrl;
    QThread thread;
    QObject* pContext = nullptr;      // lives in the thread
    QWebSocket* pSocket = nullptr;    // thread only
    bool bStopping = false;           // thread only
    std::mutex lock;
    std::set<std::pair<int, std::string>> subscriptions;  // under lock

    // Runs for the first connection and again for each retry, replacing the previous socket, so
    // handlers are connected afresh each time.
    void Open()  // thread
    {
        if (bStopping)
            return;
        delete pSocket;
        pSocket = new QWebSocket();
        QObject::connect(pSocket, &QWebSocket::connected, pContext, [this] {
            std::set<std::pair<int, std::string>> subs;
            {
                // The set is copied so that the lock isn't held while sending and callers of
                // Subscribe don't wait on the socket.
                std::lock_guard g(lock);
                subs = subscriptions;
            }
            for (const auto& [kind, text] : subs)
                pSocket->sendTextMessage(QString::fromStdString(Message("subscribe", kind, text)));
        });
        QObject::connect(pSocket, &QWebSocket::textMessageReceived, pContext, [this](const QString& s) {
            const std::string strText = s.toStdString();
            Json::Value v;
            // The object test must come before the lookup by name, which is not valid on a JSON
            // array or number.
            if (!Json::Reader().parse(strText, v, false) || !v.isObject() || !v["event"].isInt()) {
                CCloudClient::Log(L"war zone push channel: a message without its event was dropped");
                return;
            }
            fnDeliver(v["event"].asInt(), strText);
        });
        // Aborting the socket during shutdown can also end up here; bStopping then prevents
        // another retry.
        QObject::connect(pSocket, &QWebSocket::disconnected, pContext, [this] {
            if (bStopping)
                return;
            CCloudClient::Log(L"war zone push channel: the link ended (" +
                              CString(pSocket->errorString().toStdWString().c_str()) + L"), trying again");
            QTimer::singleShot(g_iRetryMs.load(), pContext, [this] { Open(); });
        });
        pSocket->open(QUrl(QString::fromStdString(strUrl)));
    }
};

bool CWarZoneSocket::IsChannelUrl(const CString& StrAddress)
{
    const CString s = CString(StrAddress).MakeLower();
    return s.Find(L"ws://") == 0 || s.Find(L"wss://") == 0;
}

// Takes effect from the next lost link; a retry already waiting keeps its old delay.
void CWarZoneSocket::SetRetry(int iMilliseconds)
{
    g_iRetryMs = iMilliseconds;
}

CWarZoneSocket::CWarZoneSocket(const CString& StrPushAddress, Deliver fnDeliver) : m_pImpl(std::make_unique<Impl>())
{
    Impl& d = *m_pImpl;
    d.fnDeliver = std::move(fnDeliver);
    // A refused address leaves pContext null, which the other methods read as no running thread.
    if (!IsChannelUrl(StrPushAddress)) {
        CCloudClient::Log(L"war zone push channel: the push address is not ws or wss");
        return;
    }
    d.strUrl = UnicodeToUtf8(StrPushAddress.GetString());
    d.pContext = new QObject();
    d.pContext->moveToThread(&d.thread);
    d.thread.start();
    QMetaObject::invokeMethod(d.pContext, [&d] { d.Open(); }, Qt::QueuedConnection);
}

CWarZoneSocket::~CWarZoneSocket()
{
    Impl& d = *m_pImpl;
    if (!d.pContext)
        return;
    // Blocks until the worker has cleaned up, so it must not be run from the deliverer: that
    // thread would wait for itself.
    QMetaObject::invokeMethod(
        d.pContext,
        [&d] {
            d.bStopping = true;
            if (d.pSocket) {
                d.pSocket->abort();
                delete d.pSocket;
                d.pSocket = nullptr;
            }
            delete d.pContext;
            d.pContext = nullptr;
        },
        Qt::BlockingQueuedConnection);
    d.thread.quit();
    d.thread.wait();
}

void CWarZoneSocket::Subscribe(int eKind, const std::string& strText, bool bSubscribe)
{
    Impl& d = *m_pImpl;
    {
        std::lock_guard g(d.lock);
        if (bSubscribe)
            d.subscriptions.insert({eKind, strText});
        else
            d.subscriptions.erase({eKind, strText});
    }
    if (!d.pContext)
        return;
    QMetaObject::invokeMethod(
        d.pContext,
        [&d, eKind, strText, bSubscribe] {
            // Before the link is up nothing is sent here, since the connected handler sends the
            // whole set.
            if (d.pSocket && d.pSocket->state() == QAbstractSocket::ConnectedState)
                d.pSocket->sendTextMessage(
                    QString::fromStdString(Message(bSubscribe ? "subscribe" : "unsubscribe", eKind, strText)));
        },
        Qt::QueuedConnection);
}

}  // namespace zvq_cloudengine
