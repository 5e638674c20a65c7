// CDialog and dialog data exchange: a modal dialog driven by simulated input
// returning IDOK with its DDX values, DDV failures, modeless dialogs.
#include "dlg_test_support.h"

#include "afxres.h"

using namespace dlgtest;
namespace pt = platform::test;
namespace pu = platform::ui;

namespace {

// Drives CDialog through real windows built from the sample template and checks what comes back in
// C++ members. CSettingsDlg ties controls to members in one exchange function, which runs towards
// the controls when the dialog opens and towards the members when OK is pressed. Modal tests
// install a ModalScript before DoModal, because the steps run from inside its loop; modeless tests
// pump messages themselves. The exchange tests use a second dialog whose exchange function is
// swapped per case and call UpdateData directly, with message boxes recorded instead of answered
// by a person.
class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* pParent = nullptr) : m_bin(SampleTemplate())
    {
        // The template bytes live in m_bin, a member of this object, so they last as long as the
        // dialog. The initializer list has built them before this call takes their address.
        InitModalIndirect(m_bin.get(), pParent);
    }

    CString m_name;
    int m_period = 5;
    // Zero-based index into the combo box, so 1 selects the second string added in OnInitDialog.
    int m_cycle = 0;
    int m_volume = 0;
    // Exchanged as text, not as an index: it selects a row only if it matches an entry of the list
    // box.
    CString m_market = L"上海A股";
    // Zero-based position in the radio group that starts at IDC_DAY: 0 is IDC_DAY, 1 is IDC_WEEK.
    int m_kind = 0;
    int m_initCalls = 0;

    BinaryTemplate m_bin;

protected:
    // Runs in both directions, as pDX says. Each DDV call must directly follow the DDX call of its
    // field, since a failed check puts the focus on the control exchanged last. A failure leaves
    // the function at once, so the first bad field in this order is the one reported and later
    // members keep their old values.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_PERIOD, m_period);
        DDV_MinMaxInt(pDX, m_period, 1, 250);
        DDX_CBIndex(pDX, IDC_CYCLE, m_cycle);
        DDX_Check(pDX, IDC_VOLUME, m_volume);
        DDX_LBString(pDX, IDC_MARKET, m_market);
        DDX_Radio(pDX, IDC_DAY, m_kind);
    }
    BOOL OnInitDialog() override
    {
        ++m_initCalls;
        // Both lists must be filled before the base call below. That call loads the members into
        // the controls, and an index or a string cannot be selected in an empty list.
        for (const wchar_t* s : {L"分时", L"日线", L"周线", L"月线"})
            SendDlgItemMessage(IDC_CYCLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        for (const wchar_t* s : {L"上海A股", L"深圳A股", L"香港主板"})
            SendDlgItemMessage(IDC_MARKET, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        return CDialog::OnInitDialog();
    }
};

// Asks for the focused window itself, so modal steps and modeless tests can use it without a
// dialog handle.
int FocusId()
{
    return GetDlgCtrlID(GetFocus());
}

} // namespace

