// The common dialogs (file, colour, font, folder) over Qt's non-native dialogs,
// run as modal loops of ours, and MFC's classes over them.
#include "dlg_internal.h"
#include "afxdlgs.h"
#include "core/core_internal.h"
#include "gdi/gdi_internal.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::ui {

namespace {

// Shows the file, colour, font and folder dialogs and returns their answers in the Windows
// structures. Each entry point tries the same sources in order: an installed CommonDialogHook that
// answers in code, AnswerAtOnce for unattended runs, and last a Qt dialog run by RunQtDialog. The
// MFC classes prepare such a structure in the constructor, set the owner in DoModal and call the
// same entry points, so both routes behave alike. This mutex guards the two hooks, which are
// shared by the whole process; the last error is kept per thread.
std::mutex g_commonMutex;
CommonDialogHook g_commonHook;
std::function<void(QDialog*)> g_qtHook;
// Set to 0 when a file, colour or font dialog starts and filled in by Fail; CommDlgExtendedError
// reads it.
thread_local DWORD t_lastError = 0;

bool QtHookSet()
{
    std::lock_guard<std::mutex> lock(g_commonMutex);
    return bool(g_qtHook);
}

// Unattended runs answer at once, unless a test drives the Qt dialog itself.
bool AnswerAtOnce()
{
    return AutoAnswerModals() && !QtHookSet();
}

// Returns a copy, so the hook runs without the lock held and may itself install another hook
// without a deadlock.
CommonDialogHook CurrentHook()
{
    std::lock_guard<std::mutex> lock(g_commonMutex);
    return g_commonHook;
}

QString Q(const std::wstring& s)
{
    return QString::fromWCharArray(s.c_str(), qsizetype(s.size()));
}

QString Q(LPCWSTR s)
{
    return s ? QString::fromWCharArray(s) : QString();
}

std::wstring W(const QString& s)
{
    return s.toStdWString();
}

// Climbs from a child control to the window that can own a dialog: a button inside a pop-up gives
// the pop-up. Null stays null.
HWND TopLevelOf(HWND h)
{
    while (h && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
        h = GetParent(h);
    return h;
}

// Null when no top-level widget belongs to the window; the Qt dialog then simply has no parent.
QWidget* WidgetOf(HWND top)
{
    if (!top)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (platform::core::WindowOfWidget(w) == top)
            return w;
    return nullptr;
}

// Shows a Qt dialog and runs our loop until it finishes; the owner is disabled meanwhile.
bool RunQtDialog(QDialog* dlg, HWND owner)
{
    HWND top = TopLevelOf(owner);
    bool disabled = false;
    // Remembers whether this call did the disabling, so an owner that was already disabled is not
    // enabled at the end.
    if (top && IsWindowEnabled(top)) {
        EnableWindow(top, FALSE);
        disabled = true;
    }
    bool done = false;
    int result = QDialog::Rejected;
    DWORD thread = GetCurrentThreadId();
    // Connected before the dialog is shown, so that an end brought about by the hook below is
    // noticed as well.
    QObject::connect(dlg, &QDialog::finished, dlg, [&done, &result, thread](int r) {
        done = true;
        result = r;
        PostThreadMessageW(thread, WM_NULL, 0, 0);  // wakes GetMessage
    });
    // Qt need not block anything: the disabled owner and the loop below already make the dialog
    // modal.
    dlg->setWindowModality(Qt::NonModal);
    platform::core::ForeignModalScope modal(dlg);
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
    std::function<void(QDialog*)> hook;
    {
        std::lock_guard<std::mutex> lock(g_commonMutex);
        hook = g_qtHook;
    }
    // A test hook drives the dialog as a user would. In an unattended run without one, the dialog
    // is rejected so that the loop cannot wait for ever.
    if (hook)
        hook(dlg);
    else if (AutoAnswerModals() && !done)
        dlg->reject();
    // Tested before the first wait, since the dialog may have finished while the hook ran.
    while (!done) {
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // This loop took the quit message, so it goes back into the queue with its exit code;
            // the dialog counts as cancelled.
            PostQuitMessage(int(msg.wParam));  // for the program's loop
            dlg->reject();
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    dlg->hide();
    // The owner may have been destroyed while the dialog was open.
    if (disabled && IsWindow(top)) {
        EnableWindow(top, TRUE);
        SetActiveWindow(top);
    }
    return result == QDialog::Accepted;
}

// "desc\0pattern\0..." -> Qt name filters "desc (pattern pattern)".
QStringList NameFilters(LPCWSTR filter)
{
    QStringList out;
    if (!filter)
        return out;
    // Reads strings in pairs until an empty one, which is the double terminator of the Windows
    // form.
    for (const wchar_t* p = filter; *p;) {
        QString desc = QString::fromWCharArray(p);
        p += wcslen(p) + 1;
        // A description with no pattern after it ends the list and is dropped.
        if (!*p)
            break;
        QString patterns = QString::fromWCharArray(p);
        p += wcslen(p) + 1;
        // Qt separates patterns by spaces: "*.c;*.h" becomes "*.c *.h".
        patterns.replace(';', ' ');
        patterns = patterns.simplified();
        QString entry = desc;
        int open = desc.lastIndexOf('(');
        QString inside = open >= 0 && desc.endsWith(')') ? desc.mid(open + 1, desc.size() - open - 2) : QString();
        inside.replace(';', ' ');
        // The patterns are added only if the description does not already end with them: "Text"
        // with "*.txt" becomes "Text (*.txt)", while "Text (*.txt)" stays as it is.
        if (inside.simplified() != patterns)
            entry = desc + " (" + patterns + ")";
        out << entry;
    }
    return out;
}

std::wstring ExtensionOf(const std::wstring& name)
{
    size_t slash = name.find_last_of(L"/\\");
    size_t dot = name.rfind(L'.');
    // A dot before the last slash belongs to a folder, so "a.b/c" has no extension, while
    // "x.tar.gz" has "gz".
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return name.substr(dot + 1);
}

// Returns false so that a caller can record the error and leave in one statement.
bool Fail(DWORD code)
{
    t_lastError = code;
    return false;
}

// Writes the chosen paths back as Windows lays them out. It needs at least one path and a usable
// lpstrFile, which RunFileDialog makes sure of.
bool FillFileResult(OPENFILENAMEW* ofn, const std::vector<std::wstring>& paths)
{
    std::wstring buf;
    size_t offset = 0;
    // A single pick is stored as a full path even when several were allowed; GetNextPathName
    // relies on this to tell the two forms apart.
    bool multi = (ofn->Flags & OFN_ALLOWMULTISELECT) && paths.size() > 1;
    if (!multi) {
        buf = paths[0];
        size_t slash = buf.find_last_of(L"/\\");
        // Index of the file name inside the path: 7 for "C:\dir\a.txt", whose last slash is at 6.
        offset = slash == std::wstring::npos ? 0 : slash + 1;
        buf.push_back(0);
    } else {
        // Several picks become the folder, then the bare names, each with its own terminator. The
        // folder is that of the first path and is taken to hold for the rest. With "/tmp" the
        // names start at offset 5.
        std::wstring dir = W(QFileInfo(Q(paths[0])).absolutePath());
        buf = dir;
        buf.push_back(0);
        offset = buf.size();
        for (const std::wstring& p : paths) {
            buf += W(QFileInfo(Q(p)).fileName());
            buf.push_back(0);
        }
    }
    // The second terminator ends the list and counts in the size check: a single path of n
    // characters needs room for n + 2.
    buf.push_back(0);
    if (buf.size() > ofn->nMaxFile) {
        // As Windows: the first two characters tell the size needed.
        if (ofn->nMaxFile >= 2) {
            ofn->lpstrFile[0] = wchar_t(buf.size() & 0xFFFF);
            ofn->lpstrFile[1] = 0;
        }
        return Fail(FNERR_BUFFERTOOSMALL);
    }
    std::copy(buf.begin(), buf.end(), ofn->lpstrFile);
    ofn->nFileOffset = WORD(offset);
    if (!multi) {
        std::wstring name = paths[0].substr(offset);
        std::wstring ext = ExtensionOf(name);
        size_t dot = name.rfind(L'.');
        // The extension index counts from the start of the path: "C:\dir\a.txt" gives 7 + 1 + 1 =
        // 9. A name ending in a dot gives 0, and one without a dot gives the length of the path.
        // The check for an empty name matters because size() - 1 would wrap round to npos and
        // match a missing dot.
        ofn->nFileExtension = ext.empty() ? (dot == name.size() - 1 && !name.empty() ? 0 : WORD(paths[0].size()))
                                          : WORD(offset + dot + 1);
        if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
            // A title that is too long is cut, with one place kept for the terminator.
            size_t n = std::min<size_t>(name.size(), ofn->nMaxFileTitle - 1);
            std::copy(name.begin(), name.begin() + std::ptrdiff_t(n), ofn->lpstrFileTitle);
            ofn->lpstrFileTitle[n] = 0;
        }
        // The comparison returns nonzero when the extensions differ, letter case aside.
        if (ofn->lpstrDefExt && *ofn->lpstrDefExt && QString::compare(Q(ext), Q(ofn->lpstrDefExt), Qt::CaseInsensitive))
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
        else
            ofn->Flags &= ~DWORD(OFN_EXTENSIONDIFFERENT);
    } else {
        ofn->nFileExtension = 0;
    }
    ofn->Flags &= ~DWORD(OFN_READONLY);
    // The current folder belongs to the whole process, so relative paths elsewhere follow the
    // user's choice unless the caller sets OFN_NOCHANGEDIR.
    if (!(ofn->Flags & OFN_NOCHANGEDIR))
        QDir::setCurrent(QFileInfo(Q(paths[0])).absolutePath());
    return true;
}

bool RunFileDialog(OPENFILENAMEW* ofn, bool save)
{
    t_lastError = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return Fail(CDERR_INITIALIZATION);
    // Filter indexes count from 1; 0 is taken as the first filter.
    DWORD filterIndex = ofn->nFilterIndex ? ofn->nFilterIndex : 1;
    QStringList filters = NameFilters(ofn->lpstrFilter);
    std::wstring initial = ofn->lpstrFile;
    QString title = ofn->lpstrTitle ? Q(ofn->lpstrTitle) : QString::fromWCharArray(save ? L"另存为" : L"打开");
    bool multi = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;

    // Goes round again only when the user declines to overwrite a file; all other outcomes return.
    for (;;) {
        std::vector<std::wstring> paths;
        CommonDialogHook hook = CurrentHook();
        bool fromHook = bool(hook);
        if (hook) {
            FileDialogAnswer a{ofn, {}, filterIndex};
            // A cancel returns false with the last error still 0, which is how callers tell it
            // from a failure.
            if (!hook(save ? kSaveFileDialog : kOpenFileDialog, &a) || a.paths.empty())
                return false;
            paths = a.paths;
            filterIndex = a.filterIndex;
        } else if (AnswerAtOnce()) {
            return false;
        } else {
            QFileDialog dlg(WidgetOf(TopLevelOf(ofn->hwndOwner)), title);
            dlg.setOption(QFileDialog::DontUseNativeDialog, true);
            dlg.setOption(QFileDialog::DontConfirmOverwrite, true);  // asked below, in Chinese
            dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            if (save)
                dlg.setFileMode(QFileDialog::AnyFile);
            else if (multi)
                dlg.setFileMode(QFileDialog::ExistingFiles);
            else
                dlg.setFileMode((ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            if (ofn->Flags & OFN_FORCESHOWHIDDEN)
                dlg.setFilter(dlg.filter() | QDir::Hidden);
            if (!filters.isEmpty()) {
                dlg.setNameFilters(filters);
                // An index beyond the list leaves Qt's own default selected.
                if (int(filterIndex) <= filters.size())
                    dlg.selectNameFilter(filters[int(filterIndex) - 1]);
            }
            QString init = Q(initial);
            if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
                dlg.setDirectory(Q(ofn->lpstrInitialDir));
            // Comes after the initial folder on purpose: a path in the file name overrides
            // lpstrInitialDir.
            if (!init.isEmpty()) {
                QFileInfo fi(init);
                if (init.contains('/') || init.contains('\\'))
                    dlg.setDirectory(fi.absolutePath());
                dlg.selectFile(fi.fileName());
            }
            if (!RunQtDialog(&dlg, ofn->hwndOwner))
                return false;
            for (const QString& f : dlg.selectedFiles())
                paths.push_back(W(QDir::toNativeSeparators(f)));
            if (paths.empty())
                return false;
            // Back to the 1-based index; if the filter is not in the list, the earlier index
            // stays.
            int idx = filters.indexOf(dlg.selectedNameFilter());
            if (idx >= 0)
                filterIndex = DWORD(idx + 1);
        }
        // A typed name without extension gets the default one.
        if (ofn->lpstrDefExt && *ofn->lpstrDefExt && paths.size() == 1) {
            std::wstring name = paths[0].substr(paths[0].find_last_of(L"/\\") == std::wstring::npos
                                                    ? 0
                                                    : paths[0].find_last_of(L"/\\") + 1);
            // Done before the overwrite question, so that the question is about the final name.
            // Saving "report" with "txt" gives "report.txt", but opening an existing "README"
            // leaves the name alone.
            if (ExtensionOf(name).empty() && !(ofn->Flags & OFN_NOVALIDATE) &&
                !(!save && QFileInfo::exists(Q(paths[0]))))
                paths[0] += L"." + std::wstring(ofn->lpstrDefExt);
        }
        if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && QFileInfo::exists(Q(paths[0]))) {
            std::wstring text = QFileInfo(Q(paths[0])).fileName().toStdWString() + L" 已存在。\n要替换它吗?";
            std::wstring caption = W(title);
            int r = MessageBoxW(ofn->hwndOwner, text.c_str(), caption.c_str(),
                                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
            if (r != IDYES) {
                // A hook would probably give the same answer again and keep the loop going, so a
                // refusal counts as a cancel.
                if (fromHook)
                    return false;
                // The dialog opens again with the refused name filled in.
                initial = paths[0];
                continue;  // back to the dialog, as Windows does
            }
        }
        if (!save && (ofn->Flags & OFN_FILEMUSTEXIST)) {
            // One missing file fails the whole selection.
            for (const std::wstring& p : paths)
                if (!QFileInfo::exists(Q(p)))
                    return Fail(FNERR_INVALIDFILENAME);
        }
        ofn->nFilterIndex = filterIndex;
        return FillFileResult(ofn, paths);
    }
}

} // namespace

// Returns the previous hook so that the caller can put it back later; an empty function removes
// the hook.
CommonDialogHook SetCommonDialogHook(CommonDialogHook hook)
{
    std::lock_guard<std::mutex> lock(g_commonMutex);
    CommonDialogHook old = std::move(g_commonHook);
    g_commonHook = std::move(hook);
    return old;
}

// Besides driving the dialogs, a hook set here stops AnswerAtOnce from answering, so unattended
// runs then do show the Qt dialog.
void SetQtDialogHook(std::function<void(QDialog*)> hook)
{
    std::lock_guard<std::mutex> lock(g_commonMutex);
    g_qtHook = std::move(hook);
}

} // namespace platform::ui

using namespace platform::ui;

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn)
{
    return platform::ui::RunFileDialog(lpofn, false);
}

BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn)
{
    return platform::ui::RunFileDialog(lpofn, true);
}

