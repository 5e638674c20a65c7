#include "cefclient/JsBridgeRegistry.h"

#include "app/MainFrm.h"
#include "commonlib/Json.h"

#include <algorithm>

CJsBridgeRegistry* CJsBridgeRegistry::Instance()
{
    static CJsBridgeRegistry s_Ins;
    return &s_Ins;
}

int CJsBridgeRegistry::RegisterPage(HWND hWnd, CJsBridgePage* pPage)
{
    if (!pPage)
        return -1;
    for (Entry& e : m_aEntries) {
        if (e.hWnd == hWnd && hWnd) {
            e.pPage = pPage;
            return e.iId;
        }
        if (e.pPage == pPage) {
            e.hWnd = hWnd;
            return e.iId;
        }
    }
    m_aEntries.push_back({m_iNextId++, hWnd, pPage});
    return m_aEntries.back().iId;
}

void CJsBridgeRegistry::UnregisterPage(const CJsBridgePage* pPage)
{
    std::erase_if(m_aEntries, [pPage](const Entry& e) { return e.pPage == pPage; });
}

void CJsBridgeRegistry::UnregisterWindow(HWND hWnd)
{
    std::erase_if(m_aEntries, [hWnd](const Entry& e) { return e.hWnd == hWnd; });
}

bool CJsBridgeRegistry::HasWindow(HWND hWnd) const
{
    return std::any_of(m_aEntries.begin(), m_aEntries.end(), [hWnd](const Entry& e) { return e.hWnd == hWnd; });
}

int CJsBridgeRegistry::ExecuteJs(const CString& StrFunction, const Json::Value& Value, int iPageId)
{
    // A page may close (and leave the registry) while it handles a call: walk a copy and
    // call only pages that are still registered.
    const std::vector<Entry> aEntries = m_aEntries;
    int iCalled = 0;
    for (const Entry& e : aEntries) {
        if (iPageId != -1 && e.iId != iPageId)
            continue;
        const bool bLive = std::any_of(m_aEntries.begin(), m_aEntries.end(),
                                       [&e](const Entry& x) { return x.iId == e.iId && x.pPage == e.pPage; });
        if (!bLive)
            continue;
        e.pPage->CallJsFunction(StrFunction, Value);
        ++iCalled;
    }
    return iCalled;
}

void CJsBridgeRegistry::SetMainFrame(CMainFrame* pFrame)
{
    m_hMainFrame = pFrame ? pFrame->GetSafeHwnd() : nullptr;
}

CMainFrame* CJsBridgeRegistry::GetMainFrame() const
{
    if (!m_hMainFrame || !::IsWindow(m_hMainFrame))
        return nullptr;
    return dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(m_hMainFrame));
}

void CJsBridgeRegistry::Reset()
{
    m_aEntries.clear();
    m_hMainFrame = nullptr;
}

bool CJsBridgeRegistry::DispatchCommand(const std::string& strEnvelope, int iBrowserId)
{
    (void)iBrowserId;
    Json::Value Envelope;
    Json::Reader Reader;
    if (!Reader.parse(strEnvelope, Envelope) || !Envelope.isObject() || !Envelope.isMember("id") ||
        !Envelope.isMember("payload") || !Envelope["payload"].isObject())
        return false;
    const Json::Value& Payload = Envelope["payload"];
    if (!Payload.isMember("command") || !Payload.isMember("content") || !Payload.isMember("params"))
        return false;
    return false;  // no window has registered commands yet
}

void RegisterMainFrameJsCommands(CMainFrame* pFrame)
{
    CJsBridgeRegistry::Instance()->SetMainFrame(pFrame);
}

void ResetJsBridgeRegistry()
{
    CJsBridgeRegistry::Instance()->Reset();
}
