/*
 * Opens real CDialogEx windows and checks how they paint, hit-test, translate and scale. Most
 * tests use CSkinned, built from a template that CTemplate assembles in memory; the translation
 * tests have CDialogResources write a dialog and a language table to disk and open CResourceDlg
 * from them. A test changes a skin, colour, style or size, pumps the messages, then reads rendered
 * pixels, child rectangles or recorded commands. Skin, language and resource folder are shared by
 * the whole process, so scope objects set them before the code that depends on them and put them
 * back at the end.
 */
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/SkinManager.h"

#include "quotemodel/Language.h"

#include "wnd_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The resource module parses its folders once; tests that add a folder parse again.
namespace platform::res {
void Reload();
}

using namespace wndtest;

namespace {

// The in-memory template and the XML dialog use the same ids, so one set of lookups serves both;
// 1322 is also part of the key in the language table.
enum { IDC_NAME_LABEL = 1322, IDC_NAME = 1001, IDC_REMIND = 1114 };

// A DLGTEMPLATE in memory: UTF-16 strings, DWORD-aligned items.
class CTemplate {
public:
    // Writes the header in DLGTEMPLATE order: style, extended style, item count, position, size,
    // menu, class, caption, then point size and font face. The two font fields belong there only
    // because DS_SETFONT is forced into the style.
    CTemplate(LPCWSTR caption, DWORD style, short cx, short cy)
    {
        dword(style | DS_SETFONT);
        dword(0);
        // The two DWORDs before the count take four words, so this is 4. An index is kept and not
        // a pointer, because the vector moves its data as it grows.
        m_countAt = m_w.size();
        word(0);
        word(10);
        word(10);
        word(WORD(cx));
        word(WORD(cy));
        // Zero words for the menu and the window class: no menu, and the standard dialog class.
        word(0);
        word(0);
        text(caption);
        word(9);
        text(L"宋体");
    }
    // Appends one control and returns the template, so calls can be chained. Position and size are
    // in dialog units, as in the header.
    CTemplate& Item(WORD id, WORD atom, LPCWSTR txt, DWORD style, short x, short y, short cx, short cy)
    {
        // Each item must start on a DWORD boundary, that is, at an even word index. In the sample
        // template the edit box runs from word 42 to 55, so the check box after it gets one
        // padding word and starts at 56.
        if (m_w.size() % 2)
            word(0);
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(WORD(x));
        word(WORD(y));
        word(WORD(cx));
        word(WORD(cy));
        word(id);
        // 0xFFFF announces that the next word is a predefined class number and not the first
        // character of a class name.
        word(0xFFFF);
        word(atom);
        text(txt);
        // No creation data follows the item.
        word(0);
        // The dialog is built from as many items as the header counts, so the count has to grow
        // with each one appended.
        ++m_w[m_countAt];
        return *this;
    }
    // The pointer leads into the vector, so it is good only until the next Item call or the end of
    // this object.
    LPCDLGTEMPLATE get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_w.data()); }

private:
    void word(WORD v) { m_w.push_back(v); }
    // Low word first, the layout of a little-endian DWORD.
    void dword(DWORD v)
    {
        word(WORD(v & 0xFFFF));
        word(WORD(v >> 16));
    }
    // A null pointer and an empty string both come out as a lone terminator.
    void text(LPCWSTR s)
    {
        for (; s && *s; ++s)
            word(WORD(*s));
        word(0);
    }
    std::vector<WORD> m_w;
    size_t m_countAt = 0;
};

// Leaves WS_VISIBLE out, so a dialog made from it stays hidden until a test calls ShowWindow.
CTemplate SampleTemplate(DWORD extraStyle = 0)
{
    CTemplate t(L"指标参数设置", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle, 230, 150);
    // The class numbers are the standard ones: 0x0080 button, 0x0081 edit, 0x0082 static, 0x0083
    // list box. LBS_NOINTEGRALHEIGHT keeps the list from snapping its height to whole rows, which
    // would spoil the exact doubling that the scaling test expects.
    t.Item(IDC_NAME_LABEL, 0x0082, L"名称(&N):", SS_LEFT, 8, 10, 40, 10)
        .Item(IDC_NAME, 0x0081, L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 52, 8, 100, 14)
        .Item(IDC_REMIND, 0x0080, L"当日不再提示", WS_TABSTOP | BS_AUTOCHECKBOX, 52, 30, 100, 12)
        .Item(2000, 0x0083, L"", WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 8, 50, 214, 70)
        .Item(IDOK, 0x0080, L"确定", WS_TABSTOP | BS_DEFPUSHBUTTON, 116, 128, 50, 14)
        .Item(IDCANCEL, 0x0080, L"取消", WS_TABSTOP | BS_PUSHBUTTON, 172, 128, 50, 14);
    return t;
}

