// The status bar in a logged-in session: its layout, the ticker's groups and texts, the list
// file read and written, the connection notices and their counters, the signal level, the
// alarm notices and what Stop ends.
#include "app/session_support.h"
#include "app/stub_center.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/AlarmCenter.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "toolbar/StatusBarEx.h"
#include "tinyxml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pt = platform::test;

// Runs the real status bar in a plain host frame within an offline session and replaces what
// surrounds it: balloons and the settings dialog are recorded, servers and login states are faked,
// and prices are swapped in per merchandise. A test that needs a list file writes it before
// MakeBar, then drives the bar by direct calls, window messages or the test clock. The fakes hang
// on the shared document and application, so their pointers must be put back before the session
// ends, and a bar listening to a test's own alarm centres must be destroyed before those centres
// go.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

struct Balloon {
    std::wstring header, body;
    // The number the bar passed on, kept as it is: the tests expect 3 for connection notices and 1
    // for alarms.
    int icon;
};

// A status bar whose balloons and settings dialog are recorded.
class ProbeBar : public CStatusBarEx {
public:
    std::vector<Balloon> balloons;
    bool dialogOk = false;
    T_StatusBarMerch dialogEntries[kStatusMerchCount];
    int dialogSeconds = 5;
    int level = -1;  // -1: measured

protected:
    void ShowBalloon(const CString& h, const CString& b, int icon, CPoint) override
    {
        balloons.push_back({h.GetString(), b.GetString(), icon});
    }
    // Stands in for the user. Cancel leaves both outputs untouched, while OK overwrites the whole
    // list and the period, changed or not. A test therefore copies the bar's present entries into
    // dialogEntries first and edits the copy; otherwise entries it never meant to touch would be
    // replaced as well.
    bool RunMerchSettingsDialog(T_StatusBarMerch* pEntries, int& iSeconds) override
    {
        if (!dialogOk)
            return false;
        for (int i = 0; i < kStatusMerchCount; ++i)
            pEntries[i] = dialogEntries[i];
        iSeconds = dialogSeconds;
        return true;
    }
    int MeasureSignalLevel() const override { return level >= 0 ? level : CStatusBarEx::MeasureSignalLevel(); }
};

// Servers as the connection libraries report them.
struct FakeQuote : CQuoteComm {
    bool connected = true;
    UINT ping = 0;
    CString addr = L"10.0.0.1";
    UINT port = 8000;
    // The connected time GetFlow reports. 0 stands for an unknown time, for which the status text
    // gets no duration line.
    DWORD seconds = 0;
    // Reads the fields at the moment of the call, so a test changes a server between two updates
    // by assigning to them.
    void FillServerState(CServerState& s) const override
    {
        s.m_StrServerAddr = addr;
        s.m_uiPort = port;
        s.m_uiPing = ping;
        s.m_bConnected = connected;
    }
    bool IsConnected() const override { return connected; }
    void GetFlow(ULONGLONG& up, ULONGLONG& down, DWORD& s) const override
    {
        up = down = 0;
        s = seconds;
    }
};
struct FakeQuoteHolder : CQuoteCommHolder {
    // Not owned: these point to fakes that live in the test. Clearing the list means that there is
    // no server, which the bar reports differently from a server that is listed but not connected.
    std::vector<FakeQuote*> comms;
    void GetQuoteComms(CArray<CQuoteComm*, CQuoteComm*>& a) const override
    {
        // Filled from scratch on each call, so servers from an earlier update cannot linger in the
        // caller's array.
        a.RemoveAll();
        for (FakeQuote* c : comms)
            a.Add(c);
    }
};
struct FakeNews : CNewsComm {
    bool connected = true;
    void GetConnectStatus(int& c, CString& t, int& a, int& b) const override
    {
        // The flag goes out as 1 or 0. The other outputs are reset as well, so the caller never
        // reads what its variables held before the call.
        c = connected;
        t.Empty();
        a = b = 0;
    }
    void FillServerState(CNewsServerState& s) const override
    {
        s.m_StrServerAddr = L"10.0.0.9";
        s.m_uiPort = 9000;
        s.m_bConnected = connected;
    }
};
struct FakeNewsClient : CNewsClient {
    std::vector<FakeNews*> comms;
    void Connect(int) override {}
    void Disconnect() override {}
    void GetNewsComms(CArray<CNewsComm*, CNewsComm*>& a) const override
    {
        a.RemoveAll();
        for (FakeNews* c : comms)
            a.Add(c);
    }
};

// A main frame without a window whose connection flags the test sets and whose dialogs and
// charts of later subsystems are recorded.
class FlagFrame : public CMainFrame {
public:
    std::vector<std::string> log;
    std::vector<CWnd*> dialogs;
    // A plain CWnd does not delete itself with its window, so window and object are released
    // separately. The window may already be gone, as after the test that destroys the future-index
    // dialog to have it made again.
    ~FlagFrame() override
    {
        for (CWnd* p : dialogs) {
            if (::IsWindow(p->GetSafeHwnd()))
                p->DestroyWindow();
            delete p;
        }
    }
    // In the notice cases bit 1 says that the quote connection is wanted and bit 2 the news
    // connection, so 3 means both. With a bit clear, the loss counts as the result of a
    // disconnect.
    void SetFlags(DWORD dw) { m_dwConnectFlags = dw; }
    // Logs the kind: 0 for the condition alarm dialog, 1 for the option alarm, 2 for the option
    // monitor and 3 for the future index. The popup is made without WS_VISIBLE, so a dialog a test
    // finds visible was shown by the bar.
    CWnd* CreateAlarmDialog(int iKind) override
    {
        log.push_back("create " + std::to_string(iKind));
        auto* p = new CWnd;
        p->CreateEx(0, AfxRegisterWndClass(0), L"alarm", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
        dialogs.push_back(p);
        return p;
    }
    void ReloadConditionAlarmFlags() override { log.push_back("reload"); }
    // The entry holds command, code and market in that order, as in "chart 33351 399001 1000". The
    // last argument is left out of it.
    bool ShowMerchChart(int iCommand, const CString& StrCode, int iMarketId, int) override
    {
        log.push_back("chart " + std::to_string(iCommand) + " " + std::string(CW2A(StrCode, CP_UTF8)) + " " +
                      std::to_string(iMarketId));
        return true;
    }
};

std::string U8(const CString& s)
{
    // The copy into std::string is needed because the converter's buffer dies at the end of the
    // statement.
    return std::string(CW2A(s, CP_UTF8));
}

// The number a ticker text stands for ("+20.50" is 20.5, "--1.52%" is -1.52); NaN for a text
// that shows no number ("-").
double Value(const CString& StrText)
{
    // Percent signs go first, then the leading run of signs and blanks is skipped while any minus
    // in it is remembered. "--1.52%" becomes "--1.52", the number starts at index 2, and 1.52 is
    // returned as -1.52.
    std::wstring s(StrText.GetString());
    s.erase(std::remove(s.begin(), s.end(), L'%'), s.end());
    bool bNegative = false;
    size_t i = 0;
    for (; i < s.size() && (s[i] == L'+' || s[i] == L'-' || s[i] == L' '); ++i)
        bNegative = bNegative || s[i] == L'-';
    // A text of signs alone, such as the "-" for no value, ends up here.
    if (i >= s.size())
        return std::nan("");
    wchar_t* end = nullptr;
    const double v = std::wcstod(s.c_str() + i, &end);
    // The number has to reach the end of the text. Something like "12abc" gives NaN instead of
    // passing as 12.
    if (!end || *end)
        return std::nan("");
    return bNegative ? -v : v;
}

// Counts the digits after the first point and stops at the first other character, so "+20.50" and
// "-1.52%" both give 2. Without a point p is -1, the loop never runs and the result is 0.
int DecimalsOf(const CString& StrText)
{
    const int p = StrText.Find(L'.');
    int n = 0;
    for (int i = p + 1; p >= 0 && i < StrText.GetLength() && std::iswdigit(StrText[i]); ++i)
        ++n;
    return n;
}

// The direction a text is shown in: +1 rising, -1 falling, 0 flat.
int Direction(const CString& StrText)
{
    // A lone "-" means no value and has to count as flat, hence the test of the length. The minus
    // is looked for before the plus, so a text holding both counts as falling.
    if (StrText.Find(L'-') >= 0 && StrText.GetLength() > 1)
        return -1;
    return StrText.Find(L'+') >= 0 ? 1 : 0;
}

// Adds up the differences of the three channels and allows 24 in total, which lets slightly
// blended text pixels match. Differences of 10, 10 and 4 still pass, 10, 10 and 5 do not.
bool Near(COLORREF a, COLORREF b)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) + std::abs(int(GetGValue(a)) - int(GetGValue(b))) +
               std::abs(int(GetBValue(a)) - int(GetBValue(b))) <=
           24;
}

// Where the client area lies in the window's picture.
CPoint ClientOffset(CWnd* pWnd)
{
    // Slot rectangles are in client coordinates, while a captured picture starts at the window's
    // corner. The result is what has to be added to a client point to find its pixel, and is not
    // zero when the window has a border.
    CRect rcWindow;
    pWnd->GetWindowRect(&rcWindow);
    CPoint pt(0, 0);
    pWnd->ClientToScreen(&pt);
    return CPoint(pt.x - rcWindow.left, pt.y - rcWindow.top);
}