TEST(CDialogModal, DrivenBySimulatedInputReturnsIdokWithItsData)
{
    CSettingsDlg dlg;
    // Set before DoModal, because OnInitDialog copies the members into the controls while the
    // dialog opens.
    dlg.m_period = 10;
    dlg.m_cycle = 1;
    bool centred = false, initialValues = false;
    // A step runs when the modal loop is idle, so the effect of a key is checked in the step after
    // the one that pressed it.
    ModalScript script({
        [&](HWND h) {
            // Shown, centred (no owner), data in the controls, focus on the first tab stop.
            RECT wr;
            GetWindowRect(h, &wr);
            MONITORINFO mi{};
            mi.cbSize = sizeof(mi);
            GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTOPRIMARY), &mi);
            int cx = int(mi.rcWork.left + mi.rcWork.right) / 2, mid = int(wr.left + wr.right) / 2;
            // Both midpoints are halved as integers, so an odd width can shift one of them by a
            // pixel; a difference of 1 still counts as centred.
            centred = std::abs(cx - mid) <= 1;
            // Period and cycle come from the values set above. The market default is the first
            // string added, hence row 0.
            initialValues = TextOf(GetDlgItem(h, IDC_PERIOD)) == L"10" &&
                            SendDlgItemMessageW(h, IDC_CYCLE, CB_GETCURSEL, 0, 0) == 1 &&
                            SendDlgItemMessageW(h, IDC_MARKET, LB_GETCURSEL, 0, 0) == 0;
            EXPECT_EQ(FocusId(), IDC_NAME);
            pt::TypeText(L"平安银行");
        },
        [](HWND) { pt::KeyPress(VK_TAB); },
        [](HWND) {
            EXPECT_EQ(FocusId(), IDC_PERIOD);
            pt::TypeText(L"20");  // the text was selected by Tab: replaced
        },
        [](HWND) { pt::KeyPress(VK_TAB); },
        [](HWND) {
            EXPECT_EQ(FocusId(), IDC_CYCLE);
            pt::KeyPress(VK_DOWN);  // 日线 -> 周线
        },
        [](HWND) { pt::KeyPress(VK_TAB); },
        [](HWND) {
            EXPECT_EQ(FocusId(), IDC_VOLUME);
            pt::KeyPress(VK_SPACE);  // ticks the check box
        },
        [](HWND) { pt::KeyPress(VK_TAB); },
        [](HWND) {
            EXPECT_EQ(FocusId(), IDC_MARKET);
            pt::KeyPress(VK_DOWN);  // 上海A股 -> 深圳A股
        },
        [](HWND) { pt::KeyPress(VK_TAB); },
        [](HWND) {
            // The group is entered at its checked button, which is IDC_DAY because m_kind starts
            // at 0.
            EXPECT_EQ(FocusId(), IDC_DAY);
            // Arrow keys move within a radio group, and an automatic radio button checks itself on
            // the way, so m_kind is saved as 1.
            pt::KeyPress(VK_RIGHT);  // 周线 in the radio group
        },
        [](HWND) { pt::KeyPress(VK_RETURN); },
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Twelve steps ran and the last one closed the dialog. Had Enter not closed it, the next idle
    // call would have ended it with kScriptExhausted and the IDOK check would fail.
    EXPECT_EQ(script.stepsRun(), 12u);
    EXPECT_TRUE(centred);
    EXPECT_TRUE(initialValues);
    EXPECT_EQ(dlg.m_initCalls, 1);
    EXPECT_EQ(dlg.m_name, CString(L"平安银行"));
    EXPECT_EQ(dlg.m_period, 20);
    EXPECT_EQ(dlg.m_cycle, 2);
    EXPECT_EQ(dlg.m_volume, 1);
    EXPECT_EQ(dlg.m_market, CString(L"深圳A股"));
    EXPECT_EQ(dlg.m_kind, 1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);  // destroyed
}