// A modeless skinned dialog from an in-memory template that records what it hears.
class CSkinned : public CDialogEx {
public:
    // The template is a member built before the body runs, so its memory is ready for
    // CreateIndirect and lives as long as the dialog.
    explicit CSkinned(DWORD extraStyle = 0) : m_tpl(SampleTemplate(extraStyle))
    {
        VERIFY(CreateIndirect(m_tpl.get(), nullptr));
    }
    // Destroys the window while the object is still a CSkinned, so messages sent on the way down
    // find its overrides intact. The check covers a window that was not created or is already
    // gone.
    ~CSkinned() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    std::vector<UINT> m_sysCommands;
    int m_nCancels = 0;

protected:
    // Counts without calling the base class, so the dialog stays usable after a close command and
    // a test can go on with it.
    void OnCancel() override { ++m_nCancels; }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Windows uses the low four bits of a system command's wParam for itself. Masking them
        // makes 0xF063 compare equal to SC_CLOSE, 0xF060.
        if (message == WM_SYSCOMMAND)
            m_sysCommands.push_back(UINT(wParam & 0xFFF0));
        return CDialogEx::OnWndMsg(message, wParam, lParam, pResult);
    }
    CTemplate m_tpl;
};

// Takes a rectangle measured from the window's top-left corner, frame included, as
// GetCaptionButtonRect gives it. With the window at (100, 50), a rectangle from (10, 0) to (30,
// 20) has its centre at (20, 10) and yields (120, 60).
CPoint ScreenOf(CWnd* wnd, const CRect& windowRect)
{
    CRect wr;
    wnd->GetWindowRect(&wr);
    return CPoint(wr.left + windowRect.CenterPoint().x, wr.top + windowRect.CenterPoint().y);
}

