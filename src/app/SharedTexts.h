// Text constants that several source files share (prompts, placeholders, curve and signal
// names compared against formula output, document kinds, file suffixes, suggestion words,
// spreadsheet column letters), the sell-record headers of the war-zone strategy panel and the
// file scrambler's check phrase. Constant after static initialisation.
#pragma once

#include "wintypes.h"
#include "afxstr.h"

#include <array>
#include <cstdint>

inline constexpr wchar_t kStrRotationIndex[] = L"轮动指数";
inline constexpr wchar_t kStrGetVerifyCode[] = L"获取验证码";
inline constexpr wchar_t kStrTipAccount[] = L"请输入手机号";
inline constexpr wchar_t kStrTipPhone[] = L"请输入手机号";
inline constexpr wchar_t kStrTipPassword[] = L"请输入密码";
inline constexpr wchar_t kStrTipVerifyCode[] = L"请输入验证码";
inline constexpr wchar_t kStrNoContent[] = L"[无内容]";
inline constexpr wchar_t kStrDataWorkSpace[] = L"WorkSpace";        // compared without case
inline constexpr wchar_t kStrDataIoViewManger[] = L"IoViewManger";  // so spelled in the files
inline constexpr wchar_t kStrCustomCollection[] = L"自定义";
inline constexpr wchar_t kStrCurveTrend[] = L" 分时走势";  // the leading blank is part of the title
inline constexpr wchar_t kStrCurveAvg[] = L"均线";
inline constexpr wchar_t kStrCurveVolume[] = L"成交量";
inline constexpr wchar_t kStrMore[] = L"更多";
inline constexpr wchar_t kStrNoteHeadExt[] = L".nhd";
inline constexpr wchar_t kStrNoteBodyExt[] = L".nct";

// Signal outputs of a formula, compared without case.
inline constexpr wchar_t kStrEnterLong[] = L"ENTERLONG";
inline constexpr wchar_t kStrEnterShort[] = L"ENTERSHORT";
inline constexpr wchar_t kStrExitLong[] = L"EXITLONG";
inline constexpr wchar_t kStrExitShort[] = L"EXITSHORT";

inline constexpr int kSuggestionWordCount = 4;
extern const std::array<CString, kSuggestionWordCount> gSuggestionWords;  // 买入 卖出 持有 观望
// The word of a suggestion code; empty outside 0 to 3.
CString GetSuggestionWord(int iCode);

// Worksheet column letters: "A".."Z", "AA".."AZ", then (78 only) "BA".."BZ". The size is the
// largest number of columns the export that uses the array can address.
extern const std::array<CString, 78> gExcelColumns78;
extern const std::array<CString, 52> gExcelColumns52;

// ---- war-zone strategy panel ----------------------------------------------------------------
extern const std::array<CString, 6> gSellListHeaders;

// ---- file scrambler ---------------------------------------------------------------------------
// The check phrase written ahead of scrambled content: 16 Chinese characters in GBK, 32 bytes
// without the terminator. Data scrambled under one phrase is recognised only with the same one.
extern const char gCheckPhrase[];
extern const int32_t gCheckPhraseLength;  // bytes of gCheckPhrase