TEST(CDialogModal, ValidationFailureKeepsTheDialogOpenWithTheFocusOnTheField)
{
    // Must be in place before DoModal: the prompts come up inside the modal loop, and the recorder
    // answers them so the script can go on.
    MessageBoxRecorder boxes;
    CSettingsDlg dlg;
    size_t boxesAtFirstCheck = 0;
    ModalScript script({
        [](HWND h) {
            // Sets the text without moving the focus, which is still on the name field. The next
            // step therefore shows that the failed check moved it.
            SetDlgItemTextW(h, IDC_PERIOD, L"abc");
            pt::KeyPress(VK_RETURN);
        },
        [&](HWND h) {
            // Still open, the prompt shown, the offending field focused with its text selected.
            EXPECT_TRUE(IsWindowVisible(h));
            boxesAtFirstCheck = boxes.boxes.size();
            EXPECT_EQ(FocusId(), IDC_PERIOD);
            // EM_GETSEL packs the start of the selection in the low word and the end in the high
            // word: 0 and 3 cover all of "abc".
            DWORD sel = DWORD(SendDlgItemMessageW(h, IDC_PERIOD, EM_GETSEL, 0, 0));
            EXPECT_EQ(LOWORD(sel), 0);
            EXPECT_EQ(HIWORD(sel), 3);
            // Replaces the selected text, so the field holds 500: a valid integer this time, but
            // above the limit of 250.
            pt::TypeText(L"500");
        },
        [](HWND) { pt::KeyPress(VK_RETURN); },
        [](HWND h) {
            EXPECT_EQ(FocusId(), IDC_PERIOD);
            // The period still holds 500 here. The prompt is nevertheless about the name, because
            // the name is exchanged first.
            SetDlgItemTextW(h, IDC_NAME, L"一二三四五六七八九");  // 9 > 8 characters
            pt::KeyPress(VK_RETURN);
        },
        [](HWND h) {
            EXPECT_EQ(FocusId(), IDC_NAME);
            SetDlgItemTextW(h, IDC_NAME, L"MACD");
            // The blanks around the number are accepted, and the saved value is 30.
            SetDlgItemTextW(h, IDC_PERIOD, L" 30 ");
            pt::KeyPress(VK_RETURN);
        },
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(boxesAtFirstCheck, 1u);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, L"请输入一个整数。");
    EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes.boxes[1].text, L"请输入一个介于 1 和 250 之间的整数。");
    EXPECT_EQ(boxes.boxes[2].text, L"请输入不超过 8 个字符。");
    EXPECT_EQ(dlg.m_period, 30);
    EXPECT_EQ(dlg.m_name, CString(L"MACD"));
}

TEST(CDialogModal, EscapeCancelsAndEndDialogFromAHandler)
{
    CSettingsDlg dlg;
    dlg.m_period = 7;
    {
        // The script lives in its own block so that its hook is removed before the next script
        // installs one.
        ModalScript script({[](HWND h) {
            SetDlgItemTextW(h, IDC_PERIOD, L"99");
            pt::KeyPress(VK_ESCAPE);
        }});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(dlg.m_period, 7);  // no data taken on cancel
    {
        CSettingsDlg again;
        ModalScript script({[](HWND h) {
            // The permanent map gives the C++ object that owns the window, so EndDialog is called
            // on the dialog itself, as a handler would do.
            CDialog* p = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(h));
            // A failed assertion only leaves this step. The dialog then stays open until the next
            // idle call ends it with kScriptExhausted, which fails the result check.
            ASSERT_TRUE(p);
            p->EndDialog(1234);
        }});
        EXPECT_EQ(again.DoModal(), 1234);
    }
    CDialog missing(UINT(65000));
    EXPECT_EQ(missing.DoModal(), -1);  // no such template
}

TEST(CDialogModal, OwnerIsDisabledAndReactivated)
{
    // The owner is created with the dialog class directly, so that class has to be registered
    // first.
    ASSERT_TRUE(pu::RegisterDlgClass(L"#32770"));
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, L"#32770", L"主窗口", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 150, 600, 400,
                               nullptr, nullptr));
    pt::Pump();
    CSettingsDlg dlg(&owner);
    bool disabled = false, centredOverOwner = false;
    ModalScript script({[&](HWND h) {
        // Read while the modal loop runs, because the owner is enabled again by the time DoModal
        // returns.
        disabled = !owner.IsWindowEnabled();
        RECT o, d;
        owner.GetWindowRect(&o);
        GetWindowRect(h, &d);
        centredOverOwner = std::abs(int(o.left + o.right) / 2 - int(d.left + d.right) / 2) <= 1 &&
                           std::abs(int(o.top + o.bottom) / 2 - int(d.top + d.bottom) / 2) <= 1;
        EXPECT_EQ(GetWindow(h, GW_OWNER), owner.m_hWnd);
        pt::KeyPress(VK_ESCAPE);
    }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(centredOverOwner);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Activation returns to the owner, which must have been enabled again for that, as a disabled
    // window does not take it.
    EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd);
    owner.DestroyWindow();
}

