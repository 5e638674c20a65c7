// CPropertySheet and CPropertyPage: pages made when first shown, the
// notifications each button, tab and key gives the pages in their order, the
// refusals that keep the sheet where it is, Apply following SetModified, a
// modeless sheet, and a sheet that changes its buttons and tabs in its own
// OnInitDialog and checks OK in OnCommand.
#include "afxcmn.h"
#include "afxdlgs.h"
#include "dlg_test_support.h"

#include <memory>

using namespace dlgtest;
namespace pt = platform::test;

namespace {

// The edit that each page has. The template, the data exchange and the tests that type into it all
// use this id.
constexpr int IDC_CODE = 1100;

// One log for all pages, so that the order of events between pages can be compared and not only
// the order within one.
std::vector<std::string> g_log;

// The caption becomes the text of the page's tab. WS_VISIBLE is left out, as the sheet decides
// which page is shown.
DialogTemplate PageTemplateOf(const wchar_t* caption, int cx, int cy)
{
    DialogTemplate t;
    t.caption = caption;
    t.fontFace = L"宋体";
    t.fontPointSize = 9;
    t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    t.controls = {
        Ctl(-1, L"Static", L"代码:", SS_LEFT, 8, 10, 30, 10),
        Ctl(IDC_CODE, L"Edit", L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 8, 80, 14),
    };
    return t;
}

// A page that logs what reaches it ("<n>:<event>") and can refuse each step.
class CLogPage : public CPropertyPage {
public:
    // The sheet creates the page's window only when it is first shown, long after this
    // constructor. The template memory behind pResource must still exist then, so m_bin is a
    // member and not a local. PSP_DLGINDIRECT makes the page use that memory instead of a resource
    // name.
    CLogPage(int n, const wchar_t* caption, int cx, int cy) : m_n(n), m_bin(PageTemplateOf(caption, cx, cy))
    {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_bin.get();
    }
    CString m_code;
    bool allowSetActive = true, allowKillActive = true, allowApply = true, allowCancel = true;

    BOOL OnInitDialog() override
    {
        Log("init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        // Logged before the decision, as in the other handlers, so a refused step shows in the log
        // too.
        Log("setactive");
        return allowSetActive && CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Log("killactive");
        // The base class runs the data exchange, which copies the edit into m_code. A refusal
        // stops before that, so the member keeps its old value.
        return allowKillActive && CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Log("apply");
        return allowApply && CPropertyPage::OnApply();
    }
    void OnReset() override { Log("reset"); }
    BOOL OnQueryCancel() override
    {
        Log("querycancel");
        return allowCancel;
    }

protected:
    // Works both ways: m_code fills the edit when the page is initialised, and takes its text when
    // the page is left.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_CODE, m_code); }

private:
    // Page 2 being applied gives \"2:apply\".
    void Log(const char* what) { g_log.push_back(std::to_string(m_n) + ":" + what); }
    int m_n;
    BinaryTemplate m_bin;
};

// The tests declare this before their sheet. Locals are destroyed in reverse order, so the pages
// outlive the sheet that holds pointers to them.
struct Pages {
    CLogPage quote{1, L"行情", 180, 90};
    CLogPage chart{2, L"K线", 200, 120};  // the largest: the sheet takes its size
    CLogPage alarm{3, L"提醒", 150, 60};
    void AddTo(CPropertySheet& s)
    {
        s.AddPage(&quote);
        s.AddPage(&chart);
        s.AddPage(&alarm);
    }
};

// Returns the events since the last call and empties the log, so each check sees only its own
// step. The clear is needed because a moved-from vector is not guaranteed to be empty.
std::vector<std::string> Take()
{
    std::vector<std::string> l = std::move(g_log);
    g_log.clear();
    return l;
}

CRect ScreenRect(HWND h)
{
    CRect r;
    ::GetWindowRect(h, &r);
    return r;
}

// The tab's rectangle is in the tab control's client coordinates and is turned into screen
// coordinates for a click with no target window. The pump makes sure the page change is over on
// return.
void ClickTab(CPropertySheet& s, int n)
{
    CRect r;
    s.GetTabControl()->GetItemRect(n, &r);
    s.GetTabControl()->ClientToScreen(&r);
    pt::ClickAt(nullptr, r.CenterPoint().x, r.CenterPoint().y);
    pt::Pump();
}

// Clicks at the button's place on the screen instead of sending it a message, so the button has to
// be where the layout says and able to take the mouse.
void ClickButton(CPropertySheet& s, int id)
{
    CRect r = ScreenRect(::GetDlgItem(s.m_hWnd, id));
    pt::ClickAt(nullptr, r.CenterPoint().x, r.CenterPoint().y);
    pt::Pump();
}

bool Enabled(CPropertySheet& s, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(s.m_hWnd, id)) != FALSE;
}

// Looks at the window's own style bit. IsWindowVisible would also depend on the parents. A null
// handle, as for a button that does not exist, counts as not visible.
bool Visible(HWND h)
{
    return h && (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE);
}

// Gives each test a real, visible owner window and an empty log.
class PropSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = new CWnd;
        ASSERT_TRUE(owner->CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                    800, 600, nullptr, nullptr));
        g_log.clear();
    }
    void TearDown() override
    {
        // The window is destroyed while the C++ object still exists, so its last messages find a
        // live CWnd.
        owner->DestroyWindow();
        delete owner;
        pt::Pump();
    }
    CWnd* owner = nullptr;
};

} // namespace

