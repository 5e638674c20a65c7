// A modeless web dialog (template 766) holding one browser window: the registration page.
// Its title ("网页载体" unless given), address and size are given before Create; the window
// opens at that size on that address, its caption in the interface's characters. Closing destroys the window; the owner keeps the object. UI thread only.
#pragma once

#include "dialog/news/WebDialog.h"

class CDlgWeb : public CWebDialog {
    DECLARE_DYNAMIC(CDlgWeb)
public:
    enum { IDD = 766, kWndCefId = 7506 };

    explicit CDlgWeb(CWnd* pParent = nullptr);
    ~CDlgWeb() override;

    void SetTitle(const CString& StrTitle) { m_StrTitle = StrTitle; }
    void SetUrl(const CString& StrUrl) { m_StrUrl = StrUrl; }
    // The client size; 800 x 600 for a width or height that is not positive.
    void SetSize(int iWidth, int iHeight);
    const CString& GetTitle() const { return m_StrTitle; }
    const CString& GetUrl() const { return m_StrUrl; }
    CSize GetSize() const { return m_Size; }

protected:
    BOOL OnInitDialog() override;

private:
    CString m_StrTitle{L"网页载体"};
    CString m_StrUrl;
    CSize m_Size{int(kDefaultWidth), int(kDefaultHeight)};
};