DWORD CommDlgExtendedError()
{
    return platform::ui::t_lastError;
}

// Returns 0 when the name was copied, -1 for a null path or one that ends in a slash, and
// otherwise the size needed.
short GetFileTitleW(LPCWSTR lpszFile, LPWSTR buf, WORD cchSize)
{
    if (!lpszFile)
        return -1;
    std::wstring path = lpszFile;
    size_t slash = path.find_last_of(L"/\\");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return -1;
    // The size includes the terminator: "a.txt" in a buffer of 5 returns 6 and leaves the buffer
    // untouched.
    if (!buf || cchSize <= name.size())
        return short(name.size() + 1);
    std::copy(name.begin(), name.end(), buf);
    buf[name.size()] = 0;
    return 0;
}

// ---- colour --------------------------------------------------------------------------------------------------------------
BOOL ChooseColorW(LPCHOOSECOLORW lpcc)
{
    platform::ui::t_lastError = 0;
    if (!lpcc)
        return FALSE;
    // The hook receives the caller's structure and puts the colour into it directly.
    if (CommonDialogHook hook = platform::ui::CurrentHook())
        return hook(kColorDialog, lpcc) ? TRUE : FALSE;
    if (platform::ui::AnswerAtOnce())
        return TRUE;  // OK with the initial colour
    // Without CC_RGBINIT the value in rgbResult is ignored and the dialog starts at black.
    QColor initial = (lpcc->Flags & CC_RGBINIT) ? platform::gdi::ToQColor(lpcc->rgbResult) : QColor(Qt::black);
    QColorDialog dlg(initial, platform::ui::WidgetOf(platform::ui::TopLevelOf(lpcc->hwndOwner)));
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    dlg.setWindowTitle(QString::fromWCharArray(L"颜色"));
    // Qt keeps custom colours in one list for all dialogs, so the caller's 16 are loaded first.
    if (lpcc->lpCustColors)
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, platform::gdi::ToQColor(lpcc->lpCustColors[i]));
    bool ok = platform::ui::RunQtDialog(&dlg, lpcc->hwndOwner);
    // Copied back before the result is looked at, so custom colours survive a cancel.
    if (lpcc->lpCustColors)
        for (int i = 0; i < 16; ++i)
            lpcc->lpCustColors[i] = platform::gdi::FromQColor(QColorDialog::customColor(i));
    if (!ok)
        return FALSE;
    lpcc->rgbResult = platform::gdi::FromQColor(dlg.currentColor());
    return TRUE;
}

