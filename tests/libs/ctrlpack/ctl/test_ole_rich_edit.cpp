// COleRichEditCtrl: the addresses of its text become links that tell the parent when they
// are clicked (and name their text), plain text does not; one format colours the whole text
// and its background.
#include "ctl_test_support.h"

#include "ctrlpack/OleRichEditCtrl.h"

#include <string>
#include <vector>

using namespace ctltest;

namespace {

// Runs a rich edit control as the child of a host window that listens for WM_NOTIFY. The fixture's
// callback filters EN_LINK button presses and stores each link's text in clicked, which the link
// test compares after every simulated click. The format test reads character formats back and then
// looks for the colours in a capture of the window.
constexpr COLORREF kBack = RGB(250, 250, 210);
constexpr COLORREF kText = RGB(20, 20, 140);

class OleRichEdit : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        host = std::make_unique<CHost>(420, 160, RGB(255, 255, 255));
        host->m_watched = {WM_NOTIFY};
        // Every WM_NOTIFY starts with an NMHDR, but only EN_LINK carries an ENLINK, so the code is
        // checked before the second cast.
        host->m_onMsg = [this](UINT, WPARAM, LPARAM l) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(l);
            if (hdr->code != EN_LINK)
                return;
            const auto* link = reinterpret_cast<const ENLINK*>(l);
            // EN_LINK also comes for other mouse messages, such as moves and the release; counting
            // the press alone gives one entry for each click.
            if (link->msg == WM_LBUTTONDOWN)
                clicked.push_back(std::wstring(edit.GetLinkText(*link).GetString()));
        };
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                CRect(0, 0, 420, 160), host.get(), 1167));
    }
    void TearDown() override
    {
        // The control goes while its parent, which receives its notifications, still exists.
        edit.DestroyWindow();
        host.reset();
        SkinTest::TearDown();
    }
    // The client point of a character of the text.
    CPoint At(const CString& text, const wchar_t* what, int extra = 2)
    {
        // The string passed must be the control's own text and contain the word, since the index
        // found in it is used as a character position. The offsets move the point from the
        // character's top left corner into its body.
        const CPoint p = edit.GetCharPos(text.Find(what));
        return CPoint(p.x + extra, p.y + 6);
    }
    std::unique_ptr<CHost> host;
    COleRichEditCtrl edit;
    std::vector<std::wstring> clicked;
};

} // namespace

TEST_F(OleRichEdit, ClickedAddressesTellTheParentWithTheirTextAndPlainTextDoesNot)
{
    const CString text = L"公告：详见 https://notice.example/a?id=7 或 http://b.example/ 。";
    edit.SetWindowText(text);
    edit.EnableLinks();
    pt::Pump();
    struct Case {
        const wchar_t* where;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {L"notice", {L"https://notice.example/a?id=7"}},
        {L"b.example", {L"http://b.example/"}},
        {L"详见", {}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the plain-text case proves that no notification came.
        clicked.clear();
        const CPoint p = At(text, c.where);
        pt::Click(edit.m_hWnd, p.x, p.y);
        pt::Pump();
        EXPECT_EQ(clicked, c.expected) << std::wstring(c.where).size();
    }
    // Reading a link leaves the selection where it was.
    edit.SetSel(3, 4);
    ENLINK link{};
    link.chrg.cpMin = text.Find(L"http://");
    link.chrg.cpMax = link.chrg.cpMin + 17;
    EXPECT_EQ(edit.GetLinkText(link), L"http://b.example/");
    long s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 4);
    // Off again: nothing is a link any more.
    edit.EnableLinks(FALSE);
    clicked.clear();
    const CPoint p = At(text, L"notice");
    pt::Click(edit.m_hWnd, p.x, p.y);
    pt::Pump();
    EXPECT_TRUE(clicked.empty());
}

TEST_F(OleRichEdit, OneFormatColoursTheWholeTextAndItsBackground)
{
    edit.SetWindowText(L"第一行文字\r\n第二行文字");
    edit.SetOneFormat(L"Arial", kText, kBack);
    pt::Pump();
    // One character from each line: the first line takes positions 0 to 4 and its break one or two
    // more, so 7 is in the second.
    for (long i : {0L, 7L}) {
        edit.SetSel(i, i + 1);
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(cf);
        edit.GetSelectionCharFormat(cf);
        EXPECT_EQ(cf.crTextColor, kText) << i;
        EXPECT_EQ(std::wstring(cf.szFaceName), L"Arial") << i;
    }
    edit.Invalidate();
    pt::Pump();
    const pt::Capture cap = pt::CaptureWindow(edit.m_hWnd);
    // Near the bottom right corner, far from both short lines, so only background can be there.
    EXPECT_TRUE(Near(cap.at(400, 140), kBack));
    int textPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            textPixels += Near(cap.at(x, y), kText, 60);
    EXPECT_GT(textPixels, 10);
}