UINT HitAt(CWnd* wnd, CPoint screen)
{
    return UINT(wnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

// A resource folder of the test's own (a dialog template) and a language table.
class CDialogResources {
public:
    // The order matters: the files must be complete and the variable set before Reload parses the
    // folder, and each old setting is read before it is replaced. The process id in the folder
    // name keeps test processes running side by side apart.
    CDialogResources()
    {
        namespace fs = std::filesystem;
        m_dir = fs::temp_directory_path() / ("wnd-dlg-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "dialogs");
        fs::create_directories(m_dir / "lang");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, well before Reload reads it.
        std::ofstream(m_dir / "dialogs" / "9101.xml") <<
            R"XML(<?xml version="1.0" encoding="UTF-8"?>
<dialog id="9101" caption="自选股设置" font="宋体" fontsize="9" rect="0,0,220,120"
        style="DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_MINIMIZEBOX">
  <control kind="LTEXT" id="1322" text="板块名称:" rect="10,12,50,10"/>
  <control kind="EDITTEXT" id="1001" rect="62,10,140,14"/>
  <control kind="AUTOCHECKBOX" id="1114" text="当日不再提示" rect="10,34,100,12"/>
  <control kind="LISTBOX" id="2000" rect="10,52,200,36"/>
  <control kind="DEFPUSHBUTTON" id="IDOK" text="确定" rect="96,96,50,14"/>
  <control kind="PUSHBUTTON" id="IDCANCEL" text="取消" rect="156,96,50,14"/>
</dialog>)XML";
        // Only the label 1322 has an entry, so the other texts can change only by conversion. The
        // entry's full-width colon, where the template has a plain one, shows which of the two
        // ways supplied the text.
        std::ofstream(m_dir / "lang" / "zh_TW.txt") << "DLG_9101_1322\t板塊名稱：\n";
        // A variable that was not set leaves m_oldDir empty, and the destructor then unsets it
        // again.
        if (const char* old = std::getenv("VEXA_RESOURCE_DIR"))
            m_oldDir = old;
        setenv("VEXA_RESOURCE_DIR", m_dir.string().c_str(), 1);
        platform::res::Reload();
        CLanguage& lang = CLanguage::GetInistance();
        m_oldLangDir = lang.GetLanguageDir();
        m_oldType = lang.GetLanguageType();
        lang.SetLanguageDir(CString((m_dir / "lang").string().c_str()));
    }
    // Reload comes after the variable is restored, so the former folder is parsed again, and the
    // temporary folder goes last. The error_code overload keeps a failed removal from throwing out
    // of a destructor.
    ~CDialogResources()
    {
        CLanguage& lang = CLanguage::GetInistance();
        lang.SetLanguageType(m_oldType);
        lang.SetLanguageDir(m_oldLangDir);
        if (m_oldDir.empty())
            unsetenv("VEXA_RESOURCE_DIR");
        else
            setenv("VEXA_RESOURCE_DIR", m_oldDir.c_str(), 1);
        platform::res::Reload();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
    std::string m_oldDir;
    CString m_oldLangDir;
    E_LanguageType m_oldType = ELTSimplifiedChinese;
};

// Opened modeless by its template id, so a CDialogResources has to exist before Create is called.
class CResourceDlg : public CDialogEx {
public:
    CResourceDlg() : CDialogEx(9101U, nullptr, FALSE, RGB(255, 255, 255)) {}
    ~CResourceDlg() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    CString m_textSeenByInit;

protected:
    // Keeps the check box's text as it stands during initialisation, which lets a test prove that
    // translation happens before this point and not after Create returns.
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        GetDlgItemText(IDC_REMIND, m_textSeenByInit);
        return TRUE;
    }
};

}  // namespace

TEST(CDialogEx, BackgroundColourShowsBehindLabels)
{
    CSkinned dlg;
    const COLORREF back = RGB(0x37, 0x41, 0x4D);
    dlg.SetBackgroundColor(back);
    EXPECT_EQ(dlg.GetBkgndColor(), back);
    dlg.ShowWindow(SW_SHOW);
    pt::Pump();
    RECT wr, cr, label;
    dlg.GetWindowRect(&wr);
    dlg.GetClientRect(&cr);
    // Three pixels inside the client's bottom-left corner, left of the controls. RenderedPixel
    // counts from the window's corner, hence the way through screen coordinates and the
    // subtraction of wr.
    POINT corner{cr.left + 3, cr.bottom - 3};
    dlg.ClientToScreen(&corner);
    EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, int(corner.x - wr.left), int(corner.y - wr.top)), back);
    // The label's own background is the dialog's (transparent statics).
    ::GetWindowRect(dlg.GetDlgItem(IDC_NAME_LABEL)->m_hWnd, &label);
    // The label's text starts at its left edge, so the last pixel at the bottom right shows
    // background and no glyph.
    EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, int(label.right - 1 - wr.left), int(label.bottom - 1 - wr.top)), back);
    pt::RenderToPng(dlg.m_hWnd, pt::OutputPath("wnd_dialogex_background.png"));

    // Back to the dialog's own colour.
    dlg.SetBackgroundColor(CLR_INVALID);
    pt::Pump();
    EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, int(corner.x - wr.left), int(corner.y - wr.top)), RGB(255, 255, 255));
}

