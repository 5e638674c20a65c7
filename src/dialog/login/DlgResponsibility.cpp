#include "dialog/login/DlgResponsibility.h"

#include "commonlib/PathFactory.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"
#include "richedit.h"

#include <string>

namespace {

struct T_RtfSource {
    std::string m_strBytes;
    size_t m_iPos = 0;
};

DWORD CALLBACK ReadRtfChunk(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    auto* pSource = reinterpret_cast<T_RtfSource*>(dwCookie);
    const size_t n = std::min(size_t(cb), pSource->m_strBytes.size() - pSource->m_iPos);
    std::memcpy(pbBuff, pSource->m_strBytes.data() + pSource->m_iPos, n);
    pSource->m_iPos += n;
    *pcb = LONG(n);
    return 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgResponsibility, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgResponsibility, CDialogEx)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgResponsibility::CDlgResponsibility(CWnd* pParent, BOOL bSmallCaption)
    : CDialogEx(IDD, pParent, bSmallCaption)
{
}

CDlgResponsibility::~CDlgResponsibility() = default;

CString CDlgResponsibility::DocumentPath(const CString& StrName, bool bChinese)
{
    CString StrFile = StrName;
    if (StrFile.IsEmpty())
        StrFile = bChinese ? L"notifyclause-simplified.rtf" : L"notifyclause-tw.rtf";
    return CPathFactory::GetPublicConfigPath() + StrFile;
}

bool CDlgResponsibility::ReadRtfFile(const CString& StrPath)
{
    CFile File;
    if (!File.Open(StrPath, CFile::modeRead | CFile::shareDenyNone))
        return false;
    T_RtfSource Source;
    const ULONGLONG iLength = File.GetLength();
    if (iLength == 0 || iLength > 16 * 1024 * 1024)
        return false;  // nothing, or not a document this box is for
    Source.m_strBytes.resize(size_t(iLength));
    const UINT nRead = File.Read(Source.m_strBytes.data(), UINT(iLength));
    Source.m_strBytes.resize(nRead);
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&Source);
    es.pfnCallback = &ReadRtfChunk;
    m_Text.StreamIn(SF_RTF, es);
    return es.dwError == 0;
}

BOOL CDlgResponsibility::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_Text.SubclassDlgItem(IDC_TEXT, this);
    CRect rc;
    GetClientRect(&rc);
    // The text keeps inside the box: its scroll bar stays on the box instead of beyond the
    // right edge, where the wrapped lines would be cut.
    rc.left += 3;
    rc.bottom -= 30;
    m_Text.MoveWindow(rc);

    // A missing document leaves the box empty; nothing is said.
    ReadRtfFile(DocumentPath(m_StrFileName, CLanguage::GetInistance().IsChinese()));

    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_COLOR | CFM_BACKCOLOR;
    cf.crTextColor = CSkinManager::Ins()->GetOneColor(ESOCRichText);
    cf.crBackColor = CSkinManager::Ins()->GetOneColor(ESOCRichBk);
    const CString StrFace = gFontFactory.GetExistFontName(L"微软雅黑");
    if (!StrFace.IsEmpty()) {
        cf.dwMask |= CFM_FACE;
        lstrcpyn(cf.szFaceName, StrFace, LF_FACESIZE);
    }
    m_Text.SetSel(0, -1);
    m_Text.SetSelectionCharFormat(cf);
    m_Text.SetSel(0, 0);
    m_Text.SetBackgroundColor(FALSE, CSkinManager::Ins()->GetOneColor(ESOCRichBk));
    SetIsNeedDragScale(FALSE);
    return TRUE;
}

CString CDlgResponsibility::GetShownText() const
{
    CString StrText;
    if (::IsWindow(m_Text.GetSafeHwnd()))
        m_Text.GetWindowText(StrText);
    return StrText;
}

void CDlgResponsibility::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, CSkinManager::Ins()->GetOneColor(ESOCRichBk));
}
