#include "dialog/blocks/DlgNewNote.h"

#include "app/AppServices.h"
#include "dialog/blocks/DlgMark.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "dialog/blocks/BlockDialogs.h"

IMPLEMENT_DYNAMIC(CDlgNewNote, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNewNote, CDialogEx)
END_MESSAGE_MAP()

CDlgNewNote::CDlgNewNote(CWnd* pParent) : CDialogEx(IDD, pParent) {}

bool CDlgNewNote::EditNote(T_UserNoteInfo& Note)
{
    CDlgNewNote Dlg(AfxGetMainWnd());
    Dlg.SetNote(Note);
    if (Dlg.DoModal() != IDOK)
        return false;
    Note = Dlg.m_Note;
    return true;
}

BOOL CDlgNewNote::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetDlgItemText(IDC_TITLE, LgConvertTS(m_Note.m_StrTitle));
    SetDlgItemText(IDC_CONTENT, LgConvertTS(m_Note.m_StrContent));
    const int iWeather = m_Note.m_eWeather >= EUNW_Sunny && m_Note.m_eWeather <= EUNW_Snow ? int(m_Note.m_eWeather) : 0;
    CheckRadioButton(IDC_SUNNY, IDC_SNOW, IDC_SUNNY + iWeather);
    if (HWND hDate = ::GetDlgItem(GetSafeHwnd(), IDC_DATE)) {
        m_Date.SubclassWindow(hDate);
        const CTime Local = m_Note.m_Time.ToLocalTime();
        SYSTEMTIME st{};
        st.wYear = WORD(Local.GetYear());
        st.wMonth = WORD(Local.GetMonth());
        st.wDay = WORD(Local.GetDay());
        st.wHour = WORD(Local.GetHour());
        st.wMinute = WORD(Local.GetMinute());
        st.wSecond = WORD(Local.GetSecond());
        m_Date.SetTime(&st);
    }
    CString StrCaption = m_Note.m_uUniqueId != 0 ? L"编辑投资日记" : L"撰写投资日记";
    if (!m_Note.m_MerchKey.m_StrMerchCode.IsEmpty()) {
        CMerchManager* pMerchs = block_dialogs::AppMerchManager();
        CMerch* pMerch = nullptr;
        if (pMerchs && pMerchs->FindMerch(m_Note.m_MerchKey.m_StrMerchCode, m_Note.m_MerchKey.m_iMarketId, pMerch) && pMerch)
            StrCaption.Format(L"%s [%s-%s]", CString(StrCaption).GetString(), pMerch->m_MerchInfo.m_StrMerchCnName.GetString(),
                              m_Note.m_MerchKey.m_StrMerchCode.GetString());
        else
            StrCaption.Format(L"%s [%s]", CString(StrCaption).GetString(), m_Note.m_MerchKey.m_StrMerchCode.GetString());
    }
    SetWindowText(LgConvertTS(StrCaption));
    return TRUE;
}

void CDlgNewNote::OnOK()
{
    CString StrTitle, StrContent;
    GetDlgItemText(IDC_TITLE, StrTitle);
    GetDlgItemText(IDC_CONTENT, StrContent);
    CString StrText;
    if (StrTitle.GetLength() > kMaxTitleChars) {
        StrText.Format(LgConvertTS(L"标题不能超出 %d 个字符，您输入了 %d 字符"), kMaxTitleChars, StrTitle.GetLength());
        PromptAndFocus(StrText, GetDlgItem(IDC_TITLE));
        return;
    }
    if (StrTitle.IsEmpty()) {
        PromptAndFocus(LgConvertTS(L"标题不能为空"), GetDlgItem(IDC_TITLE));
        return;
    }
    if (StrContent.GetLength() > kMaxContentChars) {
        StrText.Format(LgConvertTS(L"内容不能超出 %d 个字符，您输入了 %d 字符"), kMaxContentChars, StrContent.GetLength());
        PromptAndFocus(StrText, GetDlgItem(IDC_CONTENT));
        return;
    }
    const int iChecked = GetCheckedRadioButton(IDC_SUNNY, IDC_SNOW);
    m_Note.m_eWeather = E_UserNoteWeather(iChecked >= IDC_SUNNY ? iChecked - IDC_SUNNY : 0);
    if (::IsWindow(m_Date.GetSafeHwnd())) {
        SYSTEMTIME st{};
        if (m_Date.GetTime(&st) == GDT_VALID) {
            const CTime Local(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
            m_Note.m_Time = CGmtTime(int64_t(Local.GetTime()));
        }
    }
    m_Note.m_StrTitle = StrTitle;
    m_Note.m_StrContent = StrContent;
    CDialogEx::OnOK();
}
