// The advanced screening of the warrants report ("高级筛选"): one gearing choice and seven
// ranges. It only keeps the user's choice; the report copies it into its condition query.
// Modeless and kept by the main frame: closing it hides it and keeps what was entered.
#pragma once

#include "afx.h"
#include "ctrlpack/BeautifulStatic.h"
#include "ctrlpack/FloatEdit.h"
#include "ctrlpack/NCButton.h"
#include "dialog/login/DrawnButtonDialog.h"
#include "quotemodel/UiNotify.h"

#include <map>
#include <memory>

namespace Gdiplus { class Image; }

class CDlgWarrantsFilter : public CDrawnButtonDialog, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgWarrantsFilter)
public:
    enum { IDD = 779 };
    enum { kFieldCount = 14, kLabelCount = 15 };
    enum : int {
        IDC_GEARING1 = 3000, IDC_GEARING2, IDC_GEARING3, IDC_GEARING4, IDC_RESET, IDC_DONE, IDC_CLOSE,
    };
    // The fixed layout: the window is W x W, rows 30 high, 40 apart from margin 50.
    enum { kWidth = 420, kMargin = 50, kRowHeight = 30, kRowGap = 10, kLabelWidth = 70, kLabelGap = 10,
           kFieldGap = 20, kTitleHeight = 30 };

    explicit CDlgWarrantsFilter(CWnd* pParent = nullptr);
    ~CDlgWarrantsFilter() override;

    // 1 to 4 for the first ticked gearing button ("<1倍" .. ">10倍"), 0 for none.
    int GetLeverageRange() const;
    // Unticks the buttons, empties the fourteen fields and the stored values.
    void ResetFilter();
    // The values stored by "完成", by key 0..13 (the lower and upper bound of each row).
    std::map<int, float> GetFilterValues() const { return m_mapValues; }
    // Reads the fourteen fields into the stored values; an empty field stores 0, which the
    // query takes as an open bound. A field that is not a number stores nothing: false, its
    // key in piBadKey when given, and the stored values stay as they were.
    bool CollectFilterValues(int* piBadKey = nullptr);
    // "" -> 0; otherwise the longest numeric prefix of the text, 0 when there is none.
    static float TextToFloat(const CString& StrText);
    // Empty (blanks only) or one whole decimal number.
    static bool IsFilterNumber(const CString& StrText);

    // The control id of the field of a key (0..13); the labels' ids are 2021..2035.
    static int FieldId(int iKey);
    // Where the layout puts a control (a field, a label or a button id) in client coordinates;
    // empty for an id it does not place.
    static CRect ControlRect(int iId);

    const CNCButton* GetButton(int iId) const;
    // Ticks one gearing button as a click on it does (the others unticked).
    void CheckGearing(int iId);

    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate&) override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void CreateButtons();
    void AddButton(int iId, const CString& StrCaption, Gdiplus::Image* pImage);
    void RelayoutControls();
    int HitButton(CPoint point) const override;

    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };

    std::map<int, float> m_mapValues;
    CBeautifulStatic m_aLabels[kLabelCount];
    CFloatEdit m_aEdits[kFieldCount];
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pImageClose;
};
