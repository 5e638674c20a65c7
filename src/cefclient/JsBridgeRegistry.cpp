/*
 * Carries calls between page scripts and native windows. A page's command arrives as a JSON
 * envelope in DispatchCommand, which offers it to the window tables, those hosting the page first;
 * the first table with a matching row runs it and sends the reply as a script to the same page id.
 * Calls in the other direction are wrapped in an envelope, escaped into a script literal and run
 * in one page or, for the id -1, in all registered ones. Pages are borrowed pointers and must be
 * unregistered before they are destroyed, while the tables are owned. Rows and scripts may change
 * both lists, so they are run from copies.
 */
#include "cefclient/JsBridgeRegistry.h"

#include "cefclient/CefFunctionCall.h"

#include "app/MainFrm.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ctime>

// Two layers are built here: the JSON envelope with the function's name and value, then the
// escaped script literal around it, handed to the page's executeJS.
void CJsBridgePage::CallJsFunction(const CString& StrFunction, const Json::Value& Value)
{
    const std::string strFunction = UnicodeToUtf8(StrFunction.GetString());
    RunScript(CJsBridgeRegistry::MakeScriptCall("executeJS", CJsBridgeRegistry::BuildNativeCall(strFunction, Value)));
}

// ---- texts ---------------------------------------------------------------------------------

namespace {

// FastWriter ends its text with a line feed unless told otherwise; without it the text can be
// spliced into a larger one, as BuildNativeCallText does.
std::string WriteCompact(const Json::Value& Value)
{
    Json::FastWriter Writer;
    Writer.omitEndingLineFeed();
    return Writer.write(Value);
}

// Nothing is converted: an id sent as the number 7 becomes an empty text, and the reply then
// carries an empty id.
std::string TextOrEmpty(const Json::Value& Value)
{
    return Value.isString() ? Value.asString() : std::string();
}

}  // namespace

// Envelope is filled only after all keys were found, so it is unchanged when the result is false.
// pError may be null.
bool CJsBridgeRegistry::ParseEnvelope(const std::string& strText, T_JsEnvelope& Envelope, std::string* pError)
{
    Json::Value Root;
    Json::Reader Reader;
    auto Fail = [pError](const std::string& strError) {
        if (pError)
            *pError = strError;
        return false;
    };
    if (!Reader.parse(strText, Root, false) || !Root.isObject())
        return Fail("json parse failed!");
    for (const char* pszKey : {"id", "payload"})
        if (!Root.isMember(pszKey))
            return Fail(std::string("json key \"") + pszKey + "\" is no exsit!");
    const Json::Value& Payload = Root["payload"];
    // The object test comes first because isMember may not be asked of a text or a number. A
    // payload that is no object is thus reported as a missing "command".
    for (const char* pszKey : {"command", "content", "params"})
        if (!Payload.isObject() || !Payload.isMember(pszKey))
            return Fail(std::string("json key \"") + pszKey + "\" is no exsit!");
    Envelope.strId = TextOrEmpty(Root["id"]);
    Envelope.strCommand = TextOrEmpty(Payload["command"]);
    Envelope.strContent = TextOrEmpty(Payload["content"]);
    // The params may be of any JSON type and are passed on as compact text, so a row parses them
    // again if it needs the values.
    Envelope.strParams = WriteCompact(Payload["params"]);
    return true;
}

std::string CJsBridgeRegistry::BuildJsCallbackReply(const std::string& strId, int iBrowserId, bool bSuccess,
                                                    const std::string& strCommand, const std::string& strContent,
                                                    const std::string& strResult)
{
    std::string strMessage;
    if (!bSuccess)
        strMessage = "command：" + strCommand + ", content:" + strContent + " 处理失败! 错误回馈：" + strResult;
    Json::Value Result(Json::objectValue);
    Result["browerIndentifier"] = iBrowserId;
    // The failure message begins with fixed text and is never empty, so an empty message is a
    // reliable sign of success. The row's result goes into "data" in both cases and into the
    // message on failure.
    Result["code"] = strMessage.empty() ? 0 : -1;
    Result["data"] = strResult;
    Result["message"] = strMessage;
    Json::Value Reply(Json::objectValue);
    Reply["id"] = strId;
    Reply["payload"]["result"] = Result;
    return WriteCompact(Reply);
}

