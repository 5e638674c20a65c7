// A modeless alarm window that keeps a list of its own (the option alarm and option monitor
// windows, the condition alarm list): the main frame has it store the list when the program
// closes.
#pragma once

class IAlarmListWindow {
public:
    virtual ~IAlarmListWindow() = default;
    // Stores the window's list; 0 when the program closes.
    virtual void SaveResults(int iFlag) = 0;
};