// ---- font ----------------------------------------------------------------------------------------------------------------
namespace {

// Tenths of a point at 96 dots per inch, whatever the sign of the height: -16 gives 16 * 720 / 96
// = 120, or 12 points. A height of 0 counts as 9 points.
int PointSizeTenths(const LOGFONTW& lf)
{
    int h = lf.lfHeight < 0 ? -int(lf.lfHeight) : int(lf.lfHeight);
    return h ? MulDiv(h, 720, 96) : 90;
}

// Derives the point size and the type flags from the LOGFONT, so it must run after the font has
// its final values. All successful ways out of ChooseFontW call it.
void FinishFont(LPCHOOSEFONTW lpcf)
{
    if (!lpcf->lpLogFont)
        return;
    const LOGFONTW& lf = *lpcf->lpLogFont;
    lpcf->iPointSize = PointSizeTenths(lf);
    WORD type = SCREEN_FONTTYPE;
    type |= lf.lfWeight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE;
    if (lf.lfItalic)
        type |= ITALIC_FONTTYPE;
    lpcf->nFontType = type;
}

} // namespace

BOOL ChooseFontW(LPCHOOSEFONTW lpcf)
{
    platform::ui::t_lastError = 0;
    if (!lpcf || !lpcf->lpLogFont)
        return FALSE;
    if (CommonDialogHook hook = platform::ui::CurrentHook()) {
        if (!hook(kFontDialog, lpcf))
            return FALSE;
        FinishFont(lpcf);
        return TRUE;
    }
    if (platform::ui::AnswerAtOnce()) {
        FinishFont(lpcf);
        return TRUE;
    }
    QFont initial = (lpcf->Flags & CF_INITTOLOGFONTSTRUCT) ? platform::gdi::QFontFromLogFont(*lpcf->lpLogFont)
                                                           : QApplication::font();
    // Sets the size by the same rule that is used on the way back, so an unchanged font keeps its
    // height: -16 becomes 12 points and then -16 again.
    if (lpcf->Flags & CF_INITTOLOGFONTSTRUCT)
        initial.setPointSizeF(PointSizeTenths(*lpcf->lpLogFont) / 10.0);
    QFontDialog dlg(initial, platform::ui::WidgetOf(platform::ui::TopLevelOf(lpcf->hwndOwner)));
    dlg.setOption(QFontDialog::DontUseNativeDialog, true);
    dlg.setWindowTitle(QString::fromWCharArray(L"字体"));
    if (lpcf->Flags & CF_FIXEDPITCHONLY)
        dlg.setOption(QFontDialog::MonospacedFonts, true);
    if (!platform::ui::RunQtDialog(&dlg, lpcf->hwndOwner))
        return FALSE;
    QFont f = dlg.currentFont();
    LOGFONTW& lf = *lpcf->lpLogFont;
    // Starts from the caller's values, so fields that are not set below, such as the character
    // set, are kept.
    LOGFONTW out = lf;
    out.lfHeight = -MulDiv(int(f.pointSizeF() * 10 + 0.5), 96, 720);
    out.lfWidth = 0;
    out.lfWeight = f.bold() ? FW_BOLD : (f.weight() >= QFont::DemiBold ? FW_SEMIBOLD : FW_NORMAL);
    out.lfItalic = f.italic() ? 1 : 0;
    // Without CF_EFFECTS the caller's underline and strikeout stay as they were.
    if (lpcf->Flags & CF_EFFECTS) {
        out.lfUnderline = f.underline() ? 1 : 0;
        out.lfStrikeOut = f.strikeOut() ? 1 : 0;
    }
    std::wstring face = f.family().toStdWString();
    // Cleared first because wcsncpy adds no terminator to a name that fills the limit; the last
    // element then stays 0.
    memset(out.lfFaceName, 0, sizeof(out.lfFaceName));
    wcsncpy(out.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf = out;
    FinishFont(lpcf);
    return TRUE;
}

// ---- folders ------------------------------------------------------------------------------------------------------------------
namespace {

// Our item id list: cb 0xFFFF marks it, the path follows (terminated).
struct PathIdList {
    USHORT cb;
    USHORT pad;
    // Only the start of the path: MakeIdList allocates the rest behind the structure, so the size
    // of the type says nothing about the real length.
    wchar_t path[1];
};

PIDLIST_ABSOLUTE MakeIdList(const std::wstring& path)
{
    // Header, path with its terminator, and a closing USHORT that the memset leaves at zero. A
    // path of 4 characters takes 5 wide characters between the two.
    size_t bytes = offsetof(PathIdList, path) + (path.size() + 1) * sizeof(wchar_t) + sizeof(USHORT);
    auto* p = static_cast<PathIdList*>(CoTaskMemAlloc(bytes));
    if (!p)
        return nullptr;
    memset(p, 0, bytes);
    p->cb = 0xFFFF;
    std::copy(path.begin(), path.end(), p->path);
    p->path[path.size()] = 0;
    return reinterpret_cast<PIDLIST_ABSOLUTE>(p);
}

// Receives BFFM_SETSELECTIONW from the program's BFFM_INITIALIZED callback.
QString g_browseSelection;

LRESULT CALLBACK BrowseHelperProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == BFFM_SETSELECTIONW && lParam) {
        // A nonzero wParam means that lParam is a path string; zero means that it is an item id
        // list.
        if (wParam)
            g_browseSelection = QString::fromWCharArray(reinterpret_cast<LPCWSTR>(lParam));
        else {
            wchar_t path[MAX_PATH];
            // A list that cannot be read leaves the selection as it was.
            if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
                g_browseSelection = QString::fromWCharArray(path);
        }
        return 0;
    }
    return DefWindowProcW(h, msg, wParam, lParam);
}

} // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi)
{
    if (!lpbi)
        return nullptr;
    std::wstring result;
    // The selection is a global, so what the last call left in it must not steer this one.
    g_browseSelection.clear();
    if (lpbi->lpfn) {
        // The callback may choose the starting folder through the window it is given.
        static bool registered = [] {
            // A function-local static, so the class is registered once, at the first call that has
            // a callback.
            WNDCLASSW wc{};
            wc.lpfnWndProc = BrowseHelperProc;
            wc.lpszClassName = L"VexaBrowseForFolder";
            return RegisterClassW(&wc) != 0;
        }();
        (void)registered;
        // An invisible window without size that only receives the callback's messages. It is
        // destroyed right after the callback, which must not keep the handle.
        HWND helper = CreateWindowExW(0, L"VexaBrowseForFolder", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                      nullptr);
        // The callback runs before the hook and the unattended answer, so it is called on those
        // routes as well. A folder it sends during the call is in g_browseSelection when it
        // returns.
        lpbi->lpfn(helper, BFFM_INITIALIZED, 0, lpbi->lParam);
        if (helper)
            DestroyWindow(helper);
    }
    if (CommonDialogHook hook = platform::ui::CurrentHook()) {
        FolderDialogAnswer a{lpbi, {}};
        if (!hook(kFolderDialog, &a) || a.path.empty())
            return nullptr;
        result = a.path;
    } else if (AnswerAtOnce()) {
        return nullptr;
    } else {
        QFileDialog dlg(platform::ui::WidgetOf(platform::ui::TopLevelOf(lpbi->hwndOwner)),
                        lpbi->lpszTitle ? QString::fromWCharArray(lpbi->lpszTitle)
                                        : QString::fromWCharArray(L"浏览文件夹"));
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, !(lpbi->ulFlags & BIF_BROWSEINCLUDEFILES));
        if (!g_browseSelection.isEmpty())
            dlg.setDirectory(g_browseSelection);
        if (!platform::ui::RunQtDialog(&dlg, lpbi->hwndOwner) || dlg.selectedFiles().isEmpty())
            return nullptr;
        result = QDir::toNativeSeparators(dlg.selectedFiles().first()).toStdWString();
    }
    if (lpbi->pszDisplayName) {
        std::wstring name = QFileInfo(QString::fromStdWString(result)).fileName().toStdWString();
        // A root such as "/" has no last component, so the whole path is shown instead.
        if (name.empty())
            name = result;
        // The structure carries no size for this buffer; it must hold MAX_PATH characters.
        size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
        std::copy(name.begin(), name.begin() + std::ptrdiff_t(n), lpbi->pszDisplayName);
        lpbi->pszDisplayName[n] = 0;
    }
    // The caller owns the list and frees it with CoTaskMemFree or ILFree. It is null if memory ran
    // out.
    return MakeIdList(result);
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath)
{
    if (!pidl || !pszPath)
        return FALSE;
    auto* p = reinterpret_cast<const PathIdList*>(pidl);
    // Only lists made by MakeIdList can be read; for others the path is set empty and the call
    // fails.
    if (p->cb != 0xFFFF) {
        pszPath[0] = 0;
        return FALSE;
    }
    size_t n = wcslen(p->path);
    // The terminator needs a place too, so the longest path accepted is MAX_PATH - 1 characters.
    if (n >= MAX_PATH) {
        pszPath[0] = 0;
        return FALSE;
    }
    wcscpy(pszPath, p->path);
    return TRUE;
}