std::string CJsBridgeRegistry::MakeJsCallId()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The remainder leaves the milliseconds within the current second, 0 to 999.
    const int iMs = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tmUtc{};
    gmtime_r(&t, &tmUtc);
    // The parts are not padded with zeros, so the length varies and the ids do not sort by time: 5
    // March 2024, 07:08:09.004 UTC gives "2024357894".
    return std::to_string(tmUtc.tm_year + 1900) + std::to_string(tmUtc.tm_mon + 1) + std::to_string(tmUtc.tm_mday) +
           std::to_string(tmUtc.tm_hour) + std::to_string(tmUtc.tm_min) + std::to_string(tmUtc.tm_sec) +
           std::to_string(iMs);
}

std::string CJsBridgeRegistry::BuildNativeCall(const std::string& strFunction, const Json::Value& Value)
{
    return BuildNativeCallText(strFunction, WriteCompact(Value));
}

// The params text is inserted as it stands and must already be JSON. ExecuteJsText passes an empty
// one and relies on the result ending in exactly two closing braces after "params":, so a change
// of this layout must be made there too.
std::string CJsBridgeRegistry::BuildNativeCallText(const std::string& strFunction, const std::string& strParamsJson)
{
    // Members in key order: id, payload; name, params.
    return "{\"id\":{\"id\":" + WriteCompact(Json::Value(MakeJsCallId())) + "},\"payload\":{\"name\":" +
           WriteCompact(Json::Value(strFunction)) + ",\"params\":" + strParamsJson + "}}";
}

namespace {

// Appends the text as the body of a single-quoted script literal, a block at a time through a
// buffer of its own: answers of hundreds of merchandise are long, and their every key is quoted.
void AppendEscaped(std::string& strOut, const std::string& strUtf8)
{
    // The letter after the backslash; 2: the first byte of U+2028 or U+2029.
    static const auto s_aKind = [] {
        // The table starts at zero, which means that the byte is copied unchanged.
        std::array<char, 256> a{};
        a[size_t('\\')] = '\\', a[size_t('\'')] = '\'', a[size_t('"')] = '"', a[size_t('\r')] = 'r', a[size_t('\n')] = 'n';
        // This byte also begins other characters, such as the euro sign (E2 82 AC), so the two
        // bytes after it decide. If they do not match, it is copied alone and they follow as plain
        // bytes.
        a[0xE2] = 2;
        return a;
    }();
    char buf[4096];
    char* q = buf;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strUtf8.data());
    const unsigned char* const pEnd = p + strUtf8.size();
    while (p < pEnd) {
        // One round writes at most 6 bytes, so flushing when fewer than 8 may remain keeps every
        // write inside the buffer.
        if (q > buf + sizeof buf - 8) {
            strOut.append(buf, q);
            q = buf;
        }
        const unsigned char c = *p;
        const char k = s_aKind[c];
        if (!k) {
            *q++ = char(c);
            ++p;
        } else if (k != 2) {
            *q++ = '\\';
            *q++ = k;
            ++p;
        } else if (pEnd - p >= 3 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9)) {
            // U+2028 and U+2029 end a line inside a script literal.
            std::memcpy(q, p[2] == 0xA8 ? "\\u2028" : "\\u2029", 6);
            q += 6;
            p += 3;
        } else {
            *q++ = char(c);
            ++p;
        }
    }
    // Whatever was gathered since the last flush is still in the buffer.
    strOut.append(buf, q);
}

}  // namespace

std::string CJsBridgeRegistry::EscapeForScriptLiteral(const std::string& strUtf8)
{
    std::string strOut;
    // Twice the size is enough: an escaped byte grows to two, and a three-byte line separator to
    // six.
    strOut.reserve(2 * strUtf8.size() + 16);
    AppendEscaped(strOut, strUtf8);
    return strOut;
}

// The function name is not escaped, so it must be a plain script name. The argument it's gives
// executeJS('it\'s'); as the whole script.
std::string CJsBridgeRegistry::MakeScriptCall(const char* pszFunction, const std::string& strArgUtf8)
{
    return std::string(pszFunction) + "('" + EscapeForScriptLiteral(strArgUtf8) + "');";
}

// ---- window tables -----------------------------------------------------------------------

bool CJsWindowEntry::HasRow(const std::string& strCommand, const std::string& strContent) const
{
    // A row that does not offer IFnName has no command or content to compare and never matches.
    return std::any_of(m_aRows.begin(), m_aRows.end(), [&](const std::unique_ptr<zvq_delegate::CDelegateBase>& p) {
        const auto* pName = dynamic_cast<const zvq_delegate::IFnName*>(p.get());
        return pName && pName->GetCommand() == strCommand && pName->GetContent() == strContent;
    });
}

