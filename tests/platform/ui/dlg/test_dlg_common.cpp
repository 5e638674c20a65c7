// The common dialogs: answered through the common-dialog hook, and Qt's real
// dialogs driven inside our modal loop.
#include "dlg_test_support.h"

#include "afxdlgs.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace dlgtest;
namespace pt = platform::test;
namespace pu = platform::ui;

namespace {

// Runs the file, colour, font and folder dialogs without a user and checks how answers are turned
// into results. A CommonDialogHookGuard replaces the whole dialog: its hook gets the request,
// writes an answer into the same data and returns true for OK or false for cancel. A
// QtDialogHookGuard lets the Qt dialog be created and then operates it from inside the loop.
// Either guard must exist before DoModal or the API function is called, and it removes its hook at
// the end of its scope.
class CommonDialogHookGuard {
public:
    // Keeps the hook it replaces, so guards can be nested: the inner one answers until its scope
    // ends, then the outer one applies again.
    explicit CommonDialogHookGuard(pu::CommonDialogHook hook) { m_old = pu::SetCommonDialogHook(std::move(hook)); }
    ~CommonDialogHookGuard() { pu::SetCommonDialogHook(std::move(m_old)); }

private:
    pu::CommonDialogHook m_old;
};

class QtDialogHookGuard {
public:
    explicit QtDialogHookGuard(std::function<void(QDialog*)> hook) { pu::SetQtDialogHook(std::move(hook)); }
    // Clears the hook instead of putting an earlier one back, so no Qt hook is left after an inner
    // guard ends.
    ~QtDialogHookGuard() { pu::SetQtDialogHook(nullptr); }
};

std::wstring W(const QString& s)
{
    return s.toStdWString();
}

} // namespace

TEST(FileDialog, SaveAnswerGetsTheDefaultExtensionAndItsParts)
{
    // Keeps the request so that its filter can be read after DoModal, while dlg is still alive.
    const OPENFILENAMEW* seen = nullptr;
    CommonDialogHookGuard guard([&](int kind, void* data) {
        EXPECT_EQ(kind, pu::kSaveFileDialog);
        auto* a = static_cast<pu::FileDialogAnswer*>(data);
        seen = a->request;
        EXPECT_EQ(a->filterIndex, 1u);
        // Given without an extension, so the default "csv" has to be appended to the result.
        a->paths = {L"/tmp/导出/自选股"};
        return true;
    });
    CFileDialog dlg(FALSE, L"csv", L"自选股.csv", OFN_HIDEREADONLY | OFN_NOCHANGEDIR, L"CSV文件(*.csv)|*.csv||");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(seen);
    // The filter in Windows' form.
    EXPECT_EQ(std::wstring(seen->lpstrFilter), L"CSV文件(*.csv)");
    // The first string has 12 characters and a terminating null, so its pattern starts at index
    // 13. The bars of the MFC filter have become nulls.
    EXPECT_EQ(std::wstring(seen->lpstrFilter + 13), L"*.csv");
    EXPECT_EQ(dlg.GetPathName(), CString(L"/tmp/导出/自选股.csv"));
    EXPECT_EQ(dlg.GetFileName(), CString(L"自选股.csv"));
    EXPECT_EQ(dlg.GetFileExt(), CString(L"csv"));
    EXPECT_EQ(dlg.GetFileTitle(), CString(L"自选股"));
    EXPECT_EQ(dlg.GetFolderPath(), CString(L"/tmp/导出"));
    EXPECT_EQ(dlg.m_ofn.nFileOffset, 8);  // after "/tmp/导出/"
    // The name starts at 8 and has three characters, which puts the dot at 11 and the extension at
    // 12.
    EXPECT_EQ(dlg.m_ofn.nFileExtension, 12);
    EXPECT_EQ(std::wstring(dlg.m_ofn.lpstrFileTitle), L"自选股.csv");
}

