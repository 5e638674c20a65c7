// The clipboard: text in both formats (Chinese included), the open/close
// rules, registered formats, and change notification through the viewer
// chain and format listeners, for our own changes and the desktop's.
#include "afx.h"
#include "platform_test.h"
#include "winclip.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// A viewer written the way Windows programs write one.
struct Viewer {
    // The value SetClipboardViewer returned to this window. The chain is kept by the viewers
    // themselves, so each one has to remember who comes after it; null means it is the last.
    HWND next = nullptr;
    int draws = 0;
    int updates = 0;
    int chainChanges = 0;
    std::wstring seenText;  // read from inside WM_DRAWCLIPBOARD
};
// ViewerProc is given just a window handle, so per-window state lives here, where both the
// procedure and the tests can reach it.
std::map<HWND, Viewer> g_viewers;

// Runs a whole open, read and close session. Clipboard text that is missing gives an empty string,
// while a failed open gives a marker text, so a failed comparison shows which of the two happened.
std::wstring ReadText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return L"<cannot open>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        // The assignment copies up to the terminating null, so the result outlives the unlock and
        // the close. The handle still belongs to the clipboard and must not be freed here.
        text = static_cast<const wchar_t*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

LRESULT CALLBACK ViewerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // Indexing creates an entry for a window not yet in the map, which covers messages that arrive
    // while CreateWindowExW is still running. The reference stays valid through nested sends
    // because std::map does not move its elements on insertion.
    Viewer& v = g_viewers[h];
    switch (m) {
    case WM_DRAWCLIPBOARD:
        ++v.draws;
        // This opens the clipboard from inside the notification, so it yields the text just when
        // the session that made the change has already been closed.
        v.seenText = ReadText(h);
        // Notification reaches windows further down the chain through this forwarding; without it,
        // they would miss the change.
        if (v.next)
            SendMessageW(v.next, m, w, l);
        return 0;
    case WM_CHANGECBCHAIN:
        ++v.chainChanges;
        // w is the window that is leaving and l is the one after it. If the leaver is our next, we
        // link past it; otherwise the message goes on until its predecessor is found. With b.next
        // == a and a leaving with a null next, b.next becomes null.
        if (reinterpret_cast<HWND>(w) == v.next)
            v.next = reinterpret_cast<HWND>(l);
        else if (v.next)
            SendMessageW(v.next, m, w, l);
        return 0;
    case WM_CLIPBOARDUPDATE:
        ++v.updates;
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

HWND MakeWindow()
{
    // A class name can be registered once per process, and each test makes new windows, so
    // registration is remembered across calls.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ViewerProc;
        wc.lpszClassName = L"ClipTestViewer";
        RegisterClassW(&wc);
        registered = true;
    }
    HWND h = CreateWindowExW(0, L"ClipTestViewer", L"viewer", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
    // Starts the counters from zero, discarding whatever messages during creation recorded, and
    // clears any old state if a handle value is reused.
    g_viewers[h] = Viewer{};
    return h;
}

// Sizes the block in bytes with room for the terminating null: L"600000" takes 7 wchar_t. A
// successful SetClipboardData passes ownership to the clipboard; after a refusal the caller still
// owns the block.
HGLOBAL WideBlock(const std::wstring& text)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(h);
    return h;
}

// Copies the bytes unconverted with a terminating null, so the caller decides the encoding.
HGLOBAL BytesBlock(const std::string& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    std::memcpy(GlobalLock(h), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(h);
    return h;
}

bool SetText(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner))
        return false;
    // Emptying also makes the window that opened the clipboard its owner, which GetClipboardOwner
    // reports afterwards.
    EmptyClipboard();
    bool ok = SetClipboardData(CF_UNICODETEXT, WideBlock(text)) != nullptr;
    CloseClipboard();
    return ok;
}

class Clip : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = MakeWindow();
        ASSERT_TRUE(IsWindow(window_));
    }
    void TearDown() override
    {
        // The map is cleared last because ViewerProc still looks windows up in it while they are
        // being destroyed and while leftover messages are pumped.
        for (HWND h : made_)
            DestroyWindow(h);
        DestroyWindow(window_);
        platform::test::Pump();
        g_viewers.clear();
    }
    HWND Another()
    {
        HWND h = MakeWindow();
        made_.push_back(h);
        return h;
    }

    HWND window_ = nullptr;
    std::vector<HWND> made_;
};

// Uses the Windows line end, so the desktop comparison can show it being turned into a single \n.
const std::wstring kQuote = L"上证指数 000001\r\n深证成指 399001";