namespace {

// A heap dialog that deletes itself as its window goes, run modally by a caller that no longer
// touches it.
class CSelfDeletingDlg : public CSettingsDlg {
public:
    // The flag belongs to the caller, since it has to be readable after the dialog object is gone.
    explicit CSelfDeletingDlg(CWnd* pParent, bool* pDeleted) : CSettingsDlg(pParent), m_pDeleted(pDeleted) {}
    ~CSelfDeletingDlg() override { *m_pDeleted = true; }

protected:
    void PostNcDestroy() override
    {
        CSettingsDlg::PostNcDestroy();
        // Last statement on purpose: the window is already destroyed and the base class has
        // finished, and no member may be used after this.
        delete this;
    }

private:
    bool* m_pDeleted;
};

} // namespace

TEST(CDialogModal, ADialogThatDeletesItselfReturnsItsResultAndFreesItsOwner)
{
    ASSERT_TRUE(pu::RegisterDlgClass(L"#32770"));
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, L"#32770", L"主窗口", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 150, 600, 400,
                               nullptr, nullptr));
    pt::Pump();
    bool deleted = false;
    // Never deleted here, as PostNcDestroy does that. Once DoModal returns, pDlg points to a dead
    // object and only the local flag may be read.
    auto* pDlg = new CSelfDeletingDlg(&owner, &deleted);
    ModalScript script({[](HWND h) {
        CDialog* p = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(h));
        ASSERT_TRUE(p);
        p->EndDialog(4321);
    }});
    EXPECT_EQ(pDlg->DoModal(), 4321);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

