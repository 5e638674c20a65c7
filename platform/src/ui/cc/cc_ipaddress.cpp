// The IP address control (SysIPAddress32): a hosted row of four fields
// separated by dots. Keys reach the window procedure first; digits go to the
// field, '.' moves on, a full field moves on by itself. A field that was left
// with a changed value is announced with IPN_FIELDCHANGED (the parent may
// change the value); text changes come as EN_CHANGE.
#include "ui/cc/cc_internal.h"

#include "core/core_internal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace platform::ui::cc {

namespace {

class IpAddress : public Control {
public:
    IpAddress(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    QObject ctx_;  // the context of our connections: they end with the control
    QWidget* box_ = nullptr;
    QLineEdit* fields_[4] = {nullptr, nullptr, nullptr, nullptr};
    int lo_[4] = {0, 0, 0, 0};
    int hi_[4] = {255, 255, 255, 255};
    QString entered_[4];  // the text a field had when it got the focus
    int current_ = 0;
    bool quiet_ = false;

    int focusedField() const;
    void focusField(int i, bool selectAll);
    void leaveField(int i);
    int value(int i) const { return fields_[i]->text().isEmpty() ? -1 : fields_[i]->text().toInt(); }
    void setValue(int i, int v);
    std::wstring text() const;
    void setAddressText(LPCWSTR t);
};

void IpAddress::setAddressText(LPCWSTR t)
{
    QStringList parts = ToQ(t ? t : L"").split('.');
    quiet_ = true;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        int v = i < parts.size() ? parts[i].trimmed().toInt(&ok) : -1;
        setValue(i, ok ? std::clamp(v, 0, 255) : -1);
        entered_[i] = fields_[i]->text();
    }
    quiet_ = false;
}

int IpAddress::focusedField() const
{
    QWidget* f = QApplication::focusWidget();
    for (int i = 0; i < 4; ++i)
        if (fields_[i] == f)
            return i;
    return current_;
}

void IpAddress::setValue(int i, int v)
{
    fields_[i]->setText(v < 0 ? QString() : QString::number(v));
}

void IpAddress::leaveField(int i)
{
    if (i < 0 || i > 3 || fields_[i]->text() == entered_[i])
        return;
    int v = value(i);
    if (v > hi_[i])
        v = hi_[i];
    if (v >= 0 && v < lo_[i])
        v = lo_[i];
    NMIPADDRESS nm{};
    nm.iField = i;
    nm.iValue = v;
    Notify(IPN_FIELDCHANGED, &nm.hdr);
    if (nm.iValue != value(i) || v != value(i)) {
        v = nm.iValue > 255 ? 255 : nm.iValue;
        setValue(i, v);
    }
    entered_[i] = fields_[i]->text();
}

void IpAddress::focusField(int i, bool selectAll)
{
    i = std::clamp(i, 0, 3);
    int was = focusedField();
    if (was != i)
        leaveField(was);
    current_ = i;
    entered_[i] = fields_[i]->text();
    fields_[i]->setFocus();
    if (selectAll)
        fields_[i]->selectAll();
}

std::wstring IpAddress::text() const
{
    QString t;
    for (int i = 0; i < 4; ++i) {
        if (i)
            t += '.';
        t += fields_[i]->text();
    }
    return FromQ(t);
}

LRESULT IpAddress::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (msg == WM_SETFONT) {
        CommonMessage(msg, wParam, lParam, &common);
        if (box_)
            box_->setFont(QtFont());
        return 0;
    }
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_CREATE: {
        box_ = new QWidget;
        box_->setAutoFillBackground(true);
        QPalette pal = box_->palette();
        pal.setColor(QPalette::Window, SysQColor(COLOR_WINDOW));
        box_->setPalette(pal);
        auto* lay = new QHBoxLayout(box_);
        lay->setContentsMargins(2, 0, 2, 0);
        lay->setSpacing(0);
        for (int i = 0; i < 4; ++i) {
            if (i) {
                auto* dot = new QLabel(".");
                dot->setAlignment(Qt::AlignCenter);
                lay->addWidget(dot);
            }
            fields_[i] = new QLineEdit;
            fields_[i]->setFrame(false);
            fields_[i]->setMaxLength(3);
            fields_[i]->setAlignment(Qt::AlignCenter);
            lay->addWidget(fields_[i], 1);
            QObject::connect(fields_[i], &QLineEdit::textChanged, &ctx_, [this] {
                if (!quiet_)
                    Command(EN_CHANGE);
            });
        }
        box_->setFocusProxy(fields_[0]);
        box_->setFont(QtFont());
        platform::core::SetHostedWidget(hwnd, box_);
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) && *cs->lpszName)
            setAddressText(cs->lpszName);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS:
        focusField(current_, true);
        Command(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        leaveField(current_);
        Command(EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (box_)
            box_->setEnabled(wParam != 0);
        return 0;
    case WM_CHAR: {
        int i = focusedField();
        current_ = i;
        wchar_t c = wchar_t(wParam);
        if (c == L'.' || c == L' ') {
            if (!fields_[i]->text().isEmpty() && i < 3 && !fields_[i]->hasSelectedText())
                focusField(i + 1, true);
            return 0;
        }
        if (c >= L'0' && c <= L'9') {
            ForwardKeyTo(hwnd, fields_[i], msg, wParam, lParam);
            if (fields_[i]->text().size() >= 3 && fields_[i]->cursorPosition() >= 3 && i < 3)
                focusField(i + 1, true);
            return 0;
        }
        if (c == 8 && fields_[i]->text().isEmpty() && i > 0) {
            focusField(i - 1, false);
            fields_[i - 1]->end(false);
            return 0;
        }
        return 0;  // other characters do not go into an address
    }
    case WM_KEYDOWN: {
        int i = focusedField();
        current_ = i;
        QLineEdit* f = fields_[i];
        if (wParam == VK_LEFT && f->cursorPosition() == 0 && !f->hasSelectedText() && i > 0) {
            focusField(i - 1, false);
            fields_[i - 1]->end(false);
            return 0;
        }
        if (wParam == VK_RIGHT && f->cursorPosition() == f->text().size() && i < 3) {
            focusField(i + 1, false);
            fields_[i + 1]->home(false);
            return 0;
        }
        if (wParam == VK_BACK && f->text().isEmpty() && i > 0) {
            focusField(i - 1, false);
            fields_[i - 1]->end(false);
            return 0;
        }
        ForwardKeyTo(hwnd, f, msg, wParam, lParam);
        return 0;
    }
    case WM_KEYUP:
        ForwardKeyTo(hwnd, fields_[focusedField()], msg, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN: {
        platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
        int i = focusedField();
        if (i != current_) {
            leaveField(current_);
            current_ = i;
            entered_[i] = fields_[i]->text();
        }
        return 0;
    }
    case WM_GETTEXT:
        return CopyOut(text(), reinterpret_cast<LPWSTR>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
        return LRESULT(text().size());
    case WM_SETTEXT:
        setAddressText(reinterpret_cast<LPCWSTR>(lParam));
        Command(EN_CHANGE);
        return TRUE;
    case IPM_CLEARADDRESS:
        quiet_ = true;
        for (int i = 0; i < 4; ++i) {
            fields_[i]->clear();
            entered_[i].clear();
        }
        quiet_ = false;
        return 0;
    case IPM_SETADDRESS: {
        DWORD a = DWORD(lParam);
        quiet_ = true;
        int v[4] = {int(FIRST_IPADDRESS(a)), int(SECOND_IPADDRESS(a)), int(THIRD_IPADDRESS(a)), int(FOURTH_IPADDRESS(a))};
        for (int i = 0; i < 4; ++i) {
            setValue(i, v[i]);
            entered_[i] = fields_[i]->text();
        }
        quiet_ = false;
        return TRUE;
    }
    case IPM_GETADDRESS: {
        int n = 0;
        DWORD a = 0;
        for (int i = 0; i < 4; ++i) {
            int v = value(i);
            if (v >= 0)
                ++n;
            a = (a << 8) | DWORD(std::clamp(v, 0, 255));
        }
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = a;
        return n;
    }
    case IPM_ISBLANK:
        for (int i = 0; i < 4; ++i)
            if (!fields_[i]->text().isEmpty())
                return FALSE;
        return TRUE;
    case IPM_SETRANGE: {
        int i = int(wParam);
        if (i < 0 || i > 3)
            return FALSE;
        lo_[i] = LOBYTE(LOWORD(lParam));
        hi_[i] = HIBYTE(LOWORD(lParam));
        return TRUE;
    }
    case IPM_SETFOCUS: {
        int i = int(wParam);
        if (i > 3) {
            i = 0;
            while (i < 3 && !fields_[i]->text().isEmpty())
                ++i;
        }
        SetFocus(hwnd);
        focusField(i, true);
        return 0;
    }
    default:
        if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)) {
            if (platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam))
                return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK IpAddressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<IpAddress>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
