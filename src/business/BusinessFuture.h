// The hand-back of business HTTP tasks to the UI thread: a worker sends the registered
// message "WM_Business_Future:<tick count>" to the top-level windows with the task in
// lParam; the main frame runs the task's completion there. The sender keeps the task.
#pragma once

#include "wintypes.h"

class CBusinessFutureTask {
public:
    virtual ~CBusinessFutureTask() = default;
    // Runs on the UI thread, inside the message.
    virtual void Complete() = 0;
};

// The message number, registered on the first call under the name with the process's
// tick count of that moment; the same number for the rest of the process.
UINT GetBusinessFutureMessage();
