// Names and numbers shared by the whole skinned-window library: notification
// types, control events, state and search flags, the notification and
// message-filter interfaces and the notification message maps.
#pragma once

#include "duilib/Utils.h"

#ifndef OCM__BASE
#define OCM__BASE (WM_USER + 0x1c00)
#endif

// Notification types (TNotifyUI::sType).
#define DUI_MSGTYPE_MENU (_T("menu"))
#define DUI_MSGTYPE_LINK (_T("link"))
#define DUI_MSGTYPE_TIMER (_T("timer"))
#define DUI_MSGTYPE_CLICK (_T("click"))
#define DUI_MSGTYPE_RETURN (_T("return"))
#define DUI_MSGTYPE_SCROLL (_T("scroll"))
#define DUI_MSGTYPE_PREDROPDOWN (_T("predropdown"))
#define DUI_MSGTYPE_DROPDOWN (_T("dropdown"))
#define DUI_MSGTYPE_SETFOCUS (_T("setfocus"))
#define DUI_MSGTYPE_KILLFOCUS (_T("killfocus"))
#define DUI_MSGTYPE_ITEMCLICK (_T("itemclick"))
#define DUI_MSGTYPE_TABSELECT (_T("tabselect"))
#define DUI_MSGTYPE_ITEMSELECT (_T("itemselect"))
#define DUI_MSGTYPE_ITEMEXPAND (_T("itemexpand"))
#define DUI_MSGTYPE_WINDOWINIT (_T("windowinit"))
#define DUI_MSGTYPE_BUTTONDOWN (_T("buttondown"))
#define DUI_MSGTYPE_MOUSEENTER (_T("mouseenter"))
#define DUI_MSGTYPE_MOUSELEAVE (_T("mouseleave"))
#define DUI_MSGTYPE_TEXTCHANGED (_T("textchanged"))
#define DUI_MSGTYPE_HEADERCLICK (_T("headerclick"))
#define DUI_MSGTYPE_ITEMDBCLICK (_T("itemdbclick"))
#define DUI_MSGTYPE_SHOWACTIVEX (_T("showactivex"))
#define DUI_MSGTYPE_ITEMCOLLAPSE (_T("itemcollapse"))
#define DUI_MSGTYPE_ITEMACTIVATE (_T("itemactivate"))
#define DUI_MSGTYPE_VALUECHANGED (_T("valuechanged"))
#define DUI_MSGTYPE_SELECTCHANGED (_T("selectchanged"))

// Control class names (GetClass) and interface names (GetInterface).
#define DUI_CTR_CONTROL (_T("Control"))
#define DUI_CTR_CONTAINER (_T("Container"))
#define DUI_CTR_ICONTAINER (_T("IContainer"))
#define DUI_CTR_VERTICALLAYOUT (_T("VerticalLayout"))
#define DUI_CTR_HORIZONTALLAYOUT (_T("HorizontalLayout"))
#define DUI_CTR_TABLAYOUT (_T("TabLayout"))
#define DUI_CTR_CHILDLAYOUT (_T("ChildLayout"))
#define DUI_CTR_LABEL (_T("Label"))
#define DUI_CTR_TEXT (_T("Text"))
#define DUI_CTR_BUTTON (_T("Button"))
#define DUI_CTR_OPTION (_T("Option"))
#define DUI_CTR_CHECKBOX (_T("CheckBox"))
#define DUI_CTR_PROGRESS (_T("Progress"))
#define DUI_CTR_EDIT (_T("Edit"))
#define DUI_CTR_RICHEDIT (_T("RichEdit"))
#define DUI_CTR_COMBO (_T("Combo"))
#define DUI_CTR_LIST (_T("List"))
#define DUI_CTR_ILIST (_T("IList"))
#define DUI_CTR_ILISTOWNER (_T("IListOwner"))
#define DUI_CTR_LISTHEADER (_T("ListHeader"))
#define DUI_CTR_LISTHEADERITEM (_T("ListHeaderItem"))
#define DUI_CTR_LISTBODY (_T("ListBody"))
#define DUI_CTR_ILISTITEM (_T("ListItem"))
#define DUI_CTR_LISTELEMENT (_T("ListElement"))
#define DUI_CTR_LISTLABELELEMENT (_T("ListLabelElement"))
#define DUI_CTR_LISTTEXTELEMENT (_T("ListTextElement"))
#define DUI_CTR_LISTCONTAINERELEMENT (_T("ListContainerElement"))
#define DUI_CTR_DATETIME (_T("DateTime"))
#define DUI_CTR_GIFANIM (_T("GifAnim"))
#define DUI_CTR_SCROLLBAR (_T("ScrollBar"))

