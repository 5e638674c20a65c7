// The self-drawing service: the web page that offers the charts' drawing algorithms. The
// line-5 program starts it once its main window shows and deletes it with the frame. It keeps
// the page's address; the charts draw their lines with their own algorithms, so nothing is
// fetched from it.
#pragma once

#include "afxstr.h"

class CSelfDrawDataCenter {
public:
    static CSelfDrawDataCenter* Instance();
    // Null before Instance and after DelInstance.
    static CSelfDrawDataCenter* PureInstance();
    static void DelInstance();

    // Keeps the address of an http or https page; any other address (an empty one too) is
    // refused and leaves the service without one. True when the address was kept.
    bool InitSelfDrawService(const CString& StrAddress);
    const CString& GetServiceAddress() const { return m_StrAddress; }
    bool HasService() const { return !m_StrAddress.IsEmpty(); }

private:
    CSelfDrawDataCenter() = default;
    CString m_StrAddress;
};
