/*
 * Supplies the MFC-style objects that the frame tests drive, and the temporary resource folder
 * those objects load from. A command sent through the routing chain ends in a handler that appends
 * a short string to one process-wide log, which tests clear beforehand and search afterwards. The
 * main frame loads its tool bar by id while being created, so a TestResources object belongs
 * before it. PDF output can be turned into an image, so that a printed page can be examined by its
 * pixels.
 */
#include "frame_test_support.h"

#include <QProcess>

#include <algorithm>
#include <cstdlib>

namespace frametest {

// The vector is built on the first call and shared by the whole process, so entries from an
// earlier test stay until ClearLog runs.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

void ClearLog()
{
    Log().clear();
}

// Matches a whole entry, not a part: "view" does not find "view:all".
bool LogHas(const std::string& entry)
{
    return std::find(Log().begin(), Log().end(), entry) != Log().end();
}

// ---- document, view, frames, application --------------------------------------------------------------
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
    ON_COMMAND(ID_CMD_ALL, &TestDoc::OnAll)
    ON_COMMAND(ID_CMD_DOC, &TestDoc::OnDoc)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
    ON_COMMAND(ID_CMD_ALL, &TestView::OnAll)
    ON_UPDATE_COMMAND_UI(ID_CMD_CHECKED, &TestView::OnUpdateChecked)
    ON_COMMAND(ID_CMD_CHECKED, &TestView::OnAll)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
END_MESSAGE_MAP()

void TestView::OnDraw(CDC* pDC)
{
    // A page in the program's style: a title, a red box, a blue diagonal; sized to
    // the device so that the printed page and the window show the same picture.
    CRect rc;
    if (pDC->IsPrinting() || pDC->m_bPrinting) {
        rc.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        int w = 0, h = 0;
        // The device caps set above remain as the page size when this call returns false.
        if (platform::ui::frame::PrinterGeometry(pDC->m_hDC, &w, &h, nullptr, nullptr))
            rc.SetRect(0, 0, w, h);
    } else {
        GetClientRect(&rc);
    }
    pDC->FillSolidRect(rc, RGB(255, 255, 255));
    // Everything below scales with this fortieth of the width. At 800 pixels wide the unit is 20:
    // the font is 40 high, the box starts at (40, 100) and the pen is 5 thick. The lower bound of
    // 1 keeps the font height from becoming 0, which would mean a default size.
    int unit = std::max(1, int(rc.Width() / 40));
    CFont font;
    font.CreateFont(-unit * 2, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    CString title = GetDocument() ? GetDocument()->GetTitle() : CString(L"视图");
    pDC->TextOut(unit, unit, L"上证指数 " + title);
    // The font must leave the DC before its destructor deletes it at the end of the function; the
    // pen below follows the same rule.
    pDC->SelectObject(pOldFont);
    CRect box(unit * 2, unit * 5, rc.Width() / 2, rc.Height() / 2);
    pDC->FillSolidRect(box, RGB(220, 0, 0));
    CPen pen(PS_SOLID, std::max(1, unit / 4), RGB(0, 0, 200));
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(unit * 2, rc.Height() - unit * 2);
    pDC->LineTo(rc.Width() - unit * 2, unit * 5);
    pDC->SelectObject(pOldPen);
}

IMPLEMENT_DYNCREATE(TestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
    ON_WM_MDIACTIVATE()
    ON_COMMAND(ID_CMD_ALL, &TestChild::OnAll)
    ON_COMMAND(ID_CMD_DOC, &TestChild::OnDoc)
    ON_COMMAND(ID_CMD_CHILD, &TestChild::OnChild)
END_MESSAGE_MAP()

namespace {
std::string Name(CWnd* p)
{
    if (!p)
        return "null";
    CString s;
    p->GetWindowText(s);
    return std::string(CStringA(s).GetString());
}
} // namespace

void TestChild::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    // When A takes over from B, A logs "mdiactivate:A:1:A:B" and B logs "mdiactivate:B:0:A:B". A
    // missing window appears as "null".
    Log().push_back("mdiactivate:" + Name(this) + ":" + (bActivate ? "1" : "0") + ":" + Name(pActivateWnd) + ":" +
                    Name(pDeactivateWnd));
}

IMPLEMENT_DYNCREATE(TestMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(TestMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_CMD_ALL, &TestMainFrame::OnAll)
    ON_COMMAND(ID_CMD_DOC, &TestMainFrame::OnDoc)
    ON_COMMAND(ID_CMD_CHILD, &TestMainFrame::OnChild)
    ON_COMMAND(ID_CMD_MAIN, &TestMainFrame::OnMain)
    ON_COMMAND(ID_CMD_MAINAPP, &TestMainFrame::OnMainApp)
END_MESSAGE_MAP()

int TestMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // The id 130 matches the toolbar entry that TestResources writes to index/files.xml. If
    // loading fails, -1 makes creation of the frame fail.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER) ||
        !m_wndToolBar.LoadToolBar(130))
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP) ||
        !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    return 0;
}

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_CMD_ALL, &TestApp::OnAll)
    ON_COMMAND(ID_CMD_DOC, &TestApp::OnDoc)
    ON_COMMAND(ID_CMD_CHILD, &TestApp::OnChild)
    ON_COMMAND(ID_CMD_APP, &TestApp::OnApp)
    ON_COMMAND(ID_CMD_MAINAPP, &TestApp::OnMainApp)
