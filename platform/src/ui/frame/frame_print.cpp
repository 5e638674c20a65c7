// The printer: a PDF writer. A printer DC paints on an image of one page at the
// printer's resolution; EndPage puts the image on a page of the PDF file that
// StartDoc opened. CPrintInfo and the minimal CPrintDialog live here too.
#include "ui/frame/frame_internal.h"
#include "gdi/gdi_internal.h"
#include "commdlg.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cwchar>
#include <map>
#include <vector>
#include <memory>

namespace platform::ui::frame {

namespace {

// One printer DC's job. It is held by pointer in Jobs, so the address of page stays the same while
// the DC paints on it.
struct PrintJob {
    QImage page;          // the page being drawn (white at StartPage)
    // Pixels of the sheet as it is turned, so landscape has the larger number in width.
    int width = 0, height = 0, dpiX = 300, dpiY = 300;
    QPageSize pageSize{QPageSize::A4};
    bool landscape = false;
    std::unique_ptr<QPdfWriter> writer;
    // Declared after writer and therefore destroyed before it, as the painter draws on the writer.
    std::unique_ptr<QPainter> painter;
    // anyPage records that a page was output, so the next one needs newPage first.
    bool inDoc = false, inPage = false, anyPage = false;
    ABORTPROC abortProc = nullptr;
};

std::map<HDC, std::unique_ptr<PrintJob>>& Jobs()
{
    static std::map<HDC, std::unique_ptr<PrintJob>> jobs;
    return jobs;
}

// A DC handle is only ours while it still paints on the job's image (handles are
// reused after DeleteDC).
PrintJob* JobOf(HDC hdc)
{
    auto& jobs = Jobs();
    auto it = jobs.find(hdc);
    if (it == jobs.end())
        return nullptr;
    // The image's address serves as identity: if the DC now paints elsewhere, the handle has been
    // reused and the old job is dropped.
    if (platform::gdi::DCTargetImage(hdc) != &it->second->page) {
        jobs.erase(it);
        return nullptr;
    }
    return it->second.get();
}

// Makes GetDeviceCaps report the job's page instead of the values of an image DC. Without the
// override function nothing is changed.
void ApplyCaps(HDC hdc, const PrintJob& j)
{
    if (!platform::gdi::SetDeviceCapsOverride)
        return;
    // The millimetre sizes are worked back from the pixels and rounded: A4 at 300 dpi is 2480 x
    // 3508 pixels, giving 210 x 297. The physical offsets are 0, so the whole sheet counts as
    // printable.
    auto set = [&](int index, int value) { platform::gdi::SetDeviceCapsOverride(hdc, index, value); };
    set(TECHNOLOGY, DT_RASPRINTER);
    set(HORZRES, j.width);
    set(VERTRES, j.height);
    set(HORZSIZE, int(j.width * 25.4 / j.dpiX + 0.5));
    set(VERTSIZE, int(j.height * 25.4 / j.dpiY + 0.5));
    set(LOGPIXELSX, j.dpiX);
    set(LOGPIXELSY, j.dpiY);
    set(PHYSICALWIDTH, j.width);
    set(PHYSICALHEIGHT, j.height);
    set(PHYSICALOFFSETX, 0);
    set(PHYSICALOFFSETY, 0);
    set(SCALINGFACTORX, 0);
    set(SCALINGFACTORY, 0);
    set(DESKTOPHORZRES, j.width);
    set(DESKTOPVERTRES, j.height);
}

void ClearPage(PrintJob& j)
{
    platform::gdi::FlushImage(&j.page);
    j.page.fill(Qt::white);
}

void FinishPage(PrintJob& j)
{
    platform::gdi::FlushImage(&j.page);
    if (!j.painter)
        return;
    // The writer starts with a page already open, so newPage is called only from the second page
    // on; three pages need two calls and no blank page is left over.
    if (j.anyPage)
        j.writer->newPage();
    // Scales the image to the writer's full page, which also evens out different resolutions
    // across and down.
    j.painter->drawImage(QRect(0, 0, j.writer->width(), j.writer->height()), j.page);
    j.anyPage = true;
}

// Closes the document but keeps the job, so the same DC can start another one. The painter has to
// end before its writer goes. With no document open it only resets the flags.
void EndJob(PrintJob& j)
{
    if (j.painter)
        j.painter->end();
    j.painter.reset();
    j.writer.reset();
    j.inDoc = j.inPage = j.anyPage = false;
}

} // namespace

// The file each print dialog's user chose to print to (the dialog's port).
std::map<const CPrintDialog*, std::wstring>& ChosenPrintFiles()
{
    static std::map<const CPrintDialog*, std::wstring> files;
    return files;
}

// The environment variable wins; otherwise a fixed name in the temporary folder is used, so each
// such job writes to the same file.
std::wstring DefaultPrintFile()
{
    QString env = qEnvironmentVariable("VEXA_PRINT_TO_PDF");
    if (!env.isEmpty())
        return env.toStdWString();
    return QDir(QDir::tempPath()).filePath(QStringLiteral("vexa-print.pdf")).toStdWString();
}

// Creates a DC that paints on a page image sized from dm. Without dm the page is A4 portrait at
// 300 dpi. The result is freed with DeletePrinterDC.
HDC CreatePrinterDC(const DEVMODEW* dm)
{
    auto job = std::make_unique<PrintJob>();
    if (dm) {
        // A nonzero paper size counts even without its field flag. Sizes not listed leave A4.
        if ((dm->dmFields & DM_PAPERSIZE) || dm->dmPaperSize) {
            switch (dm->dmPaperSize) {
            case DMPAPER_LETTER: job->pageSize = QPageSize(QPageSize::Letter); break;
            case DMPAPER_A3: job->pageSize = QPageSize(QPageSize::A3); break;
            case DMPAPER_A5: job->pageSize = QPageSize(QPageSize::A5); break;
            default: break;
            }
        }
        // An explicit size overrides the named one if both fields are flagged and positive. The
        // unit is a tenth of a millimetre: 2100 x 2970 is 210 x 297 mm.
        if ((dm->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) == (DM_PAPERLENGTH | DM_PAPERWIDTH) &&
            dm->dmPaperLength > 0 && dm->dmPaperWidth > 0)
            job->pageSize = QPageSize(QSizeF(dm->dmPaperWidth / 10.0, dm->dmPaperLength / 10.0), QPageSize::Millimeter);
        job->landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
        // Negative values are the named qualities such as DMRES_HIGH, not dpi, and leave 300.
        if (dm->dmPrintQuality > 0) {
            job->dpiX = dm->dmPrintQuality;
            job->dpiY = dm->dmYResolution > 0 ? dm->dmYResolution : dm->dmPrintQuality;
        }
    }
    QSizeF mm = job->pageSize.size(QPageSize::Millimeter);
    if (job->landscape)
        mm.transpose();
    // 25.4 mm make an inch, and 0.5 rounds: 210 mm at 300 dpi is 2480.3, so 2480 pixels.
    job->width = int(mm.width() / 25.4 * job->dpiX + 0.5);
    job->height = int(mm.height() / 25.4 * job->dpiY + 0.5);
    job->page = QImage(job->width, job->height, QImage::Format_RGB32);
    job->page.fill(Qt::white);
    HDC hdc = platform::gdi::CreateImageDC(&job->page, QPoint(0, 0), QRegion(), nullptr);
    if (!hdc)
        return nullptr;
    ApplyCaps(hdc, *job);
    // Only the pointer moves, so the DC's image stays where it is. A leftover job under a reused
    // handle is replaced.
    Jobs()[hdc] = std::move(job);
    return hdc;
}

bool IsPrinterDC(HDC hdc)
{
    return JobOf(hdc) != nullptr;
}

// Each output pointer may be null. For a DC that is not a printer's nothing is written.
bool PrinterGeometry(HDC hdc, int* width, int* height, int* dpiX, int* dpiY)
{
    PrintJob* j = JobOf(hdc);
    if (!j)
        return false;
    if (width)
        *width = j->width;
    if (height)
        *height = j->height;
    if (dpiX)
        *dpiX = j->dpiX;
    if (dpiY)
        *dpiY = j->dpiY;
    return true;
}

// Ends the job of a printer DC and frees the DC (what DeleteDC does for it).
void DeletePrinterDC(HDC hdc)
{
    auto& jobs = Jobs();
    auto it = jobs.find(hdc);
    // A handle that no longer paints on the job's image belongs to some other DC and is deleted as
    // an ordinary one.
    if (it == jobs.end() || platform::gdi::DCTargetImage(hdc) != &it->second->page) {
        ::DeleteDC(hdc);
        return;
    }
    EndJob(*it->second);
    // The DC goes before the job, because the job owns the image the DC paints on.
    platform::gdi::DestroyImageDC(hdc);
    jobs.erase(it);
}

} // namespace platform::ui::frame

