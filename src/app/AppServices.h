// Services of the application that every part calls: skinned message boxes and
// toasts, the document accessor, the embedded pages' user agent and style, the
// file version, the menu colours and the keyboard-spirit dialog counter.
// UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/SkinManager.h"

#include <functional>
#include <string>
#include <vector>

class CDocument;

// ---- message boxes: the Windows id of the button that closed the box (0 when none showed) ----
// Owner: the active window. Texts are converted to the interface's script unless bConvert is
// false. A null caption stands for the application title; a null text for an empty one.
int TipsMessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK, bool bConvert = true,
                   LPCTSTR lpszExtra = NULL);
// The same with the given owner (null for none).
int TipsMessageBoxEx(HWND hOwner, LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK,
                     bool bConvert = true, LPCTSTR lpszExtra = NULL);
// The text (always converted) with an empty caption and extra text.
int TipsMessage(LPCTSTR lpszText, UINT nType = MB_OK);

// ---- toasts (kind: 0 normal, 1 error, 2 warning, 3 success); texts are not converted ----
void ShowToastMessage(LPCTSTR lpszText, int iKind = 0, int iShowMs = 2000);
void ShowToastMessageAt(HWND hCenterOn, LPCTSTR lpszText, int iKind = 0, int iShowMs = 2000);
void ShowToastSequenceAt(HWND hCenterOn, const std::vector<std::wstring>& aTexts, int iKind = 0, int iShowMs = 2000);
void ShowToastSequence(const std::vector<std::wstring>& aTexts, int iKind = 0, int iShowMs = 2000);

// The application's single document; null before start-up made it and after exit deleted it.
CDocument* GetAppDocument();

// The user agent of embedded pages and the style object they receive (one line of JSON).
CString GetBrowserUserAgent();
std::string BuildWebStyleJson();
// The file version "a.b.c.d" of a module (the program itself for an empty name); "" when none.
CString GetFileVersionString(LPCWSTR lpszFileName);

// The owner-drawn menus' colours from the current (or the given) skin.
void InitMenuSkinColors();
void InitMenuSkinColors(E_SkinType eSkin);

// Held by dialogs that take keyboard-spirit typing: raises the application's count while it lives.
class CKbSpiritDlgCounter {
public:
    CKbSpiritDlgCounter() { Increase(); }
    ~CKbSpiritDlgCounter() { Decrease(); }
    CKbSpiritDlgCounter(const CKbSpiritDlgCounter&) = delete;
    CKbSpiritDlgCounter& operator=(const CKbSpiritDlgCounter&) = delete;
    static void Increase();
    static void Decrease();
};

// Where the boxes and toasts go: the skinned boxes and toasts of the common widgets.
// Tests put recorders in their place; an empty function restores the default.
namespace app_services {
using TipsBoxSink = std::function<int(HWND owner, std::wstring text, std::wstring caption, int type, bool whiteSkin,
                                      std::wstring extra)>;
using ToastSink = std::function<void(HWND centerOn, HWND parent, std::vector<std::wstring> texts, int kind,
                                     bool whiteSkin, int showMs, bool sequence)>;
TipsBoxSink SetTipsBoxSink(TipsBoxSink sink);
ToastSink SetToastSink(ToastSink sink);
} // namespace app_services