namespace DuiLib {

class CControlUI;
class CNotifyPump;

// Control events, as CControlUI::Event receives them.
enum EVENTTYPE_UI {
    UIEVENT__FIRST = 1,
    UIEVENT__KEYBEGIN,
    UIEVENT_KEYDOWN,
    UIEVENT_KEYUP,
    UIEVENT_CHAR,
    UIEVENT_SYSKEY,
    UIEVENT__KEYEND,
    UIEVENT__MOUSEBEGIN,
    UIEVENT_MOUSEMOVE,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_MOUSEHOVER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_DBLCLICK,
    UIEVENT_CONTEXTMENU,
    UIEVENT_SCROLLWHEEL,
    UIEVENT__MOUSEEND,
    UIEVENT_KILLFOCUS,
    UIEVENT_SETFOCUS,
    UIEVENT_WINDOWSIZE,
    UIEVENT_SETCURSOR,
    UIEVENT_TIMER,
    UIEVENT_NOTIFY,
    UIEVENT_COMMAND,
    UIEVENT__LAST,
};

// FindControl flags.
#define UIFIND_ALL 0x00000000
#define UIFIND_VISIBLE 0x00000001
#define UIFIND_ENABLED 0x00000002
#define UIFIND_HITTEST 0x00000004
#define UIFIND_UPDATETEST 0x00000008
#define UIFIND_TOP_FIRST 0x00000010
#define UIFIND_ME_FIRST 0x80000000

// Control flags (GetControlFlags).
#define UIFLAG_TABSTOP 0x00000001
#define UIFLAG_SETCURSOR 0x00000002
#define UIFLAG_WANTRETURN 0x00000004

// Control states.
#define UISTATE_FOCUSED 0x00000001
#define UISTATE_SELECTED 0x00000002
#define UISTATE_DISABLED 0x00000004
#define UISTATE_HOT 0x00000008
#define UISTATE_PUSHED 0x00000010
#define UISTATE_READONLY 0x00000020
#define UISTATE_CAPTURED 0x00000040

// Where a window's layout comes from (WindowImplBase::GetResourceType).
enum UILIB_RESOURCETYPE {
    UILIB_FILE = 1,         // a file under the resource path
    UILIB_ZIP,              // a zip file under the resource path
    UILIB_RESOURCE,         // an "XML" resource of the module
    UILIB_ZIPRESOURCE,      // a "ZIPRES" resource of the module holding a zip
};

typedef struct tagTEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse{0, 0};
    TCHAR chKey = 0;
    WORD wKeyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
} TEventUI;

typedef struct tagTNotifyUI {
    CDuiString sType;
    CDuiString sVirtualWnd;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse{0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
} TNotifyUI;

// Receives the notifications of a window's controls.
class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

// Sees a window's messages before the library handles them.
class IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

class ITranslateAccelerator {
public:
    virtual ~ITranslateAccelerator() = default;
    virtual LRESULT TranslateAccelerator(MSG* pMsg) = 0;
};

// Texts of controls looked up by the window (translations).
class IQueryControlText {
public:
    virtual ~IQueryControlText() = default;
    virtual LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) = 0;
};

// ---- notification message maps ----------------------------------------------------
enum DuiSig {
    DuiSig_end = 0,
    DuiSig_lwl,
    DuiSig_vn,
};

// An entry calls its handler through a thunk that casts the pump down to the class that
// declared the handler, so handlers of any base order are called on the right object.
typedef void (*DUI_PMSG)(CNotifyPump* pump, TNotifyUI& msg);

