#include "dialog/news/DlgIm.h"

#include "commonlib/PathFactory.h"

#include <cwctype>
#include <fstream>
#include <string>

IMPLEMENT_DYNAMIC(CDlgIm, CDialogEx)

namespace {
// The handle the client wrote: digits only, surrounding blanks allowed; null otherwise.
HWND ReadTrayHandle(const CString& StrPath)
{
    std::ifstream in(std::string(CW2A(StrPath, CP_UTF8)), std::ios::binary);
    std::string strText;
    if (!in || !std::getline(in, strText))
        return nullptr;
    const size_t iFirst = strText.find_first_not_of(" \t\r\n");
    const size_t iLast = strText.find_last_not_of(" \t\r\n");
    if (iFirst == std::string::npos)
        return nullptr;
    const std::string strNumber = strText.substr(iFirst, iLast - iFirst + 1);
    if (strNumber.empty() || strNumber.size() > 20 || strNumber.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    try {
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(strNumber)));
    } catch (...) {
        return nullptr;
    }
}
} // namespace

CDlgIm::CDlgIm(const CString& StrClientFolder) : m_StrClientFolder(StrClientFolder)
{
    if (m_StrClientFolder.IsEmpty())
        m_StrClientFolder = CPathFactory::GetAppPath() + L"QXIM/";
    m_StrClientFolder.Replace(L'\\', L'/');
    if (m_StrClientFolder.Right(1) != L"/")
        m_StrClientFolder += L"/";
}

bool CDlgIm::ActivateClient()
{
    if (!m_bHandleRead) {
        m_hTray = ReadTrayHandle(m_StrClientFolder + L"TrayHwnd.txt");
        m_bHandleRead = m_hTray != nullptr;  // no file yet: asked again next time
    }
    if (!m_hTray || !::IsWindow(m_hTray))
        return false;
    ::SendMessageW(m_hTray, kMsgTrayIcon, 1, WM_LBUTTONDBLCLK);
    return true;
}
