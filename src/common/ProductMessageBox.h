// Message boxes over the HTML message-box kit with the product's names and Chinese button
// texts: a drop-in replacement of MessageBox whose "don't show again" answers the kit keeps
// in the registry under the company and the module name. UI thread only.
#pragma once

#include "afx.h"
#include "ppkit/PPMessageBox.h"

// language: 1 simplified, 2 traditional Chinese; any other value shows nothing and returns 0.
// The result is the pressed button's id cut to its low byte (IDOK, IDCANCEL, IDYES, IDNO...).
// The company is the configured partner firm (the organisation key of the configuration),
// the maker when none is configured.
int ProductMessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType, int iLanguage);
// The same with the product name as caption and the maker as company.
int ProductMessageBoxTitled(LPCWSTR lpszText, UINT nType, int iLanguage);

// The one process-wide button-text table (kit button id -> text), emptied and refilled on
// every call: 1 simplified, 2 traditional; any other value leaves it empty.
PPMSGBOXBTNTEXT& GetMessageBoxButtonTexts(int iLanguage);

// The names the boxes are shown under (they also name the remembered answers' registry key).
namespace product_msgbox {
inline constexpr const wchar_t* kModuleName = L"Tessaro";
inline constexpr const wchar_t* kMakerName = L"Korvane";
// The company of ProductMessageBox.
CString PartnerCompanyName();
} // namespace product_msgbox