namespace {

// A borderless child page (a plain dialog) that wears its skinned host's colours.
class CSkinPage : public CDialog {
public:
    explicit CSkinPage(CWnd* pParent) : m_tpl(L"", WS_CHILD | WS_VISIBLE, 100, 40)
    {
        m_tpl.Item(IDC_NAME_LABEL, 0x0082, L"页面标签", SS_LEFT, 4, 4, 60, 10);
        VERIFY(CreateIndirect(m_tpl.get(), pParent));
    }

protected:
    // A control asks its direct parent for colours, so the page's label asks the page and never
    // the host. The page therefore has to fetch the skin's brush itself, and falls back to the
    // plain dialog's when SkinCtlColor returns null.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        if (HBRUSH h = CDialogEx::SkinCtlColor(pDC, nCtlColor))
            return h;
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
    CTemplate m_tpl;
};

// OnCtlColor is reached through this map; without the entry the page would keep the default
// colours.
BEGIN_MESSAGE_MAP(CSkinPage, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

}  // namespace

TEST(CDialogEx, AClientThatFollowsTheSkinRepaintsItsLabelsEditsAndPagesOnASkinChange)
{
    CSkinned dlg;
    // Makes the client colour follow the skin; the loop below relies on it for GetBkgndColor as
    // well as for the pixels.
    dlg.SetNeedChangeColor(TRUE);
    CSkinPage page(&dlg);
    page.MoveWindow(200, 150, 120, 60);
    dlg.ShowWindow(SW_SHOW);
    pt::Pump();
    CRect wr;
    dlg.GetWindowRect(&wr);
    // A spot of a child (inside its bottom-right corner) in the dialog's rendering.
    const auto At = [&](CWnd* pCtl, int dx, int dy) {
        CRect rc;
        pCtl->GetWindowRect(&rc);
        // The right and bottom edges lie just outside a rectangle, so an offset of 1 is the last
        // pixel inside. With right at 300 and the window at 100, dx = 1 reads column 199.
        return pt::RenderedPixel(dlg.m_hWnd, rc.right - dx - wr.left, rc.bottom - dy - wr.top);
    };
    for (int skin : {ESTWhite, ESTBlack}) {
        // The dialog is already open here, so it has to react to the change; it cannot simply
        // start out in the right colours.
        CSkinScope scope(skin);  // announced as a skin change
        pt::Pump();
        const COLORREF clrClient = CSkinManager::Ins()->GetOneColor(ESOCClientBk);
        EXPECT_EQ(dlg.GetBkgndColor(), clrClient) << skin;
        CRect cr;
        dlg.GetClientRect(&cr);
        CPoint corner(cr.left + 3, cr.bottom - 3);
        dlg.ClientToScreen(&corner);
        EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, corner.x - wr.left, corner.y - wr.top), clrClient) << skin;
        EXPECT_EQ(At(dlg.GetDlgItem(IDC_NAME_LABEL), 1, 1), clrClient) << skin;
        // Three pixels in, past the edit box's border.
        EXPECT_EQ(At(dlg.GetDlgItem(IDC_NAME), 3, 3), CSkinManager::Ins()->GetOneColor(ESOCEditBk1)) << skin;
        EXPECT_EQ(At(&page, 2, 2), clrClient) << skin;
        EXPECT_EQ(At(page.GetDlgItem(IDC_NAME_LABEL), 1, 1), clrClient) << skin;
    }
    // If both skins had the same client colour, the loop would pass even for a dialog that ignored
    // the change.
    EXPECT_NE(CSkinManager::Ins()->GetOneColor(ESOCClientBk, ESTBlack),
              CSkinManager::Ins()->GetOneColor(ESOCClientBk, ESTWhite));
}

TEST(CDialogEx, ResourceTemplateIsTranslatedOnOpen)
{
    CDialogResources res;
    // Set before Create, since the texts are translated while the dialog opens.
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    CResourceDlg dlg;
    ASSERT_TRUE(dlg.Create(9101U));
    EXPECT_EQ(dlg.GetTemplateId(), 9101U);
    struct {
        int id;
        LPCWSTR text;
    } expected[] = {
        {0, L"自選股設置"},          // the caption, converted
        {IDC_NAME_LABEL, L"板塊名稱："},   // the table's text
        {IDC_REMIND, L"當日不再提示"},
        {IDOK, L"確定"},
        {IDCANCEL, L"取消"},
    };
    for (const auto& e : expected) {
        CString text;
        // Id 0 stands for the dialog itself, whose text is the caption.
        if (e.id)
            dlg.GetDlgItemText(e.id, text);
        else
            dlg.GetWindowText(text);
        EXPECT_EQ(text, CString(e.text)) << e.id;
    }
    // OnInitDialog already sees the translated texts.
    EXPECT_EQ(dlg.m_textSeenByInit, CString(L"當日不再提示"));

    // The client keeps the template's size under the skinned frame.
    CRect dlu(0, 0, 220, 120), client, window;
    dlg.MapDialogRect(&dlu);
    dlg.GetClientRect(&client);
    dlg.GetWindowRect(&window);
    EXPECT_EQ(client.Size(), dlu.Size());
    // The frame counts twice across the width but once in the height, where the title bar takes
    // the place of the upper edge.
    EXPECT_EQ(window.Width(), client.Width() + 2 * dlg.GetFrameWidth());
    EXPECT_EQ(window.Height(), client.Height() + CDialogEx::kTitleHeight + dlg.GetFrameWidth());
}

// The language folder is in place here too, so this shows that the language type decides and not
// the presence of a table.
TEST(CDialogEx, SimplifiedChineseKeepsTheTemplateTexts)
{
    CDialogResources res;
    CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
    CResourceDlg dlg;
    ASSERT_TRUE(dlg.Create(9101U));
    CString text;
    dlg.GetDlgItemText(IDC_REMIND, text);
    EXPECT_EQ(text, CString(L"当日不再提示"));
    dlg.GetWindowText(text);
    EXPECT_EQ(text, CString(L"自选股设置"));
}