TEST(FileDialog, OverwritePromptAndCancel)
{
    QTemporaryDir dir;
    QString existing = dir.filePath("data.xls");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CommonDialogHookGuard guard([&](int, void* data) {
        static_cast<pu::FileDialogAnswer*>(data)->paths = {W(existing)};
        return true;
    });
    {
        // Answering No to the overwrite question makes the dialog return IDCANCEL, although the
        // hook itself accepted the path.
        MessageBoxRecorder boxes(IDNO);
        CFileDialog dlg(FALSE, L"xls", nullptr, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // The question names the file without its folder.
        EXPECT_EQ(boxes.boxes[0].text, L"data.xls 已存在。\n要替换它吗?");
        EXPECT_EQ(boxes.boxes[0].type & MB_TYPEMASK, UINT(MB_YESNO));
    }
    {
        MessageBoxRecorder boxes(IDYES);
        CFileDialog dlg(FALSE, L"xls", nullptr, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), CString(W(existing).c_str()));
    }
    // Takes over from the guard above for the rest of the test; returning false stands for a user
    // who cancels.
    CommonDialogHookGuard cancel([](int, void*) { return false; });
    CFileDialog open(TRUE);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
}

TEST(FileDialog, MultipleSelectionIsIteratedWithFullPaths)
{
    CommonDialogHookGuard guard([](int kind, void* data) {
        EXPECT_EQ(kind, pu::kOpenFileDialog);
        static_cast<pu::FileDialogAnswer*>(data)->paths = {L"/data/a.txt", L"/data/b.txt", L"/data/c.txt"};
        // Filter indexes start at 1, so 2 is the "所有文件" entry.
        static_cast<pu::FileDialogAnswer*>(data)->filterIndex = 2;
        return true;
    });
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR,
                    L"文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    std::vector<CString> names;
    // GetNextPathName moves pos forward and sets it to null after the last name, which ends the
    // loop.
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        names.push_back(dlg.GetNextPathName(pos));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], CString(L"/data/a.txt"));
    EXPECT_EQ(names[2], CString(L"/data/c.txt"));
    EXPECT_EQ(dlg.GetPathName(), CString(L"/data/a.txt"));
    // The raw buffer in Windows' explorer form.
    EXPECT_EQ(std::wstring(dlg.m_ofn.lpstrFile), L"/data");
    // The buffer holds the folder, a null and then the bare names. "/data" takes 5 characters and
    // the null one more, so the first name starts at 6.
    EXPECT_EQ(dlg.m_ofn.nFileOffset, 6);

    // A buffer that is too small fails with FNERR_BUFFERTOOSMALL.
    wchar_t small[8] = {0};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = small;
    ofn.nMaxFile = 8;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
}

TEST(FileDialog, QtDialogRunsInOurModalLoop)
{
    QTemporaryDir dir;
    QString file = dir.filePath("报价.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool sawDialog = false;
    QtDialogHookGuard guard([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        sawDialog = true;
        // The hook works on Qt's own widgets, which a native dialog would not offer.
        EXPECT_TRUE(fd->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(fd->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(fd->nameFilters().size(), 2);
        fd->setDirectory(dir.path());
        fd->selectFile(file);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
        // QFileDialog's version still runs.
        static_cast<QDialog*>(fd)->accept();
    });
    wchar_t buf[MAX_PATH] = {0};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = buf;
    ofn.nMaxFile = MAX_PATH;
    // Pairs of name and pattern separated by nulls; the two pairs are the two name filters counted
    // in the hook.
    ofn.lpstrFilter = L"文本文件\0*.txt\0所有文件\0*.*\0\0";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(std::wstring(buf), W(file));
}

TEST(ColorDialog, HookAndQtDialog)
{
    {
        CommonDialogHookGuard guard([](int kind, void* data) {
            EXPECT_EQ(kind, pu::kColorDialog);
            auto* cc = static_cast<CHOOSECOLORW*>(data);
            EXPECT_EQ(cc->rgbResult, RGB(255, 0, 0));
            // Only CC_FULLOPEN is passed below; the flag that makes the initial colour count is
            // added by the dialog class.
            EXPECT_TRUE(cc->Flags & CC_RGBINIT);
            // The same field carries the initial colour in and the chosen colour out.
            cc->rgbResult = RGB(0, 128, 255);
            return true;
        });
        CColorDialog dlg(RGB(255, 0, 0), CC_FULLOPEN);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetColor(), RGB(0, 128, 255));
    }
    QtDialogHookGuard guard([](QDialog* d) {
        auto* cd = qobject_cast<QColorDialog*>(d);
        ASSERT_TRUE(cd);
        // The three channels differ, so red and blue swapped between the two colour formats would
        // be noticed.
        EXPECT_EQ(cd->currentColor(), QColor(0x37, 0x41, 0x4D));
        cd->setCurrentColor(QColor(10, 20, 30));
        cd->accept();
    });
    CColorDialog dlg(RGB(0x37, 0x41, 0x4D));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));

    QtDialogHookGuard rejecting([](QDialog* d) { d->reject(); });
    CColorDialog cancelled(RGB(1, 2, 3));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // After a cancel, the colour is still the one the dialog was opened with.
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
}