TEST_F(PropSheet, AModalSheetThroughTabsApplyAndOk)
{
    Pages p;
    CPropertySheet sheet(L"系统设置", owner);
    p.AddTo(sheet);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    // No window exists yet, so the count and the active page come from the sheet's own list.
    EXPECT_EQ(sheet.GetActivePage(), &p.quote);

    ModalScript script({
        [&](HWND dlg) {
            // Shown: the tabs, the first page only, Apply off until something changes.
            EXPECT_EQ(TextOf(dlg), L"系统设置");
            CTabCtrl* tab = sheet.GetTabControl();
            ASSERT_NE(tab, nullptr);
            ASSERT_EQ(tab->GetItemCount(), 3);
            wchar_t text[32];
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 32;
            tab->GetItem(1, &item);
            EXPECT_EQ(std::wstring(text), L"K线");
            // Only the first page has been made, although three tabs are there.
            EXPECT_EQ(Take(), (std::vector<std::string>{"1:init", "1:setactive"}));
            EXPECT_NE(p.quote.m_hWnd, nullptr);
            EXPECT_EQ(p.chart.m_hWnd, nullptr) << "made when first shown";
            EXPECT_TRUE(Enabled(sheet, IDOK));
            EXPECT_TRUE(Enabled(sheet, IDCANCEL));
            EXPECT_TRUE(Visible(::GetDlgItem(dlg, ID_APPLY_NOW)));
            EXPECT_FALSE(Enabled(sheet, ID_APPLY_NOW));
            EXPECT_FALSE(Visible(::GetDlgItem(dlg, IDHELP)));
            // The page sits inside the tab control, the buttons below it, right-aligned.
            CRect tabRect = ScreenRect(tab->m_hWnd), pageRect = ScreenRect(p.quote.m_hWnd);
            CRect cancel = ScreenRect(::GetDlgItem(dlg, IDCANCEL)), apply = ScreenRect(::GetDlgItem(dlg, ID_APPLY_NOW));
            EXPECT_TRUE(tabRect.PtInRect(pageRect.TopLeft()));
            EXPECT_LE(pageRect.right, tabRect.right);
            EXPECT_LE(pageRect.bottom, tabRect.bottom);
            EXPECT_GE(cancel.top, tabRect.bottom);
            EXPECT_EQ(apply.right, tabRect.right);
            EXPECT_LT(cancel.right, apply.left);
            EXPECT_TRUE(pt::RenderToPng(dlg, pt::OutputPath("propsheet_first_page.png")));
            // The buttons are drawn where they were placed (text and frame, not a blank face).
            pt::Capture cap = pt::CaptureWindow(dlg);
            CRect ok = ScreenRect(::GetDlgItem(dlg, IDOK)), wr = ScreenRect(dlg);
            int drawn = 0;
            // Adds 1 for each pixel whose red part is below 100, two pixels in from the button's
            // edge. A blank button face is lighter and adds nothing, so more than 30 means that
            // something was drawn. The offsets turn screen positions into positions in the
            // captured window.
            for (int y = ok.top + 2; y < ok.bottom - 2; ++y)
                for (int x = ok.left + 2; x < ok.right - 2; ++x)
                    drawn += GetRValue(cap.at(x - wr.left, y - wr.top)) < 100;  // the frame's shadow, the text
            EXPECT_GT(drawn, 30);
            ::SetDlgItemTextW(p.quote.m_hWnd, IDC_CODE, L"600000");
        },
        [&](HWND) {
            // The old page is asked first and the new page is made only after it agreed, hence the
            // order in the log.
            ClickTab(sheet, 1);
            EXPECT_EQ(Take(), (std::vector<std::string>{"1:killactive", "2:init", "2:setactive"}));
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            EXPECT_EQ(p.quote.m_code, CString(L"600000")) << "the left page's data was saved";
            EXPECT_FALSE(Visible(p.quote.m_hWnd));
            EXPECT_TRUE(Visible(p.chart.m_hWnd));
            // All pages have the size of the largest.
            EXPECT_EQ(ScreenRect(p.chart.m_hWnd).Size(), ScreenRect(p.quote.m_hWnd).Size());
        },
        [&](HWND) {
            // SetModified turns Apply on, and the click below turns it off again once the pages
            // have applied.
            p.chart.SetModified();
            EXPECT_TRUE(Enabled(sheet, ID_APPLY_NOW));
            ClickButton(sheet, ID_APPLY_NOW);
            // The page left, then every page made so far applies; the third never was.
            EXPECT_EQ(Take(), (std::vector<std::string>{"2:killactive", "1:apply", "2:apply"}));
            EXPECT_FALSE(Enabled(sheet, ID_APPLY_NOW));
            EXPECT_TRUE(::IsWindow(sheet.m_hWnd)) << "Apply keeps the sheet open";
        },
        [&](HWND) { ClickButton(sheet, IDOK); },
    });
    // The four steps run inside this call. The last one presses OK, which goes through the same
    // notifications as Apply and then closes the sheet.
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(Take(), (std::vector<std::string>{"2:killactive", "1:apply", "2:apply"}));
    EXPECT_EQ(script.stepsRun(), 4u);
    // The windows are gone but the sheet and page objects are not, so m_hWnd must have been
    // cleared.
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(p.quote.m_hWnd, nullptr);
    EXPECT_TRUE(owner->IsWindowEnabled());
}