// The lines of a status text.
std::vector<std::wstring> Lines(const CString& StrText)
{
    // Empty lines in the middle are kept, so that the line after a server's is found at its index
    // plus 1. A final newline adds no empty line, and a last line without one is not lost.
    std::vector<std::wstring> out;
    std::wstring s(StrText.GetString()), line;
    for (wchar_t ch : s) {
        if (ch == L'\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

// The first line holding a text, -1 when none does.
int LineWith(const std::vector<std::wstring>& lines, const std::wstring& text)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::wstring::npos)
            return int(i);
    return -1;
}

// The whole numbers of a text in their order.
std::vector<int> Numbers(const CString& StrText)
{
    std::vector<int> out;
    // -1 means that no number is being read, which keeps a real 0 apart from no number at all:
    // "0天12" gives 0 and 12.
    int value = -1;
    // Runs one step past the end and reads a blank there, so a number that closes the text is
    // stored too.
    for (int i = 0; i <= StrText.GetLength(); ++i) {
        const wchar_t ch = i < StrText.GetLength() ? StrText[i] : L' ';
        if (ch >= L'0' && ch <= L'9') {
            value = (value < 0 ? 0 : value * 10) + (ch - L'0');
        } else if (value >= 0) {
            out.push_back(value);
            value = -1;
        }
    }
    return out;
}

std::string ReadAll(const fs::path& p)
{
    // Binary mode keeps the line ends as they are, so two readings compare byte for byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class StatusBarTest : public ::testing::Test {
protected:
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    CPlexarDoc* doc = nullptr;
    fs::path home;
    CString resources;
    CFrameWnd* host = nullptr;
    // Owned by the fixture and deleted in DestroyBar, whereas host deletes itself when its window
    // is destroyed.
    ProbeBar* bar = nullptr;
    // The document's own holders, saved so that TearDown can replace the pointers to a test's
    // fakes.
    CQuoteCommHolder* oldQuotes = nullptr;
    CNewsClient* oldNews = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("statusbar");
        resources = CPathFactory::GetResourcePath();
        CPathFactory::SetRootsForTest(CString(home.c_str()), resources);
        CString error;
        center = apptest::OpenOfflineSession(app, L"baruser", error);
        ASSERT_NE(center, nullptr);
        doc = app.m_pDocument;
        oldQuotes = doc->m_pQuoteCommHolder;
        oldNews = doc->m_pNewsClient;
    }

    void TearDown() override
    {
        // The bar goes before the document's pointers change and before the session ends. A test
        // that gave the document local alarm centres has to call DestroyBar itself, because its
        // locals are gone by the time this runs.
        DestroyBar();
        doc->m_pQuoteCommHolder = oldQuotes;
        doc->m_pNewsClient = oldNews;
        doc->m_pAlarmCenter = nullptr;
        doc->m_pOptAlarmCenter = nullptr;
        doc->m_pOptMonitorCenter = nullptr;
        app.m_pMainWnd = nullptr;
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // iWidth is the outer width of the host and decides how many ticker slots fit beside the areas
    // at the right. A list file has to be in place before this call, as the tests read its effect
    // on the bar straight afterwards. Before a second call within one test, DestroyBar must run,
    // or the first bar would be lost.
    void MakeBar(int iWidth = 1400)
    {
        host = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(host->Create(nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, iWidth, 200)));
        bar = new ProbeBar;
        ASSERT_TRUE(bar->Create(host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, AFX_IDW_STATUS_BAR));
        static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        ASSERT_TRUE(bar->SetIndicators(kIndicators, 4));
        host->RecalcLayout();
        pt::Pump();
    }

    // Destroying the host's window takes the bar's window along, so the bar's object is deleted
    // only after that. Both pointers are cleared, which lets TearDown call this again after a test
    // already has.
    void DestroyBar()
    {
        if (host && ::IsWindow(host->GetSafeHwnd()))
            host->DestroyWindow();
        host = nullptr;
        delete bar;
        bar = nullptr;
    }

    fs::path UserFile() const
    {
        // Worked out on each call from the current roots. The user name has to match the one SetUp
        // logs in with, or the tests would look at another user's file.
        return fs::path(std::string(CW2A(CPathFactory::GetSaveConfigFileName(L"StatusBarMerch.xml", L"baruser"), CP_UTF8)));
    }

    void WriteUserFile(const std::string& body)
    {
        // The folder need not exist in a fresh home. The temporary stream below closes at the end
        // of its statement, so the file is complete when a bar reads it.
        fs::create_directories(UserFile().parent_path());
        std::ofstream(UserFile(), std::ios::binary) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" << body;
    }
};

TEST_F(StatusBarTest, LayoutFromTheRightEndAndSlotsThatDoNotFitGetNoWidth)
{
    MakeBar(1400);
    CRect rc;
    bar->GetClientRect(&rc);
    // With R as the client's right edge, the connection icon spans R-29 to R-5, the alarm icon
    // R-61 to R-45, the recent icon R-96 to R-77 and the search edit R-334 to R-112. The ticker
    // therefore has to end left of R-334.
    const CRect r1 = bar->GetConnectionRect(), r2 = bar->GetAlarmRect(), r3 = bar->GetRecentRect();
    EXPECT_EQ(r1.right, rc.right - 5);
    EXPECT_EQ(r1.Width(), 24);
    EXPECT_EQ(r1.Height(), 18);
    EXPECT_EQ(r2.right, r1.left - 16);
    EXPECT_EQ(r2.Width(), 16);
    EXPECT_EQ(r3.right, r2.left - 16);
    EXPECT_EQ(r3.Width(), 19);
    const CRect edit = bar->GetEditRect();
    EXPECT_EQ(edit.right, r3.left - 16);
    EXPECT_EQ(edit.Width(), 222);
    ASSERT_TRUE(::IsWindow(bar->GetSearchEdit().GetSafeHwnd()));
    EXPECT_EQ(bar->GetImRect(), CRect(-1, -1, -1, -1));
    // Four slots of 240 with a gap of 15 (no main frame), starting 10 pixels in.
    EXPECT_EQ(bar->GetSlot(0).m_rect.left, 10);
    // The slots start at 10, 265, 520 and 775, so the fourth ends at 1015. With 10 pixels kept
    // free before the edit and 334 taken from there to the edge, the client has to be at least
    // 1359 wide, which a host of 1400 gives.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(bar->GetSlot(i).m_rect.left, bar->GetSlot(i - 1).m_rect.right + 15) << i;
        EXPECT_EQ(bar->GetSlot(i).m_rect.Width(), 240) << i;
    }
    // Groups share their rectangles.
    EXPECT_EQ(bar->GetSlot(13).m_rect, bar->GetSlot(1).m_rect);
    DestroyBar();

    // A narrow bar: the slots that would end within 10 pixels of the edit get no width.
    MakeBar(800);
    // At 800 the edit starts at 466 at most, so a slot may end at 456 at most. Slot 0 ends at 250
    // and fits; slot 1 would run from 265 to 505 and does not.
    const CRect narrowEdit = bar->GetEditRect();
    EXPECT_EQ(bar->GetSlot(0).m_rect.Width(), 240);
    int zero = 0;
    for (int i = 1; i < 4; ++i) {
        const CRect& s = bar->GetSlot(i).m_rect;
        if (s.Width() == 0) {
            ++zero;
            // A collapsed slot sits directly at the end of the one before it, without the gap of
            // 15, so several in a row share one position.
            EXPECT_EQ(s.left, bar->GetSlot(i - 1).m_rect.right);
        } else {
            EXPECT_LE(s.right, narrowEdit.left - 10);
        }
    }
    EXPECT_GE(zero, 2);
}