END_MESSAGE_MAP()

TestApp& App()
{
    // Built on the first call and kept until the process exits. A test that makes a second TestApp
    // calls this first, so that there is an application to return to.
    static TestApp app;
    return app;
}

// ---- resources ----------------------------------------------------------------------------------------------
namespace {

void Write(const QString& path, const char* text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
}

} // namespace

TestResources::TestResources()
{
    // The value is copied because a later setenv may invalidate the pointer. The flag keeps "was
    // unset" apart from "was set but empty".
    if (const char* old = std::getenv("VEXA_RESOURCE_DIR")) {
        saved_ = old;
        hadSaved_ = true;
    }
    QString d = dir_.path();
    // In a raw string \t stays a backslash and a letter, so the file holds those two characters,
    // not a tab.
    Write(d + "/menus/128.xml", R"XML(<?xml version="1.0" encoding="UTF-8"?>
<menu id="128">
  <popup text="文件(&amp;F)">
    <item id="ID_FILE_NEW" text="新建(&amp;N)\tCtrl+N"/>
    <separator/>
    <item id="ID_APP_EXIT" text="退出(&amp;X)"/>
  </popup>
  <popup text="帮助(&amp;H)">
    <item id="ID_APP_ABOUT" text="关于(&amp;A)"/>
  </popup>
</menu>)XML");
    // 32807 has no handler in the message maps above, while 32808 is disabled and checked by the
    // view. 32802 sits one level down, to cover nested popups.
    Write(d + "/menus/129.xml", R"XML(<?xml version="1.0" encoding="UTF-8"?>
<menu id="129">
  <popup text="行情(&amp;Q)">
    <item id="32801" text="全部处理"/>
    <item id="32807" text="无人处理"/>
    <item id="32808" text="已勾选"/>
    <popup text="子菜单">
      <item id="32802" text="文档命令"/>
    </popup>
    <item id="32805" text="应用命令"/>
  </popup>
  <popup text="窗口(&amp;W)">
    <item id="ID_WINDOW_CASCADE" text="层叠(&amp;C)"/>
    <item id="ID_WINDOW_TILE_HORZ" text="平铺(&amp;T)"/>
  </popup>
</menu>)XML");
    Write(d + "/strings/frame.xml", R"XML(<?xml version="1.0" encoding="UTF-8"?>
<strings>
  <string id="128">测试终端\n\n测试\n\n\n</string>
  <string id="129">\n行情\n行情\n\n\n</string>
  <string id="32801">全部处理的命令\n全部</string>
</strings>)XML");
    // Only the application handles 32805, so this key should log "app:app".
    Write(d + "/accelerators/128.xml", R"XML(<?xml version="1.0" encoding="UTF-8"?>
<accelerators id="128"> <accel key="Ctrl+T" cmd="32805"/> </accelerators>)XML");
    // A tool bar of four 16x15 cells: coloured squares.
    QImage strip(64, 15, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    QPainter p(&strip);
    const QColor colours[4] = {QColor(200, 0, 0), QColor(0, 150, 0), QColor(0, 0, 200), QColor(220, 160, 0)};
    // Square i starts 3 pixels into its 16-pixel cell: i = 2 covers x 35 to 44. The button list
    // below has four commands for these four cells; its 0 takes none.
    for (int i = 0; i < 4; ++i)
        p.fillRect(i * 16 + 3, 2, 10, 10, colours[i]);
    // Painting must end before the image is saved.
    p.end();
    QDir().mkpath(d + "/images");
    strip.save(d + "/images/toolbar_130.bmp", "BMP");
    Write(d + "/index/files.xml", R"XML(<?xml version="1.0" encoding="UTF-8"?>
<files>
  <toolbar id="130" file="images/toolbar_130.bmp" width="16" height="15"
           buttons="32801,32807,0,32805,32808"/>
</files>)XML");
    // Set after the files are written and before Reload, so that a reload sees the complete
    // folder.
    setenv("VEXA_RESOURCE_DIR", d.toUtf8().constData(), 1);
    platform::res::Reload();
}

TestResources::~TestResources()
{
    // This body runs before dir_ is destroyed, so the variable stops pointing at the folder before
    // it is deleted.
    if (hadSaved_)
        setenv("VEXA_RESOURCE_DIR", saved_.c_str(), 1);
    else
        unsetenv("VEXA_RESOURCE_DIR");
    platform::res::Reload();
}

QImage RenderPdfPage(const std::string& pdf, const std::string& pngBase, int dpi)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), QStringLiteral("-singlefile"),
                                            QString::fromStdString(pdf), QString::fromStdString(pngBase)});
    // A program that cannot start, a run over 60 seconds and a nonzero exit code all give a null
    // image. With -singlefile the output name has no page number, hence the plain ".png" below.
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return QImage();
    return QImage(QString::fromStdString(pngBase + ".png"));
}

} // namespace frametest