TEST_F(PropSheet, RefusalsKeepTheSheetWhereItIs)
{
    // One row per refusal or key: arrange sets the page's flags before the sheet opens, act does
    // one thing to the open sheet, and the log lists what the pages must hear. activeAfter is -1
    // where the sheet closes. In the second row page 1 is left, page 3 is made and refuses, and
    // page 1 is activated again.
    struct Case {
        const char* what;
        std::function<void(Pages&)> arrange;
        std::function<void(CPropertySheet&, Pages&)> act;
        std::vector<std::string> log;
        int activeAfter;
        bool openAfter;
    } cases[] = {
        {"the page refuses to be left: the tab stays", [](Pages& p) { p.quote.allowKillActive = false; },
         [](CPropertySheet& s, Pages&) { ClickTab(s, 2); }, {"1:killactive"}, 0, true},
        {"the page refuses to be shown", [](Pages& p) { p.alarm.allowSetActive = false; },
         [](CPropertySheet& s, Pages&) { EXPECT_FALSE(s.SetActivePage(2)); },
         {"1:killactive", "3:init", "3:setactive", "1:setactive"}, 0, true},
        {"a page that does not apply keeps OK from closing and is shown",
         [](Pages& p) { p.chart.allowApply = false; },
         [](CPropertySheet& s, Pages&) {
             // Visiting the second page and coming back leaves it made but hidden, so OK has to
             // apply it as well. Take drops the events of the two moves. The refusal then brings
             // that page to the front, which is why index 1 is expected.
             s.SetActivePage(1);
             s.SetActivePage(0);
             Take();
             ClickButton(s, IDOK);
         },
         {"1:killactive", "1:apply", "2:apply", "2:setactive"}, 1, true},
        {"OK when the page cannot be left", [](Pages& p) { p.quote.allowKillActive = false; },
         [](CPropertySheet& s, Pages&) { ClickButton(s, IDOK); }, {"1:killactive"}, 0, true},
        {"Cancel the page does not allow", [](Pages& p) { p.quote.allowCancel = false; },
         [](CPropertySheet& s, Pages&) { ClickButton(s, IDCANCEL); }, {"1:querycancel"}, 0, true},
        {"Esc cancels: every page made is reset", [](Pages&) {},
         [](CPropertySheet& s, Pages&) {
             // Makes a second page, so the reset is expected from two pages, while only the active
             // one is asked whether it may cancel. The third page was not made and hears nothing.
             s.SetActivePage(1);
             Take();
             pt::KeyPress(VK_ESCAPE);  // the sheet's modal loop takes it
         },
         {"2:querycancel", "1:reset", "2:reset"}, -1, false},
        {"the caption's close box cancels", [](Pages&) {},
         [](CPropertySheet& s, Pages&) {
             s.SendMessage(WM_CLOSE);
             pt::Pump();
         },
         {"1:querycancel", "1:reset"}, -1, false},
        {"Enter in a page's edit presses OK", [](Pages&) {},
         [](CPropertySheet&, Pages& p) {
             ::SetFocus(::GetDlgItem(p.quote.m_hWnd, IDC_CODE));
             // The focus is in a control of the page, not of the sheet, so the key has to find its
             // way up to the sheet's OK button.
             pt::KeyPress(VK_RETURN);
         },
         {"1:killactive", "1:apply"}, -1, false},
        {"Ctrl+Tab goes to the next page, Ctrl+Shift+Tab back", [](Pages&) {},
         [](CPropertySheet& s, Pages& p) {
             ::SetFocus(::GetDlgItem(p.quote.m_hWnd, IDC_CODE));
             // Both keys are queued together. The first makes and shows page 2, the second returns
             // to page 1, which is not initialised again.
             pt::KeyPress(VK_TAB, MK_CONTROL);
             pt::KeyPress(VK_TAB, MK_CONTROL | MK_SHIFT);
         },
         {"1:killactive", "2:init", "2:setactive", "2:killactive", "1:setactive"}, 0, true},
    };
    for (const Case& c : cases) {
        Pages p;
        c.arrange(p);
        CPropertySheet sheet(L"设置", owner);
        p.AddTo(sheet);
        // Stays at -1 if the second step does not run, which is the value the closing rows expect.
        int active = -1;
        bool open = false;
        // The second step runs only when the sheet is still open once its loop
        // has taken everything the first one did.
        ModalScript script({
            [&](HWND) {
                // Drops the events of opening the sheet, so the log holds only what act causes.
                Take();
                c.act(sheet, p);
            },
            [&](HWND) {
                open = true;
                active = sheet.GetActiveIndex();
                // Closes a sheet that was meant to stay open, so that DoModal can return.
                sheet.EndDialog(kScriptExhausted);
            },
        });
        INT_PTR result = sheet.DoModal();
        // DoModal has returned, so events from closing would show up here too.
        EXPECT_EQ(Take(), c.log) << c.what;
        EXPECT_EQ(open, c.openAfter) << c.what;
        EXPECT_EQ(active, c.activeAfter) << c.what;
        if (!c.openAfter) {
            EXPECT_TRUE(result == IDOK || result == IDCANCEL) << c.what;
        }
    }
}

