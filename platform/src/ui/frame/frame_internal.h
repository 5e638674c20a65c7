// Inside the frame area: the window classes it registers (the MDI client and the
// bar controls), the PDF printer, and helpers shared by its files. Qt allowed here.
#pragma once

#include "afxext.h"

#include <string>

class QImage;

namespace platform::ui {

// Registers "MDIClient", "ToolbarWindow32", "msctls_statusbar32" or "ReBarWindow32"
// when `name` is one of them; true when it did (or had).
bool RegisterFrameClass(LPCWSTR name);

} // namespace platform::ui

namespace platform::ui::frame {

// Window procedures of the classes above.
LRESULT CALLBACK MdiClientProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ToolbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StatusBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ReBarProc(HWND, UINT, WPARAM, LPARAM);

// Makes sure the class exists (tests and MFC creation call it before CreateWindowEx).
void EnsureClass(LPCWSTR name);

// ---- MDI ------------------------------------------------------------------------------------------
// The MDI client of a frame window (the child of class "MDIClient"), or null.
HWND MdiClientOf(HWND hFrame);
// DefFrameProc's title handling: the frame's own title (without " - [child]").
void MdiSetFrameTitle(HWND hClient, LPCWSTR title);
// Refreshes the frame's caption ("Frame - [Child]" while a child is maximised).
void MdiUpdateFrameText(HWND hClient);

// ---- printing ---------------------------------------------------------------------------------------
// True for a DC made by CreateDCW for the PDF printer.
bool IsPrinterDC(HDC hdc);
// Page size and resolution of a printer DC (device pixels); false for other DCs.
bool PrinterGeometry(HDC hdc, int* width, int* height, int* dpiX, int* dpiY);
// Makes a printer DC for the PDF printer (devMode may be null: A4 portrait, 300 dpi).
HDC CreatePrinterDC(const DEVMODEW* devMode);
// Ends the printer DC's job and frees the DC.
void DeletePrinterDC(HDC hdc);
// The default output file: $VEXA_PRINT_TO_PDF, else <temp>/vexa-print.pdf.
std::wstring DefaultPrintFile();

// ---- text ----------------------------------------------------------------------------------------------
CString LoadResString(UINT nID);

} // namespace platform::ui::frame

// Hooks of the GDI layer a printer DC uses when they exist (resolved at link time;
// without them a printer DC reports the screen's device caps).
namespace platform::gdi {
// Overrides GetDeviceCaps(index) for one DC (the printer's resolution and page).
__attribute__((weak)) void SetDeviceCapsOverride(HDC hdc, int index, int value);
} // namespace platform::gdi
