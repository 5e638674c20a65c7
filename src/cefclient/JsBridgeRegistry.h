// The native side of the web bridge: the pages (embedded browser windows) that can be
// called from the program, and the frame whose commands the pages call. The browser
// windows register themselves as they are created; the program pushes data into every
// page by calling a JavaScript function by name with one JSON argument. UI thread only.
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <string>
#include <vector>

namespace Json { class Value; }
class CMainFrame;

// A page that takes calls from the program (implemented by the browser windows).
class CJsBridgePage {
public:
    virtual ~CJsBridgePage() = default;
    // Runs the page's function `StrFunction` with `Value` as its one argument.
    virtual void CallJsFunction(const CString& StrFunction, const Json::Value& Value) = 0;
};

class CJsBridgeRegistry {
public:
    static CJsBridgeRegistry* Instance();

    // Registers a page under its window; a window registered again takes the new page.
    // Returns the page's id (> 0), or -1 for a null page.
    int RegisterPage(HWND hWnd, CJsBridgePage* pPage);
    // Removes the page (a window being destroyed); unknown pages are ignored.
    void UnregisterPage(const CJsBridgePage* pPage);
    void UnregisterWindow(HWND hWnd);
    // Calls the function in every registered page (iPageId -1) or in the page of that id.
    // Returns how many pages were called.
    int ExecuteJs(const CString& StrFunction, const Json::Value& Value, int iPageId = -1);
    int GetPageCount() const { return int(m_aEntries.size()); }
    bool HasWindow(HWND hWnd) const;

    // The frame whose commands the pages reach; null when none is registered or its
    // window is gone.
    void SetMainFrame(CMainFrame* pFrame);
    CMainFrame* GetMainFrame() const;

    // Removes every window entry and forgets the frame.
    void Reset();

    // A page's command envelope (UTF-8 JSON) from the browser of that id; true when a
    // window's command took it. An envelope that is not JSON or lacks a key is dropped.
    bool DispatchCommand(const std::string& strEnvelope, int iBrowserId);

    CJsBridgeRegistry(const CJsBridgeRegistry&) = delete;
    CJsBridgeRegistry& operator=(const CJsBridgeRegistry&) = delete;

private:
    CJsBridgeRegistry() = default;

    struct Entry {
        int iId;
        HWND hWnd;
        CJsBridgePage* pPage;
    };
    std::vector<Entry> m_aEntries;
    int m_iNextId = 1;
    HWND m_hMainFrame = nullptr;  // kept by window: a destroyed frame is never reached
};

// Registers the frame as the receiver of the pages' commands (the command handlers come
// with the browser).
void RegisterMainFrameJsCommands(CMainFrame* pFrame);
// Removes every window entry of the registry (the logged-in state ends).
void ResetJsBridgeRegistry();