TEST_F(StatusBarTest, GroupsRotateOverTheShownOnesAndPauseUnderTheMouse)
{
    struct Case {
        const char* name;
        int hidden[4];  // hide flag of each group's first entry
        int start;
        std::vector<int> sequence;
    };
    const Case cases[] = {
        {"all shown", {0, 0, 0, 0}, 0, {1, 2, 3, 0, 1}},
        {"second and fourth hidden", {0, 1, 0, 1}, 0, {2, 0, 2}},
        {"first hidden", {1, 0, 0, 1}, 1, {2, 0, 1}},  // past group 3 the first is taken untested
        {"all hidden", {1, 1, 1, 1}, 4, {0, 0}},
    };
    // Each case needs a bar of its own, because the list and the starting group come from the file
    // the bar was created with.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"StatusBarMerch\"><timer timer=\"5\"/>";
        // Orders 0, 4, 8 and 12 are the first entries of the four groups, and their hide flags
        // alone vary here: they decide whether a group takes part in the rotation. The other
        // twelve entries are left out of the file.
        for (int g = 0; g < 4; ++g)
            body += "<merch order=\"" + std::to_string(g * 4) + "\" name=\"x\" market=\"0\" code=\"000001\" hide=\"" +
                    std::to_string(c.hidden[g]) + "\"/>";
        WriteUserFile(body + "</XMLDATA>");
        MakeBar();
        // The start is the first shown group, or 4, one past the last group, when none is shown.
        EXPECT_EQ(bar->GetCurrentGroup(), c.start);
        // With groups 1 and 3 hidden, a step from 0 skips 1 and lands on 2, the next skips 3 and
        // wraps to 0. With 0 and 3 hidden the wrap still lands on 0, since the search stops there
        // without looking at its flag, and the step after that reaches 1.
        for (int next : c.sequence) {
            bar->RotateGroup();
            EXPECT_EQ(bar->GetCurrentGroup(), next);
        }
        DestroyBar();
    }

    // Over a visible slot the rotation pauses; leaving the bar resumes it.
    WriteUserFile("<XMLDATA><merch order=\"0\" name=\"x\" market=\"0\" code=\"000001\" hide=\"0\"/>"
                  "<merch order=\"4\" name=\"y\" market=\"0\" code=\"000001\" hide=\"0\"/></XMLDATA>");
    // Groups 0 and 1 are both shown, so an unpaused rotation would have to leave group 0. With a
    // single group, staying at 0 would prove nothing about the pause.
    MakeBar();
    const CPoint inSlot = bar->GetSlot(0).m_rect.CenterPoint();
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inSlot.x, inSlot.y));
    EXPECT_TRUE(bar->IsPaused());
    bar->RotateGroup();
    EXPECT_EQ(bar->GetCurrentGroup(), 0);
    bar->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(bar->IsPaused());
    bar->RotateGroup();
    EXPECT_EQ(bar->GetCurrentGroup(), 1);
}

// A merchandise's realtime price set by the test, as a push leaves it; the merchandise's own
// record comes back when the test ends.
class FakePrice {
public:
    // Swaps the pointer instead of writing into the record in place, so the former record, or a
    // null, comes back untouched. The merchandise points into this object meanwhile: it must stay
    // where it is in memory and end before the session does. Two of them on one merchandise have
    // to end in the reverse order of their creation.
    explicit FakePrice(CMerch* pMerch) : m_pMerch(pMerch), m_pOld(pMerch->m_pRealtimePrice)
    {
        pMerch->m_pRealtimePrice = &m_Price;
    }
    ~FakePrice() { m_pMerch->m_pRealtimePrice = m_pOld; }
    // Changes the record in place and tells nobody. The bar shows the new values after its next
    // RebuildTicker.
    void Set(float fNew, float fClose)
    {
        m_Price.m_fPriceNew = fNew;
        m_Price.m_fPricePrevClose = fClose;
    }

private:
    CMerch* m_pMerch;
    CRealtimePrice* m_pOld;
    CRealtimePrice m_Price;
};

TEST_F(StatusBarTest, TickerShowsTheMarketsValuesWithTheMerchandisesDecimals)
{
    CMerch* index = center->GetMerchManager()->FindMerch(L"000001", 0);
    CMerch* stock = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_TRUE(index && stock);
    // Slots 0 and 2 name merchandise that exists, under names which differ from their own, and
    // slot 1 a code that is not found. That shows which source the displayed name comes from.
    WriteUserFile("<XMLDATA><timer timer=\"3\"/><merch order=\"0\" name=\"a\" market=\"0\" code=\"000001\" hide=\"0\"/>"
                  "<merch order=\"1\" name=\"未知\" market=\"0\" code=\"999999\" hide=\"0\"/>"
                  "<merch order=\"2\" name=\"b\" market=\"1\" code=\"600000\" hide=\"0\"/></XMLDATA>");
    MakeBar();
    EXPECT_EQ(bar->GetRotateSeconds(), 3);
    // A found merchandise takes its own name; one not found keeps the entry's.
    EXPECT_EQ(bar->GetSlot(0).m_StrName, index->m_MerchInfo.m_StrMerchCnName);
    EXPECT_EQ(bar->GetSlot(2).m_StrName, stock->m_MerchInfo.m_StrMerchCnName);
    EXPECT_EQ(bar->GetSlot(1).m_StrName, CString(L"未知"));

    FakePrice price(index);
    struct Case {
        const char* name;
        float fNew, fClose;
    };
    const Case cases[] = {
        {"rising", 3300.5f, 3280.0f},
        {"falling", 3250.0f, 3300.0f},
        {"small fall", 3299.87f, 3300.0f},
        {"flat", 3300.0f, 3300.0f},
    };
    // The tolerances follow from the decimals: with 2 of them fUnit is 0.01, and a correctly
    // rounded text may differ from the value by up to 0.005.
    const int iDec = index->m_MerchInfo.m_iSaveDec;
    const double fUnit = std::pow(10.0, -iDec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        price.Set(c.fNew, c.fClose);
        bar->RebuildTicker();
        const T_StatusArea& s = bar->GetSlot(0);
        // The price with the merchandise's decimals.
        EXPECT_NEAR(Value(s.m_StrPrice), c.fNew, fUnit / 2) << U8(s.m_StrPrice);
        EXPECT_EQ(DecimalsOf(s.m_StrPrice), iDec) << U8(s.m_StrPrice);
        // The change against the previous close, signed; a change of nothing shows no number.
        const double fChange = double(c.fNew) - double(c.fClose);
        // A change smaller than half a unit rounds to nothing, so a text without a number is
        // expected instead of "0.00".
        if (std::abs(fChange) < fUnit / 2) {
            EXPECT_TRUE(std::isnan(Value(s.m_StrChange))) << U8(s.m_StrChange);
        } else {
            EXPECT_NEAR(Value(s.m_StrChange), fChange, fUnit / 2) << U8(s.m_StrChange);
            EXPECT_EQ(DecimalsOf(s.m_StrChange), iDec) << U8(s.m_StrChange);
            EXPECT_EQ(Direction(s.m_StrChange), fChange > 0 ? 1 : -1) << U8(s.m_StrChange);
        }
        // The percent with two decimals and its sign.
        const double fPercent = fChange / c.fClose * 100;
        // A percent that rounds to 0.00 is left unchecked. The small fall is such a case: -0.13
        // against 3300 is about -0.004 percent, while its change still has to be shown with its
        // sign.
        if (std::abs(fPercent) >= 0.005) {
            EXPECT_EQ(s.m_StrPercent.Right(1), CString(L"%"));
            // The margin is slightly above half of 0.01 because the rising case falls exactly
            // between two texts: 20.5 / 3280 is 0.625 percent, and both 0.62 and 0.63 have to
            // pass.
            EXPECT_NEAR(Value(s.m_StrPercent), fPercent, 0.0051) << U8(s.m_StrPercent);
            EXPECT_EQ(DecimalsOf(s.m_StrPercent), 2) << U8(s.m_StrPercent);
            EXPECT_EQ(Direction(s.m_StrPercent), fPercent > 0 ? 1 : -1) << U8(s.m_StrPercent);
        }
    }
    // No deal yet: the previous close stands for the price, with no change.
    price.Set(0.0f, 3300.0f);
    bar->RebuildTicker();
    EXPECT_NEAR(Value(bar->GetSlot(0).m_StrPrice), 3300.0, fUnit / 2);
    EXPECT_TRUE(std::isnan(Value(bar->GetSlot(0).m_StrChange)));
    EXPECT_TRUE(std::isnan(Value(bar->GetSlot(0).m_StrPercent)));
    // A previous close of 0 keeps the former percent while the price follows.
    price.Set(3300.5f, 3280.0f);
    bar->RebuildTicker();
    // Taken after a rebuild with both prices present, so the former percent is a real number here
    // and not the "-" of the step with no deal. Otherwise the comparison below could hold without
    // anything having been kept.
    const CString before = bar->GetSlot(0).m_StrPercent;
    price.Set(3310.0f, 0.0f);
    bar->RebuildTicker();
    EXPECT_EQ(bar->GetSlot(0).m_StrPercent, before);
    EXPECT_NEAR(Value(bar->GetSlot(0).m_StrPrice), 3310.0, fUnit / 2);
    // Not found: no numbers at all.
    for (const CString* t : {&bar->GetSlot(1).m_StrPrice, &bar->GetSlot(1).m_StrChange, &bar->GetSlot(1).m_StrPercent})
        EXPECT_TRUE(std::isnan(Value(*t))) << U8(*t);
}

