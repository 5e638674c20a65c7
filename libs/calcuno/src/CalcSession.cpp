// The UNO side of CalcSession. UNO reports failures by exceptions; every public call turns
// them into a status: a disposed object (the document closed, the office gone, the bridge
// broken) is Gone, anything else Failed with its message.
#include "calcuno/CalcSession.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <mutex>
#include <spawn.h>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// How long an office started where one runs already takes to hand its arguments over and end.
constexpr int kHandOverMs = 5000;
} // namespace

namespace css = com::sun::star;
using rtl::OString;
using rtl::OUString;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

#ifndef CALCUNO_PROGRAM_DIR
#define CALCUNO_PROGRAM_DIR "/usr/lib/libreoffice/program"
#endif

namespace calcuno {

namespace {

// wchar_t is UTF-32 here; sal_Unicode UTF-16: the string is allocated at its final length and
// filled in place (cell texts are converted by the thousand).
OUString ToOUString(const wchar_t* p, size_t n)
{
    size_t units = n;
    for (size_t i = 0; i < n; ++i)
        units += uint32_t(p[i]) >= 0x10000 ? 1 : 0;
    if (!units)
        return OUString();
    rtl_uString* str = rtl_uString_alloc(sal_Int32(units));
    if (!str)
        throw std::bad_alloc();
    sal_Unicode* out = str->buffer;
    for (size_t i = 0; i < n; ++i) {
        auto u = uint32_t(p[i]);
        if (u >= 0x10000) {
            u -= 0x10000;
            *out++ = sal_Unicode(0xD800 + (u >> 10));
            *out++ = sal_Unicode(0xDC00 + (u & 0x3FF));
        } else {
            *out++ = sal_Unicode(u);
        }
    }
    *out = 0;
    return OUString(str, SAL_NO_ACQUIRE);
}

OUString ToOUString(const std::wstring& s)
{
    return ToOUString(s.data(), s.size());
}

std::wstring ToWide(const OUString& s)
{
    std::wstring out;
    out.reserve(size_t(s.getLength()));
    for (sal_Int32 i = 0; i < s.getLength(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.getLength()) {
            uint32_t lo = s[i + 1];
            if (lo >= 0xDC00 && lo < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            }
        }
        out.push_back(wchar_t(c));
    }
    return out;
}

OUString Utf8(const std::string& s)
{
    return OUString(s.data(), sal_Int32(s.size()), RTL_TEXTENCODING_UTF8);
}

// A file URL of a local path (percent-encoding what URLs may not hold).
OUString FileUrl(const std::wstring& path)
{
    OUString p = ToOUString(path);
    OString utf8 = p.toUtf8();
    std::string url = "file://";
    static const char* kHex = "0123456789ABCDEF";
    for (sal_Int32 i = 0; i < utf8.getLength(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            url.push_back(char(c));
        } else {
            url.push_back('%');
            url.push_back(kHex[c >> 4]);
            url.push_back(kHex[c & 15]);
        }
    }
    return Utf8(url);
}

css::beans::PropertyValue Prop(const char* name, const css::uno::Any& value)
{
    css::beans::PropertyValue v;
    v.Name = OUString::createFromAscii(name);
    v.Value = value;
    return v;
}

OUString FilterFor(const std::wstring& path)
{
    auto ends = [&](const wchar_t* ext) {
        size_t n = wcslen(ext);
        if (path.size() < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (wchar_t(towlower(path[path.size() - n + i])) != ext[i])
                return false;
        return true;
    };
    if (ends(L".xls"))
        return "MS Excel 97";
    if (ends(L".ods"))
        return "calc8";
    return "Calc MS Excel 2007 XML";
}

// The process's own UNO environment, made once: it only holds the URL resolver.
Reference<css::uno::XComponentContext> LocalContext(std::wstring& error)
{
    static std::mutex s_lock;
    static Reference<css::uno::XComponentContext> s_ctx;
    std::lock_guard<std::mutex> lock(s_lock);
    if (!s_ctx.is()) {
        try {
            // The office's own bootstrap file names its type and service libraries.
            if (!getenv("URE_BOOTSTRAP"))
                setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" CALCUNO_PROGRAM_DIR "/fundamentalrc", 0);
            s_ctx = cppu::defaultBootstrap_InitialComponentContext();
        } catch (const css::uno::Exception& e) {
            error = ToWide(e.Message);
        }
    }
    return s_ctx;
}

} // namespace

struct CalcSession::Impl {
    Reference<css::uno::XComponentContext> remote;
    Reference<css::frame::XDesktop2> desktop;
    Reference<css::frame::XModel> model;
    // The model's other faces, asked once (each asking is a round trip to the office).
    Reference<css::sheet::XSpreadsheetDocument> spreadsheet;
    Reference<css::lang::XMultiServiceFactory> factory;
    const Reference<css::sheet::XSpreadsheetDocument>& Spreadsheet()
    {
        if (!spreadsheet.is())
            spreadsheet.set(model, UNO_QUERY_THROW);
        return spreadsheet;
    }
    const Reference<css::lang::XMultiServiceFactory>& Factory()
    {
        if (!factory.is())
            factory.set(model, UNO_QUERY_THROW);
        return factory;
    }
    void SetModel(const Reference<css::frame::XModel>& m)
    {
        model = m;
        spreadsheet.clear();
        factory.clear();
        batch = Batch();
    }
    // A batch of writes: the sheets container and the sheet names asked once at its start.
    struct Batch {
        bool active = false;
        Reference<css::sheet::XSpreadsheets> sheets;
        std::vector<OUString> names;
        // The office objects the batch used, let go together at its end: each letting go is a
        // message to the office, and sent in one go they cost one wake of the bridge's writer
        // instead of one each.
        std::vector<Reference<css::uno::XInterface>> used;
    } batch;
    // Keeps x for the rest of the batch (nothing outside one).
    template <class T>
    const Reference<T>& Hold(const Reference<T>& x)
    {
        if (batch.active && x.is())
            batch.used.emplace_back(x);
        return x;
    }
    // WriteCells' working lists.
    std::vector<const CellWrite*> order, at;
    std::vector<char> used;
    std::vector<std::pair<int, int>> columnRuns, rowRuns;
    std::vector<css::table::CellRangeAddress> clears;
    // The document's sheets: the batch's container inside one.
    Reference<css::sheet::XSpreadsheets> Sheets();
    // The sheet of that name, or null; inside a batch a sheet its start listed but missing now
    // is asked of the document once more, so a document closed meanwhile is Gone.
    Reference<css::sheet::XSpreadsheet> Sheet(const OUString& name);
    pid_t started = 0;  // the office this session started, 0 for one that was running
    // An office started here on a profile of its own: no one else's office can answer on it, so
    // it is ended with the session even when its launcher process has gone (the launcher
    // forks the office and may end before it).
    bool ownOffice = false;
    pid_t group = 0;  // the process group of the office started here
    std::chrono::steady_clock::time_point connectedAt;  // when the office started here answered
};

CalcSession::CalcSession() : m_impl(std::make_unique<Impl>()) {}

CalcSession::~CalcSession()
{
    Disconnect();
}

std::string CalcSession::OfficeProgram()
{
    std::string path = std::string(CALCUNO_PROGRAM_DIR) + "/soffice";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR))
        return path;
    return {};
}

