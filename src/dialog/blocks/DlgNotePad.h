// The investment diary and information-mine windows. For the merchandise of the active view they
// show either the user's diary (mode 1: notes listed newest first, read, written, changed,
// deleted and cleared through the note store) or its information mines (mode 0: listed and read,
// contents asked for from the quote service). Both follow the active view's merchandise.
//   CDlgNotePad: the panel docked in the main frame's bottom container bar (the frame's diary and
//     mine commands, the keyboard spirit's "17" and "18", clicks on chart marks); with an
//     intraday trend view active it lists that trading day's mines only.
//   CDlgDialy: the popup of the K-line menu's "投资日记", owned by the main window.
// Each exists once per program run; UI thread only.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "centerhub/ViewNewsListner.h"
#include "commonlib/GmtTime.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKey.h"

#include <vector>

class CAbsCenterManager;
class CIoViewBase;
class CMerch;
class CMmiNewsReqLandMine;

// What the two windows share: the list, the reader and everything they do.
class CDlgNoteListBase : public CDialogEx, public CViewNewsListner {
    DECLARE_DYNAMIC(CDlgNoteListBase)
public:
    enum {
        IDC_LABEL = 1339,
        IDC_SEPARATOR = 1338,
        IDC_LIST = 1048,
        IDC_TOGGLE = 1129,
        IDC_WRITE = 1128,
        IDC_MODIFY = 1138,
        IDC_DELETE = 1029,
        IDC_CLEAR = 1030,
        IDC_READER = 1347,
        UM_LandMineUpdate = 0x502,
        UM_Reserved = 0x503,
        UM_MerchChanged = 0x523,
        UM_ModeSwitch = 0x524,
    };
    enum { kModeMines = 0, kModeDiary = 1 };
    // The news kind the windows listen to: the information mines' request kind.
    static constexpr int kNewsListnerType = 9;

    ~CDlgNoteListBase() override;

    // Opens the window in a mode (1 diary, 0 information mines) for the active view's
    // merchandise; with a time, the line of that day (diary) or moment (mines) is selected.
    // pView (may be null: the active view) decides whether the mines are one day's.
    void OpenDialy(int iMode, const CGmtTime* pTime, CIoViewBase* pView);
    // The merchandise shown from now on (null: none); refills when it changed.
    void SetMerch(CMerch* pMerch);
    int GetMode() const { return m_iMode; }
    // Information mines: all with dates (true), or those of one day with times.
    bool IsHistory() const { return m_bHistory; }
    const CGmtTime& GetMineDay() const { return m_MineDay; }
    const CMerchKey& GetMerchKey() const { return m_MerchKey; }
    const std::vector<T_UserNoteInfo>& GetNotes() const { return m_aNotes; }
    const std::vector<T_LandMineTitle>& GetShownMines() const { return m_aShownMines; }
    bool IsReaderShown() const;
    CListBox& GetList() { return m_List; }
    CEdit& GetReader() { return m_Reader; }
    CString GetLabelText() const;
    // "投资日记 [name-code]" and the like.
    CString GetTitleString() const;
    // One diary line: local date and time, weekday, weather and title.
    static CString GetNoteString(const T_UserNoteInfo& Note);
    // One mine line: its date (history) or time of day, title and size.
    static CString GetLandMineString(const T_LandMineTitle& Mine, bool bHistory);
    // The mines listed, in map order: all of them (history), or those whose time text falls in
    // the local day of Day.
    static std::vector<T_LandMineTitle> BuildLandMineArray(const LandMineMap& Mines, bool bHistory, const CGmtTime& Day);

    // Mines of the current merchandise arrived: the window hears of it by message.
    void OnNewsResponse(int iCommunicationId, const CMmiCommBase* pResp, CMerch* pMerch) override;

protected:
    CDlgNoteListBase(UINT nIDTemplate, bool bPopup, CWnd* pParent);

    BOOL OnInitDialog() override;

    // The note editor; false when cancelled.
    virtual bool EditNote(T_UserNoteInfo& Note);
    // A yes/no question: IDYES or another answer.
    virtual int Ask(const CString& StrText);
    // The views' diary marks follow the store.
    virtual void RefreshActiveView();
    // The main frame's active view (null when none).
    virtual CIoViewBase* GetFrameActiveView() const;
    virtual CAbsCenterManager* GetNewsCenter() const;
    // Sends a mine request to the quote service.
    virtual void SendLandMineRequest(const CMmiNewsReqLandMine& Req);
    // The trading day an intraday trend view shows; false when it has none yet.
    virtual bool GetTrendDay(CIoViewBase* pTrend, CGmtTime& Day) const;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnToggle();
    afx_msg void OnWrite();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnClear();
    afx_msg void OnListSelChange();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnLandMineUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReserved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMerchChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnModeSwitch(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void RecalcLayout();
    void RefreshDialy();
    void FillList();
    void ShowListView();
    void ShowNote(T_UserNoteInfo& Note, bool bLoad);
    void ShowMine(int iIndex, bool bForce);
    void UpdateButtons();
    // The active view's merchandise becomes the window's (posting the refill when asked).
    void UpdateMerch(bool bPost);
    // Whether the mines' sub-mode no longer suits the view (history with a trend view active,
    // one day with another view).
    bool MineModeMismatch(CIoViewBase* pView) const;
    void RequestMineList();
    void RequestMineContent(const T_LandMineTitle& Mine);
    T_UserNoteInfo* FindNote(uint32_t uId);
    // The selected line's note id; false without a selection.
    bool SelectedNoteId(uint32_t& uId) const;
    // The merchandise's current mines (empty without a merchandise).
    const LandMineMap* CurrentMines() const;

    const bool m_bPopup;
    const UINT m_nTemplateId;
    CSize m_sizeMinTrack{400, 300};
    CMerchKey m_MerchKey;
    CMerch* m_pMerch = nullptr;
    CRect m_rcTopBar;
    std::vector<int> m_aTopButtons;
    int m_iMode = kModeDiary;
    std::vector<T_UserNoteInfo> m_aNotes;
    LandMineMap m_mapMines;
    std::vector<T_LandMineTitle> m_aShownMines;
    bool m_bHistory = true;
    CGmtTime m_MineDay;
    CEdit m_Reader;
    CFont m_Font;
    CListBox m_List;
    bool m_bListening = false;
};

class CDlgNotePad : public CDlgNoteListBase {
    DECLARE_DYNAMIC(CDlgNotePad)
public:
    enum { IDD = 508, IDC_FLOAT = 1031, IDC_HIDE = 1032 };
    explicit CDlgNotePad(CWnd* pParent = nullptr);

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnFloat();
    afx_msg void OnHide();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLabelDblClk();
    DECLARE_MESSAGE_MAP()
};

class CDlgDialy : public CDlgNoteListBase {
    DECLARE_DYNAMIC(CDlgDialy)
public:
    enum { IDD = 721 };
    explicit CDlgDialy(CWnd* pParent = nullptr);

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

// The program's one docked panel object (made when bCreate asks for it; null otherwise). Its
// window is made by whoever hosts it.
CDlgNotePad* GetNotePadDialog(bool bCreate);
// The program's one popup object, likewise.
CDlgDialy* GetDialyDialog(bool bCreate);
// The docked panel in the frame's bottom bar, opened in a mode (1 diary, 0 mines) at an
// optional time, for an optional view.
void ShowNotePadDialog(int iMode, const CGmtTime* pTime, CIoViewBase* pView);
// The popup, created and centred on the main window when it has no window, opened likewise.
void ShowDialyDialog(int iMode, const CGmtTime* pTime, CIoViewBase* pView);