// ---- gdi32 printing ---------------------------------------------------------------------------------------------
namespace pf = platform::ui::frame;

// Opens the PDF for a printer DC. The file chosen in CPrintDialog is not looked up here; it has to
// come in through lpszOutput.
int StartDocW(HDC hdc, const DOCINFOW* lpdi)
{
    auto* j = pf::JobOf(hdc);
    if (!j || j->inDoc)
        return SP_ERROR;
    std::wstring file = lpdi && lpdi->lpszOutput && *lpdi->lpszOutput ? std::wstring(lpdi->lpszOutput)
                                                                       : pf::DefaultPrintFile();
    auto writer = std::make_unique<QPdfWriter>(QString::fromStdWString(file));
    // Resolution and layout are set before the painter begins, so they already hold for the first
    // page.
    writer->setResolution(j->dpiX);
    writer->setPageLayout(QPageLayout(j->pageSize, j->landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    if (lpdi && lpdi->lpszDocName)
        writer->setTitle(QString::fromWCharArray(lpdi->lpszDocName));
    writer->setCreator(QStringLiteral("Vexa"));
    auto painter = std::make_unique<QPainter>();
    // The job is changed only after the painter has begun; on failure it stays without a document
    // and StartDocW can be tried again.
    if (!painter->begin(writer.get()))
        return SP_ERROR;
    j->writer = std::move(writer);
    j->painter = std::move(painter);
    j->inDoc = true;
    j->anyPage = false;
    // Shared by the printer DCs, so the numbers keep rising and are positive, as callers expect of
    // success.
    static int jobNumber = 0;
    return ++jobNumber;
}

int StartPage(HDC hdc)
{
    auto* j = pf::JobOf(hdc);
    if (!j || !j->inDoc || j->inPage)
        return SP_ERROR;
    pf::ClearPage(*j);
    // A new page starts with the device's defaults, as Windows' StartPage resets the DC.
    SetMapMode(hdc, MM_TEXT);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    j->inPage = true;
    return 1;
}

int EndPage(HDC hdc)
{
    auto* j = pf::JobOf(hdc);
    if (!j || !j->inPage)
        return SP_ERROR;
    pf::FinishPage(*j);
    j->inPage = false;
    // The abort procedure is asked after the page is output. Its refusal only shows in the result;
    // the document stays open until EndDoc or AbortDoc.
    if (j->abortProc && !j->abortProc(hdc, 0))
        return SP_APPABORT;
    return 1;
}

int EndDoc(HDC hdc)
{
    auto* j = pf::JobOf(hdc);
    if (!j || !j->inDoc)
        return SP_ERROR;
    // A page still open is output as well, as if EndPage had been called.
    if (j->inPage)
        pf::FinishPage(*j);
    pf::EndJob(*j);
    return 1;
}

int AbortDoc(HDC hdc)
{
    auto* j = pf::JobOf(hdc);
    if (!j || !j->inDoc)
        return SP_ERROR;
    // Unlike EndDoc, this drops the page in progress.
    pf::EndJob(*j);
    return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    auto* j = pf::JobOf(hdc);
    if (!j)
        return SP_ERROR;
    // Belongs to the DC's job, not to one document: it may be set before StartDoc and stays after
    // EndDoc. Null turns it off.
    j->abortProc = proc;
    return 1;
}

// ---- CPrintInfo -------------------------------------------------------------------------------------------------
CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)), m_bDocObject(FALSE),
      m_dwFlags(0), m_nOffsetPage(0), m_nJobNumber(0), m_bDirect(FALSE), m_bPreview(FALSE),
      m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(0), m_lpUserData(nullptr), m_nMargin(0)
{
    // The setters write into m_pPD, which therefore has to exist by now. 0xFFFF is the largest
    // page number a WORD holds and stands for an open end.
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT nMinPage)
{
    // Page numbers are 16-bit in PRINTDLG, so larger values don't survive the cast.
    m_pPD->m_pd.nMinPage = WORD(nMinPage);
}

