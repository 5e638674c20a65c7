// CDlgMainMontiorInfo: the results panel of the main-force monitoring view, a child dialog
// that fills the view. This form keeps the panel's settings and its listed rows through the
// view's layout element and shows the rows in the hits grid; choosing a range and starting the
// monitoring come with the alarms' own panel, so this form never starts it and sends no
// monitoring request. UI thread only.
#pragma once

#include "common/ResizingDialog.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"

#include <array>
#include <vector>

class CIoViewMainMonitoring;
class CMmiQuotePluginBase;
class TiXmlElement;

class CDlgMainMontiorInfo : public CResizingDialog {
public:
    enum { IDD = 768, kGridId = 8216, kAnchorId = 1814, kVScrollId = 10203, kHScrollId = 10204, kMaxSavedRows = 100 };
    enum { kColumnCount = 8 };

    // One listed row: time, code, name, latest price, change, change percent, direction, value.
    using T_Row = std::array<CString, kColumnCount>;

    CDlgMainMontiorInfo();
    ~CDlgMainMontiorInfo() override;

    void SetOwnerView(CIoViewMainMonitoring* pView) { m_pOwnerView = pView; }
    CIoViewMainMonitoring* GetOwnerView() const { return m_pOwnerView; }
    // Creates the window as a child of the view (the object deletes itself with its window).
    BOOL CreateChild(CWnd* pParent);

    // The settings as attributes (" name=\"value\"", values escaped) and the rows as an
    // "MM_Data" element ("" without rows).
    CString ToXmlAttributes() const;
    CString ToXmlRows() const;
    // Reads the settings and rows of the view's element; 0 for a null element.
    int FromXml(TiXmlElement* pElement);

    void RequestMonitorData() {}
    // Monitoring data (replies 12 and 22): taken only while the monitoring runs.
    void OnMonitorData(const CMmiQuotePluginBase* pResp);
    int GetMonitorDataCount() const { return m_iMonitorData; }
    int GetReceivedCount() const { return m_iReceived; }
    void RequestRealtimePrices() {}
    bool IsMonitoring() const { return m_bMonitoring; }
    void OnHostHidden() {}

    void ApplyViewColors();
    void OnFontChanged();
    void OnSkinChanged();
    bool OnLanguageChanged();

    const std::vector<T_Row>& GetRows() const { return m_aRows; }
    CGridCtrlSys& GetGrid() { return m_Grid; }

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void BuildHeaders();
    void FillRows();
    void Layout();

    CIoViewMainMonitoring* m_pOwnerView = nullptr;
    bool m_bChildMode = false;
    CGridCtrlSys m_Grid;
    CXScrollBar m_XSBVert, m_XSBHorz;
    std::vector<T_Row> m_aRows;
    // Settings, as the layout element keeps them.
    int m_iRangeKind = 0, m_iRangeId = -1;
    CString m_StrRangeName;
    int m_iDirection = 2, m_iItem = 0, m_iCompare = 0;
    float m_fThreshold = 0.f;
    int m_iSound = 0, m_iAlarmList = 0;
    bool m_bMonitoring = false;
    int m_iMonitorData = 0;
    int m_iReceived = 0;
};
