// CDlgMainMontiorInfo: the settings-and-results panel of the main-force monitoring view, a
// child dialog that fills the view. The user picks a market or block, a direction, the
// measured item (volume, amount or market value), a comparison and a threshold; while the
// monitoring runs, the view's main-force replies (12: the day's deals, 22: pushed new ones)
// are filtered into a set of matches and listed in the grid, newest on top, each pushed hit
// optionally sounded and entered in the condition alarm list. The settings and up to 100
// rows live in the view's layout element. UI thread only.
#pragma once

#include "common/ResizingDialog.h"
#include "ctrlpack/FloatEdit.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "plugquote/PluginComm.h"

#include <array>
#include <set>
#include <vector>

class CIoViewMainMonitoring;
class CMerch;
class TiXmlElement;

// A trade as the main-force replies deliver it.
typedef T_MainMonitorNode T_MainMonitorTrade;

// An accepted trade of a merchandise.
struct T_MainMonitorMatch {
    CMerch* m_pMerch = nullptr;
    T_MainMonitorTrade m_Trade;
};
// Time, volume, price ascending, then the code without regard to case; the direction takes no
// part, so two trades differing only in it are one entry.
struct T_MainMonitorMatchLess {
    bool operator()(const T_MainMonitorMatch& a, const T_MainMonitorMatch& b) const;
};

class CDlgMainMontiorInfo : public CResizingDialog {
public:
    enum {
        IDD = 768,
        kGridId = 8216,
        kAnchorId = 1814,
        kVScrollId = 10203,
        kHScrollId = 10204,
        kMaxSavedRows = 100,
        kMaxMatches = 500,  // the set drops its oldest when it reaches this
        kMaxGridRows = 500,  // header included
        kTimerPush = 100005,
        kTimerPushMs = 120000,
    };
    enum {
        IDC_RANGE_LABEL = 871, IDC_RANGE = 1813, IDC_CHOOSE = 882,
        IDC_DIR_LABEL = 873, IDC_DIR = 1807, IDC_ITEM_LABEL = 1797, IDC_ITEM = 1808,
        IDC_CMP_LABEL = 877, IDC_CMP = 1809, IDC_VALUE_LABEL = 1793, IDC_VALUE = 1228,
        IDC_SOUND = 1810, IDC_TIPWIND = 1811, IDC_START = 1819,
    };
    enum { kColumnCount = 8 };
    enum E_RangeKind { ERKMarket = 0, ERKUserBlock = 1, ERKSysBlock = 2 };

    // One saved row: time, code, name, latest price, change, change percent, direction, value.
    using T_Row = std::array<CString, kColumnCount>;
    using CMatchSet = std::set<T_MainMonitorMatch, T_MainMonitorMatchLess>;

    CDlgMainMontiorInfo();
    ~CDlgMainMontiorInfo() override;

    void SetOwnerView(CIoViewMainMonitoring* pView) { m_pOwnerView = pView; }
    CIoViewMainMonitoring* GetOwnerView() const { return m_pOwnerView; }
    // Creates the window as a child of the view (the object deletes itself with its window).
    BOOL CreateChild(CWnd* pParent);

    // The settings as attributes (" name=\"value\" ... ", values escaped) and the rows as an
    // "MM_Data" element ("" without data rows).
    CString ToXmlAttributes() const;
    CString ToXmlRows() const;
    // Reads the settings and rows of the view's element, then starts the monitoring when the
    // settings pass; 0 for a null element.
    int FromXml(TiXmlElement* pElement);

    // ---- the view's calls ----
    void RequestMonitorData();
    void OnMonitorData(const CMmiQuotePluginBase* pResp);
    void RequestRealtimePrices();
    void OnHostHidden();
    void ApplyViewColors();
    void OnFontChanged();
    void OnSkinChanged();
    bool OnLanguageChanged();

    // ---- settings (the controls follow) ----
    // The range as the chooser hands it back: kind, id (market id, -2 user block, block id),
    // name, merchandise.
    void SetRange(int iKind, int iId, const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs);
    void SetCondition(int iDirection, int iItem, int iCompare, const CString& StrThreshold);
    void SetFlags(int iSound, int iAlarmList);
    // Button 1819: starts or stops after the checks; the toast text of a refusal is kept.
    void StartOrStop();
    bool IsMonitoring() const { return m_bMonitoring; }
    bool IsGridReady() const { return m_bGridReady; }
    const CString& GetLastToast() const { return m_StrLastToast; }

    // Whether the trade of the merchandise meets the condition.
    bool PassesCondition(CMerch* pMerch, const T_MainMonitorTrade& Trade) const;
    // Offers a trade: true when accepted (with a grid row on top when asked).
    bool OfferTrade(CMerch* pMerch, const T_MainMonitorTrade& Trade, bool bRow);
    const CMatchSet& GetMatches() const { return m_setMatches; }
    // The rows last read from the layout element.
    const std::vector<T_Row>& GetRows() const { return m_aSavedRows; }
    // Replies that reached the panel, and those taken (the monitoring running).
    int GetReceivedCount() const { return m_iReceived; }
    int GetMonitorDataCount() const { return m_iMonitorData; }
    // The value a hit is listed and alarmed with, by the item.
    float ValueOf(CMerch* pMerch, const T_MainMonitorTrade& Trade) const;
    int GetDataRowCount() const;
    CGridCtrlSys& GetGrid() { return m_Grid; }
    // Test hook for the alarm list and the sound: counts of pushed hits handed on.
    int GetSoundedCount() const { return m_iSounded; }
    int GetListedAlarmCount() const { return m_iListedAlarms; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnContextMenu(CWnd*, CPoint) {}
    afx_msg void OnSoundClicked();
    afx_msg void OnTipwindClicked();
    afx_msg void OnItemChanged();
    afx_msg void OnChooseRange();
    afx_msg void OnStartClicked();
    DECLARE_MESSAGE_MAP()

private:
    void LoadMerchList();
    bool InMerchList(const CMerch* pMerch) const;
    void SetTexts();
    void CreateGrid();
    void BuildHeaders(bool bShape);
    void RefillGrid();
    void FillRow(int iRow, const T_MainMonitorMatch& Match);
    void Layout();
    void ReadControls();
    void WriteControls();
    void SendPushSubscription(bool bForce);
    void Toast(const CString& StrText, bool bOnlyActive);
    bool IsOwnerActive() const;
    COLORREF ViewColor(int iIndex) const;

    CIoViewMainMonitoring* m_pOwnerView = nullptr;
    bool m_bChildMode = false;
    CGridCtrlSys m_Grid;
    CXScrollBar m_XSBVert, m_XSBHorz;
    CEdit m_EditRange;
    CFloatEdit m_EditValue;
    CComboBox m_ComboDir, m_ComboItem, m_ComboCmp;
    CButton m_BtnSound, m_BtnTipwind;
    CBrush m_BrushGrid;

    CArray<CMerch*, CMerch*> m_aMerchs;
    CMatchSet m_setMatches;
    std::vector<T_Row> m_aSavedRows;
    int m_iRangeKind = ERKMarket, m_iRangeId = -1;
    CString m_StrRangeName;
    int m_iDirection = 2, m_iItem = 0, m_iCompare = 0;
    float m_fThreshold = 0.f;
    CString m_StrThreshold = L"0";
    int m_iSound = 0, m_iAlarmList = 0;
    bool m_bGridReady = false;
    bool m_bMonitoring = false;
    bool m_bLoading = false;
    CString m_StrLastToast;
    int m_iSounded = 0, m_iListedAlarms = 0;
    int m_iReceived = 0, m_iMonitorData = 0;
};
