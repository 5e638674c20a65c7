/*
 * Checks by its first bytes that a chosen sound file is a WAV file and writes its content over the
 * kept tone.
 */
#include "dialog/alarm/AlarmTone.h"

#include "app/AppServices.h"
#include "commonlib/FileUtil.h"
#include "quotemodel/Language.h"

#include <string>

namespace {

bool HasWaveHeader(const std::string& Bytes)
{
    // "RIFF" fills bytes 0 to 3 and "WAVE" bytes 8 to 11; the size field between them is not
    // checked.
    return Bytes.size() >= 12 && Bytes.compare(0, 4, "RIFF") == 0 && Bytes.compare(8, 4, "WAVE") == 0;
}

}  // namespace

bool IsWaveFile(const CString& StrPath)
{
    std::string Bytes;
    return !StrPath.IsEmpty() && ReadFileToString(StrPath.GetString(), Bytes) && HasWaveHeader(Bytes);
}

bool InstallUserTone(const CString& StrChosen, const CString& StrTarget, CWnd* pOwner)
{
    CLanguage& Lang = CLanguage::GetInistance();
    const CString StrCaption = Lang.TranslateText(L"AlarmTone_1_0", L"提示");
    std::string Bytes;
    // The chosen file is wholly in memory before the target is written, so a refused file never
    // touches the target, and both paths may name the same file.
    if (StrChosen.IsEmpty() || !ReadFileToString(StrChosen.GetString(), Bytes) || !HasWaveHeader(Bytes)) {
        TipsMessageBoxEx(pOwner ? pOwner->GetSafeHwnd() : nullptr,
                         Lang.TranslateText(L"AlarmTone_2_0", L"请选择WAV格式的声音文件!"), StrCaption, MB_OK);
        return false;
    }
    if (StrTarget.IsEmpty() || !SaveToFile(StrTarget.GetString(), Bytes.data(), Bytes.size())) {
        TipsMessageBoxEx(pOwner ? pOwner->GetSafeHwnd() : nullptr,
                         Lang.TranslateText(L"AlarmTone_3_0", L"无法保存声音文件!"), StrCaption, MB_OK);
        return false;
    }
    return true;
}