TEST_F(StatusBarTest, TickerColoursFollowTheDirectionAndTheNumbersFollowTheName)
{
    CMerch* index = center->GetMerchManager()->FindMerch(L"000001", 0);
    ASSERT_NE(index, nullptr);
    WriteUserFile("<XMLDATA><merch order=\"0\" name=\"a\" market=\"0\" code=\"000001\" hide=\"0\"/></XMLDATA>");
    MakeBar();
    FakePrice price(index);
    const int old_skin = CSkinManager::GetSkinType();
    struct Case {
        const char* name;
        float fNew, fClose;
        int direction;
    };
    const Case cases[] = {{"rising", 3300.5f, 3280.0f, 1}, {"falling", 3250.0f, 3300.0f, -1}, {"flat", 3300.0f, 3300.0f, 0}};
    // The colours are fetched inside the loop, after the change of skin, so the picture is
    // compared with the values of the skin it was painted in.
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        pt::Pump();
        const COLORREF clrRise = CFaceScheme::Instance()->GetSysColorEx(6);
        const COLORREF clrFlat = CFaceScheme::Instance()->GetSysColorEx(7);
        const COLORREF clrFall = CFaceScheme::Instance()->GetSysColorEx(8);
        const COLORREF clrName = CSkinManager::Ins()->GetOneColor(ESOCStatusName);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (skin ? " white" : " black"));
            price.Set(c.fNew, c.fClose);
            bar->RebuildTicker();
            // Rebuilding computes the texts and repainting draws them. Both have to happen before
            // the capture, or the picture would show the previous case.
            bar->RedrawWindow();
            const pt::Capture shot = pt::CaptureWindow(bar->GetSafeHwnd());
            const CPoint off = ClientOffset(bar);
            const CRect slot = bar->GetSlot(0).m_rect;
            // The starting values lie beyond any pixel position, so the first match sets them. If
            // no number pixel is found, numbersRight stays at -1 and the check of the right end
            // fails.
            int rise = 0, fall = 0, flat = 0, nameRight = -1, numbersLeft = INT_MAX, numbersRight = -1;
            for (int y = slot.top; y < slot.bottom; ++y)
                for (int x = slot.left; x < slot.right; ++x) {
                    const COLORREF px = shot.at(x + off.x, y + off.y);
                    const bool bRise = Near(px, clrRise), bFall = Near(px, clrFall), bFlat = Near(px, clrFlat);
                    rise += bRise;
                    fall += bFall;
                    flat += bFlat;
                    // The colours of the numbers are tried before that of the name. A pixel close
                    // to both flat and name counts as a number, which is why the positions are not
                    // compared in the flat case.
                    if (bRise || bFall || bFlat) {
                        numbersLeft = std::min(numbersLeft, x);
                        numbersRight = std::max(numbersRight, x);
                    } else if (Near(px, clrName)) {
                        nameRight = std::max(nameRight, x);
                    }
                }
            // Price, change and percent all in the colour of the direction.
            EXPECT_GT(c.direction > 0 ? rise : c.direction < 0 ? fall : flat, 40);
            // No pixel at all may have a colour of the wrong direction. A single text left in
            // another colour, say the percent, is enough to fail.
            if (c.direction != 1) {
                EXPECT_EQ(rise, 0);
            }
            if (c.direction != -1) {
                EXPECT_EQ(fall, 0);
            }
            // The name first, the numbers after it, the percent at the slot's right end (the
            // grey of flat numbers is too close to the name's to tell them apart).
            if (c.direction != 0) {
                EXPECT_GE(nameRight, slot.left);
                EXPECT_LT(nameRight, numbersLeft);
                EXPECT_GE(numbersRight, slot.right - 15);
            }
        }
        EXPECT_TRUE(pt::RenderToPng(bar->GetSafeHwnd(),
                                    pt::OutputPath(std::string("status_bar_ticker_") + (skin ? "white" : "black") + ".png")));
    }
    // Restores the process-wide skin, since both values were set in turn above.
    CSkinManager::Ins()->ChangeSkinType(old_skin, CString(), false);
}

TEST_F(StatusBarTest, APushChangesTheSlotsOfItsMerchandiseAtTheNextRebuild)
{
    const struct {
        int market;
        const wchar_t* code;
    } merchs[] = {{0, L"000001"}, {1000, L"399001"}, {1, L"600000"}, {1, L"600036"}};
    std::string body = "<XMLDATA>";
    // Held by pointer because the merchandise stores the address of the record inside each object.
    // Kept by value, the objects would move when the vector grows and leave those addresses
    // pointing at freed memory.
    std::vector<std::unique_ptr<FakePrice>> prices;
    for (int i = 0; i < 4; ++i) {
        CMerch* m = center->GetMerchManager()->FindMerch(merchs[i].code, merchs[i].market);
        ASSERT_NE(m, nullptr) << i;
        prices.push_back(std::make_unique<FakePrice>(m));
        // New prices of 10, 11, 12 and 13 against a close of 10 give every slot a price of its
        // own, so two swapped slots would be noticed.
        prices.back()->Set(10.0f + float(i), 10.0f);
        body += "<merch order=\"" + std::to_string(i) + "\" name=\"x\" market=\"" + std::to_string(merchs[i].market) +
                "\" code=\"" + U8(merchs[i].code) + "\" hide=\"0\"/>";
    }
    WriteUserFile(body + "</XMLDATA>");
    MakeBar();
    bar->RebuildTicker();
    // Each slot shows its own merchandise, in the list's order.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Value(bar->GetSlot(i).m_StrPrice), 10.0 + i, 0.001) << i;
    std::vector<CString> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(bar->GetSlot(i).m_StrPrice + L"|" + bar->GetSlot(i).m_StrChange + L"|" + bar->GetSlot(i).m_StrPercent);

    // A push moves the third merchandise: a repaint alone recomputes nothing.
    prices[2]->Set(9.5f, 10.0f);
    // Redrawing alone leaves the text of slot 2 at 12, although the record already says 9.5.
    bar->RedrawWindow();
    EXPECT_NEAR(Value(bar->GetSlot(2).m_StrPrice), 12.0, 0.001);
    bar->RebuildTicker();
    // 9.5 against a close of 10 is a change of -0.5, which is -5 percent.
    EXPECT_NEAR(Value(bar->GetSlot(2).m_StrPrice), 9.5, 0.001);
    EXPECT_NEAR(Value(bar->GetSlot(2).m_StrChange), -0.5, 0.001);
    EXPECT_NEAR(Value(bar->GetSlot(2).m_StrPercent), -5.0, 0.001);
    EXPECT_EQ(Direction(bar->GetSlot(2).m_StrChange), -1);
    // The untouched slots have to keep their three texts exactly, so a rebuild cannot mix up the
    // records.
    for (int i : {0, 1, 3})
        EXPECT_EQ(bar->GetSlot(i).m_StrPrice + L"|" + bar->GetSlot(i).m_StrChange + L"|" + bar->GetSlot(i).m_StrPercent,
                  before[size_t(i)])
            << i;

    // The heartbeat repaints the bar only when what it paints changed: a painted bar stays
    // valid over beats that change nothing, and a slot's new text makes the next beat repaint.
    auto invalid = [&] {
        RECT rc;
        // Passing FALSE asks for the pending area without erasing anything, and the query does not
        // validate it. Calling this therefore leaves the state it reports unchanged.
        return ::GetUpdateRect(bar->GetSafeHwnd(), &rc, FALSE) != FALSE;
    };
    // RDW_UPDATENOW paints before the call returns. The bar is then valid, and anything pending
    // later was caused by the beats under test.
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(invalid());
    for (int i = 0; i < 3; ++i)
        bar->OnHeartbeat();
    EXPECT_FALSE(invalid()) << "nothing changed";
    prices[1]->Set(12.5f, 10.0f);
    // The rebuild prepares the new text; the expectation is checked after the beat that follows,
    // which leaves the repaint pending until UpdateWindow paints it.
    bar->RebuildTicker();
    bar->OnHeartbeat();
    EXPECT_TRUE(invalid()) << "a slot's price changed";
    bar->UpdateWindow();
    bar->OnHeartbeat();
    EXPECT_FALSE(invalid()) << "painted again: nothing owed";
    prices.clear();
}

TEST_F(StatusBarTest, StartedTheTickerFollowsTheMarketAndStoppedItNoLonger)
{
    CMerch* index = center->GetMerchManager()->FindMerch(L"000001", 0);
    ASSERT_NE(index, nullptr);
    WriteUserFile("<XMLDATA><merch order=\"0\" name=\"a\" market=\"0\" code=\"000001\" hide=\"0\"/></XMLDATA>");
    MakeBar();
    // Started, the bar asks for the prices as they stand and follows them by itself.
    bar->Start();
    // The request for prices is handled by the worker, so it has to be idle before the bar can be
    // expected to have an answer.
    ASSERT_TRUE(center->WaitWorkerIdle(10000));
    // Steps the test clock by 60 up to 40 times and stops as soon as slot 0 shows a number. The
    // bound keeps a bar that never receives a price from looping forever.
    for (int i = 0; i < 40 && std::isnan(Value(bar->GetSlot(0).m_StrPrice)); ++i) {
        pt::AdvanceClock(60);
        pt::Pump();
    }
    // An assertion and not an expectation, because the next line dereferences the pointer.
    ASSERT_NE(index->m_pRealtimePrice, nullptr);
    const CRealtimePrice& rt = *index->m_pRealtimePrice;
    const double fUnit = std::pow(10.0, -index->m_MerchInfo.m_iSaveDec);
    EXPECT_NEAR(Value(bar->GetSlot(0).m_StrPrice), rt.m_fPriceNew, fUnit / 2);
    // A smaller difference may be shown as "-", which has no number to compare.
    if (std::abs(rt.m_fPriceNew - rt.m_fPricePrevClose) >= fUnit) {
        EXPECT_NEAR(Value(bar->GetSlot(0).m_StrChange), double(rt.m_fPriceNew) - rt.m_fPricePrevClose, fUnit);
    }

    // Stopped, the heartbeat goes on (the bar keeps showing the connection) but the ticker no
    // longer follows the prices.
    bar->Stop();
    EXPECT_FALSE(bar->IsStarted());
    const CString StrShown = bar->GetSlot(0).m_StrPrice;
    {
        FakePrice moved(index);
        // Ten above the shown price, so a rebuild would change the text for certain.
        moved.Set(float(Value(StrShown)) + 10.0f, 3000.0f);
        // More than twice the number of beats between two rebuilds. Wherever the count stood when
        // the bar was stopped, a ticker still running would have rebuilt within them.
        for (int i = 0; i < 2 * CStatusBarEx::kTickerRebuildTicks + 2; ++i)
            bar->OnHeartbeat();
        EXPECT_EQ(bar->GetSlot(0).m_StrPrice, StrShown);
    }
    // Makes the running timers due at once and collects their ids from the queue without
    // dispatching them. The set merges repeats, and the exact comparison fails both for a missing
    // timer and for a further one left running.
    pt::MakeTimersDue(bar->GetSafeHwnd());
    std::set<UINT_PTR> due;
    MSG m;
    while (::PeekMessageW(&m, bar->GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_REMOVE))
        due.insert(m.wParam);
    EXPECT_EQ(due, (std::set<UINT_PTR>{CStatusBarEx::kTimerHeartbeat, CStatusBarEx::kTimerRotate}));
}

