// Skinned toasts: small notices over a window that close by themselves after a
// given time or at the first click; and the index toast, one reusable notice
// with a title, a text and a button that opens an address.
#pragma once

#include "duilib/XMLWnd.h"

#include <string>
#include <vector>

// Toast kinds.
enum ToastKind { kToastNormal = 0, kToastError = 1, kToastWarn = 2, kToastOk = 3 };

class CUIToast : public DuiLib::CXMLWnd {
public:
    explicit CUIToast(LPCTSTR xmlPath);
    ~CUIToast() override;

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override;
    LPCTSTR GetResourceID() const override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    void SetKind(int kind) { m_nKind = kind; }
    void SetWhiteSkin(bool white) { m_bWhiteSkin = white; }
    void SetShowTime(int ms) { m_nShowMs = ms; }
    int ShowTime() const { return m_nShowMs; }
    DuiLib::CPaintManagerUI& PaintManager() { return m_PaintManager; }

private:
    int m_nKind = 0;
    bool m_bWhiteSkin = false;
    int m_nShowMs = 0;
};

class CUIIndex : public DuiLib::CXMLWnd {
public:
    explicit CUIIndex(LPCTSTR xmlPath);
    ~CUIIndex() override;

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override;
    LPCTSTR GetResourceID() const override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    void SetKind(int kind) { m_nKind = kind; }
    void SetWhiteSkin(bool white) { m_bWhiteSkin = white; }
    void SetShowTime(int ms) { m_nShowMs = ms; }
    int ShowTime() const { return m_nShowMs; }
    void SetLink(const std::wstring& link) { m_strLink = link; }
    const std::wstring& Link() const { return m_strLink; }
    bool Hovered() const { return m_bHovered; }
    DuiLib::CPaintManagerUI& PaintManager() { return m_PaintManager; }

private:
    std::wstring m_strLink;
    bool m_bHovered = false;
    int m_nKind = 0;
    bool m_bWhiteSkin = false;
    int m_nShowMs = 0;
};

// The layout file name (no folder) and text colour (ARGB) of a toast kind;
// any kind other than 0, 1, 2 counts as success.
const wchar_t* ToastLayoutName(int kind);
DWORD ToastTextColor(int kind);

// Shows a toast centred over `anchor` (unless keepPosition) that closes after
// showMs or at a click. Returns the toast (valid until it closes) or null.
CUIToast* ShowToast(HWND anchor, HWND parent, std::wstring text, int kind, bool whiteSkin, int showMs,
                    bool keepPosition = false);

// Shows the texts as a column of toasts centred over `owner`, the first on top
// and closing first (1000 ms apart, 800 ms for more than five texts).
void ShowToastSequence(HWND owner, HWND parent, std::vector<std::wstring> texts, int kind, bool whiteSkin,
                       int firstShowMs);

// Shows the one index toast with its top left at the screen point (x, y)
// (above the point when it would reach the main window's bottom). The button
// opens `link` (http/https only). Returns the index toast or null.
CUIIndex* ShowIndexToast(HWND parent, HWND anchor, std::wstring text, std::wstring link, int x, int y, int kind,
                         bool whiteSkin, int showMs);

void ShowIndexToastSequence(HWND owner, HWND anchor, std::vector<std::wstring> texts, std::wstring link, int x,
                            int y, int kind, bool whiteSkin, int firstShowMs);

// The step between show times of a sequence of n toasts.
int ToastSequenceStep(size_t count);
