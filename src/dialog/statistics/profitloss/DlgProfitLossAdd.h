// 新增交易记录: enters one buy or sell of the ledger, or changes one. The merchandise comes
// from the keyboard spirit, its price from the market; fee and total follow the fee settings.
#pragma once

#include "common/NumEdit.h"
#include "common/NumSpinCtrl.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/statistics/profitloss/ModleTransaction.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePriceNotify.h"

#include "afxcmn.h"

class CMerch;

// The values of one entry and what follows from them.
struct T_TradeEntry {
    int iShares = 0;
    double fPrice = 0;
    int iSide = 0;      // 0 buy, 1 sell
    int iFeeMode = 0;   // 0 by rate, 1 per unit
    double fFeeRate = 0.05;  // percent
    double fMinFee = 0;
    double fStampDuty = 0;   // percent
    double fUnitFee = 0;
    double fExchangeRate = 1.0;
    double fFee = 0;
    double fTotal = 0;
};

class CDlgProfitLossAdd : public CDialogEx, public IRealtimePriceNotifyMsg {
    DECLARE_DYNAMIC(CDlgProfitLossAdd)
public:
    enum { IDD = 811 };
    enum {
        IDC_DATE = 813, IDC_SHARES = 815, IDC_PRODUCT = 817, IDC_PRICE = 819, IDC_PRICE_BUTTON = 820,
        IDC_BUY = 821, IDC_SELL = 822, IDC_FEE = 824, IDC_TOTAL = 826, IDC_REMARK = 828, IDC_FEE_RATE = 829,
        IDC_FEE_RATE_SPIN = 830, IDC_MIN_FEE = 833, IDC_STAMP = 834, IDC_MODE_RATE = 835, IDC_MODE_UNIT = 836,
        IDC_UNIT_FEE = 838, IDC_EXCHANGE = 839
    };

    explicit CDlgProfitLossAdd(CWnd* pParent = nullptr);
    ~CDlgProfitLossAdd() override;

    void SetRecord(CModleTransaction* pRecord) { m_pRecord = pRecord; }
    void FillRecord(CModleTransaction* pRecord) const;

    bool OnRealtimePriceNotify(CMerch* pMerch) override;

    // Fee and total of an entry: by rate, the commission (not below the minimum) plus the
    // stamp duty, cut to thousandths; per unit, shares times the fee per unit.
    static void CalcFeeAndTotal(T_TradeEntry& e);
    // The refusal text for an entry, empty when it is acceptable.
    static CString CheckEntry(const T_TradeEntry& e, const CString& StrProduct);

    const T_TradeEntry& GetEntry() const { return m_Entry; }
    CString GetProductText() const { return m_StrProduct; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

    afx_msg void OnFieldChanged();
    afx_msg void OnFeeModeRate();
    afx_msg void OnFeeModeUnit();
    afx_msg void OnCurrentPrice();
    afx_msg void OnProductChange();
    afx_msg void OnProductKillFocus();
    afx_msg void OnDestroy();
    afx_msg void OnMoving(UINT nSide, LPRECT lpRect);
    afx_msg LRESULT OnHotKeyChosen(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Reads the controls; false (with the field) when a number cannot be read.
    bool SyncRead(CString* pStrBadField = nullptr);
    void SyncWrite();
    void EnableFeeFields();
    void RequestPrice();
    void OnPriceArrived();
    void CloseSpirit();
    bool CheckModified() const;
    CMerch* CurrentMerch() const;

    CModleTransaction* m_pRecord = nullptr;
    bool m_bModified = false;
    CString m_StrDate;
    CArray<CMerch*, CMerch*> m_aChosen;
    CString m_StrCode;
    int m_iMarketId = -1;
    CBitmap m_bmpPrice;
    bool m_bWaiting = false;
    CSmartAttendMerch m_Attend;
    CNUM_EDIT m_EditPrice;
    CNumSpinCtrl m_SpinFeeRate;
    CDateTimeCtrl m_Date;
    CString m_StrRemark;
    CString m_StrProduct;
    T_TradeEntry m_Entry;
    bool m_bWriting = false;  // our own writes do not open the keyboard spirit
};