// A center manager whose markets' record lists the test sets.
struct RecordsCenter : apptest::StubCenter {
    std::map<int, std::vector<T_MarketRecord>> lists;
    void GetMarketRecords(int iMarketId, CMarketRecordArray& a) const override
    {
        a.RemoveAll();
        // A market without a list gives an empty array. find() is used because operator[] would
        // add an entry and cannot be called in a const method.
        auto it = lists.find(iMarketId);
        if (it != lists.end())
            for (const T_MarketRecord& r : it->second)
                a.Add(r);
    }
};

T_MarketRecord Record(int64_t t, int rise, double amount = 1e9)
{
    T_MarketRecord r;
    r.m_iTime = t;
    r.m_iRiseCount = rise;
    // Rise and fall always add up to 100, so one argument is enough to make two records of the
    // same time differ.
    r.m_iFallCount = 100 - rise;
    r.m_fAmount = amount;
    return r;
}

TEST_F(StatusBarTest, LatestRecordsOfTheTwoMarketsAreKeptWhenNewerOrChanged)
{
    MakeBar();
    RecordsCenter records;
    // From here the bar asks this centre for records. The session's own one has to be back before
    // records goes out of scope, which the last line of the test sees to.
    doc->m_pAbsCenterManager = &records;
    auto repainted = [&] {
        RECT rc;
        return ::GetUpdateRect(bar->GetSafeHwnd(), &rc, FALSE) != FALSE;
    };
    auto kept = [&](int market) {
        T_MarketRecord r;
        // A pair of -1 stands for a market with no record kept, which no real record in the steps
        // can equal.
        return bar->GetLatestRecord(market, r) ? std::make_pair(r.m_iTime, r.m_iRiseCount) : std::make_pair(int64_t(-1), -1);
    };
    struct Step {
        const char* name;
        // Each change builds on the lists the earlier steps left behind, so the steps depend on
        // their order and cannot be moved or run alone.
        std::function<void()> change;
        std::pair<int64_t, int> shanghai, shenzhen;
        bool repaint;
    };
    const Step steps[] = {
        {"nothing yet", [] {}, {-1, -1}, {-1, -1}, false},
        {"a first record", [&] { records.lists[0] = {Record(60, 10)}; }, {60, 10}, {-1, -1}, true},
        {"the same again", [] {}, {60, 10}, {-1, -1}, false},
        {"a later one", [&] { records.lists[0].push_back(Record(120, 12)); }, {120, 12}, {-1, -1}, true},
        {"the same minute changed", [&] { records.lists[0].back() = Record(120, 13); }, {120, 13}, {-1, -1}, true},
        {"the same minute, other turnover", [&] { records.lists[0].back() = Record(120, 13, 2e9); }, {120, 13}, {-1, -1}, true},
        {"an older newest", [&] { records.lists[0] = {Record(60, 40)}; }, {120, 13}, {-1, -1}, false},
        {"Shenzhen", [&] { records.lists[1000] = {Record(120, 7)}; }, {120, 13}, {120, 7}, true},
        {"another market", [&] { records.lists[1] = {Record(900, 1)}; }, {120, 13}, {120, 7}, false},
    };
    // A record replaces the kept one when its time is later, or when the time is equal and some
    // value differs. After (120, 13) the list shrinks to (60, 40), which is older, so (120, 13)
    // stays and nothing is repainted.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Clears what an earlier step left pending, so an invalid area afterwards comes from this
        // refresh alone.
        bar->ValidateRect(nullptr);
        bar->RefreshLatestRecords();
        EXPECT_EQ(kept(0), step.shanghai);
        EXPECT_EQ(kept(1000), step.shenzhen);
        EXPECT_EQ(repainted(), step.repaint);
    }
    T_MarketRecord r;
    EXPECT_TRUE(bar->GetLatestRecord(0, r));
    // The turnover from the step that changed nothing else: an equal rise count did not hide it,
    // and the older record that came later did not overwrite it.
    EXPECT_EQ(r.m_fAmount, 2e9);
    EXPECT_FALSE(bar->GetLatestRecord(1, r));
    doc->m_pAbsCenterManager = center;
}

TEST_F(StatusBarTest, ListFileReadRules)
{
    // One line per rule. Orders 16 and -1 lie just outside the valid 0 to 15, order 1 appears
    // twice, and the entry of order 2 lacks its code.
    WriteUserFile("<XMLDATA>"
                  "<merch order=\"0\" name=\"a\" market=\"0\" code=\"000001\" hide=\"2\"/>"
                  "<timer timer=\"9\"/>"
                  "<merch order=\"1\" name=\"first\" market=\"0\" code=\"000001\"/>"
                  "<merch order=\"1\" name=\"later\" market=\"1000\" code=\"399001\" hide=\"0\"/>"
                  "<merch order=\"16\" name=\"out\" market=\"0\" code=\"000001\" hide=\"0\"/>"
                  "<merch order=\"-1\" name=\"out\" market=\"0\" code=\"000001\" hide=\"0\"/>"
                  "<merch order=\"2\" name=\"no code\" market=\"0\" hide=\"0\"/>"
                  "</XMLDATA>");
    MakeBar();
    EXPECT_EQ(bar->GetRotateSeconds(), 5);  // a timer after a merch element is not read
    EXPECT_EQ(bar->GetEntry(0).m_iHide, 1);  // any non-zero hides
    EXPECT_EQ(bar->GetEntry(1).m_iMarketId, 1000);  // the later of one order wins
    EXPECT_EQ(bar->GetEntry(1).m_StrCode, CString(L"399001"));
    EXPECT_EQ(bar->GetEntry(2).m_StrCode, GetDefaultStatusMerchs()[2].m_StrCode);  // skipped
    // Positions the file does not fill come out hidden, order 2 among them, although its code is
    // the default one.
    for (int i = 2; i < kStatusMerchCount; ++i)
        EXPECT_EQ(bar->GetEntry(i).m_iHide, 1) << i;
}