bool CalcSession::OfficeShowsWindows()
{
    // The window-system plug-ins lie beside the program: libvclplug_gen, _gtk3, _kf5, _qt5...
    DIR* pDir = ::opendir(CALCUNO_PROGRAM_DIR);
    if (!pDir)
        return false;
    bool bFound = false;
    while (dirent* e = ::readdir(pDir))
        if (std::strncmp(e->d_name, "libvclplug_", 11) == 0) {
            bFound = true;
            break;
        }
    ::closedir(pDir);
    return bFound;
}

#define CALCUNO_GUARD_BEGIN try {
// A call on the open document: the last error cleared, Gone without a document, then guarded.
#define CALCUNO_DOCUMENT_BEGIN                                                                                         \
    m_error.clear();                                                                                                   \
    if (!m_impl->model.is())                                                                                           \
        return Status::Gone;                                                                                           \
    CALCUNO_GUARD_BEGIN
#define CALCUNO_GUARD_END                                                                                              \
    }                                                                                                                  \
    catch (const css::lang::DisposedException& e)                                                                      \
    {                                                                                                                  \
        m_error = ToWide(e.Message);                                                                                   \
        return Status::Gone;                                                                                           \
    }                                                                                                                  \
    catch (const css::uno::Exception& e)                                                                               \
    {                                                                                                                  \
        m_error = ToWide(e.Message);                                                                                   \
        return Status::Failed;                                                                                         \
    }                                                                                                                  \
    catch (const std::exception& e)                                                                                    \
    {                                                                                                                  \
        m_error = std::wstring(e.what(), e.what() + strlen(e.what()));                                                 \
        return Status::Failed;                                                                                         \
    }