TEST_F(PropSheet, StartPageButtonsAndChangesThatCannotBeUndone)
{
    // arrange runs before the sheet has a window; check runs while it is shown.
    struct Case {
        const char* what;
        std::function<void(CPropertySheet&, Pages&)> arrange;
        std::function<void(CPropertySheet&, Pages&, HWND)> check;
    } cases[] = {
        {"the page given to the constructor comes first", [](CPropertySheet& s, Pages&) { s.SetActivePage(2); },
         [](CPropertySheet& s, Pages& p, HWND) {
             EXPECT_EQ(s.GetActivePage(), &p.alarm);
             EXPECT_EQ(s.GetTabControl()->GetCurSel(), 2);
             // Opening on another page must not make the first one on the way.
             EXPECT_EQ(p.quote.m_hWnd, nullptr);
         }},
        {"no Apply button: OK and Cancel move right",
         [](CPropertySheet& s, Pages&) { s.m_psh.dwFlags |= PSH_NOAPPLYNOW; },
         [](CPropertySheet& s, Pages&, HWND dlg) {
             EXPECT_FALSE(Visible(::GetDlgItem(dlg, ID_APPLY_NOW)));
             EXPECT_EQ(ScreenRect(::GetDlgItem(dlg, IDCANCEL)).right, ScreenRect(s.GetTabControl()->m_hWnd).right);
         }},
        {"a Help button", [](CPropertySheet& s, Pages&) { s.m_psh.dwFlags |= PSH_HASHELP; },
         [](CPropertySheet& s, Pages&, HWND dlg) {
             EXPECT_TRUE(Visible(::GetDlgItem(dlg, IDHELP)));
             EXPECT_EQ(ScreenRect(::GetDlgItem(dlg, IDHELP)).right, ScreenRect(s.GetTabControl()->m_hWnd).right);
         }},
        {"CancelToClose", [](CPropertySheet&, Pages&) {},
         [](CPropertySheet& s, Pages& p, HWND dlg) {
             // For changes that cannot be taken back: Cancel would promise too much, so it is
             // disabled and OK turns into a close button.
             p.quote.CancelToClose();
             EXPECT_FALSE(Enabled(s, IDCANCEL));
             EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDOK)), L"关闭");
         }},
        {"the title in the properties form", [](CPropertySheet& s, Pages&) { s.SetTitle(L"600000", PSH_PROPTITLE); },
         [](CPropertySheet& s, Pages&, HWND dlg) {
             EXPECT_EQ(TextOf(dlg), L"600000 属性");
             // Without PSH_PROPTITLE the text is used as it stands, and the suffix from the
             // earlier call goes away.
             s.SetTitle(L"行情");
             EXPECT_EQ(TextOf(dlg), L"行情");
         }},
        {"Apply follows the pages' changes",  [](CPropertySheet&, Pages&) {},
         [](CPropertySheet& s, Pages& p, HWND) {
             s.SetActivePage(1);
             p.quote.SetModified();
             p.chart.SetModified();
             // Each page keeps its own modified state, and Apply is on while at least one page has
             // changes. Clearing the first page is not enough here because the second is still
             // marked.
             p.quote.SetModified(FALSE);
             EXPECT_TRUE(Enabled(s, ID_APPLY_NOW)) << "the second page still has changes";
             p.chart.SetModified(FALSE);
             EXPECT_FALSE(Enabled(s, ID_APPLY_NOW));
         }},
        {"pages added and removed while shown", [](CPropertySheet&, Pages&) {},
         [](CPropertySheet& s, Pages& p, HWND) {
             s.RemovePage(&p.quote);  // the shown one: the next takes its place
             EXPECT_EQ(s.GetPageCount(), 2);
             EXPECT_EQ(s.GetActivePage(), &p.chart);
             EXPECT_EQ(s.GetTabControl()->GetItemCount(), 2);
             EXPECT_EQ(s.GetTabControl()->GetCurSel(), 0);
             // Added at the end: with the chart at 0 and the alarm page at 1, the returning page
             // gets index 2.
             s.AddPage(&p.quote);
             EXPECT_EQ(s.GetTabControl()->GetItemCount(), 3);
             EXPECT_TRUE(s.SetActivePage(&p.quote));
             EXPECT_EQ(s.GetActiveIndex(), 2);
         }},
    };
    for (const Case& c : cases) {
        Pages p;
        CPropertySheet sheet(L"设置", owner);
        p.AddTo(sheet);
        c.arrange(sheet, p);
        ModalScript script({[&](HWND dlg) {
            c.check(sheet, p, dlg);
            sheet.EndDialog(IDCANCEL);
        }});
        EXPECT_EQ(sheet.DoModal(), IDCANCEL) << c.what;
        EXPECT_EQ(script.stepsRun(), 1u) << c.what;
    }
}