std::vector<CJsWindowEntry::RowInfo> CJsWindowEntry::GetRows() const
{
    std::vector<RowInfo> aRows;
    for (const auto& p : m_aRows)
        if (const auto* pName = dynamic_cast<const zvq_delegate::IFnName*>(p.get()))
            aRows.push_back({pName->GetCommand(), pName->GetContent()});
    return aRows;
}

// True means that a matching row was found and a reply was sent out, not that the command
// succeeded. DispatchCommand stops at the first true, so a failed command is not tried in another
// table.
bool CJsWindowEntry::Dispatch(const std::string& strEnvelopeUtf8, int iBrowserId)
{
    T_JsEnvelope Envelope;
    if (!CJsBridgeRegistry::ParseEnvelope(strEnvelopeUtf8, Envelope))
        return false;
    zvq_delegate::CDelegateBase* pRow = nullptr;
    for (const auto& p : m_aRows) {
        const auto* pName = dynamic_cast<const zvq_delegate::IFnName*>(p.get());
        // Command and content must both match exactly, and the first such row wins over later
        // duplicates.
        if (pName && pName->GetCommand() == Envelope.strCommand && pName->GetContent() == Envelope.strContent) {
            pRow = p.get();
            break;
        }
    }
    if (!pRow)
        return false;
    std::string strResult;
    bool bSuccess;
    // A refusal by the check keeps the row from running; what the check wrote into strResult is
    // sent back as the failure text.
    if (m_fnCheck && !m_fnCheck(iBrowserId, Envelope.strContent, strResult))
        bSuccess = false;
    else
        bSuccess = pRow->Invoke(iBrowserId, Envelope.strCommand, Envelope.strContent, Envelope.strParams, strResult);
    const std::string strReply = CJsBridgeRegistry::BuildJsCallbackReply(Envelope.strId, iBrowserId, bSuccess,
                                                                         Envelope.strCommand, Envelope.strContent, strResult);
    CJsBridgeRegistry* pRegistry = m_pRegistry ? m_pRegistry : CJsBridgeRegistry::Instance();
    // The page is looked up again by its id, so if it closed while the row ran, the reply simply
    // reaches nobody.
    pRegistry->ExecuteScript(iBrowserId, CJsBridgeRegistry::MakeScriptCall("executeJSCallback", strReply));
    return true;
}

// Besides dropping the rows, this makes PostCallToWindow refuse the entry, as it needs both a
// window and a message number.
void CJsWindowEntry::Clear()
{
    m_aRows.clear();
    m_hWnd = nullptr;
    m_uMsg = 0;
}

// ---- the registry ------------------------------------------------------------------------

CJsBridgeRegistry* CJsBridgeRegistry::Instance()
{
    static CJsBridgeRegistry s_Ins;
    return &s_Ins;
}

// A page keeps its id across repeated registration: a known window takes the new page under the
// old id, and a known page takes the new window. The first entry that fits either way decides.
int CJsBridgeRegistry::RegisterPage(HWND hWnd, CJsBridgePage* pPage)
{
    if (!pPage)
        return -1;
    for (PageEntry& e : m_aPages) {
        // Entries without a window must not match each other, hence the test for null.
        if (e.hWnd == hWnd && hWnd) {
            e.pPage = pPage;
            return e.iId;
        }
        if (e.pPage == pPage) {
            e.hWnd = hWnd;
            return e.iId;
        }
    }
    // The counter only goes up, and Reset leaves it alone, so a late reply to a page that has gone
    // cannot reach a newer one through the same number.
    m_aPages.push_back({m_iNextId++, hWnd, pPage});
    return m_aPages.back().iId;
}

void CJsBridgeRegistry::UnregisterPage(const CJsBridgePage* pPage)
{
    std::erase_if(m_aPages, [pPage](const PageEntry& e) { return e.pPage == pPage; });
}

// A null handle matches the entries registered without a window and removes them all.
void CJsBridgeRegistry::UnregisterPageWindow(HWND hWnd)
{
    std::erase_if(m_aPages, [hWnd](const PageEntry& e) { return e.hWnd == hWnd; });
}

bool CJsBridgeRegistry::HasWindow(HWND hWnd) const
{
    return std::any_of(m_aPages.begin(), m_aPages.end(), [hWnd](const PageEntry& e) { return e.hWnd == hWnd; });
}

