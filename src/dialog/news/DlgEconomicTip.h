// The economic-calendar tip of the intraday chart: the event records, the groups the chart
// marks, and the tip window that stacks one card per event of a mark. UI thread only.
#pragma once

#include "afxdialog.h"
#include "ctrlpack/StaticEx.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {
class Graphics;
class Image;
class Color;
}

// One calendar event; texts are GBK as received.
struct T_EconomicEvent {
    bool m_bTwoInfluences = false;  // the influence text had two parts
    int m_iNewID = 0;
    std::string m_strTime;  // hh:mm:ss
    std::string m_strContent;
    std::string m_strLastValue;
    std::string m_strPredictValue;
    std::string m_strPublishValue;
    std::string m_strBearish;
    std::string m_strBullish;
    std::string m_strInfluence;
    std::string m_strCountry;
    std::string m_strImportance;
};

// The events of one mark.
struct T_EconomicEventGroup {
    int m_nSingleCount = 0;
    int m_nDoubleCount = 0;
    std::vector<T_EconomicEvent> m_vecEvents;
};

// A time label of the chart's x axis (label centre x, the marks' top y, its hour and minute).
struct T_TimeAxisPos {
    int m_iX = 0;
    int m_iY = 0;
    int m_iHour = 0;
    int m_iMinute = 0;
};

// A placed mark: client rectangle and its group's time text.
struct T_EconomicMark {
    CRect m_rect;
    CString m_strTime;
};

class CDlgEconomicData;

// One card of the tip: an event's time, flag, importance, title, previous, expected and
// actual values and up to two coloured tags (red above green with the two-tag flag, both
// on one line without it). Texts arrive GBK and are shown as UTF-16.
class CDlgEconomicData : public CDialog {
    DECLARE_DYNAMIC(CDlgEconomicData)
public:
    enum { IDD = 719 };
    enum {
        IDC_TIME = 1661,
        IDC_PREV_CAPTION = 1671,
        IDC_PREV = 1665,
        IDC_EXPECT_CAPTION = 1672,
        IDC_EXPECT = 1666,
        IDC_ACTUAL_CAPTION = 1673,
        IDC_ACTUAL = 1667,
    };
    enum { kHeightOneTag = 120, kHeightTwoTags = 125, kFirstTextX = 73 };
    static constexpr COLORREF kCardBack = RGB(238, 240, 248);
    static constexpr COLORREF kValueUp = RGB(255, 0, 0);
    static constexpr COLORREF kValueDown = RGB(39, 142, 82);

    CDlgEconomicData();
    ~CDlgEconomicData() override;

    void SetEvent(const T_EconomicEvent& Event);
    // The card owns the pictures (null clears one).
    void SetFlagImage(Gdiplus::Image* pImage);
    void SetImportanceImage(Gdiplus::Image* pImage);

    // What the card shows (for its owner and tests).
    CStaticEx* GetLabel(int iId);
    const CString& GetTitle() const { return m_StrTitle; }
    const CString& GetRedTag() const { return m_StrRedTag; }
    const CString& GetRedText() const { return m_StrRedText; }
    const CString& GetGreenTag() const { return m_StrGreenTag; }
    const CString& GetGreenText() const { return m_StrGreenText; }
    const CString& GetNote() const { return m_StrNote; }
    bool HasTwoTags() const { return m_bTwoTags; }
    bool HasFlagImage() const { return m_pFlag != nullptr; }
    bool HasImportanceImage() const { return m_pImportance != nullptr; }
    // The tag boxes as last painted (empty when the tag is).
    CRect GetRedTagRect() const { return m_rcRedTag; }
    CRect GetGreenTagRect() const { return m_rcGreenTag; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CRect DrawTag(Gdiplus::Graphics& g, CDC& dc, const CString& StrTag, const CString& StrText, int y,
                  const Gdiplus::Color& clrBox);

    std::map<int, std::unique_ptr<CStaticEx>> m_mapLabels;
    CString m_StrTitle;
    CString m_StrRedTag, m_StrRedText;
    CString m_StrGreenTag, m_StrGreenText;
    CString m_StrNote;
    bool m_bTwoTags = false;
    std::unique_ptr<Gdiplus::Image> m_pFlag;
    std::unique_ptr<Gdiplus::Image> m_pImportance;
    CRect m_rcRedTag{0, 0, 0, 0};
    CRect m_rcGreenTag{0, 0, 0, 0};
};

// The tip of a chart mark: one card per event, stacked from the top, 335 pixels wide. It
// hides itself when the pointer leaves it.
class CDlgEconomicTip : public CDialog {
    DECLARE_DYNAMIC(CDlgEconomicTip)
public:
    enum { IDD = 718, kWidth = 335 };
    CDlgEconomicTip();
    ~CDlgEconomicTip() override;

    // Cards for the last `count` events of the list, the last one on top.
    void AddCards(int count, const std::vector<T_EconomicEvent>& aEvents);
    // Deletes every card and starts stacking from the top again.
    void ClearCards();
    // The chart's names of the same steps.
    void ShowEvents(int n, const std::vector<T_EconomicEvent>& aEvents) { AddCards(n, aEvents); }
    void ClearEvents() { ClearCards(); }

    // The picture files of a flag key ("gbtb01" to "gbtb22") and an importance key ("low",
    // "middle", "high"); empty for other keys.
    CString FlagImagePath(const CString& StrKey) const;
    CString ImportanceImagePath(const CString& StrKey) const;

    const std::vector<CDlgEconomicData*>& GetCards() const { return m_aCards; }
    int GetNextTop() const { return m_iNextTop; }
    bool IsHovered() const { return m_bHover; }

    std::map<CString, T_EconomicEventGroup> m_mapEventGroups;  // time text -> group

protected:
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::map<CString, CString> m_mapFlagPaths;
    std::map<CString, CString> m_mapImportancePaths;
    std::vector<CDlgEconomicData*> m_aCards;
    int m_iNextTop = 0;
    bool m_bTracking = false;
    bool m_bHover = false;
};
