/*
 * Registers a window class with the default procedure when the first object is built, and creates
 * windows of it that carry an integer.
 */
#include "common/SwitchEx.h"

IMPLEMENT_DYNCREATE(CSwitchEx, CWnd)

CSwitchEx::CSwitchEx() : m_nValue(kDefaultValue), m_bRegistered(FALSE)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASS wc{};
    // An existing class is used as it is, and m_bRegistered stays FALSE.
    if (::GetClassInfoW(hInst, SWITCHEX_CLASSNAME, &wc))
        return;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInst;
    wc.hIcon = nullptr;
    wc.hCursor = nullptr;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);   // value 5: the menu colour's brush
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = SWITCHEX_CLASSNAME;
    m_bRegistered = AfxRegisterClass(&wc);
}

CSwitchEx::~CSwitchEx() = default;

BOOL CSwitchEx::CreateSwitch(LPCTSTR lpszTitle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID,
                             int nValue, CCreateContext* pContext)
{
    // Stored before the window is created, so handlers that run during creation already see it.
    m_nValue = nValue;
    return CWnd::Create(SWITCHEX_CLASSNAME, lpszTitle, dwStyle, rect, pParent, nID, pContext);
}