// The pointer is borrowed and good only while the page stays registered; an unknown id gives null.
CJsBridgePage* CJsBridgeRegistry::FindPage(int iBrowserId) const
{
    for (const PageEntry& e : m_aPages)
        if (e.iId == iBrowserId)
            return e.pPage;
    return nullptr;
}

HWND CJsBridgeRegistry::FindPageWindow(int iBrowserId) const
{
    for (const PageEntry& e : m_aPages)
        if (e.iId == iBrowserId)
            return e.hWnd;
    return nullptr;
}

CString CJsBridgeRegistry::GetPageUrl(int iBrowserId) const
{
    const CJsBridgePage* pPage = FindPage(iBrowserId);
    return pPage ? pPage->GetPageUrl() : CString();
}

// An unknown page counts as one without user input.
bool CJsBridgeRegistry::TakeUserInput(int iBrowserId, double fWithinSeconds)
{
    CJsBridgePage* pPage = FindPage(iBrowserId);
    return pPage && pPage->TakeUserInput(fWithinSeconds);
}

int CJsBridgeRegistry::ExecuteJs(const CString& StrFunction, const Json::Value& Value, int iBrowserId)
{
    // A page may close (and leave the registry) while it handles a call: walk a copy and
    // call only pages that are still registered.
    const std::vector<PageEntry> aPages = m_aPages;
    int iCalled = 0;
    for (const PageEntry& e : aPages) {
        if (iBrowserId != -1 && e.iId != iBrowserId)
            continue;
        // The id alone is not enough, since RegisterPage may have put another page under it
        // meanwhile. The copied pointer is used only if id and pointer are still paired.
        const bool bLive = std::any_of(m_aPages.begin(), m_aPages.end(),
                                       [&e](const PageEntry& x) { return x.iId == e.iId && x.pPage == e.pPage; });
        if (!bLive)
            continue;
        e.pPage->CallJsFunction(StrFunction, Value);
        ++iCalled;
    }
    // The number of pages reached; 0 when the id is unknown or no page is registered.
    return iCalled;
}

int CJsBridgeRegistry::ExecuteJsText(const CString& StrFunction, const std::string& strParamsJson, int iBrowserId)
{
    // Built in one buffer: the params text may be large.
    const std::string strHead = BuildNativeCallText(UnicodeToUtf8(StrFunction.GetString()), std::string());
    std::string strScript;
    strScript.reserve(2 * (strParamsJson.size() + strHead.size()) + 32);  // the most the escapes take
    strScript += "executeJS('";
    // With empty params the head ends in "params":}}, so cutting two characters leaves the place
    // where the params text belongs. The two braces are added again below and need no escaping.
    AppendEscaped(strScript, strHead.substr(0, strHead.size() - 2));  // up to "params":
    AppendEscaped(strScript, strParamsJson);
    strScript += "}}');";
    return ExecuteScript(iBrowserId, strScript);
}

// Runs the text as it is, so any value inside it must already be escaped. As in ExecuteJs, -1
// addresses all pages and the result counts those reached.
int CJsBridgeRegistry::ExecuteScript(int iBrowserId, const std::string& strScriptUtf8)
{
    const std::vector<PageEntry> aPages = m_aPages;
    int iRan = 0;
    for (const PageEntry& e : aPages) {
        if (iBrowserId != -1 && e.iId != iBrowserId)
            continue;
        const bool bLive = std::any_of(m_aPages.begin(), m_aPages.end(),
                                       [&e](const PageEntry& x) { return x.iId == e.iId && x.pPage == e.pPage; });
        if (!bLive)
            continue;
        e.pPage->RunScript(strScriptUtf8);
        ++iRan;
    }
    return iRan;
}

bool CJsBridgeRegistry::RegisterWindow(const void* pWindow, CJsWindowEntry* pEntry)
{
    // Ownership passes in every case: when the result is false the entry is deleted on return, and
    // the caller must not touch it again. A window that already has a table keeps the old one.
    std::unique_ptr<CJsWindowEntry> pOwned(pEntry);
    if (!pWindow || !pOwned || m_mapEntries.count(pWindow))
        return false;
    m_mapEntries[pWindow] = std::shared_ptr<CJsWindowEntry>(pOwned.release());
    return true;
}

void CJsBridgeRegistry::UnregisterWindow(const void* pWindow)
{
    // Drops the registry's own reference; a table whose row is running lives on through the copies
    // in DispatchCommand.
    m_mapEntries.erase(pWindow);
}