TEST(CDialogEx, RendersSkinnedTitleBarInBothSkins)
{
    CDialogResources res;
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    // Indexed by the skin constants, so these have to be 0 and 1.
    COLORREF captions[2] = {0, 0};
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinScope scope(skin);
        // Declared after the scope, so the dialog is destroyed before the skin changes back.
        CResourceDlg dlg;
        ASSERT_TRUE(dlg.Create(9101U));
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
        CRect wr;
        dlg.GetWindowRect(&wr);
        captions[skin] = pt::RenderedPixel(dlg.m_hWnd, 4, 4);
        // Title bar, border and client are three different colours.
        EXPECT_NE(captions[skin], pt::RenderedPixel(dlg.m_hWnd, wr.Width() / 2, wr.Height() - 8));
        // The buttons end 10 dialog units above the client's bottom edge, so a point 8 pixels
        // above the window's edge falls on bare client area.
        EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, wr.Width() / 2, wr.Height() - 8), dlg.GetBkgndColor());
        pt::RenderToPng(dlg.m_hWnd, pt::OutputPath(skin == ESTBlack ? "wnd_dialog_black.png" : "wnd_dialog_white.png"));
    }
    EXPECT_NE(captions[ESTBlack], captions[ESTWhite]);
}

TEST(CDialogEx, TitleBarFollowsASkinChange)
{
    CSkinned dlg;
    dlg.ShowWindow(SW_SHOW);
    pt::Pump();
    // Taken in whatever skin is active at the start; the comparison inside the block needs that
    // skin not to be the white one.
    const COLORREF before = pt::RenderedPixel(dlg.m_hWnd, 4, 4);
    {
        CSkinScope scope(ESTWhite);
        pt::Pump();
        EXPECT_NE(pt::RenderedPixel(dlg.m_hWnd, 4, 4), before);
    }
    pt::Pump();
    EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, 4, 4), before);
}

// A title bar in the caller's colours: the bar, the caption buttons' glyphs in the text
// colour (visible on a light bar in either skin), and the skin's bar back when reset.
TEST(CDialogEx, TitleBarInTheCallersColoursAndBackToTheSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinScope scope(skin);
        CSkinned dlg;
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
        const COLORREF skinBar = pt::RenderedPixel(dlg.m_hWnd, 4, 4);
        const CRect close = dlg.GetCaptionButtonRect(HTCLOSE);
        ASSERT_FALSE(close.IsRectEmpty());
        // Counts exact matches only, so blended pixels at a glyph's edges are left out.
        auto GlyphPixels = [&](COLORREF clr) {
            int n = 0;
            for (int y = close.top; y < close.bottom; ++y)
                for (int x = close.left; x < close.right; ++x)
                    n += pt::RenderedPixel(dlg.m_hWnd, x, y) == clr;
            return n;
        };
        dlg.SetCaptionBkColor(RGB(250, 250, 246));
        dlg.SetCaptionTextColor(RGB(10, 0, 4));
        pt::Pump();
        EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, 4, 4), RGB(250, 250, 246)) << skin;
        // One pixel inside the button's corner, where the bar shows and the glyph does not reach.
        EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, close.left + 1, close.top + 1), RGB(250, 250, 246)) << skin;
        EXPECT_GT(GlyphPixels(RGB(10, 0, 4)), 8) << skin;
        dlg.SetCaptionBkColor(CLR_INVALID);
        dlg.SetCaptionTextColor(CLR_INVALID);
        pt::Pump();
        EXPECT_EQ(pt::RenderedPixel(dlg.m_hWnd, 4, 4), skinBar) << skin;
        // An unusual text colour makes this meaningful: after the reset not one pixel of it may
        // remain.
        EXPECT_EQ(GlyphPixels(RGB(10, 0, 4)), 0) << skin;
    }
}