TEST_F(PropSheet, AModelessSheetHasNoButtons)
{
    Pages p;
    CPropertySheet sheet(L"预警", owner);
    p.AddTo(sheet);
    ASSERT_TRUE(sheet.Create(owner));
    pt::Pump();
    EXPECT_TRUE(sheet.IsWindowVisible());
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP})
        EXPECT_FALSE(Visible(::GetDlgItem(sheet.m_hWnd, id))) << id;
    // The sheet ends just below its tabs.
    CRect client;
    sheet.GetClientRect(&client);
    CRect tab = ScreenRect(sheet.GetTabControl()->m_hWnd);
    sheet.ScreenToClient(&tab);
    // A small gap means that no room was left for the row of hidden buttons.
    EXPECT_LT(client.bottom - tab.bottom, 20);
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:init", "1:setactive"}));
    EXPECT_TRUE(sheet.SetActivePage(1));
    Take();
    EXPECT_EQ(HWND(sheet.SendMessage(PSM_GETCURRENTPAGEHWND)), p.chart.m_hWnd);
    // OK pressed by the program: posted, applied, and the sheet says it is done.
    EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    // PressButton only posts the request, so nothing may have reached the pages before the pump.
    EXPECT_TRUE(g_log.empty());
    pt::Pump();
    EXPECT_EQ(Take(), (std::vector<std::string>{"2:killactive", "1:apply", "2:apply"}));
    // In a modeless sheet OK does not close anything. A null page handle is the sign by which the
    // owner learns that it may destroy the sheet.
    EXPECT_EQ(sheet.SendMessage(PSM_GETCURRENTPAGEHWND), 0);
    EXPECT_TRUE(::IsWindow(sheet.m_hWnd)) << "a modeless sheet is destroyed by its owner";
    sheet.DestroyWindow();
    pt::Pump();
}