void ILFree(LPITEMIDLIST pidl)
{
    CoTaskMemFree(pidl);
}

LPVOID CoTaskMemAlloc(SIZE_T cb)
{
    // At least one byte is requested, so null means that memory ran out and not that the size was
    // 0.
    return std::malloc(cb ? cb : 1);
}

void CoTaskMemFree(LPVOID pv)
{
    std::free(pv);
}

// ---- MFC classes ---------------------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(UINT(0), pParentWnd) {}

void CCommonDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CCommonDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

HWND CCommonDialog::OwnerWindow() const
{
    // Called from each DoModal and not from the constructors, so a parent whose window was created
    // in between still counts.
    return CWnd::GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr);
}

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    memset(&m_ofn, 0, sizeof(m_ofn));
    memset(m_szFileTitle, 0, sizeof(m_szFileTitle));
    memset(m_szFileName, 0, sizeof(m_szFileName));
    m_ofn.lStructSize = sizeof(m_ofn);
    // The structure points into this object's own arrays, so its pointers are good only while the
    // object lives.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = 64;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        // Points at the string's buffer, so whoever changes m_strDefExt must renew this pointer,
        // as SetDefExt does.
        m_ofn.lpstrDefExt = m_strDefExt.GetString();
    }
    // The array was zeroed above, which leaves a terminator behind even a name that is cut.
    if (lpszFileName)
        wcsncpy(m_szFileName, lpszFileName, MAX_PATH - 1);
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // MFC's '|' separators become the NULs of the Windows form.
        LPTSTR p = m_strFilter.GetBuffer();
        // The length is taken before the separators turn into NULs and is handed to ReleaseBuffer,
        // which would otherwise stop at the first one. "Text|*.txt||" becomes two strings and the
        // double terminator.
        int n = m_strFilter.GetLength();
        for (int i = 0; i < n; ++i)
            if (p[i] == L'|')
                p[i] = 0;
        m_strFilter.ReleaseBuffer(n);
        m_ofn.lpstrFilter = m_strFilter.GetString();
    }
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::SetDefExt(LPCTSTR lpsz)
{
    m_strDefExt = lpsz;
    m_ofn.lpstrDefExt = lpsz ? m_strDefExt.GetString() : nullptr;
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = OwnerWindow();
    // Renewed at each run, because a change to m_strFilter may have moved its buffer.
    if (m_strFilter.GetLength())
        m_ofn.lpstrFilter = m_strFilter.GetString();
    BOOL ok = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    // With several files allowed, the buffer may begin with just the folder, so the first full
    // path is put together by GetNextPathName.
    if (m_ofn.Flags & OFN_ALLOWMULTISELECT) {
        POSITION pos = GetStartPosition();
        return pos ? GetNextPathName(pos) : CString();
    }
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    // ReverseFind gives -1 for a missing slash, so with neither kind the name starts at 0 and is
    // the whole path.
    int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // Only the last extension goes: "a.tar.gz" has the title "a.tar" and the extension "gz".
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    CString path = GetPathName();
    int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return slash < 0 ? CString() : path.Left(slash);
}

