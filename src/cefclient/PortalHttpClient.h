// The portal's HTTP client as the program sees it: results of its requests reach the main
// frame (message 0x139B) and go on to every registered listener. UI thread only.
#pragma once

#include "afx.h"

#include <functional>
#include <vector>

class CPortalHttpClient {
public:
    using Callback = std::function<void(const CString& StrText)>;

    static CPortalHttpClient* Instance();

    // A listener: the first callback takes results of kind 0, the second of kind 1 (either
    // may be empty). Returns the id RemoveListener takes.
    int AddListener(Callback first, Callback second);
    void RemoveListener(int iId);
    size_t GetListenerCount() const { return m_aListeners.size(); }

    // Hands a result to every listener, in registration order; other kinds reach nobody.
    // A listener may add or remove listeners while it runs: the round keeps its own list.
    void NotifyListeners(int iKind, const CString& StrText);

private:
    struct T_Listener {
        int m_iId = 0;
        Callback m_First;
        Callback m_Second;
    };
    std::vector<T_Listener> m_aListeners;
    int m_iNextId = 1;
};