Status CalcSession::Connect(const std::string& connect, bool start, bool headless, int timeoutMs,
                            const std::string& profileUrl)
{
    m_error.clear();
    // The bridge writes into the office's pipe: an office that went away must answer an error
    // there, not end this process with SIGPIPE (kept if the program handles the signal itself).
    static std::once_flag sigpipe;
    std::call_once(sigpipe, [] {
        struct sigaction sa {};
        if (::sigaction(SIGPIPE, nullptr, &sa) == 0 && sa.sa_handler == SIG_DFL)
            ::signal(SIGPIPE, SIG_IGN);
    });
    Reference<css::uno::XComponentContext> local = LocalContext(m_error);
    if (!local.is())
        return Status::Failed;
    auto tryResolve = [&]() -> bool {
        // The process keeps one bridge per connection: one that an earlier session of ours is
        // ending answers "disposed" for a moment. That office is still there: ask again rather
        // than start another, whose session would then end the office it did not start.
        for (int attempt = 0;; ++attempt) {
            try {
                Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
                Reference<css::uno::XInterface> x =
                    resolver->resolve(Utf8("uno:" + connect + ";urp;StarOffice.ComponentContext"));
                m_impl->remote.set(x, UNO_QUERY_THROW);
                m_impl->desktop = css::frame::Desktop::create(m_impl->remote);
                return true;
            } catch (const css::lang::DisposedException& e) {
                m_error = ToWide(e.Message);
                m_impl->remote.clear();
                m_impl->desktop.clear();
                if (attempt >= 10)
                    return false;
            } catch (const css::uno::Exception& e) {
                m_error = ToWide(e.Message);
                m_impl->remote.clear();
                m_impl->desktop.clear();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    if (tryResolve())
        return Status::Ok;
    if (!start)
        return Status::Failed;
    std::string program = OfficeProgram();
    if (program.empty()) {
        m_error = L"LibreOffice is not installed";
        return Status::Failed;
    }
    std::vector<std::string> args = {program, "--accept=" + connect + ";urp;", "--norestore", "--nologo",
                                     "--nodefault", "--nolockcheck"};
    if (headless)
        args.push_back("--headless");
    if (!profileUrl.empty())
        args.push_back("-env:UserInstallation=" + profileUrl);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The office starts with default signal handling and nothing blocked, whatever this
    // process changed for itself, in a process group of its own (the launcher forks the
    // office proper, which the group still finds). It outlives this process when the user
    // keeps working in it, so it holds none of our standard streams (whoever reads our
    // output would wait for it) and not our working folder.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&files, "/");
    int rc = posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        m_error = L"LibreOffice could not be started";
        return Status::Failed;
    }
    m_impl->started = pid;
    m_impl->group = pid;
    m_impl->ownOffice = !profileUrl.empty();
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (tryResolve()) {
            m_impl->connectedAt = std::chrono::steady_clock::now();
            return Status::Ok;
        }
        int status = 0;
        // soffice hands its arguments to an office already running and ends: keep trying then.
        if (m_impl->started && waitpid(m_impl->started, &status, WNOHANG) == m_impl->started)
            m_impl->started = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    Disconnect();
    if (m_error.empty())
        m_error = L"LibreOffice did not answer";
    return Status::Failed;
}

bool CalcSession::IsConnected() const
{
    return m_impl->desktop.is();
}

bool CalcSession::HasDocument() const
{
    return m_impl->model.is();
}

Status CalcSession::OpenOrCreate(const std::wstring& path, bool hidden)
{
    m_error.clear();
    if (!m_impl->desktop.is())
        return Status::Gone;
    CALCUNO_GUARD_BEGIN
    Reference<css::frame::XComponentLoader> loader(m_impl->desktop, UNO_QUERY_THROW);
    OUString url = FileUrl(path);
    // The user may have the workbook open already: that document is the one to follow.
    Reference<css::container::XEnumerationAccess> open = m_impl->desktop->getComponents();
    Reference<css::container::XEnumeration> each = open.is() ? open->createEnumeration() : nullptr;
    while (each.is() && each->hasMoreElements()) {
        // Another document closing while we look is skipped, not taken for the office going away.
        try {
            Reference<css::frame::XModel> model(each->nextElement(), UNO_QUERY);
            if (model.is() && model->getURL() == url &&
                Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY).is()) {
                m_impl->SetModel(model);
                return Status::Ok;
            }
        } catch (const css::lang::DisposedException&) {
        } catch (const css::container::NoSuchElementException&) {
            break;
        }
    }
    std::string narrow = ToOUString(path).toUtf8().getStr();
    struct stat st {};
    bool exists = ::stat(narrow.c_str(), &st) == 0;
    css::uno::Sequence<css::beans::PropertyValue> props(1);
    props[0] = Prop("Hidden", css::uno::Any(bool(hidden)));
    OUString source = exists ? url : OUString("private:factory/scalc");
    Reference<css::lang::XComponent> doc = loader->loadComponentFromURL(source, "_blank", 0, props);
    Reference<css::sheet::XSpreadsheetDocument> sheets(doc, UNO_QUERY);
    if (!sheets.is()) {
        Reference<css::util::XCloseable> c(doc, UNO_QUERY);
        if (c.is())
            c->close(true);
        m_error = L"not a spreadsheet";
        return Status::Failed;
    }
    if (!exists) {
        Reference<css::frame::XStorable> storable(doc, UNO_QUERY_THROW);
        css::uno::Sequence<css::beans::PropertyValue> save(2);
        save[0] = Prop("FilterName", css::uno::Any(FilterFor(path)));
        save[1] = Prop("Overwrite", css::uno::Any(true));
        try {
            storable->storeAsURL(url, save);
        } catch (...) {
            Reference<css::util::XCloseable> c(doc, UNO_QUERY);
            if (c.is())
                c->close(true);
            throw;
        }
    }
    m_impl->SetModel(Reference<css::frame::XModel>(doc, UNO_QUERY_THROW));
    return Status::Ok;
    CALCUNO_GUARD_END
}

namespace {

Reference<css::sheet::XSpreadsheets> SheetsOf(const Reference<css::sheet::XSpreadsheetDocument>& doc)
{
    Reference<css::sheet::XSpreadsheets> sheets = doc->getSheets();
    // A closed document answers no sheets rather than throwing.
    if (!sheets.is())
        throw css::lang::DisposedException("the document was closed", nullptr);
    return sheets;
}

Reference<css::sheet::XSpreadsheet> SheetOf(const Reference<css::sheet::XSpreadsheets>& sheets, const OUString& name)
{
    // Asked for at once: a missing sheet answers an exception rather than a second round trip.
    Reference<css::sheet::XSpreadsheet> sheet;
    try {
        sheets->getByName(name) >>= sheet;
    } catch (const css::container::NoSuchElementException&) {
        return {};
    }
    return sheet;
}

// Colours the places of each colour at once: an office object holding the colour's ranges of
// one sheet, then one property call. Runs of rows with the same columns are joined first.
void ApplyColours(const Reference<css::lang::XMultiServiceFactory>& factory,
                  std::map<uint32_t, std::vector<css::table::CellRangeAddress>>& byColour,
                  std::vector<Reference<css::uno::XInterface>>* used)
{
    for (auto& [rgb, list] : byColour) {
        std::sort(list.begin(), list.end(), [](const css::table::CellRangeAddress& a, const css::table::CellRangeAddress& b) {
            if (a.StartColumn != b.StartColumn)
                return a.StartColumn < b.StartColumn;
            if (a.EndColumn != b.EndColumn)
                return a.EndColumn < b.EndColumn;
            return a.StartRow < b.StartRow;
        });
        size_t n = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (n && list[n - 1].StartColumn == list[i].StartColumn &&
                list[n - 1].EndColumn == list[i].EndColumn && list[n - 1].EndRow + 1 >= list[i].StartRow) {
                list[n - 1].EndRow = std::max(list[n - 1].EndRow, list[i].EndRow);
                continue;
            }
            list[n++] = list[i];
        }
        list.resize(n);
        if (list.empty())
            continue;
        const Reference<css::uno::XInterface> made = factory->createInstance("com.sun.star.sheet.SheetCellRanges");
        Reference<css::sheet::XSheetCellRangeContainer> ranges(made, UNO_QUERY_THROW);
        ranges->addRangeAddresses(css::uno::Sequence<css::table::CellRangeAddress>(list.data(), sal_Int32(list.size())),
                                  false);
        Reference<css::beans::XPropertySet> props(ranges, UNO_QUERY_THROW);
        props->setPropertyValue("CharColor", css::uno::Any(sal_Int32(rgb)));
        if (used) {
            used->emplace_back(made);
            used->emplace_back(ranges);
            used->emplace_back(props);
        }
    }
}

} // namespace