namespace {

// Pumps as the program's loop does: PreTranslateMessage (IsDialogMessage for dialogs) first.
void PumpLikeTheApp()
{
    MSG msg;
    // The limit of 10000 messages ends the loop even if new messages keep arriving.
    for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        // A true result means the message has been used up, for example as a Tab in a dialog.
        // Dispatching it as well would handle it twice.
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

} // namespace

TEST(CDialogModeless, PreTranslateMessageGivesTabAndEnterToTheDialog)
{
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(dlg.m_bin.get(), nullptr));
    // The sample template has no WS_VISIBLE style, so a modeless dialog stays hidden until it is
    // shown here.
    dlg.ShowWindow(SW_SHOW);
    PumpLikeTheApp();
    EXPECT_EQ(dlg.m_initCalls, 1);
    EXPECT_EQ(FocusId(), IDC_NAME);
    pt::KeyPress(VK_TAB);
    PumpLikeTheApp();
    EXPECT_EQ(FocusId(), IDC_PERIOD);
    // These calls move the focus directly, with no pumping in between. The static label before the
    // combo box is passed over because it is no tab stop.
    dlg.NextDlgCtrl();
    EXPECT_EQ(FocusId(), IDC_CYCLE);
    dlg.PrevDlgCtrl();
    EXPECT_EQ(FocusId(), IDC_PERIOD);
    dlg.GotoDlgCtrl(dlg.GetDlgItem(IDOK));
    EXPECT_EQ(FocusId(), IDOK);
    // The low word is the default button's id, and the high word says that there is one.
    EXPECT_EQ(dlg.GetDefID(), DWORD(MAKELONG(IDOK, DC_HASDEFID)));
    // Enter runs OnOK: a modeless dialog is only hidden.
    SetDlgItemTextW(dlg.m_hWnd, IDC_PERIOD, L"42");
    pt::KeyPress(VK_RETURN);
    PumpLikeTheApp();
    EXPECT_EQ(dlg.m_period, 42);
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_FALSE(dlg.IsWindowVisible());
    // In dialog units, 4 by 8 is about one average character. The size in pixels depends on the
    // font, so only its sign is checked.
    RECT r{0, 0, 4, 8};
    dlg.MapDialogRect(&r);
    EXPECT_GT(r.right, 0);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

namespace {

// One edit; the exchange under test is set per case.
class CExchangeDlg : public CDialog {
public:
    std::function<void(CDataExchange*)> exchange;
    // Initialized before the constructor body, which needs the finished bytes. It holds all the
    // sample controls, so a case can use whichever it needs.
    BinaryTemplate bin{[] {
        DialogTemplate t = SampleTemplate();
        return t;
    }()};
    CExchangeDlg() { VERIFY(CreateIndirect(bin.get(), nullptr)); }
    // Destroys the window while the derived part of the object still exists.
    ~CExchangeDlg() override { DestroyWindow(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Still empty during construction, when creating the window already triggers a first load;
        // calling an empty function would throw.
        if (exchange)
            exchange(pDX);
    }
};

} // namespace

TEST(DataExchange, TextConversionsAndTheirPrompts)
{
    struct Case {
        const wchar_t* text;
        // Selects the C++ type, and so the DDX_Text overload, that the text is converted to.
        int kind;  // 0 int, 1 UINT, 2 double, 3 BYTE, 4 short, 5 LONGLONG
        bool ok;
        double value;
        const wchar_t* prompt;
    };
    // Several rows sit at type limits: 3000000000 is above the int maximum of 2147483647 but fits
    // a UINT, 40000 is above the short maximum of 32767, and 9000000000 needs 64 bits. A BYTE out
    // of range gets a prompt with its limits, a short the plain integer one.
    const Case cases[] = {
        {L"  42 ", 0, true, 42, nullptr},
        {L"-17", 0, true, -17, nullptr},
        {L"4x", 0, false, 0, L"请输入一个整数。"},
        {L"", 0, false, 0, L"请输入一个整数。"},
        {L"3000000000", 0, false, 0, L"请输入一个整数。"},
        {L"3000000000", 1, true, 3000000000.0, nullptr},
        {L"-5", 1, false, 0, L"请输入一个正整数。"},
        {L"1.5e3", 2, true, 1500, nullptr},
        {L" -0.25", 2, true, -0.25, nullptr},
        {L"abc", 2, false, 0, L"请输入一个数字。"},
        {L"255", 3, true, 255, nullptr},
        {L"256", 3, false, 0, L"请输入一个介于 0 和 255 之间的整数。"},
        {L"40000", 4, false, 0, L"请输入一个整数。"},
        {L"9000000000", 5, true, 9000000000.0, nullptr},
    };
    CExchangeDlg dlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text '" << CStringA(c.text).GetString() << "' kind " << c.kind);
        // A new recorder per case, so the box count starts at zero although the dialog is shared.
        MessageBoxRecorder boxes;
        SetDlgItemTextW(dlg.m_hWnd, IDC_PERIOD, c.text);
        double got = 0;
        // Holds references to this pass's locals, so it is replaced before each later UpdateData
        // call.
        dlg.exchange = [&](CDataExchange* pDX) {
            switch (c.kind) {
            // The start value differs from the expected results, so a conversion that wrote
            // nothing would show up in got.
            case 0: { int v = -1; DDX_Text(pDX, IDC_PERIOD, v); got = v; break; }
            case 1: { UINT v = 1; DDX_Text(pDX, IDC_PERIOD, v); got = v; break; }
            case 2: { double v = 1; DDX_Text(pDX, IDC_PERIOD, v); got = v; break; }
            case 3: { BYTE v = 1; DDX_Text(pDX, IDC_PERIOD, v); got = v; break; }
            case 4: { short v = 1; DDX_Text(pDX, IDC_PERIOD, v); got = v; break; }
            case 5: { LONGLONG v = 1; DDX_Text(pDX, IDC_PERIOD, v); got = double(v); break; }
            }
        };
        EXPECT_EQ(bool(dlg.UpdateData(TRUE)), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(got, c.value);
            EXPECT_TRUE(boxes.boxes.empty());
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, c.prompt);
            EXPECT_EQ(FocusId(), IDC_PERIOD);
        }
    }
    // Loading formats the value.
    double d = 0.1;
    dlg.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_PERIOD, d); };
    dlg.UpdateData(FALSE);
    EXPECT_EQ(TextOf(dlg.GetDlgItem(IDC_PERIOD)->m_hWnd), L"0.1");
    float f = 2.5f;
    dlg.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_PERIOD, f); };
    dlg.UpdateData(FALSE);
    EXPECT_EQ(TextOf(dlg.GetDlgItem(IDC_PERIOD)->m_hWnd), L"2.5");
}