TEST_F(Clip, ChineseTextRoundTripsInBothFormats)
{
    ASSERT_TRUE(SetText(window_, kQuote));
    EXPECT_EQ(GetClipboardOwner(), window_);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(wide))), kQuote);
    GlobalUnlock(wide);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), wide) << "the same handle until the contents change";
    HANDLE narrow = GetClipboardData(CF_TEXT);
    ASSERT_NE(narrow, nullptr);
    // Narrow text is expected as UTF-8, three bytes for each Chinese character here: the first, 上,
    // is e4 b8 8a.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)),
                 "\xe4\xb8\x8a\xe8\xaf\x81\xe6\x8c\x87\xe6\x95\xb0 000001\r\n\xe6\xb7\xb1\xe8\xaf\x81\xe6\x88\x90\xe6\x8c\x87 399001");
    GlobalUnlock(narrow);
    EXPECT_TRUE(CloseClipboard());

    // The desktop sees the same text with its own line ends.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdWString(L"上证指数 000001\n深证成指 399001"));
}

TEST_F(Clip, NarrowTextIsReadableAsWide)
{
    ASSERT_TRUE(OpenClipboard(window_));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL mine = BytesBlock("600000 \xe6\xb5\xa6\xe5\x8f\x91\xe9\x93\xb6\xe8\xa1\x8c");
    ASSERT_EQ(SetClipboardData(CF_TEXT, mine), mine);
    // Inside the same session the data is already there, in every text format.
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(wide))), L"600000 浦发银行");
    GlobalUnlock(wide);
    ASSERT_TRUE(CloseClipboard());

    // A second session shows that the handle survives closing and that producing the wide text did
    // not replace it.
    ASSERT_TRUE(OpenClipboard(window_));
    EXPECT_EQ(GetClipboardData(CF_TEXT), mine) << "the handle the program set is the clipboard's data";
    CloseClipboard();
    EXPECT_EQ(ReadText(window_), L"600000 浦发银行");
}

TEST_F(Clip, OpenCloseRules)
{
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));
    // Both attempts to set this block are refused, first because nothing is open and later because
    // of the format, so the test keeps ownership and frees it at the end.
    HGLOBAL h = WideBlock(L"x");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    HWND other = Another();
    ASSERT_TRUE(OpenClipboard(window_));
    EXPECT_EQ(GetOpenClipboardWindow(), window_);
    EXPECT_FALSE(OpenClipboard(other)) << "another window has it open";
    EXPECT_TRUE(OpenClipboard(window_)) << "the same window may open it again";
    BOOL fromWorker = TRUE;
    // Passing null gives no window to compare, so the refusal has to come from the main thread's
    // open session. The join makes the result ready before it is checked.
    std::thread([&] { fromWorker = OpenClipboard(nullptr); }).join();
    EXPECT_FALSE(fromWorker);
    // Handles that are not blocks, and GDI formats, are refused.
    int notABlock = 0;
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, &notABlock), nullptr);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, h), nullptr);
    // One close ends the session although the window opened it twice: opens are not counted.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    GlobalFree(h);

    // A session without changes is no change.
    DWORD seq = GetClipboardSequenceNumber();
    ASSERT_TRUE(OpenClipboard(window_));
    CloseClipboard();
    EXPECT_EQ(GetClipboardSequenceNumber(), seq);
    ASSERT_TRUE(SetText(window_, L"changed"));
    EXPECT_NE(GetClipboardSequenceNumber(), seq);
}

