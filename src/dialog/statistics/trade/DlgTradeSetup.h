// The first page of the trade settings: the user's broker programs as pages of cards (five
// a page, default first, then the add card), with 上一页 / 下一页. It keeps the list in the
// user's trade configuration file: read when the page opens, written when the default changes
// and when the page goes (only programs that finished unpacking). A file that does not load
// is set aside and the user told; every write replaces the file atomically. The default
// program's path goes to the etc configuration ("TBWnd", "trade") for the frame's trade
// button.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "dialog/login/DrawnButtonDialog.h"
#include "dialog/statistics/trade/TradeItem.h"

#include <map>
#include <memory>
#include <vector>

namespace Gdiplus { class Image; }
class CDlgTradeSettingData;

class CDlgTradeSetup : public CDrawnButtonDialog {
    DECLARE_DYNAMIC(CDlgTradeSetup)
public:
    enum { IDD = 715 };
    enum { IDB_PREV = 1655, IDB_NEXT = 1656 };
    enum { kCardsPerPage = 5, kPageWidth = 570, kPageHeight = 340 };

    explicit CDlgTradeSetup(CWnd* pParent = nullptr);
    ~CDlgTradeSetup() override;

    // A program the download page asks for (while the page is idle). False, with the reason
    // told, when the item is refused; true when it was added or is listed already.
    bool AddTradeItem(const T_TradeItem& Item);
    void RefreshPage();
    bool IsIdle() const { return m_bIdle; }
    void SetIdle();

    void InitTradeConfig();
    bool LoadTradeConfig();
    bool SaveTradeConfig();
    CString GetConfigPath() const;

    // For the settings dialog and tests.
    const std::vector<CDlgTradeSettingData*>& GetCards() const { return m_aCards; }
    CDlgTradeSettingData* GetAddCard() const { return m_pAddCard; }
    CDlgTradeSettingData* GetDownloadingCard() const { return m_pDownloading; }
    int GetCurrentPage() const { return m_iCurPage; }
    int GetPageCount() const;
    const CNCButton* GetButton(int iId) const;
    // The program path the etc configuration gets for a card.
    static CString ProgramPathOf(const T_TradeItem& Item);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnShowDownload(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteCard(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetDefaultCard(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDownloadEnded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProgramStarted(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CDlgTradeSettingData* NewCard(const T_TradeItem& Item);
    void DeleteAllCards();
    void SortCards();
    void LayoutCards();
    void UpdatePageButtons();
    void StoreDefaultPath(const CDlgTradeSettingData* pCard);
    bool HasCard(const CDlgTradeSettingData* pCard) const;
    void SaveOnce();

    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    std::vector<CDlgTradeSettingData*> m_aCards;
    CDlgTradeSettingData* m_pAddCard = nullptr;
    int m_iCurPage = 0;
    CDlgTradeSettingData* m_pDownloading = nullptr;
    bool m_bIdle = true;
    bool m_bSaved = false;
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pPageImage;
};