// The position is an address inside lpstrFile, so it is worthless once the buffer is filled again.
POSITION CFileDialog::GetStartPosition() const
{
    return (m_ofn.lpstrFile && m_ofn.lpstrFile[0]) ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

// Returns one full path and moves pos on, or sets it to null after the last. With "/tmp", "a" and
// "b" in the buffer, the first call gives "/tmp/a" and leaves pos at "b"; the second gives
// "/tmp/b" and null.
CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    LPCWSTR p = reinterpret_cast<LPCWSTR>(pos);
    if (!p) {
        return CString();
    }
    if (p == m_ofn.lpstrFile) {
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
            pos = nullptr;
            return CString(m_ofn.lpstrFile);
        }
        // Steps over the first string. This needs the double terminator that FillFileResult
        // writes, or the next read would leave the text.
        p += wcslen(p) + 1;
        if (*p == 0) {
            // One file: the buffer holds its whole path.
            pos = nullptr;
            return CString(m_ofn.lpstrFile);
        }
    }
    CString name(p);
    p += wcslen(p) + 1;
    pos = *p ? reinterpret_cast<POSITION>(const_cast<LPWSTR>(p)) : nullptr;
    // A name that already contains a slash is returned as it is, without the folder in front.
    if (name.Find(L'/') >= 0 || name.Find(L'\\') >= 0)
        return name;
    CString base(m_ofn.lpstrFile);
    // A folder that ends in a slash, such as the root, does not get a second one.
    if (!base.IsEmpty() && base[base.GetLength() - 1] != L'/' && base[base.GetLength() - 1] != L'\\')
        base += L'/';
    return base + name;
}

