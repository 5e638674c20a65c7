/*
 * Collects one string through a modal dialog. DoInput stores the caller's texts in members before
 * DoModal, because the controls do not exist yet. OnInitDialog moves them into the controls, and
 * OnOK ends the dialog with IDOK only when the text is not empty.
 */
#include "common/DlgInputShowName.h"

#include "app/AppServices.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNCREATE(CDlgInputShowName, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgInputShowName, CDialogEx)
END_MESSAGE_MAP()

CDlgInputShowName::CDlgInputShowName(CWnd* pParent)
    : CDialogEx(IDD, pParent, 0, 0xFFFFFF), m_StrPrompt(L"请输入显示字串")
{
}

CDlgInputShowName::~CDlgInputShowName() = default;

int CDlgInputShowName::DoInput(CString& StrText, const CString& StrPrompt, const CString& StrCaption)
{
    CDlgInputShowName dlg(NULL);
    dlg.m_StrPromptOverride = StrPrompt;
    dlg.m_StrCaptionOverride = StrCaption;
    dlg.m_StrInitText = StrText;
    const int iResult = int(dlg.DoModal());
    if (iResult == IDOK)
        StrText = dlg.m_StrText;
    return iResult;
}

void CDlgInputShowName::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_TEXT, m_StrText);
    DDX_Text(pDX, IDC_STATIC_PROMPT, m_StrPrompt);
}

BOOL CDlgInputShowName::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The standard initialisation wrote the members' texts over the template's; translate
    // again so the template's prompt shows in the interface's script.
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // Reads the translated prompt back into m_StrPrompt; otherwise the write at the end would put
    // the constructor's text over it.
    UpdateData(TRUE);
    if (!m_StrCaptionOverride.IsEmpty())
        SetWindowText(m_StrCaptionOverride);
    if (!m_StrPromptOverride.IsEmpty())
        m_StrPrompt = m_StrPromptOverride;
    // An empty initial text leaves what was just read from the edit.
    if (!m_StrInitText.IsEmpty())
        m_StrText = m_StrInitText;
    UpdateData(FALSE);
    return TRUE;
}

void CDlgInputShowName::ShowEmptyTextToast()
{
    ShowToastMessage(L"您不能输入空的字串！", 0, 2000);
}

void CDlgInputShowName::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_StrText.IsEmpty()) {
        ShowEmptyTextToast();
        return;
    }
    // UpdateData has already fetched the text, so the dialog ends directly; CDialog::OnOK would
    // fetch it again.
    EndDialog(IDOK);
}

void CDlgInputShowName::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
}
