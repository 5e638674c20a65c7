// The maximum-pain window ("最痛图", template 775): one embedded page, "alias://painmap",
// that draws the pain chart of the options view's chain. The page asks for its data with
// "GetPainMapData"; the window answers with the view's pain JSON at once. It draws nothing
// itself. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

#include <string>

class CIoViewOptionsReport;
class CWndCef;

class CDlgPainMap : public CDialogEx {
    DECLARE_DYNAMIC(CDlgPainMap)
public:
    enum { IDD = 775, kWndCefId = 7600 };

    explicit CDlgPainMap(CWnd* pParent = nullptr);
    ~CDlgPainMap() override;

    // The view whose chain the page shows (not owned); before DoModal.
    void SetOptionsView(CIoViewOptionsReport* pView) { m_pOptionsView = pView; }
    CIoViewOptionsReport* GetOptionsView() const { return m_pOptionsView; }
    CWndCef* GetWndCef() const { return m_pWndCef; }

    // The bridge rows: the pain data of the view's chain (false without a view) and the
    // answer to any other command (not handled).
    bool OnJsGetPainMapData(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                            const std::string& strParams, std::string& strResult);
    bool OnJsDefault(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                     const std::string& strParams, std::string& strResult);

protected:
    // The view's pain JSON (overridable for a fixture).
    virtual std::string GetPainMapJson();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CWndCef* m_pWndCef = nullptr;
    CIoViewOptionsReport* m_pOptionsView = nullptr;
};

// The window's command table (while it initialises; removed when its window goes).
void RegisterPainMapJsCommands(CDlgPainMap* pDialog);