Reference<css::sheet::XSpreadsheets> CalcSession::Impl::Sheets()
{
    if (batch.active && batch.sheets.is())
        return batch.sheets;
    return SheetsOf(Spreadsheet());
}

Reference<css::sheet::XSpreadsheet> CalcSession::Impl::Sheet(const OUString& name)
{
    Reference<css::sheet::XSpreadsheet> sheet = SheetOf(Sheets(), name);
    if (!sheet.is() && batch.active && std::find(batch.names.begin(), batch.names.end(), name) != batch.names.end())
        SheetsOf(Spreadsheet());  // throws for a closed document
    return sheet;
}

Status CalcSession::BeginBatch()
{
    m_impl->batch = Impl::Batch();
    CALCUNO_DOCUMENT_BEGIN
    Reference<css::sheet::XSpreadsheets> sheets = SheetsOf(m_impl->Spreadsheet());
    const css::uno::Sequence<OUString> names = sheets->getElementNames();
    m_impl->batch.sheets = sheets;
    m_impl->batch.names.assign(names.begin(), names.end());
    m_impl->batch.active = true;
    return Status::Ok;
    CALCUNO_GUARD_END
}

bool CalcSession::InBatch() const
{
    return m_impl->batch.active;
}

Status CalcSession::EndBatch()
{
    m_impl->batch = Impl::Batch();
    return Status::Ok;
}