void CPrintInfo::SetMaxPage(UINT nMaxPage)
{
    m_pPD->m_pd.nMaxPage = WORD(nMaxPage);
}

UINT CPrintInfo::GetMinPage() const
{
    return m_pPD->m_pd.nMinPage;
}

UINT CPrintInfo::GetMaxPage() const
{
    return m_pPD->m_pd.nMaxPage;
}

UINT CPrintInfo::GetFromPage() const
{
    return m_pPD->m_pd.nFromPage;
}

UINT CPrintInfo::GetToPage() const
{
    return m_pPD->m_pd.nToPage;
}

// ---- CPrintDialog ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CPrintDialog, CObject)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    memset(&m_pd, 0, sizeof(m_pd));
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nCopies = 1;
    m_pd.hwndOwner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    memset(&m_devMode, 0, sizeof(m_devMode));
    wcscpy(m_devMode.dmDeviceName, L"PDF");
    m_devMode.dmSize = sizeof(m_devMode);
    m_devMode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
    // CreatePrinterDC builds the page from these values; callers can change them through
    // GetDevMode first.
    m_devMode.dmOrientation = DMORIENT_PORTRAIT;
    m_devMode.dmPaperSize = DMPAPER_A4;
    m_devMode.dmPrintQuality = 300;
    m_devMode.dmCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    // The map is keyed by address, so an entry left behind would pass to a later dialog at the
    // same place.
    platform::ui::frame::ChosenPrintFiles().erase(this);
    // The DC in m_pd.hDC lives no longer than the dialog unless a caller has taken it out of the
    // field.
    if (m_pd.hDC)
        platform::ui::frame::DeletePrinterDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal()
{
    // The one printer writes a PDF file: printing asks where it goes, as printing to a file
    // does (a file named by VEXA_PRINT_TO_PDF is taken without asking). Cancelled, nothing
    // prints.
    if (!(m_pd.Flags & PD_PRINTSETUP) && qEnvironmentVariable("VEXA_PRINT_TO_PDF").isEmpty()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The home folder stands in when there is no usable documents folder.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        const std::wstring initial =
            QDir(folder).filePath(QFileInfo(QString::fromStdWString(pf::DefaultPrintFile())).fileName()).toStdWString();
        // Holds the suggested name and receives the chosen one. The copy leaves out the last
        // character, which stays zero and ends the string.
        std::vector<wchar_t> file(MAX_PATH * 4, L'\0');
        wcsncpy(file.data(), initial.c_str(), file.size() - 1);
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = m_pd.hwndOwner;
        ofn.lpstrFilter = L"PDF (*.pdf)\0*.pdf\0\0";
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = DWORD(file.size());
        ofn.lpstrTitle = L"打印到文件";
        ofn.lpstrDefExt = L"pdf";
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        if (!GetSaveFileNameW(&ofn) || !file[0])
            return IDCANCEL;
        // Recorded only after the user confirmed; GetPortName returns it.
        pf::ChosenPrintFiles()[this] = file.data();
    }
    if (m_pd.Flags & PD_RETURNDC)
        CreatePrinterDC();
    return IDOK;
}