IMPLEMENT_DYNAMIC(CFolderPickerDialog, CFileDialog)

CFolderPickerDialog::CFolderPickerDialog(LPCTSTR lpszFolder, DWORD dwFlags, CWnd* pParentWnd, DWORD, BOOL)
    : CFileDialog(TRUE, nullptr, nullptr, dwFlags, nullptr, pParentWnd)
{
    if (lpszFolder)
        m_strFolder = lpszFolder;
}

CFolderPickerDialog::~CFolderPickerDialog() = default;

namespace {

int CALLBACK FolderPickerStart(HWND hwnd, UINT uMsg, LPARAM, LPARAM lpData)
{
    // TRUE marks the data as a path string; BrowseHelperProc receives it and stores it as the
    // starting folder.
    if (uMsg == BFFM_INITIALIZED && lpData)
        SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, lpData);
    return 0;
}

} // namespace

INT_PTR CFolderPickerDialog::DoModal()
{
    wchar_t display[MAX_PATH] = {0};
    BROWSEINFOW bi{};
    bi.hwndOwner = OwnerWindow();
    bi.pszDisplayName = display;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (!m_strFolder.IsEmpty()) {
        bi.lpfn = FolderPickerStart;
        // Borrowed from m_strFolder, which stays unchanged while the dialog runs.
        bi.lParam = reinterpret_cast<LPARAM>(m_strFolder.GetString());
    }
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
    if (!pidl)
        return IDCANCEL;
    wchar_t path[MAX_PATH];
    BOOL ok = SHGetPathFromIDListW(pidl, path);
    // Freed before the result is tested, so that both ways out release it.
    CoTaskMemFree(pidl);
    if (!ok)
        return IDCANCEL;
    wcsncpy(m_szFileName, path, MAX_PATH - 1);
    m_ofn.lpstrFile = m_szFileName;
    // The buffer now holds a single path; with this flag left on, GetPathName would read it as a
    // list.
    m_ofn.Flags &= ~DWORD(OFN_ALLOWMULTISELECT);
    return IDOK;
}

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