template <class>
struct DuiHandlerClass;
template <class C>
struct DuiHandlerClass<void (C::*)(TNotifyUI&)> {
    using type = C;
};

template <auto F>
void DuiCallHandler(CNotifyPump* pump, TNotifyUI& msg)
{
    using C = typename DuiHandlerClass<decltype(F)>::type;
    (static_cast<C*>(pump)->*F)(msg);
}

struct DUI_MSGMAP_ENTRY {
    LPCTSTR sMsgType;   // notification type, "" for every type
    LPCTSTR sCtrlName;  // control name, "" for every control
    UINT nSig;
    DUI_PMSG pfn;
};

struct DUI_MSGMAP {
    const DUI_MSGMAP* (*pfnGetBaseMap)();
    const DUI_MSGMAP_ENTRY* lpEntries;
};

} // namespace DuiLib

#define DUI_DECLARE_MESSAGE_MAP()                                 \
private:                                                          \
    static const DuiLib::DUI_MSGMAP_ENTRY _messageEntries[];      \
                                                                  \
protected:                                                        \
    static const DuiLib::DUI_MSGMAP messageMap;                   \
    static const DuiLib::DUI_MSGMAP* _GetBaseMessageMap();        \
    virtual const DuiLib::DUI_MSGMAP* GetMessageMap() const;

#define DUI_BASE_BEGIN_MESSAGE_MAP(theClass)                                                      \
    const DuiLib::DUI_MSGMAP* theClass::_GetBaseMessageMap() { return nullptr; }                  \
    const DuiLib::DUI_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; }   \
    const DuiLib::DUI_MSGMAP theClass::messageMap = {&theClass::_GetBaseMessageMap,               \
                                                     &theClass::_messageEntries[0]};              \
    const DuiLib::DUI_MSGMAP_ENTRY theClass::_messageEntries[] = {

#define DUI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                                \
    const DuiLib::DUI_MSGMAP* theClass::_GetBaseMessageMap() { return &baseClass::messageMap; }   \
    const DuiLib::DUI_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; }   \
    const DuiLib::DUI_MSGMAP theClass::messageMap = {&theClass::_GetBaseMessageMap,               \
                                                     &theClass::_messageEntries[0]};              \
    const DuiLib::DUI_MSGMAP_ENTRY theClass::_messageEntries[] = {

#define DUI_END_MESSAGE_MAP()                                   \
    {_T(""), _T(""), DuiLib::DuiSig_end, nullptr}   \
    }                                                           \
    ;

#define DUI_ON_MSGTYPE(msgtype, memberFxn) \
    {msgtype, _T(""), DuiLib::DuiSig_vn, &DuiLib::DuiCallHandler<&memberFxn>},
#define DUI_ON_MSGTYPE_CTRNAME(msgtype, ctrname, memberFxn) \
    {msgtype, ctrname, DuiLib::DuiSig_vn, &DuiLib::DuiCallHandler<&memberFxn>},
#define DUI_ON_CLICK_CTRNAME(ctrname, memberFxn) \
    {DUI_MSGTYPE_CLICK, ctrname, DuiLib::DuiSig_vn, &DuiLib::DuiCallHandler<&memberFxn>},
#define DUI_ON_SELECTCHANGED_CTRNAME(ctrname, memberFxn) \
    {DUI_MSGTYPE_SELECTCHANGED, ctrname, DuiLib::DuiSig_vn, &DuiLib::DuiCallHandler<&memberFxn>},
#define DUI_ON_KILLFOCUS_CTRNAME(ctrname, memberFxn) \
    {DUI_MSGTYPE_KILLFOCUS, ctrname, DuiLib::DuiSig_vn, &DuiLib::DuiCallHandler<&memberFxn>},
#define DUI_ON_MENU_CTRNAME(ctrname, memberFxn) \
    {DUI_MSGTYPE_MENU, ctrname, DuiLib::DuiSig_vn, &DuiLib::DuiCallHandler<&memberFxn>},