TEST(CDialogEx, CaptionButtonsFollowStylesAndAct)
{
    CSkinned dlg(WS_MINIMIZEBOX);
    dlg.ShowWindow(SW_SHOW);
    pt::Pump();
    CRect wr;
    dlg.GetWindowRect(&wr);
    EXPECT_TRUE(dlg.IsCloseBtnShown());
    EXPECT_TRUE(dlg.IsMinBtnShown());
    EXPECT_FALSE(dlg.IsMaxBtnShown());
    EXPECT_TRUE(dlg.GetCaptionButtonRect(HTMAXBUTTON).IsRectEmpty());
    const CRect close = dlg.GetCaptionButtonRect(HTCLOSE);
    ASSERT_FALSE(close.IsRectEmpty());
    EXPECT_EQ(close.right, wr.Width() - dlg.GetFrameWidth());
    EXPECT_EQ(HitAt(&dlg, ScreenOf(&dlg, close)), UINT(HTCLOSE));
    EXPECT_EQ(HitAt(&dlg, ScreenOf(&dlg, dlg.GetCaptionButtonRect(HTMINBUTTON))), UINT(HTMINBUTTON));
    EXPECT_EQ(HitAt(&dlg, CPoint(wr.left + 60, wr.top + 10)), UINT(HTCAPTION));
    EXPECT_EQ(HitAt(&dlg, CPoint(wr.left + 60, wr.top + 60)), UINT(HTCLIENT));

    // Overrides the window styles: the maximise button appears although the template has no
    // WS_MAXIMIZEBOX, and the next call hides the minimise button in spite of its style.
    dlg.SetSysBtnShow(TRUE, TRUE);
    EXPECT_TRUE(dlg.IsMaxBtnShown());
    EXPECT_EQ(HitAt(&dlg, ScreenOf(&dlg, dlg.GetCaptionButtonRect(HTMAXBUTTON))), UINT(HTMAXBUTTON));
    dlg.SetSysBtnShow(FALSE, FALSE);
    EXPECT_TRUE(dlg.GetCaptionButtonRect(HTMINBUTTON).IsRectEmpty());

    // A click on the close button closes the dialog the Windows way.
    const CPoint pt = ScreenOf(&dlg, dlg.GetCaptionButtonRect(HTCLOSE));
    pt::MouseDownScreen(dlg.m_hWnd, pt.x, pt.y);
    pt::MouseUpScreen(dlg.m_hWnd, pt.x, pt.y);
    pt::Pump();
    // Stops here if nothing was recorded, since the next check reads element 0. The click has to
    // arrive as one SC_CLOSE, which then ends in OnCancel.
    ASSERT_EQ(dlg.m_sysCommands.size(), 1u);
    EXPECT_EQ(dlg.m_sysCommands[0], UINT(SC_CLOSE));
    EXPECT_EQ(dlg.m_nCancels, 1);

    // A press that leaves the button does nothing.
    pt::MouseDownScreen(dlg.m_hWnd, pt.x, pt.y);
    // Released over the title bar; the window is still open and has not moved, so wr still holds.
    pt::MouseUpScreen(dlg.m_hWnd, wr.left + 60, wr.top + 10);
    pt::Pump();
    EXPECT_EQ(dlg.m_nCancels, 1);
}

TEST(CDialogEx, DragScalingMovesControlsInProportion)
{
    for (BOOL scale : {TRUE, FALSE}) {
        // A new dialog for each setting, so both start from the template's layout.
        CSkinned dlg(WS_THICKFRAME);
        dlg.SetIsNeedDragScale(scale);
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
        CWnd* ok = dlg.GetDlgItem(IDOK);
        CWnd* list = dlg.GetDlgItem(2000);
        const CRect okBefore = ChildRect(ok), listBefore = ChildRect(list);
        CRect client;
        dlg.GetClientRect(&client);
        CRect wr;
        dlg.GetWindowRect(&wr);
        // Adding the client size to the window size doubles the client exactly, as the frame stays
        // the same. A 306 x 230 window with a 300 x 200 client becomes 606 x 430 with a 600 x 400
        // client.
        dlg.SetWindowPos(nullptr, 0, 0, wr.Width() + client.Width(), wr.Height() + client.Height(),
                         SWP_NOMOVE | SWP_NOZORDER);
        pt::Pump();
        const CRect okAfter = ChildRect(ok), listAfter = ChildRect(list);
        if (scale) {
            EXPECT_EQ(okAfter.left, okBefore.left * 2);
            EXPECT_EQ(okAfter.top, okBefore.top * 2);
            EXPECT_EQ(okAfter.Height(), okBefore.Height());   // single-line controls keep their height
            EXPECT_EQ(listAfter.Height(), listBefore.Height() * 2);
        } else {
            EXPECT_EQ(okAfter, okBefore);
            EXPECT_EQ(listAfter, listBefore);
        }
    }
}