COLORREF* PASCAL CColorDialog::GetSavedCustomColors()
{
    // One array for the whole process: a dialog that uses it starts with the custom colours the
    // last one left, white at first.
    static COLORREF colors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    memset(&m_cc, 0, sizeof(m_cc));
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    // Black is 0 and sets no flag, but ChooseColorW starts at black without it anyway.
    if ((m_cc.rgbResult = clrInit) != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = OwnerWindow();
    return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    memset(&m_cf, 0, sizeof(m_cf));
    memset(&m_lf, 0, sizeof(m_lf));
    memset(m_szStyleName, 0, sizeof(m_szStyleName));
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = dwFlags;
    // ChooseFontW writes the chosen font straight into m_lf, where GetCurrentFont finds it.
    m_cf.lpLogFont = &m_lf;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        // Without an initial font m_lf is all zero, and the flag stays as the caller gave it; when
        // unset, the dialog starts from the application's font.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    m_cf.hwndOwner = OwnerWindow();
    if (!ChooseFontW(&m_cf))
        return IDCANCEL;
    // The style name is worked out from weight and slant after a successful choice; a cancel
    // leaves the old one.
    const wchar_t* style = m_lf.lfWeight >= FW_BOLD ? (m_lf.lfItalic ? L"Bold Italic" : L"Bold")
                                                    : (m_lf.lfItalic ? L"Italic" : L"Regular");
    wcsncpy(m_szStyleName, style, 63);
    return IDOK;
}

void CFontDialog::GetCurrentFont(LPLOGFONT lplf)
{
    if (lplf)
        *lplf = m_lf;
}
