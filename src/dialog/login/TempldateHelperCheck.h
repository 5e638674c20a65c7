// CTempldateHelperCheck: the holder of one outside component object. Load makes the object
// through the component's creating function (ours: no library is loaded by name), Release
// gives it back; a failed load keeps a text saying why. UI thread.
#pragma once

#include "afx.h"

#include <cwchar>
#include <string>

template <class T>
class CTempldateHelperCheck {
public:
    CTempldateHelperCheck(const CString& StrLibName, const char* pszGetterName, int iVersion)
        : m_strGetterName(pszGetterName ? pszGetterName : ""), m_StrLibName(StrLibName), m_iVersion(iVersion)
    {
        m_szLastMessage[0] = L'\0';
    }
    virtual ~CTempldateHelperCheck() = default;  // the concrete holder releases (its getter is gone here)
    CTempldateHelperCheck(const CTempldateHelperCheck&) = delete;
    CTempldateHelperCheck& operator=(const CTempldateHelperCheck&) = delete;

    // Releases what it holds, then makes the object; true when it exists.
    bool Load()
    {
        Release();
        const CString StrGetter(m_strGetterName.c_str());
        try {
            m_pObject = CreateObject(m_iVersion);
            if (!m_pObject)
                std::swprintf(m_szLastMessage, kMessageSize, L"%ls 组件创建函数 %ls 创建组件失败!", m_StrLibName.GetString(),
                              StrGetter.GetString());
        } catch (...) {
            m_pObject = nullptr;
            std::swprintf(m_szLastMessage, kMessageSize, L"%ls 组件创建函数 %ls 发生了异常错误!", m_StrLibName.GetString(),
                          StrGetter.GetString());
        }
        return m_pObject != nullptr;
    }
    T* GetObject() const { return m_pObject; }
    // Gives the object back; true.
    bool Release()
    {
        if (m_pObject)
            ReleaseObject(m_pObject);
        m_pObject = nullptr;
        return true;
    }
    const wchar_t* GetLastMessage() const { return m_szLastMessage; }

protected:
    // The component's creating function with the interface version; null when it makes none.
    virtual T* CreateObject(int iVersion) = 0;
    virtual void ReleaseObject(T* pObject) = 0;

private:
    static constexpr size_t kMessageSize = 256;
    std::string m_strGetterName;
    CString m_StrLibName;
    T* m_pObject = nullptr;
    wchar_t m_szLastMessage[kMessageSize];
    int m_iVersion;
};