TEST(FontDialog, LogFontInAndOut)
{
    LOGFONTW initial{};
    initial.lfHeight = -12;
    initial.lfWeight = FW_NORMAL;
    wcscpy(initial.lfFaceName, L"宋体");
    CommonDialogHookGuard guard([](int kind, void* data) {
        EXPECT_EQ(kind, pu::kFontDialog);
        auto* cf = static_cast<CHOOSEFONTW*>(data);
        // Set because a LOGFONT is passed to the constructor; it tells the dialog to start from
        // that font.
        EXPECT_TRUE(cf->Flags & CF_INITTOLOGFONTSTRUCT);
        EXPECT_EQ(std::wstring(cf->lpLogFont->lfFaceName), L"宋体");
        // A negative height is the character height in pixels; at 96 dpi, 16 pixels are 16 * 72 /
        // 96 = 12 points.
        cf->lpLogFont->lfHeight = -16;  // 12 pt
        cf->lpLogFont->lfWeight = FW_BOLD;
        wcscpy(cf->lpLogFont->lfFaceName, L"微软雅黑");
        cf->rgbColors = RGB(200, 0, 0);
        return true;
    });
    CFontDialog dlg(&initial, CF_SCREENFONTS | CF_EFFECTS);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFaceName(), CString(L"微软雅黑"));
    // In tenths of a point, so 12 points give 120.
    EXPECT_EQ(dlg.GetSize(), 120);
    EXPECT_TRUE(dlg.IsBold());
    EXPECT_EQ(dlg.GetColor(), RGB(200, 0, 0));
    LOGFONTW out{};
    dlg.GetCurrentFont(&out);
    EXPECT_EQ(out.lfHeight, -16);
}

TEST(FolderDialog, PickerAndShellFunctions)
{
    // One hook serves both the MFC picker and the shell function below, as both ask for the same
    // dialog kind.
    CommonDialogHookGuard guard([](int kind, void* data) {
        EXPECT_EQ(kind, pu::kFolderDialog);
        static_cast<pu::FolderDialogAnswer*>(data)->path = L"/home/user/数据";
        return true;
    });
    CFolderPickerDialog dlg(L"/home");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(L"/home/user/数据"));
    // The parent of the chosen folder, since the folder itself takes the place of the file name.
    EXPECT_EQ(dlg.GetFolderPath(), CString(L"/home/user"));

    wchar_t display[MAX_PATH];
    BROWSEINFOW bi{};
    // The function is given no length, so the buffer must have room for MAX_PATH characters. It
    // receives only the last part of the path.
    bi.pszDisplayName = display;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
    ASSERT_TRUE(pidl);
    EXPECT_EQ(std::wstring(display), L"数据");
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
    EXPECT_EQ(std::wstring(path), L"/home/user/数据");
    // The returned item list belongs to the caller and is freed with the COM allocator.
    CoTaskMemFree(pidl);
}

TEST(CommonDialogs, AutoAnswerWithoutAHook)
{
    // With this variable set and no hook installed, the dialogs answer themselves: the file dialog
    // cancels, while the colour dialog accepts its initial colour.
    setenv("VEXA_AUTO_ANSWER_MODALS", "1", 1);
    CFileDialog file(TRUE);
    EXPECT_EQ(file.DoModal(), IDCANCEL);
    CColorDialog color(RGB(1, 2, 3));
    EXPECT_EQ(color.DoModal(), IDOK);
    EXPECT_EQ(color.GetColor(), RGB(1, 2, 3));
    // The environment is shared by the whole process, so a leftover value would affect later
    // tests. The checks above are EXPECTs, which do not return early, so this line is reached even
    // when one fails.
    unsetenv("VEXA_AUTO_ANSWER_MODALS");
}