TEST_F(Clip, RegisteredFormatsTravelWithTheText)
{
    UINT f = RegisterClipboardFormatW(L"Vexa Merch List");
    EXPECT_GE(f, 0xC000u);
    // Names are matched without regard to case, so this spelling yields the same id.
    EXPECT_EQ(RegisterClipboardFormat(L"VEXA merch list"), f);
    EXPECT_NE(RegisterClipboardFormatW(L"Another Format"), f);
    wchar_t name[64];
    // The returned length leaves out the terminating null: 4 + 1 + 5 + 1 + 4 = 15.
    EXPECT_EQ(GetClipboardFormatNameW(f, name, 64), 15);
    EXPECT_STREQ(name, L"Vexa Merch List");
    EXPECT_EQ(GetClipboardFormatNameW(CF_TEXT, name, 64), 0) << "predefined formats have no name";

    // The explicit length is needed because the third byte is zero, where a C string would end: 4
    // leading bytes plus 5 letters make 9.
    const std::string payload("\x01\x02\x00\x03merch", 9);
    ASSERT_TRUE(OpenClipboard(window_));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, payload.size());
    std::memcpy(GlobalLock(block), payload.data(), payload.size());
    GlobalUnlock(block);
    ASSERT_NE(SetClipboardData(f, block), nullptr);
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, WideBlock(L"600000")), nullptr);
    CloseClipboard();

    EXPECT_TRUE(IsClipboardFormatAvailable(f));
    ASSERT_TRUE(OpenClipboard(window_));
    std::vector<UINT> formats;
    // Enumeration starts from 0 and each call takes the previous format; a return of 0 ends it.
    // The clipboard must stay open throughout.
    for (UINT e = EnumClipboardFormats(0); e; e = EnumClipboardFormats(e))
        formats.push_back(e);
    EXPECT_NE(std::find(formats.begin(), formats.end(), f), formats.end());
    EXPECT_NE(std::find(formats.begin(), formats.end(), UINT(CF_UNICODETEXT)), formats.end());
    EXPECT_EQ(CountClipboardFormats(), int(formats.size()));
    HANDLE got = GetClipboardData(f);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(GlobalSize(got), payload.size());
    EXPECT_EQ(std::memcmp(GlobalLock(got), payload.data(), payload.size()), 0);
    GlobalUnlock(got);
    CloseClipboard();

    // The desktop replacing the contents drops our format.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    EXPECT_FALSE(IsClipboardFormatAvailable(f));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(Clip, ViewerChainGetsEveryChangeAndReadsIt)
{
    HWND a = window_;
    HWND b = Another();
    // The first WM_DRAWCLIPBOARD arrives inside this call, before the result is stored, so next is
    // still null when it is handled.
    g_viewers[a].next = SetClipboardViewer(a);
    EXPECT_EQ(g_viewers[a].next, nullptr);
    EXPECT_EQ(g_viewers[a].draws, 1) << "a new viewer hears about the current contents at once";
    g_viewers[b].next = SetClipboardViewer(b);
    EXPECT_EQ(g_viewers[b].next, a);
    EXPECT_EQ(GetClipboardViewer(), b);
    EXPECT_EQ(g_viewers[b].draws, 1);
    EXPECT_EQ(g_viewers[a].draws, 1) << "b did not know its next viewer yet, as on Windows";

    ASSERT_TRUE(SetText(b, kQuote));
    EXPECT_EQ(g_viewers[b].draws, 2);
    EXPECT_EQ(g_viewers[a].draws, 2) << "passed on by b";
    EXPECT_EQ(g_viewers[b].seenText, kQuote) << "the clipboard is closed before viewers are told";
    EXPECT_EQ(g_viewers[a].seenText, kQuote);

    // a leaves: the head (b) is told and takes a's next.
    ChangeClipboardChain(a, g_viewers[a].next);
    // The message named a, which matched b's next, so b took over a's null next and had nobody to
    // forward to.
    EXPECT_EQ(g_viewers[b].chainChanges, 1);
    EXPECT_EQ(g_viewers[b].next, nullptr);
    ASSERT_TRUE(SetText(b, L"second"));
    EXPECT_EQ(g_viewers[b].draws, 3);
    EXPECT_EQ(g_viewers[a].draws, 2);

    // b (the head) leaves: nobody is left to tell.
    ChangeClipboardChain(b, g_viewers[b].next);
    EXPECT_EQ(GetClipboardViewer(), nullptr);
    ASSERT_TRUE(SetText(b, L"third"));
    EXPECT_EQ(g_viewers[b].draws, 3);
    EXPECT_EQ(g_viewers[a].draws, 2);
}

TEST_F(Clip, DesktopChangesReachViewersAsWindowsText)
{
    SetClipboardViewer(window_);
    // Joining the chain already caused one draw, so the count is taken after it and the desktop
    // change is measured from there.
    int before = g_viewers[window_].draws;
    DWORD seq = GetClipboardSequenceNumber();
    QGuiApplication::clipboard()->setText(QString::fromStdWString(L"来自其他程序\n第二行"));
    EXPECT_EQ(g_viewers[window_].draws, before + 1);
    EXPECT_EQ(g_viewers[window_].seenText, L"来自其他程序\r\n第二行");
    EXPECT_NE(GetClipboardSequenceNumber(), seq);
    // The change came from outside any of our windows, so there is no owner to report.
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    ChangeClipboardChain(window_, nullptr);
}

TEST_F(Clip, FormatListenersGetOnePostedUpdatePerChange)
{
    ASSERT_TRUE(AddClipboardFormatListener(window_));
    ASSERT_TRUE(SetText(window_, L"one"));
    EXPECT_EQ(g_viewers[window_].updates, 0) << "posted, not sent";
    // Posted messages wait in the queue until it is pumped, so the counter moves here and not
    // inside SetText.
    platform::test::Pump();
    EXPECT_EQ(g_viewers[window_].updates, 1);

    QGuiApplication::clipboard()->setText(QStringLiteral("two"));
    platform::test::Pump();
    EXPECT_EQ(g_viewers[window_].updates, 2);

    ASSERT_TRUE(RemoveClipboardFormatListener(window_));
    // The first call already took the window off the list, so a second removal has nothing to
    // remove and fails.
    EXPECT_FALSE(RemoveClipboardFormatListener(window_));
    ASSERT_TRUE(SetText(window_, L"three"));
    platform::test::Pump();
    // Still 2 after pumping: the third change posted nothing to the removed listener.
    EXPECT_EQ(g_viewers[window_].updates, 2);
}

} // namespace