// Makes the default printer's DC without showing a dialog. It is kept in m_pd and freed with this
// object.
BOOL CPrintDialog::GetDefaults()
{
    m_pd.Flags |= PD_RETURNDEFAULT;
    CreatePrinterDC();
    return m_pd.hDC != nullptr;
}

BOOL CPrintDialog::GetDefaults(LPPRINTDLG pd)
{
    if (!pd)
        return FALSE;
    // This DC goes to the caller's structure and is not recorded in m_pd, so the caller has to
    // free it.
    pd->hDC = platform::ui::frame::CreatePrinterDC(&m_devMode);
    return pd->hDC != nullptr;
}

HDC CPrintDialog::CreatePrinterDC()
{
    // A second call replaces the DC, so handles obtained earlier become invalid.
    if (m_pd.hDC)
        platform::ui::frame::DeletePrinterDC(m_pd.hDC);
    m_pd.hDC = platform::ui::frame::CreatePrinterDC(&m_devMode);
    return m_pd.hDC;
}

HDC CPrintDialog::GetPrinterDC() const
{
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const
{
    return m_pd.nCopies ? m_pd.nCopies : 1;
}

BOOL CPrintDialog::PrintAll() const
{
    return !PrintRange() && !PrintSelection();
}

BOOL CPrintDialog::PrintRange() const
{
    return (m_pd.Flags & PD_PAGENUMS) != 0;
}

BOOL CPrintDialog::PrintSelection() const
{
    return (m_pd.Flags & PD_SELECTION) != 0;
}

BOOL CPrintDialog::PrintCollate() const
{
    return (m_pd.Flags & PD_COLLATE) != 0;
}

int CPrintDialog::GetFromPage() const
{
    // -1 means that no page range was chosen, whatever the structure holds.
    return PrintRange() ? m_pd.nFromPage : -1;
}

int CPrintDialog::GetToPage() const
{
    return PrintRange() ? m_pd.nToPage : -1;
}

CString CPrintDialog::GetDeviceName() const
{
    return CString(L"PDF");
}

CString CPrintDialog::GetDriverName() const
{
    return CString(L"WINSPOOL");
}

CString CPrintDialog::GetPortName() const
{
    const auto& files = pf::ChosenPrintFiles();
    const auto it = files.find(this);
    // Before a file is chosen, or when the question was skipped, this is the default file.
    return CString((it != files.end() ? it->second : pf::DefaultPrintFile()).c_str());
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    // Points into this object: changes take effect at the next CreatePrinterDC, and the pointer
    // dies with the dialog.
    return const_cast<DEVMODEW*>(&m_devMode);
}
