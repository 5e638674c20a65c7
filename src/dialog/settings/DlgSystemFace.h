// CDlgSystemFace ("外观"): the appearance page of the system settings. It edits copies of a
// view's 66 colours and its fonts: a colour list, the colour schemes of the face scheme, twenty
// palette swatches, three font buttons and a live preview drawn with the working colours. The
// result goes to the face scheme, and the main frame re-applies it to the views that the
// chosen scope selects: 0x607 for colours (on apply), 0x606 for fonts (at once), 0x608 for a
// restore of the defaults (current view or all). Nothing reaches a view before one of them is
// posted. UI thread only.
#pragma once

#include "afx.h"
#include "afxwin.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/StaticSetColor.h"

class CIoViewBase;

class CDlgSystemFace : public CDialog {
    DECLARE_DYNAMIC(CDlgSystemFace)
public:
    enum {
        IDD = 154,
        IDC_PREVIEW = 1090,
        IDC_COLOR_GROUP = 1092,
        IDC_COLOR_LIST = 1048,
        IDC_SCHEME = 1047,
        IDC_OTHER_COLOR = 1054,
        IDC_FONT_RESTORE = 1053,
        IDC_FONT_CHART = 1050,
        IDC_FONT_TITLE = 1052,
        IDC_FONT_TABLE = 1094,
        IDC_APPLY = 1093,
        IDC_SCOPE_FIRST = 1260,
        IDC_FIRST_SWATCH = 1073,
        kSwatchCount = 20
    };
    static constexpr UINT kMsgFontsChanged = 0x606;
    static constexpr UINT kMsgColorsChanged = 0x607;
    static constexpr UINT kMsgDefaultsRestored = 0x608;

    explicit CDlgSystemFace(CWnd* pParent = nullptr);

    void SetIoView(CIoViewBase* pView) { m_pIoView = pView; }
    CIoViewBase* GetIoView() const { return m_pIoView; }

    // Apply: the working colours to the face scheme and 0x607 to the frame (nothing without a
    // view or after a restore).
    void Apply();
    // The restores of the container's buttons: false when the user declined.
    bool RestoreCurrentView();
    bool RestoreAllViews();

    const COLORREF* GetColors() const { return m_aColors; }
    const CFontNode* GetFonts() const { return m_aFonts; }
    int GetSchemeIndex() const { return m_iSchemeIndex; }
    bool IsRestored() const { return m_bRestored; }
    int GetScope() const { return m_iScope; }
    // The colour of each swatch by label (0..19).
    static COLORREF SwatchColor(int i);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnSwatchClicked(WPARAM wParam, LPARAM lParam);
    afx_msg void OnOtherColor();
    afx_msg void OnColorListChange();
    afx_msg void OnSchemeChange();
    afx_msg void OnFontChart() { ChooseFontSlot(0); }
    afx_msg void OnFontTitle() { ChooseFontSlot(1); }
    afx_msg void OnFontTable() { ChooseFontSlot(2); }
    afx_msg void OnFontRestore();
    afx_msg void OnApply() { Apply(); }
    DECLARE_MESSAGE_MAP()

    // Seams for tests: the colour and font dialogs, the confirmation box and the post to the
    // main window.
    virtual bool AskOtherColor(COLORREF& clr);
    virtual bool AskFont(LOGFONT& lf);
    virtual int Confirm(const CString& StrText);
    virtual void PostToFrame(UINT nMsg, WPARAM wParam, LPARAM lParam);

    void ChooseColor(COLORREF clr);
    void ChooseFontSlot(int iSlot);
    void ClearMarks();
    void MarkSelectedColor();
    void RepaintPreview();
    bool RestoreDefaults(bool bAll);
    void DrawPreview(CDC& dc);

    CStaticSetColor m_aSwatches[kSwatchCount];
    int m_iSwatchCount = 0;
    CListBox m_ColorList;
    CComboBox m_SchemeCombo;
    CRect m_rcPreview;
    int m_iScope = 0;
    CIoViewBase* m_pIoView = nullptr;
    COLORREF m_aColors[ESCCount] = {};
    int m_iSchemeIndex = 1;
    COLORREF m_aBackupColors[ESCCount] = {};
    int m_iBackupSchemeIndex = 1;
    CFontNode m_aFonts[ESFCount];
    bool m_bRestored = false;
    bool m_bOpened = false;
};