// The entry stays owned by the registry, so the pointer must not be kept past UnregisterWindow or
// a reset.
const CJsWindowEntry* CJsBridgeRegistry::FindEntry(const void* pWindow) const
{
    auto it = m_mapEntries.find(pWindow);
    return it == m_mapEntries.end() ? nullptr : it->second.get();
}

bool CJsBridgeRegistry::DispatchCommand(const std::string& strEnvelopeUtf8, int iBrowserId,
                                        const std::string& strFrameOrigin)
{
    T_JsEnvelope Envelope;
    if (!ParseEnvelope(strEnvelopeUtf8, Envelope))
        return false;  // not an envelope: dropped without a reply
    // A row may dispatch again (a nested message loop): each call restores the outer frame.
    struct FrameScope {
        CString& StrNow;
        CString StrOuter;
        FrameScope(CString& s, const std::string& strOrigin) : StrNow(s), StrOuter(s)
        {
            StrNow = CString(Utf8ToUnicode(strOrigin).c_str());
        }
        // The destructor restores the frame on every way out, also when a row throws and
        // OnProcessMessageReceived catches it.
        ~FrameScope() { StrNow = StrOuter; }
    } Scope(m_StrCallingFrame, strFrameOrigin);
    // The tables of the windows that host the calling browser come first (nearest first),
    // so a dialog's page reaches its dialog even when the frame has the same row; the
    // others follow in the order of their window objects. Shared copies keep each table
    // alive while its row runs, whatever the row does to the registry.
    std::vector<std::shared_ptr<CJsWindowEntry>> aOrder;
    // An unknown id has no window, so this loop adds nothing and only the plain order below
    // applies.
    for (HWND h = FindPageWindow(iBrowserId); h && ::IsWindow(h); h = ::GetParent(h))
        for (const auto& [pWindow, pEntry] : m_mapEntries)
            if (pEntry->GetWindow() == h)
                aOrder.push_back(pEntry);
    // Tables already placed are left out, so none is offered the same envelope twice.
    for (const auto& [pWindow, pEntry] : m_mapEntries)
        if (std::find(aOrder.begin(), aOrder.end(), pEntry) == aOrder.end())
            aOrder.push_back(pEntry);
    for (const auto& pEntry : aOrder)
        if (pEntry->Dispatch(strEnvelopeUtf8, iBrowserId))
            return true;
    // A valid envelope without a matching row ends here, and the page gets no reply.
    return false;
}

bool CJsBridgeRegistry::PostCallToWindow(const void* pWindow, const T_CefFunctionCall& Call)
{
    auto it = m_mapEntries.find(pWindow);
    if (it == m_mapEntries.end())
        return false;
    const CJsWindowEntry& Entry = *it->second;
    if (!Entry.GetWindow() || !Entry.GetMessageId())
        return false;
    // The message is handled after this call has returned, so it carries a heap copy. The receiver
    // takes it over from lParam; if posting fails it is deleted here.
    auto* pCopy = new T_CefFunctionCall(Call);
    if (!::PostMessageW(Entry.GetWindow(), Entry.GetMessageId(), 0, reinterpret_cast<LPARAM>(pCopy))) {
        delete pCopy;
        return false;
    }
    return true;
}

void CJsBridgeRegistry::SetMainFrame(CMainFrame* pFrame)
{
    // The handle is kept instead of the pointer, so GetMainFrame can ask the system whether the
    // window still exists.
    m_hMainFrame = pFrame ? pFrame->GetSafeHwnd() : nullptr;
}

CMainFrame* CJsBridgeRegistry::GetMainFrame() const
{
    if (!m_hMainFrame || !::IsWindow(m_hMainFrame))
        return nullptr;
    // FromHandlePermanent returns only an object already attached to the handle and creates no
    // temporary one; a window of another class gives null through the cast.
    return dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(m_hMainFrame));
}

// Forgets the pages as well. ResetTables alone keeps them, so open pages hold on to their ids
// while new tables are registered.
void CJsBridgeRegistry::Reset()
{
    ResetTables();
    m_aPages.clear();
}

void CJsBridgeRegistry::ResetTables()
{
    m_mapEntries.clear();
    m_hMainFrame = nullptr;
}

// The free functions from here on act on the process-wide registry, not on one that a window entry
// may name for itself.
void UnregisterJsBridgeWindow(const void* pWindow)
{
    CJsBridgeRegistry::Instance()->UnregisterWindow(pWindow);
}

void ResetJsBridgeRegistry()
{
    CJsBridgeRegistry::Instance()->Reset();
}

void ResetJsBridgeTables()
{
    CJsBridgeRegistry::Instance()->ResetTables();
}