Status CalcSession::SheetCount(int& count)
{
    CALCUNO_DOCUMENT_BEGIN
    Reference<css::container::XIndexAccess> index(SheetsOf(m_impl->Spreadsheet()), UNO_QUERY_THROW);
    count = int(index->getCount());
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::FindSheet(const std::wstring& name, bool add, bool& created)
{
    created = false;
    CALCUNO_DOCUMENT_BEGIN
    OUString n = ToOUString(name);
    std::vector<OUString>& names = m_impl->batch.names;
    if (m_impl->batch.active) {
        if (std::find(names.begin(), names.end(), n) != names.end())
            return Status::Ok;
        if (!add)
            return Status::NotFound;
    }
    Reference<css::sheet::XSpreadsheets> sheets = m_impl->Sheets();
    if (sheets->hasByName(n))
        return Status::Ok;
    if (!add)
        return Status::NotFound;
    Reference<css::container::XIndexAccess> index(sheets, UNO_QUERY_THROW);
    sheets->insertNewByName(n, sal_Int16(index->getCount()));
    if (m_impl->batch.active)
        names.push_back(n);
    created = true;
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::ActivateSheet(const std::wstring& name)
{
    CALCUNO_DOCUMENT_BEGIN
    Reference<css::sheet::XSpreadsheet> sheet = m_impl->Sheet(ToOUString(name));
    if (!sheet.is())
        return Status::NotFound;
    Reference<css::sheet::XSpreadsheetView> view(m_impl->model->getCurrentController(), UNO_QUERY);
    if (view.is())
        view->setActiveSheet(sheet);
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::DeleteSheet(const std::wstring& name)
{
    CALCUNO_DOCUMENT_BEGIN
    Reference<css::sheet::XSpreadsheets> sheets = m_impl->Sheets();
    OUString n = ToOUString(name);
    if (!sheets->hasByName(n))
        return Status::NotFound;
    sheets->removeByName(n);
    std::vector<OUString>& names = m_impl->batch.names;
    names.erase(std::remove(names.begin(), names.end(), n), names.end());
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::WriteCell(const std::wstring& sheetName, int row, int column, const std::wstring& text,
                              bool clearFirst, bool setColour, uint32_t rgb)
{
    CALCUNO_DOCUMENT_BEGIN
    if (row < 1 || column < 1)
        return Status::Failed;
    Reference<css::sheet::XSpreadsheet> sheet = m_impl->Sheet(ToOUString(sheetName));
    if (!sheet.is())
        return Status::NotFound;
    Reference<css::table::XCell> cell = sheet->getCellByPosition(column - 1, row - 1);
    if (clearFirst) {
        Reference<css::sheet::XSheetOperation> op(sheet->getCellRangeByPosition(column - 1, row - 1, column - 1,
                                                                                row - 1),
                                                  UNO_QUERY_THROW);
        op->clearContents(0x3FF);
    }
    Reference<css::text::XText> textOf(cell, UNO_QUERY_THROW);
    textOf->setString(ToOUString(text));
    if (setColour) {
        Reference<css::beans::XPropertySet> props(cell, UNO_QUERY_THROW);
        props->setPropertyValue("CharColor", css::uno::Any(sal_Int32(rgb & 0xFFFFFF)));
    }
    return Status::Ok;
    CALCUNO_GUARD_END
}

namespace {

// One range call costs this thread about as much as packing this many more cells (three
// round trips of some 50 us: the range, its data interface, the array; a cell some 0.4 us):
// a gap between changed places is sent along when it holds fewer.
constexpr int kCellsPerCall = 320;

// Runs of the used entries of flags[0..n), two runs joined when the gap between them weighs
// (gap x weight) at most kCellsPerCall.
void UsedRuns(const std::vector<char>& flags, int n, int weight, std::vector<std::pair<int, int>>& runs)
{
    runs.clear();
    for (int i = 0; i < n;) {
        if (!flags[size_t(i)]) {
            ++i;
            continue;
        }
        int e = i;
        while (e + 1 < n && flags[size_t(e + 1)])
            ++e;
        if (!runs.empty() && (i - runs.back().second - 1) * weight <= kCellsPerCall)
            runs.back().second = e;
        else
            runs.emplace_back(i, e);
        i = e + 1;
    }
}

} // namespace

Status CalcSession::WriteCells(const std::wstring& sheetName, const std::vector<CellWrite>& cells,
                               const KnownText& known)
{
    CALCUNO_DOCUMENT_BEGIN
    if (cells.empty())
        return Status::Ok;
    const Reference<css::sheet::XSpreadsheet> sheet = m_impl->Hold(m_impl->Sheet(ToOUString(sheetName)));
    if (!sheet.is())
        return Status::NotFound;
    auto before = [](const CellWrite* a, const CellWrite* b) {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    };
    // The working lists are the session's: their room serves every call.
    std::vector<const CellWrite*>& order = m_impl->order;
    order.clear();
    for (const CellWrite& c : cells)
        if (c.row >= 1 && c.column >= 1)
            order.push_back(&c);
    // The worker hands them in place order already; a later write of one place wins.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    // New places first lose what was there: the runs of each row, those of the same columns in
    // consecutive rows as one block (a new block of rows is one call, not one per row).
    std::vector<css::table::CellRangeAddress>& clears = m_impl->clears;
    clears.clear();
    std::map<std::pair<int, int>, size_t> lastOfColumns;  // a run's columns -> its block
    for (size_t i = 0; i < order.size();) {
        if (!order[i]->clearFirst) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < order.size() && order[j]->clearFirst && order[j]->row == order[i]->row &&
               order[j]->column <= order[j - 1]->column + 1)
            ++j;
        const int row = order[i]->row - 1, c0 = order[i]->column - 1, c1 = order[j - 1]->column - 1;
        auto it = lastOfColumns.find({c0, c1});
        if (it != lastOfColumns.end() && clears[it->second].EndRow == row - 1) {
            clears[it->second].EndRow = row;
        } else {
            css::table::CellRangeAddress a;
            a.StartColumn = c0;
            a.EndColumn = c1;
            a.StartRow = a.EndRow = row;
            lastOfColumns[{c0, c1}] = clears.size();
            clears.push_back(a);
        }
        i = j;
    }
    for (const css::table::CellRangeAddress& a : clears) {
        const Reference<css::table::XCellRange> range =
            m_impl->Hold(sheet->getCellRangeByPosition(a.StartColumn, a.StartRow, a.EndColumn, a.EndRow));
        Reference<css::sheet::XSheetOperation> op(range, UNO_QUERY_THROW);
        op->clearContents(0x3FF);
        m_impl->Hold(op);
    }
    // The texts, by bands of consecutive rows; in each band the columns that changed, in each
    // run of those the rows that changed: one array per covering range.
    std::vector<const CellWrite*>& at = m_impl->at;
    std::vector<char>& used = m_impl->used;
    std::vector<std::pair<int, int>>& columnRuns = m_impl->columnRuns;
    std::vector<std::pair<int, int>>& rowRuns = m_impl->rowRuns;
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        while (j < order.size() && order[j]->row <= order[j - 1]->row + 1)
            ++j;
        const int row0 = order[i]->row, height = order[j - 1]->row - row0 + 1;
        int col0 = order[i]->column, col1 = order[i]->column;
        for (size_t k = i; k < j; ++k) {
            col0 = std::min(col0, order[k]->column);
            col1 = std::max(col1, order[k]->column);
        }
        const int width = col1 - col0 + 1;
        at.assign(size_t(height) * size_t(width), nullptr);
        used.assign(size_t(width), 0);
        for (size_t k = i; k < j; ++k) {
            const int c = order[k]->column - col0;
            at[size_t(order[k]->row - row0) * size_t(width) + size_t(c)] = order[k];
            used[size_t(c)] = 1;
        }
        UsedRuns(used, width, height, columnRuns);
        for (const auto& [c0, c1] : columnRuns) {
            const int runWidth = c1 - c0 + 1;
            used.assign(size_t(height), 0);
            for (int r = 0; r < height; ++r)
                for (int c = c0; c <= c1 && !used[size_t(r)]; ++c)
                    used[size_t(r)] = at[size_t(r) * size_t(width) + size_t(c)] != nullptr;
            UsedRuns(used, height, runWidth, rowRuns);
            for (const auto& [r0, r1] : rowRuns) {
                css::uno::Sequence<css::uno::Sequence<css::uno::Any>> data(r1 - r0 + 1);
                css::uno::Sequence<css::uno::Any>* lines = data.getArray();
                for (int r = r0; r <= r1; ++r) {
                    css::uno::Sequence<css::uno::Any> line(runWidth);
                    css::uno::Any* slots = line.getArray();
                    const CellWrite* const* rowAt = &at[size_t(r) * size_t(width)];
                    for (int c = c0; c <= c1; ++c) {
                        const wchar_t* text = nullptr;
                        size_t length = 0;
                        if (const CellWrite* w = rowAt[c]) {
                            text = w->text;
                            length = w->length;
                        } else if (!known || !known(row0 + r, col0 + c, text, length)) {
                            text = nullptr;
                            length = 0;
                        }
                        slots[c - c0] <<= ToOUString(text, length);
                    }
                    lines[r - r0] = std::move(line);
                }
                const Reference<css::table::XCellRange> cells = m_impl->Hold(
                    sheet->getCellRangeByPosition(col0 + c0 - 1, row0 + r0 - 1, col0 + c1 - 1, row0 + r1 - 1));
                Reference<css::sheet::XCellRangeData> range(cells, UNO_QUERY_THROW);
                range->setDataArray(data);
                m_impl->Hold(range);
            }
        }
        i = j;
    }
    // The colours: the places of each colour as one set of ranges, coloured at once. (A set
    // spanning sheets will not do: the office applies its union to each of them.)
    std::map<uint32_t, std::vector<css::table::CellRangeAddress>> byColour;
    sal_Int16 sheetIndex = -1;  // asked of the office only when a colour changed
    for (const CellWrite* c : order)
        if (c->setColour) {
            if (sheetIndex < 0) {
                Reference<css::sheet::XCellRangeAddressable> addressable(sheet, UNO_QUERY_THROW);
                sheetIndex = addressable->getRangeAddress().Sheet;
                m_impl->Hold(addressable);
            }
            auto& list = byColour[c->rgb & 0xFFFFFF];
            if (!list.empty() && list.back().StartRow == c->row - 1 && list.back().EndColumn == c->column - 2) {
                list.back().EndColumn = c->column - 1;
                continue;
            }
            css::table::CellRangeAddress a;
            a.Sheet = sheetIndex;
            a.StartColumn = a.EndColumn = c->column - 1;
            a.StartRow = a.EndRow = c->row - 1;
            list.push_back(a);
        }
    if (!byColour.empty())
        ApplyColours(m_impl->Factory(), byColour, m_impl->batch.active ? &m_impl->batch.used : nullptr);
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::ReadCell(const std::wstring& sheetName, int row, int column, std::wstring& text, uint32_t& rgb,
                             bool* isText)
{
    CALCUNO_DOCUMENT_BEGIN
    if (row < 1 || column < 1)
        return Status::Failed;
    Reference<css::sheet::XSpreadsheet> sheet = m_impl->Sheet(ToOUString(sheetName));
    if (!sheet.is())
        return Status::NotFound;
    Reference<css::table::XCell> cell = sheet->getCellByPosition(column - 1, row - 1);
    Reference<css::text::XText> textOf(cell, UNO_QUERY_THROW);
    text = ToWide(textOf->getString());
    if (isText)
        *isText = cell->getType() == css::table::CellContentType_TEXT;
    Reference<css::beans::XPropertySet> props(cell, UNO_QUERY_THROW);
    sal_Int32 colour = 0;
    props->getPropertyValue("CharColor") >>= colour;
    rgb = uint32_t(colour) & 0xFFFFFF;
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::ClearRange(const std::wstring& sheetName, int rows, int columns)
{
    CALCUNO_DOCUMENT_BEGIN
    if (rows < 1 || columns < 1)
        return Status::Ok;
    Reference<css::sheet::XSpreadsheet> sheet = m_impl->Sheet(ToOUString(sheetName));
    if (!sheet.is())
        return Status::NotFound;
    Reference<css::sheet::XSheetOperation> op(sheet->getCellRangeByPosition(0, 0, columns - 1, rows - 1),
                                              UNO_QUERY_THROW);
    op->clearContents(0x3FF);
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::IsVisible(bool& visible)
{
    visible = false;
    CALCUNO_DOCUMENT_BEGIN
    // A document the user closed is disposed: asking it throws, which the guard turns into Gone.
    Reference<css::frame::XController> controller = m_impl->model->getCurrentController();
    visible = controller.is() && controller->getFrame().is();
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::Show()
{
    CALCUNO_DOCUMENT_BEGIN
    Reference<css::frame::XController> controller = m_impl->model->getCurrentController();
    Reference<css::frame::XFrame> frame = controller.is() ? controller->getFrame() : nullptr;
    Reference<css::awt::XWindow> window = frame.is() ? frame->getContainerWindow() : nullptr;
    if (window.is()) {
        window->setVisible(true);
        Reference<css::awt::XTopWindow> top(window, UNO_QUERY);
        if (top.is())
            top->toFront();
    }
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::Store()
{
    CALCUNO_DOCUMENT_BEGIN
    Reference<css::frame::XStorable> storable(m_impl->model, UNO_QUERY_THROW);
    storable->store();
    return Status::Ok;
    CALCUNO_GUARD_END
}

Status CalcSession::CloseDocument()
{
    m_error.clear();
    Reference<css::frame::XModel> model = m_impl->model;
    m_impl->SetModel(nullptr);
    if (!model.is())
        return Status::Ok;
    CALCUNO_GUARD_BEGIN
    Reference<css::util::XCloseable> closeable(model, UNO_QUERY_THROW);
    closeable->close(true);
    return Status::Ok;
    CALCUNO_GUARD_END
}

void CalcSession::Disconnect()
{
    m_impl->SetModel(nullptr);
    int status = 0;
    auto reapLauncher = [&]() {
        if (m_impl->started && waitpid(m_impl->started, &status, WNOHANG) == m_impl->started)
            m_impl->started = 0;
    };
    auto groupAlive = [&]() {
        reapLauncher();
        return !(::kill(-m_impl->group, 0) != 0 && errno == ESRCH);
    };
    // The office answering may be one that ran already on that profile: the one started here
    // then handed its arguments over to it and ended, its process group with it. Only an office
    // whose group lives is ours to end; a group still there just after the connection is given
    // the time such a hand-over takes.
    if (m_impl->group && (m_impl->started || m_impl->ownOffice)) {
        const auto settled = m_impl->connectedAt + std::chrono::milliseconds(kHandOverMs);
        while (groupAlive() && std::chrono::steady_clock::now() < settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!groupAlive()) {
            m_impl->started = 0;
            m_impl->ownOffice = false;
            m_impl->group = 0;
        }
    }
    if ((m_impl->started || m_impl->ownOffice) && m_impl->desktop.is()) {
        try {
            m_impl->desktop->terminate();
        } catch (...) {
            // The office is ending or gone already.
        }
    }
    const bool ownOffice = m_impl->ownOffice;
    m_impl->ownOffice = false;
    m_impl->desktop.clear();
    m_impl->remote.clear();
    if (ownOffice && m_impl->group) {
        // No one else works in an office on our own profile: it goes with the session, as a
        // group, even when it ignored the request to end.
        auto groupGone = [&]() { return !groupAlive(); };
        auto waitGroup = [&](int tenths) {
            for (int i = 0; i < tenths; ++i) {
                if (groupGone())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return groupGone();
        };
        if (!waitGroup(100)) {
            ::kill(-m_impl->group, SIGTERM);
            if (!waitGroup(30))
                ::kill(-m_impl->group, SIGKILL);
        }
        m_impl->group = 0;
    }
    if (m_impl->started) {
        for (int i = 0; i < 50 && m_impl->started; ++i) {
            reapLauncher();
            if (m_impl->started)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (m_impl->started) {
            ::kill(m_impl->started, SIGKILL);
            waitpid(m_impl->started, &status, 0);
            m_impl->started = 0;
        }
    }
    m_impl->group = 0;
}

} // namespace calcuno
