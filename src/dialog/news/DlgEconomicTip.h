// The economic-calendar tip of the intraday chart: the event records, the groups the chart
// marks, and the tip window that lists a group's events. The window itself (its event item
// dialogs) comes with the news dialogs; the groups are kept here already.
#pragma once

#include "afxdialog.h"

#include <map>
#include <string>
#include <vector>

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

class CDlgEconomicTip : public CDialog {
public:
    enum { IDD = 718 };
    CDlgEconomicTip() = default;

    // Destroys the event items and starts stacking from the top again.
    void ClearEvents();
    // Shows the last n events of the list, newest first.
    void ShowEvents(int n, const std::vector<T_EconomicEvent>& aEvents);

    std::map<CString, T_EconomicEventGroup> m_mapEventGroups;  // time text -> group
};