TEST_F(StatusBarTest, ChangesOfTheUserAreSavedOncePerOkAndReadBack)
{
    ASSERT_FALSE(fs::exists(UserFile()));
    MakeBar();
    // Without a list of the user's the shipped list applies, and the user's changes may be saved.
    EXPECT_FALSE(bar->IsReadOnly());
    EXPECT_EQ(bar->GetEntry(0).m_StrCode, CString(L"000001"));
    EXPECT_EQ(bar->GetEntry(8).m_iHide, 1);
    // The whole list is copied before the edits, because OK replaces all entries at once.
    for (int i = 0; i < kStatusMerchCount; ++i)
        bar->dialogEntries[i] = bar->GetEntry(i);
    // Hides the first entry of group 0 and fills the first entry of group 2. That touches both the
    // entries and the rotation, and the new bar at the end is checked for both.
    bar->dialogEntries[0].m_iHide = 1;
    bar->dialogEntries[8].m_StrName = L"深证成指";
    bar->dialogEntries[8].m_iMarketId = 1000;
    bar->dialogEntries[8].m_StrCode = L"399001";
    bar->dialogEntries[8].m_iHide = 0;
    bar->dialogSeconds = 3;

    // Cancelled: nothing changes, nothing is written.
    bar->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(fs::exists(UserFile()));
    // The default code is still there, so the edits made for the dialog did not reach the bar
    // through Cancel.
    EXPECT_EQ(bar->GetEntry(8).m_StrCode, CString(L"600000"));

    bar->dialogOk = true;
    bar->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(fs::exists(UserFile()));
    EXPECT_FALSE(bar->IsDirty());
    EXPECT_EQ(bar->GetRotateSeconds(), 3);
    {
        // The period first, then the sixteen entries by position; nothing marks it read only.
        TiXmlDocument saved;
        ASSERT_TRUE(saved.LoadFile(UserFile().string().c_str(), TIXML_ENCODING_UTF8));
        const TiXmlElement* root = saved.RootElement();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Attribute("readonly"), nullptr);
        const TiXmlElement* timer = root->FirstChildElement();
        ASSERT_NE(timer, nullptr);
        EXPECT_STREQ(timer->Value(), "timer");
        EXPECT_STREQ(timer->Attribute("timer"), "3");
        int order = 0;
        // Walks the siblings after the timer and compares each with the bar's entry at that
        // position. The count after the loop shows that none of them is missing or surplus.
        for (const TiXmlElement* e = timer->NextSiblingElement(); e; e = e->NextSiblingElement(), ++order) {
            EXPECT_STREQ(e->Value(), "merch");
            EXPECT_EQ(std::atoi(e->Attribute("order")), order);
            const T_StatusBarMerch& entry = bar->GetEntry(order);
            EXPECT_EQ(CString(CA2W(e->Attribute("name"), CP_UTF8)), entry.m_StrName) << order;
            EXPECT_EQ(CString(CA2W(e->Attribute("code"), CP_UTF8)), entry.m_StrCode) << order;
            EXPECT_EQ(std::atoi(e->Attribute("market")), entry.m_iMarketId) << order;
            EXPECT_EQ(std::atoi(e->Attribute("hide")), entry.m_iHide) << order;
        }
        EXPECT_EQ(order, kStatusMerchCount);
    }

    // The same choice again changes nothing and writes nothing.
    const auto stamp = fs::last_write_time(UserFile());
    // The file is dated back by an hour. A second write right after the first could otherwise
    // carry the same time and go unnoticed.
    fs::last_write_time(UserFile(), stamp - std::chrono::hours(1));
    bar->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(fs::last_write_time(UserFile()), stamp - std::chrono::hours(1));

    // Read back by a new bar.
    DestroyBar();
    MakeBar();
    EXPECT_EQ(bar->GetRotateSeconds(), 3);
    EXPECT_EQ(bar->GetEntry(8).m_iMarketId, 1000);
    EXPECT_EQ(bar->GetEntry(8).m_iHide, 0);
    EXPECT_EQ(bar->GetEntry(0).m_iHide, 1);
    // Entry 0 is hidden now, so the new bar starts at group 1.
    EXPECT_EQ(bar->GetCurrentGroup(), 1);
}

TEST_F(StatusBarTest, AListMarkedReadOnlyIsNotWritten)
{
    WriteUserFile("<XMLDATA readonly=\"1\"><timer timer=\"4\"/></XMLDATA>");
    // The raw bytes are kept for comparison, so even a rewrite with the same meaning but another
    // layout would show.
    const std::string before = ReadAll(UserFile());
    MakeBar();
    EXPECT_TRUE(bar->IsReadOnly());
    for (int i = 0; i < kStatusMerchCount; ++i)
        bar->dialogEntries[i] = bar->GetEntry(i);
    bar->dialogEntries[0].m_iHide = 0;
    bar->dialogOk = true;
    bar->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(bar->GetEntry(0).m_iHide, 0);  // applies until the program ends
    EXPECT_EQ(ReadAll(UserFile()), before);
}

// An online center manager: logged in, with an authentication error when told.
struct OnlineCenter : apptest::StubCenter {
    struct Auth : CAuthClientHolder {
        // Empty means no error. With a text here the bar marks the first quote server with an
        // authentication error and lists no further quote server.
        CString fail;
        bool IsLoaded() const override { return true; }
        CString GetFailText() const override { return fail; }
        CLoginUser* GetUser() const override { return nullptr; }
        BOOL Login(const CString&, const CString&) override { return FALSE; }
        void Logout() override {}
        void OnTimerTick() override {}
        bool CheckAuthorization() override { return true; }
    } auth;
    // Logged in unless a test says otherwise. The bar reads it at each update, so assigning a new
    // state takes effect at the next one.
    int state = ELSLoggedIn;
    CAuthClientHolder* GetAuthClientHolder() override { return &auth; }
    int GetLoginState() const override { return state; }
};

