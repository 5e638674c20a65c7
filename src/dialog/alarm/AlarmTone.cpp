#include "dialog/alarm/AlarmTone.h"

#include "app/AppServices.h"
#include "commonlib/FileUtil.h"
#include "quotemodel/Language.h"

#include <string>

bool IsWaveFile(const CString& StrPath)
{
    std::string Bytes;
    if (StrPath.IsEmpty() || !ReadFileToString(StrPath.GetString(), Bytes) || Bytes.size() < 12)
        return false;
    return Bytes.compare(0, 4, "RIFF") == 0 && Bytes.compare(8, 4, "WAVE") == 0;
}

bool InstallUserTone(const CString& StrChosen, const CString& StrTarget, CWnd* pOwner)
{
    CLanguage& Lang = CLanguage::GetInistance();
    const CString StrCaption = Lang.TranslateText(L"AlarmTone_1_0", L"提示");
    std::string Bytes;
    if (!IsWaveFile(StrChosen) || !ReadFileToString(StrChosen.GetString(), Bytes)) {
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