TEST(DataExchange, RangeChecksOnlyOnSaveAndTheirMessages)
{
    CExchangeDlg dlg;
    MessageBoxRecorder boxes;
    double price = 120.5;
    dlg.exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_PERIOD, price);
        DDV_MinMaxDouble(pDX, price, 0.01, 99.99);
    };
    EXPECT_TRUE(dlg.UpdateData(FALSE));  // loading out-of-range data is not refused
    EXPECT_TRUE(boxes.boxes.empty());
    // The edit still holds the 120.5 just loaded, so the same number that loading accepted is
    // refused on save.
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"请输入一个介于 0.01 和 99.99 之间的数字。");

    UINT count = 0;
    dlg.exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_PERIOD, count);
        DDV_MinMaxUInt(pDX, count, 10, 20);
    };
    SetDlgItemTextW(dlg.m_hWnd, IDC_PERIOD, L"9");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(boxes.boxes.back().text, L"请输入一个介于 10 和 20 之间的整数。");

    // DDV_MaxChars limits the edit when loading.
    CString name = L"abc";
    dlg.exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_NAME, name);
        DDV_MaxChars(pDX, name, 5);
    };
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_NAME, EM_GETLIMITTEXT), 5);

    // A control that is not there fails the exchange with the exception's report.
    int missing = 0;
    dlg.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 9999, missing); };
    // The recorder has collected boxes since the start of the test, so the new one is counted
    // relative to this.
    size_t before = boxes.boxes.size();
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(boxes.boxes.size(), before + 1);
    EXPECT_FALSE(boxes.boxes.back().text.empty());
    EXPECT_EQ(boxes.boxes.back().type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
}

TEST(DataExchange, ListsCombosRadiosAndControls)
{
    CExchangeDlg dlg;
    for (const wchar_t* s : {L"分时", L"日线", L"周线"})
        dlg.SendDlgItemMessage(IDC_CYCLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (const wchar_t* s : {L"上海A股", L"深圳A股"})
        dlg.SendDlgItemMessage(IDC_MARKET, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    CString cycle = L"周线", market = L"深圳A股";
    int radio = 1, check = 1;
    CWnd edit;
    dlg.exchange = [&](CDataExchange* pDX) {
        DDX_CBString(pDX, IDC_CYCLE, cycle);
        DDX_LBString(pDX, IDC_MARKET, market);
        DDX_Radio(pDX, IDC_DAY, radio);
        DDX_Check(pDX, IDC_VOLUME, check);
        // Attaches edit to the existing control on the first exchange; later exchanges find it
        // attached and leave it.
        DDX_Control(pDX, IDC_NAME, edit);
    };
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_CYCLE, CB_GETCURSEL), 2);
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_MARKET, LB_GETCURSEL), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_WEEK), UINT(BST_CHECKED));
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_VOLUME), UINT(BST_CHECKED));
    EXPECT_EQ(edit.m_hWnd, dlg.GetDlgItem(IDC_NAME)->m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit.m_hWnd), &edit);

    dlg.SendDlgItemMessage(IDC_CYCLE, CB_SETCURSEL, 0);
    // An index of -1 clears the selection, which is saved as an empty string.
    dlg.SendDlgItemMessage(IDC_MARKET, LB_SETCURSEL, WPARAM(-1));
    dlg.CheckRadioButton(IDC_DAY, IDC_WEEK, IDC_DAY);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(cycle, CString(L"分时"));
    EXPECT_EQ(market, CString());
    EXPECT_EQ(radio, 0);
    // With no button of the group checked, the saved index is -1.
    dlg.CheckDlgButton(IDC_DAY, BST_UNCHECKED);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(radio, -1);
    // edit is destroyed before dlg, while the control still exists, so it has to let go of the
    // window first.
    edit.UnsubclassWindow();
}