TEST_F(StatusBarTest, ConnectionTextAndNoticesWithTheirCounters)
{
    FlagFrame main;
    // The bar finds the connection flags through the application's main window, so the frame needs
    // no window of its own for this.
    app.m_pMainWnd = &main;
    FakeQuote q1, q2;
    FakeQuoteHolder quotes;
    FakeNews n1;
    FakeNewsClient news;
    quotes.comms = {&q1, &q2};
    news.comms = {&n1};
    doc->m_pQuoteCommHolder = &quotes;
    doc->m_pNewsClient = &news;
    MakeBar();
    OnlineCenter online;
    doc->m_pAbsCenterManager = &online;
    bar->Start();
    bar->KillTimer(CStatusBarEx::kTimerHeartbeat);  // the test runs the updates itself

    // 90061 is 86400 + 3600 + 60 + 1, one of each unit, so a duration missing any of its parts
    // would show. The second server keeps 0 seconds.
    q1.seconds = 90061;
    q2.addr = L"10.0.0.2";
    bar->UpdateConnectionStatus();
    {
        // Each connected server in its order, quote servers first, each with its state and how
        // long it has been connected.
        const std::vector<std::wstring> lines = Lines(bar->GetStatusText());
        const int first = LineWith(lines, L"10.0.0.1:8000"), second = LineWith(lines, L"10.0.0.2:8000");
        const int news = LineWith(lines, L"10.0.0.9:9000");
        ASSERT_GE(first, 0);
        ASSERT_GT(second, first);
        ASSERT_GT(news, second);
        EXPECT_NE(lines[size_t(first)].find(L"认证成功"), std::wstring::npos);
        // The duration stands on the line after its server's, which is why Lines must not drop any
        // line in between.
        EXPECT_NE(lines[size_t(first) + 1].find(CStatusBarEx::FormatDuration(90061).GetString()), std::wstring::npos);
        EXPECT_NE(lines[size_t(second)].find(L"认证成功"), std::wstring::npos);
        EXPECT_EQ(LineWith(lines, L"天"), first + 1);  // the second server's time is unknown
        EXPECT_NE(lines[size_t(news)].find(L"资讯"), std::wstring::npos);
    }
    EXPECT_TRUE(bar->IsQuoteConnected());
    EXPECT_TRUE(bar->IsNewsConnected());
    EXPECT_TRUE(bar->balloons.empty());

    // The quote servers' authentication state, as the login reports it.
    struct AuthCase {
        int state;
        const wchar_t* said;
    };
    // Connecting and logging in share one text and the idle state has another. The state comes
    // from the login, so both servers have to show the same.
    for (const AuthCase& a : {AuthCase{ELSLogging, L"认证中"}, AuthCase{ELSConnecting, L"认证中"}, AuthCase{ELSIdle, L"未认证"}}) {
        online.state = a.state;
        bar->UpdateConnectionStatus();
        const std::vector<std::wstring> lines = Lines(bar->GetStatusText());
        for (const wchar_t* addr : {L"10.0.0.1:8000", L"10.0.0.2:8000"}) {
            const int at = LineWith(lines, addr);
            ASSERT_GE(at, 0) << a.state;
            EXPECT_NE(lines[size_t(at)].find(a.said), std::wstring::npos) << a.state;
        }
        EXPECT_EQ(LineWith(lines, L"天"), -1) << "no connection time before the authentication";
    }
    online.state = ELSLoggedIn;

    // An authentication error ends the quote listing with its line.
    online.auth.fail = L"expired";
    bar->UpdateConnectionStatus();
    {
        const std::vector<std::wstring> lines = Lines(bar->GetStatusText());
        const int first = LineWith(lines, L"10.0.0.1:8000");
        ASSERT_GE(first, 0);
        EXPECT_NE(lines[size_t(first)].find(L"认证错误"), std::wstring::npos);
        // Listing stops at the first server for the quotes alone; the news server still follows.
        EXPECT_EQ(LineWith(lines, L"10.0.0.2:8000"), -1);
        EXPECT_GT(LineWith(lines, L"10.0.0.9:9000"), first);
    }
    online.auth.fail.Empty();

    struct Case {
        const char* name;
        bool quoteLost, newsLost;
        DWORD flags;
        const wchar_t* header;
        int shown;  // balloons over six updates
    };
    // A loss is announced a limited number of times: 4 for a wanted quote connection, 2 for a
    // wanted news connection, and once when the connection was given up on purpose. With both lost
    // there is a single common notice under a header of its own, counted like the quote one, and
    // not two side by side.
    const Case cases[] = {
        {"quote lost, wanted", true, false, 1, L"行情连接中断", 4},
        {"quote lost after a disconnect", true, false, 0, L"行情连接中断", 1},
        {"news lost, wanted", false, true, 2, L"资讯连接中断", 2},
        {"news lost after a disconnect", false, true, 0, L"资讯连接中断", 1},
        {"all lost, wanted", true, true, 3, L"连接中断", 4},
        {"all lost after a disconnect", true, true, 0, L"连接中断", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main.SetFlags(c.flags);
        q1.connected = q2.connected = true;
        n1.connected = true;
        bar->UpdateConnectionStatus();  // back: the counters restart
        EXPECT_EQ(bar->GetNoticeCount(CStatusBarEx::kNoticeQuote), 0);
        EXPECT_EQ(bar->GetNoticeCount(CStatusBarEx::kNoticeNews), 0);
        bar->balloons.clear();
        q1.connected = q2.connected = !c.quoteLost;
        n1.connected = !c.newsLost;
        // Six updates are more than the largest number of notices expected, so the count also
        // proves that they stop by themselves.
        for (int i = 0; i < 6; ++i)
            bar->UpdateConnectionStatus();
        ASSERT_EQ(int(bar->balloons.size()), c.shown);
        EXPECT_EQ(bar->balloons[0].header, c.header);
        EXPECT_EQ(bar->balloons[0].icon, 3);
        EXPECT_EQ(bar->balloons[0].body, std::wstring(bar->GetStatusText().GetString()));
    }

    // No quote server at all: said so, followed by the news lines, and no loss notice.
    q1.connected = q2.connected = true;
    n1.connected = true;
    bar->UpdateConnectionStatus();
    // Removing the servers is not the same as disconnecting them: with an empty list nothing
    // counts as lost, even though quotes were connected one update earlier.
    quotes.comms.clear();
    bar->balloons.clear();
    bar->UpdateConnectionStatus();
    // Said first, and the news server is still listed.
    const CString StrNone = bar->GetStatusText();
    EXPECT_EQ(StrNone.Find(L"未连接行情服务器"), 0) << U8(StrNone);
    EXPECT_GT(StrNone.Find(L"10.0.0.9:9000"), 0) << U8(StrNone);
    EXPECT_TRUE(bar->balloons.empty());

    // The center manager's notices: reconnecting always, unstable only with promptnet.
    bar->ShowReconnectNotice();
    ASSERT_EQ(bar->balloons.size(), 1u);
    EXPECT_EQ(bar->balloons[0].header, L"网络状况不稳定");
    EXPECT_EQ(bar->balloons[0].icon, 3);
    bar->ShowUnstableNotice();
    // Still the one balloon of the reconnect notice; this call added none.
    EXPECT_EQ(bar->balloons.size(), 1u);  // promptnet is 0 in the shipped configuration
    // A server that serves again (after a failover) takes the reconnection notice away.
    ASSERT_FALSE(bar->GetStatusText().IsEmpty());
    bar->ClearReconnectNotice();
    EXPECT_TRUE(bar->GetStatusText().IsEmpty());

    // Losses are not announced while the bar is stopped.
    bar->Stop();
    quotes.comms = {&q1};
    q1.connected = false;
    main.SetFlags(1);
    bar->balloons.clear();
    bar->UpdateConnectionStatus();
    EXPECT_TRUE(bar->balloons.empty());
    // The loss is counted although no balloon appears: stopping the bar silences the notice, not
    // the bookkeeping.
    EXPECT_EQ(bar->GetNoticeCount(CStatusBarEx::kNoticeQuote), 1);
    // The session's centre is put back while online still exists, so the document never points to
    // a dead object.
    doc->m_pAbsCenterManager = center;
}

// While no quote server serves (the user's cut, a lost link tried again) the ticker's prices
// stand still, and they look it: no rise or fall colour until a server serves again; the
// connection icon tells the loss meanwhile.
TEST_F(StatusBarTest, TickerPricesLoseTheirColoursWhileNoServerServes)
{
    CMerch* index = center->GetMerchManager()->FindMerch(L"000001", 0);
    ASSERT_NE(index, nullptr);
    WriteUserFile("<XMLDATA><merch order=\"0\" name=\"a\" market=\"0\" code=\"000001\" hide=\"0\"/></XMLDATA>");
    MakeBar();
    FakePrice price(index);
    price.Set(3300.5f, 3280.0f);
    FlagFrame main;
    app.m_pMainWnd = &main;
    main.SetFlags(1);
    FakeQuote q;
    FakeQuoteHolder quotes;
    quotes.comms = {&q};
    doc->m_pQuoteCommHolder = &quotes;
    OnlineCenter online;
    const COLORREF clrRise = CFaceScheme::Instance()->GetSysColorEx(6);
    auto RisePixels = [&] {
        // The faked centre is in place for the connection update alone. The session's own one,
        // which knows the merchandise, is back before the ticker is rebuilt.
        doc->m_pAbsCenterManager = &online;
        bar->UpdateConnectionStatus();
        doc->m_pAbsCenterManager = center;
        bar->RebuildTicker();
        bar->RedrawWindow();
        const pt::Capture shot = pt::CaptureWindow(bar->GetSafeHwnd());
        const CPoint off = ClientOffset(bar);
        const CRect slot = bar->GetSlot(0).m_rect;
        int n = 0;
        for (int y = slot.top; y < slot.bottom; ++y)
            for (int x = slot.left; x < slot.right; ++x)
                n += Near(shot.at(x + off.x, y + off.y), clrRise);
        return n;
    };
    // The price record stays at a rise throughout, so a lack of rising pixels can come only from
    // the lost connection. The third step shows that the colour returns without a new price.
    const struct Step {
        const char* what;
        bool connected;
        bool stale;
    } steps[] = {{"serving", true, false}, {"lost", false, true}, {"back", true, false}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        q.connected = st.connected;
        const int n = RisePixels();
        EXPECT_EQ(bar->AreQuotesStale(), st.stale);
        EXPECT_EQ(bar->IsQuoteConnected(), st.connected);
        // Uses the same threshold of 40 pixels as the colour test, while a stale ticker may not
        // have a single one.
        if (st.stale)
            EXPECT_EQ(n, 0);
        else
            EXPECT_GT(n, 40);
    }
    EXPECT_TRUE(pt::RenderToPng(bar->GetSafeHwnd(), pt::OutputPath("status_bar_ticker_back.png")));
    app.m_pMainWnd = nullptr;
}

TEST_F(StatusBarTest, SignalLevelFollowsTheServersAnswerTime)
{
    FakeQuote q;
    FakeQuoteHolder quotes;
    quotes.comms = {&q};
    doc->m_pQuoteCommHolder = &quotes;
    MakeBar();
    struct Case {
        bool connected;
        UINT ping;
        int level;
    };
    // Slower answers lower the level from 3 to 0, and a server that is not connected gives 0 even
    // with a ping of 20. The values lie well inside their bands, so the exact limits between them
    // are not fixed here.
    const Case cases[] = {{true, 20, 3}, {true, 150, 2}, {true, 500, 1}, {true, 1500, 0}, {false, 20, 0}};
    for (const Case& c : cases) {
        q.connected = c.connected;
        q.ping = c.ping;
        bar->RefreshSignalLevel();
        EXPECT_EQ(bar->GetSignalLevel(), c.level) << c.ping;
    }
}

TEST_F(StatusBarTest, FormatDurationSplitsSecondsIntoDaysHoursMinutesAndSeconds)
{
    // 0 gives an empty text and not four zeros; the connection text relies on this for a server
    // whose time is unknown.
    EXPECT_TRUE(CStatusBarEx::FormatDuration(0).IsEmpty());
    struct Case {
        DWORD seconds;
        std::vector<int> parts;  // days, hours, minutes, seconds
    };
    // Once there is a duration, units of 0 are written too: 59 seconds give 0, 0, 0, 59. The last
    // value is two seconds short of three days and brings hours, minutes and seconds close to
    // their limits together.
    const Case cases[] = {{90061, {1, 1, 1, 1}}, {59, {0, 0, 0, 59}}, {3600, {0, 1, 0, 0}}, {2 * 86400 + 23 * 3600 + 59 * 60 + 58, {2, 23, 59, 58}}};
    for (const Case& c : cases) {
        const CString StrText = CStatusBarEx::FormatDuration(c.seconds);
        EXPECT_EQ(Numbers(StrText), c.parts) << U8(StrText);
        // Each number with its unit, largest first.
        const int d = StrText.Find(L"天"), h = StrText.Find(L"小时"), m = StrText.Find(L"分"), s = StrText.Find(L"秒");
        // The day unit must not stand at position 0, since its number has to come before it.
        EXPECT_TRUE(0 < d && d < h && h < m && m < s) << U8(StrText);
    }
}

TEST_F(StatusBarTest, AlarmBalloonsFollowTheCentresSwitches)
{
    // Declared before the bar starts listening to them and destroyed when the test ends, ahead of
    // TearDown. That is why the test destroys the bar itself at the end.
    CAlarmCenterNew condition;
    COptAlarmCenter option;
    COptMonitorCenter monitor;
    doc->m_pAlarmCenter = &condition;
    doc->m_pOptAlarmCenter = &option;
    doc->m_pOptMonitorCenter = &monitor;
    MakeBar();
    bar->Start();
    EXPECT_TRUE(condition.HasNotify(bar));
    EXPECT_TRUE(option.HasNotify(bar));
    EXPECT_TRUE(monitor.HasNotify(bar));
    CMerch* merch = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(merch, nullptr);
    CArbitrage arbitrage;
    arbitrage.m_MerchA.m_pMerch = merch;
    arbitrage.m_MerchB.m_pMerch = merch;
    arbitrage.m_eArbPrice = EAPDDifference;

    struct Case {
        const char* name;
        int alarm, prompt;
        // A mask in which 16 is the bit for balloons; 8 has other bits than that one and so gives
        // none.
        unsigned type;
        bool balloon;
    };
    // A balloon takes three things at once: the switch on, the prompt off and bit 16 set. Each
    // later case breaks exactly one of them.
    const Case cases[] = {
        {"switch on, prompt off, balloon type", 1, 0, 16, true},
        {"prompt on", 1, 1, 16, false},
        {"switch off", 0, 0, 16, false},
        {"no balloon bit", 1, 0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three centres are set alike, so the outcome is the same for each alarm kind in the
        // loop below.
        for (CAlarmCenterBase* centre : std::initializer_list<CAlarmCenterBase*>{&condition, &option, &monitor}) {
            centre->SetAlarmFlag(c.alarm);
            centre->SetPromptFlag(c.prompt);
            centre->SetAlarmtType(c.type);
        }
        for (int kind : {0, 1, 2}) {
            bar->balloons.clear();
            bar->OnMerchAlarm(merch, L"价格突破", kind, -1);
            ASSERT_EQ(bar->balloons.size(), c.balloon ? 1u : 0u) << kind;
            if (c.balloon) {
                EXPECT_EQ(bar->balloons[0].header, L"预警");
                // The merchandise's name, then what the alarm says.
                const std::wstring& body = bar->balloons[0].body;
                EXPECT_EQ(body.find(merch->m_MerchInfo.m_StrMerchCnName.GetString()), 0u);
                EXPECT_NE(body.find(L"价格突破"), std::wstring::npos);
                EXPECT_EQ(bar->balloons[0].icon, 1);
            }
        }
        // Arbitrage alarms follow the same rule.
        bar->balloons.clear();
        bar->OnArbitrageAlarm(&arbitrage, L"价差上破");
        ASSERT_EQ(bar->balloons.size(), c.balloon ? 1u : 0u);
        if (c.balloon) {
            const std::wstring& body = bar->balloons[0].body;
            EXPECT_EQ(body.find(arbitrage.GetShowName().GetString()), 0u);
            EXPECT_NE(body.find(L"价差上破"), std::wstring::npos);
        }
    }

    // An option system alarm names the first contract that exists.
    condition.SetAlarmFlag(1);
    // The last case left the type at 8, so the option centre is set up again in full before its
    // alarm is tried.
    option.SetAlarmFlag(1);
    option.SetPromptFlag(0);
    option.SetAlarmtType(16);
    // The first contract has an unknown code, the second a known code in the wrong market, and the
    // third exists. Reaching its name shows that the search goes on past failures and compares
    // market and code together.
    T_OptAlarmContract contracts[3];
    contracts[0].m_iMarketId = 1;
    std::strcpy(contracts[0].m_szCode, "999990");
    contracts[1].m_iMarketId = 7;
    std::strcpy(contracts[1].m_szCode, "600000");
    contracts[2].m_iMarketId = 1;
    std::strcpy(contracts[2].m_szCode, "600000");
    bar->balloons.clear();
    bar->OptSysAlarm(contracts, 3);
    ASSERT_EQ(bar->balloons.size(), 1u);
    EXPECT_EQ(bar->balloons[0].body.find(merch->m_MerchInfo.m_StrMerchCnName.GetString()), 0u);
    EXPECT_NE(bar->balloons[0].body.find(L"总量和上日未平仓均满足"), std::wstring::npos);
    bar->balloons.clear();
    // With a count of 1 the search ends at the contract that does not exist, so there is no name
    // to show and no balloon. The valid one in the same array must not be reached.
    bar->OptSysAlarm(contracts, 1);
    EXPECT_TRUE(bar->balloons.empty());

    // Stopped, the bar still hears the centres: it listens from Start until it goes.
    bar->Stop();
    EXPECT_FALSE(bar->IsStarted());
    EXPECT_TRUE(condition.HasNotify(bar));
    EXPECT_TRUE(option.HasNotify(bar));
    EXPECT_TRUE(monitor.HasNotify(bar));
    condition.SetPromptFlag(0);
    // The loop left this centre at type 8, which would suppress the balloon for a reason other
    // than the stop.
    condition.SetAlarmtType(16);
    bar->balloons.clear();
    bar->OnMerchAlarm(merch, L"价格突破", 0, -1);
    EXPECT_EQ(bar->balloons.size(), 1u);
    const CAlarmNotify* listener = bar;  // compared only, once the bar is gone
    DestroyBar();  // while the centres it names still exist
    for (CAlarmCenterBase* centre : std::initializer_list<CAlarmCenterBase*>{&condition, &option, &monitor})
        EXPECT_FALSE(centre->HasNotify(listener));
}

TEST_F(StatusBarTest, AlarmDialogsComeHiddenAtTheStartAndCommandsShowOrToggleThem)
{
    CAlarmCenterNew condition;  // outlives the frame, whose own status bar names it too
    FlagFrame main;
    app.m_pMainWnd = &main;
    doc->m_pAlarmCenter = &condition;
    MakeBar();
    // The market synchronisation: the four dialogs come into being, none shown.
    bar->ShowAlarmDialog(false);
    bar->ToggleOptionAlarmDialog(false);
    bar->ToggleOptionMonitorDialog(false);
    bar->ToggleFutureIndexAlarmDialog(false);
    EXPECT_EQ(main.log, (std::vector<std::string>{"create 0", "create 1", "create 2", "create 3"}));
    for (CWnd* p : main.dialogs)
        EXPECT_FALSE(p->IsWindowVisible());
    // A command shows the condition alarm dialog; it stays the one dialog.
    bar->ShowAlarmDialog(true);
    // main.log still holds the four creations after this, as the final count shows: the command
    // reused the existing dialog.
    EXPECT_TRUE(main.m_pDlgAlarm->IsWindowVisible());
    // An option dialog toggles.
    bar->ToggleOptionAlarmDialog(true);
    EXPECT_TRUE(main.m_pDlgOptAlarm->IsWindowVisible());
    bar->ToggleOptionAlarmDialog(true);
    EXPECT_FALSE(main.m_pDlgOptAlarm->IsWindowVisible());
    // A future-index dialog whose window is gone is made again.
    main.m_pDlgFiAlarm->DestroyWindow();
    // The frame's pointer is still set, but its window no longer exists, so the pointer alone must
    // not decide whether the dialog can be shown.
    bar->ToggleFutureIndexAlarmDialog(true);
    EXPECT_EQ(main.log.back(), "create 3");
    EXPECT_TRUE(main.m_pDlgFiAlarm->IsWindowVisible());
    // The four creations at the start and the one remade.
    EXPECT_EQ(main.log.size(), 5u);

    // A new state of the switch reaches the condition dialog; notices of the option centres do not.
    bar->Start();
    // Drops the creations and anything Start caused, so the next comparison sees the effect of the
    // switch alone.
    main.log.clear();
    condition.SetAlarmFlag(1);
    EXPECT_EQ(main.log, (std::vector<std::string>{"reload"}));
    // A null centre stands for a sender other than the condition centre. The same change from
    // there must not reload the condition dialog.
    bar->OnAlarmChanged(nullptr, kAlarmChangeSwitch, 1);
    EXPECT_EQ(main.log.size(), 1u);
    bar->Stop();
    DestroyBar();  // while the centre it names still exists
}

TEST_F(StatusBarTest, ASlotOpensItsTrendChartAfterTheMouseRestedOnItOrOnADoubleClick)
{
    FlagFrame main;
    app.m_pMainWnd = &main;
    WriteUserFile("<XMLDATA><merch order=\"0\" name=\"a\" market=\"1000\" code=\"399001\" hide=\"0\"/></XMLDATA>");
    MakeBar();
    // The centre of the slot, so hover, clicks and double click all meet the same entry.
    const CPoint p = bar->GetSlot(0).m_rect.CenterPoint();
    const LPARAM lp = MAKELPARAM(p.x, p.y);
    // A press before the mouse has rested on the slot does nothing. The same message after
    // WM_MOUSEHOVER opens the chart, so the hover state is what makes the difference.
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lp);
    EXPECT_TRUE(main.log.empty());
    bar->SendMessage(WM_MOUSEHOVER, 0, lp);
    EXPECT_TRUE(bar->GetSlot(0).m_bHovered);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lp);
    EXPECT_EQ(main.log, (std::vector<std::string>{"chart 33351 399001 1000"}));
    // Leaving ends the hover, so the double click that follows has to open the chart on its own
    // account.
    bar->SendMessage(WM_MOUSELEAVE, 0, 0);
    main.log.clear();
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lp);
    EXPECT_EQ(main.log, (std::vector<std::string>{"chart 33351 399001 1000"}));
}

} // namespace