namespace {

// A sheet that, as a block chooser does, hides Apply and moves OK and Cancel
// before the sheet's own initialisation, names the tabs after it, opens on a
// chosen page and lets OK through only with a choice made.
class CChooserSheet : public CPropertySheet {
public:
    // The base class gets an empty title and SetTitle supplies it afterwards, before any window
    // exists. startKind is the index of the page to open on.
    CChooserSheet(CWnd* parent, int startKind) : CPropertySheet(L"", parent, 0), m_kind(startKind)
    {
        SetTitle(L"选择板块");
    }
    bool chosen = false;
    int okRefused = 0;
    CRect okBefore;

protected:
    // The order matters. Buttons are changed before the base class initialises the sheet, to show
    // that it respects their new places. Tab texts and the active page come after it, when the
    // tabs exist.
    BOOL OnInitDialog() override
    {
        HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
        ::ShowWindow(apply, SW_HIDE);
        ::EnableWindow(apply, FALSE);
        for (int id : {IDCANCEL, IDOK}) {
            CWnd* b = GetDlgItem(id);
            CRect r;
            b->GetWindowRect(&r);
            // MoveWindow wants a child's position in the parent's client coordinates, while
            // GetWindowRect gives screen coordinates.
            ScreenToClient(&r);
            if (id == IDOK)
                okBefore = r;
            r.OffsetRect(50, 0);
            b->MoveWindow(&r);
        }
        BOOL r = CPropertySheet::OnInitDialog();
        // Indexed by page number, so the sheet may hold at most three pages.
        const wchar_t* names[] = {L"物理板块", L"股票板块", L"用户板块"};
        for (int i = 0; i < GetPageCount(); ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            // pszText is not const because reading a tab writes through it; SetItem only reads the
            // text.
            item.pszText = const_cast<LPWSTR>(names[i]);
            GetTabControl()->SetItem(i, &item);
        }
        SetActivePage(m_kind);
        return r;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // lParam is non-zero when the command comes from a control such as the button itself.
        // Commands without a control go on to the base class even if nothing has been chosen.
        if (LOWORD(wParam) == IDOK && lParam && !chosen) {
            ++okRefused;
            return TRUE;  // handled: the sheet stays open
        }
        return CPropertySheet::OnCommand(wParam, lParam);
    }

private:
    int m_kind;
};

} // namespace

TEST_F(PropSheet, ASheetOfItsOwnChangesButtonsAndTabsAndChecksOk)
{
    Pages p;
    CChooserSheet sheet(owner, 2);
    p.AddTo(sheet);
    ModalScript script({
        [&](HWND dlg) {
            EXPECT_EQ(TextOf(dlg), L"选择板块");
            EXPECT_FALSE(Visible(::GetDlgItem(dlg, ID_APPLY_NOW)));
            CRect ok = ScreenRect(::GetDlgItem(dlg, IDOK));
            sheet.ScreenToClient(&ok);
            // Compares against the position stored before the move, so the check does not depend
            // on the actual layout.
            EXPECT_EQ(ok.left, sheet.okBefore.left + 50) << "moved before the sheet's initialisation, and kept";
            wchar_t text[32];
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 32;
            sheet.GetTabControl()->GetItem(1, &item);
            EXPECT_EQ(std::wstring(text), L"股票板块");
            EXPECT_EQ(sheet.GetActiveIndex(), 2);
            EXPECT_TRUE(pt::RenderToPng(dlg, pt::OutputPath("propsheet_chooser.png")));
            // The click is handled before ClickButton returns, so the refusal can be checked at
            // once. As the sheet stays open, the second step gets its turn.
            ClickButton(sheet, IDOK);
            EXPECT_EQ(sheet.okRefused, 1);
            EXPECT_TRUE(::IsWindow(dlg));
        },
        [&](HWND) {
            sheet.chosen = true;
            ClickButton(sheet, IDOK);
        },
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(script.stepsRun(), 2u);
}
