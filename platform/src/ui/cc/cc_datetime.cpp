// The date-time picker (SysDateTimePick32, a hosted QDateTimeEdit with a check box
// for DTS_SHOWNONE) and the month calendar (SysMonthCal32, a hosted
// QCalendarWidget). Times are the SYSTEMTIME fields as given: no zone conversion.
#include "ui/cc/cc_internal.h"
#include "wintime.h"

#include "core/core_internal.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <QTextCharFormat>

#include "gdi/gdi_internal.h"
#include "ui/ctl/ctl_internal.h"

namespace platform::ui::cc {

namespace {

// Date and time are judged separately, so a bad date becomes 1 January 2000 but keeps a good time,
// and a bad time becomes midnight. UTC has no daylight-saving gaps that could shift the given
// fields.
QDateTime ToQt(const SYSTEMTIME& st)
{
    QDate d(st.wYear, st.wMonth, st.wDay);
    QTime t(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    return QDateTime(d.isValid() ? d : QDate(2000, 1, 1), t.isValid() ? t : QTime(0, 0), Qt::UTC);
}

SYSTEMTIME FromQt(const QDateTime& dt)
{
    SYSTEMTIME st{};
    QDate d = dt.date();
    QTime t = dt.time();
    st.wYear = WORD(d.year());
    st.wMonth = WORD(d.month());
    st.wDay = WORD(d.day());
    // Qt numbers Monday 1 to Sunday 7, so only Sunday changes: 7 % 7 = 0, while Saturday stays 6.
    st.wDayOfWeek = WORD(d.dayOfWeek() % 7);  // Sunday is 0
    st.wHour = WORD(t.hour());
    st.wMinute = WORD(t.minute());
    st.wSecond = WORD(t.second());
    st.wMilliseconds = WORD(t.msec());
    return st;
}

// Null fails. The weekday is not checked, since DTM_SETSYSTEMTIME works it out from the date.
bool ValidSystemTime(const SYSTEMTIME* st)
{
    return st && QDate(st->wYear, st->wMonth, st->wDay).isValid() && st->wHour < 24 && st->wMinute < 60 &&
           st->wSecond < 60;
}

// Windows' picker format ("yyyy'-'MM'-'dd HH:mm", "tt", ...) in Qt's notation.
QString QtFormat(const std::wstring& w)
{
    QString out;
    size_t i = 0;
    while (i < w.size()) {
        wchar_t c = w[i];
        if (c == L'\'') {
            // Quoted text is copied as a literal. If the closing quote is missing, the rest of the
            // string counts as quoted, and i = j + 1 then ends the loop.
            size_t j = w.find(L'\'', i + 1);
            if (j == std::wstring::npos)
                j = w.size();
            out += '\'' + ToQ(w.substr(i + 1, j - i - 1)) + '\'';
            i = j + 1;
            continue;
        }
        // Counts how often the same letter repeats, because its number selects the form of the
        // field: "dd HH" is taken as a run of two d, one space and two H.
        size_t run = 1;
        while (i + run < w.size() && w[i + run] == c)
            ++run;
        switch (c) {
        case L'd':
        case L'M':
        case L'h':
        case L'H':
        case L'm':
        case L's':
            // Qt knows up to four d or M and two h, H, m or s, so longer runs are cut: "HHH"
            // becomes "HH".
            out += QString(int(std::min<size_t>(run, c == L'd' || c == L'M' ? 4 : 2)), QChar(c));
            break;
        case L'y':
            // One or two y give the short year, three or more the full one.
            out += run >= 3 ? "yyyy" : "yy";
            break;
        case L't':
            out += "AP";
            break;
        default:
            // Other letters are quoted so that Qt shows them as text. A bare z, for instance,
            // would be read as milliseconds.
            if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
                out += '\'' + QString(int(run), QChar(c)) + '\'';
            else
                out += ToQ(std::wstring(run, c));
            break;
        }
        i += run;
    }
    return out;
}

// ---- date-time picker ------------------------------------------------------------------------------------------

// The edit is the hosted widget itself (keys without a Qt focus go to it); the
// DTS_SHOWNONE check box sits inside it, left of the text.
class PickerEdit : public QDateTimeEdit {
public:
    // lineEdit() is protected in Qt, so this subclass opens up the two settings that DateTime
    // needs from it.
    void setLeftMargin(int m) { lineEdit()->setTextMargins(m, 0, 0, 0); }
    void setFieldPalette(const QPalette& p) { lineEdit()->setPalette(p); }
};

class DateTime : public Control {
public:
    // st_ holds the control's value and the edit displays it. Messages write st_ and then call
    // show(); a user's edit comes back through dateTimeChanged, which updates st_ and calls
    // changed() to tell the parent.
    DateTime(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    QObject ctx_;  // the context of our connections: they end with the control
    // Null without DTS_SHOWNONE, which is how the other methods know whether the control can be
    // empty. It is a child of edit_, so Qt deletes it along with the edit.
    QCheckBox* check_ = nullptr;
    // Null until WM_CREATE has run create(), hence the tests in handlers that may be reached
    // earlier.
    PickerEdit* edit_ = nullptr;
    SYSTEMTIME st_{};
    bool quiet_ = false;  // changes made by messages are not announced
    COLORREF mcColors_[6] = {CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
    HFONT mcFont_ = nullptr;
    // Kept in Windows notation; while it is empty the window style decides the format.
    std::wstring format_;

    bool none() const { return check_ && !check_->isChecked(); }
    void create();
    void applyFormat();
    void show(const SYSTEMTIME& st);
    void changed();
    void applyColors();
};

void DateTime::create()
{
    DWORD style = Style();
    edit_ = new PickerEdit;
    // The edit uses the same time specification as ToQt, so setting a value converts nothing.
    edit_->setTimeSpec(Qt::UTC);
    edit_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // DTS_TIMEFORMAT contains the DTS_UPDOWN bit, so all its bits are compared. A plain & would
    // take an up-down date picker for a time picker.
    bool time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    edit_->setCalendarPopup(!(style & DTS_UPDOWN) && !time);
    if ((style & DTS_UPDOWN) || time)
        edit_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    if (style & DTS_RIGHTALIGN)
        edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (style & DTS_SHOWNONE) {
        check_ = new QCheckBox(edit_);
        check_->setChecked(true);
        // A click on the box leaves the keyboard focus with the edit.
        check_->setFocusPolicy(Qt::NoFocus);
        check_->adjustSize();
        check_->move(2, 0);
        // The margin is the box's width plus its offset of 2, so the text starts where the box
        // ends.
        edit_->setLeftMargin(check_->width() + 2);
        // Connected after the first setChecked, so creation announces nothing. Clearing the box
        // makes the edit read-only and reports GDT_NONE; ticking it reports GDT_VALID with the
        // value kept in st_.
        QObject::connect(check_, &QCheckBox::toggled, &ctx_, [this](bool on) {
            edit_->setReadOnly(!on);
            edit_->update();
            if (!quiet_)
                changed();
        });
    }
    GetLocalTime(&st_);
    applyFormat();
    // The picker starts at the current local time, shown before dateTimeChanged is connected.
    show(st_);
    QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, &ctx_, [this](const QDateTime& dt) {
        if (quiet_)
            return;
        // Keep the fields the format does not show.
        SYSTEMTIME now = FromQt(dt);
        // With "H:mm:ss" a user's edit changes only the time, and st_ keeps the date the program
        // had set. One visible date section is enough to copy the whole date.
        QDateTimeEdit::Sections s = edit_->displayedSections();
        if (s & QDateTimeEdit::DateSections_Mask) {
            st_.wYear = now.wYear;
            st_.wMonth = now.wMonth;
            st_.wDay = now.wDay;
            st_.wDayOfWeek = now.wDayOfWeek;
        }
        if (s & QDateTimeEdit::TimeSections_Mask) {
            st_.wHour = now.wHour;
            st_.wMinute = now.wMinute;
            st_.wSecond = now.wSecond;
        }
        changed();
    });
    edit_->setFont(QtFont());
    platform::core::SetHostedWidget(hwnd, edit_);
    // Hosting may have changed the edit's height, so the box is centred again: an edit 24 high
    // with a box 14 high puts it at 5. WM_SIZE repeats this.
    if (check_)
        check_->move(2, (edit_->height() - check_->height()) / 2);
}

// A format set by DTM_SETFORMATW wins over the style.
void DateTime::applyFormat()
{
    if (!format_.empty()) {
        edit_->setDisplayFormat(QtFormat(format_));
        return;
    }
    DWORD style = Style();
    // Styles made of several bits are compared whole and come first. DTS_SHORTDATECENTURYFORMAT
    // contains the DTS_LONGDATEFORMAT bit and would otherwise get the long form.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        edit_->setDisplayFormat("H:mm:ss");
    else if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT)
        edit_->setDisplayFormat("yyyy/M/d");
    else if (style & DTS_LONGDATEFORMAT)
        edit_->setDisplayFormat(QString::fromUtf8("yyyy'年'M'月'd'日'"));
    else
        edit_->setDisplayFormat("yyyy/M/d");
}

// Displays a value without touching st_. With quiet_ set, the dateTimeChanged handler returns at
// once and neither writes st_ nor notifies. quiet_ is false afterwards even if the caller had set
// it, so a caller must do its own quiet work first.
void DateTime::show(const SYSTEMTIME& st)
{
    quiet_ = true;
    edit_->setDateTime(ToQt(st));
    quiet_ = false;
}

// The field in the colours the parent answers to WM_CTLCOLOREDIT (asked again on
// WM_THEMECHANGED, so a skinned subclass can recolour it).
void DateTime::applyColors()
{
    if (!edit_)
        return;
    platform::ui::ctl::CtlColors c = platform::ui::ctl::QueryCtlColors(hwnd, WM_CTLCOLOREDIT);
    auto Q = [](COLORREF v) { return QColor(GetRValue(v), GetGValue(v), GetBValue(v)); };
    QPalette pal = edit_->palette();
    pal.setColor(QPalette::Base, Q(c.back));
    pal.setColor(QPalette::Window, Q(c.back));
    pal.setColor(QPalette::Text, Q(c.text));
    pal.setColor(QPalette::WindowText, Q(c.text));
    pal.setColor(QPalette::ButtonText, Q(c.text));
    edit_->setPalette(pal);
    edit_->setFieldPalette(pal);
    // name() gives the #rrggbb form that style sheets read: RGB(255, 0, 0) becomes #ff0000.
    edit_->setStyleSheet(QString("QDateTimeEdit { border: none; background: %1; color: %2; }")
                             .arg(Q(c.back).name(), Q(c.text).name()));
    edit_->update();
}

// Reports st_ and not the text of the edit, so st_ must be up to date before the call. With
// GDT_NONE the time is still filled in, and the flag tells the parent to ignore it.
void DateTime::changed()
{

    NMDATETIMECHANGE nm{};
    nm.dwFlags = none() ? GDT_NONE : GDT_VALID;
    nm.st = st_;
    Notify(DTN_DATETIMECHANGE, &nm.nmhdr);
}

LRESULT DateTime::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    // Caught before the general call below, which would finish the message without the edit
    // hearing of it. CommonMessage must still run first, because QtFont() reads the handle it
    // stores.
    if (msg == WM_SETFONT) {
        CommonMessage(msg, wParam, lParam, &common);
        if (edit_)
            edit_->setFont(QtFont());
        return 0;
    }
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_CREATE:
        create();
        return 0;
    case WM_SIZE:
        // The box exists only together with the edit, so this one test covers both pointers.
        if (check_)
            check_->move(2, (edit_->height() - check_->height()) / 2);
        return 0;
    case WM_GETDLGCODE:
        // Claims arrow keys and characters, which a dialog would otherwise use to move between
        // controls. Tab is not claimed.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_THEMECHANGED:
        applyColors();
        return 0;
    case WM_SETFOCUS:
        // Qt's focus follows the window's, so typing reaches the edit.
        if (edit_)
            edit_->setFocus();
        NotifyCode(NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyCode(NM_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (edit_)
            edit_->setEnabled(wParam != 0);
        return 0;
    case WM_GETTEXT: {
        std::wstring t = edit_ ? FromQ(edit_->text()) : std::wstring();
        return CopyOut(t, reinterpret_cast<LPWSTR>(lParam), int(wParam));
    }
    case WM_GETTEXTLENGTH:
        return edit_ ? LRESULT(FromQ(edit_->text()).size()) : 0;
    case DTM_GETSYSTEMTIME: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st)
            return GDT_ERROR;
        // For an empty picker the caller's structure is left as it was.
        if (none())
            return GDT_NONE;
        *st = st_;
        return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
        // Only a picker with a check box can be made empty. The toggled handler still runs and
        // makes the edit read-only; quiet_ just holds back the notification.
        if (wParam == GDT_NONE) {
            if (!check_)
                return FALSE;
            quiet_ = true;
            check_->setChecked(false);
            quiet_ = false;
            return TRUE;
        }
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (wParam != GDT_VALID || !ValidSystemTime(st))
            return FALSE;
        st_ = *st;
        // The weekday is worked out from the date, whatever the caller passed: 1 January 2000 was
        // a Saturday, giving 6.
        st_.wDayOfWeek = WORD(QDate(st->wYear, st->wMonth, st->wDay).dayOfWeek() % 7);
        if (check_) {
            quiet_ = true;
            // Ticking the box also makes the edit writable again, through the toggled handler.
            check_->setChecked(true);
            quiet_ = false;
        }
        show(st_);
        return TRUE;
    }
    // lParam points to two entries, minimum then maximum, and both are filled. The flags returned
    // say which side is narrower than the full range from 1753 to 9999.
    case DTM_GETRANGE: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st)
            return 0;
        DWORD r = 0;
        QDateTime lo = edit_->minimumDateTime(), hi = edit_->maximumDateTime();
        st[0] = FromQt(lo);
        st[1] = FromQt(hi);
        if (lo.date() > QDate(1753, 1, 1))
            r |= GDTR_MIN;
        if (hi.date() < QDate(9999, 12, 31))
            r |= GDTR_MAX;
        return r;
    }
    case DTM_SETRANGE: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        // A new limit can make Qt move the current value, and that must not reach the parent as a
        // user's change.
        quiet_ = true;
        // A side whose flag is missing or whose time is invalid loses its limit.
        if ((wParam & GDTR_MIN) && st && ValidSystemTime(&st[0]))
            edit_->setMinimumDateTime(ToQt(st[0]));
        else
            edit_->clearMinimumDateTime();
        if ((wParam & GDTR_MAX) && st && ValidSystemTime(&st[1]))
            edit_->setMaximumDateTime(ToQt(st[1]));
        else
            edit_->clearMaximumDateTime();
        quiet_ = false;
        return TRUE;
    }
    case DTM_SETFORMATW:
        // A null or empty string brings back the format of the window style.
        format_ = lParam ? std::wstring(reinterpret_cast<LPCWSTR>(lParam)) : std::wstring();
        quiet_ = true;
        // The format comes before the value, because show() displays st_ through it. quiet_ covers
        // any change of value that the new format causes.
        applyFormat();
        show(st_);
        quiet_ = false;
        return TRUE;
    case DTM_SETMCCOLOR: {
        // There are six colour slots, 0 to 5; any other index answers -1 and changes nothing.
        if (wParam >= 6)
            return LRESULT(-1);
        COLORREF old = mcColors_[wParam];
        mcColors_[wParam] = COLORREF(lParam);
        return LRESULT(old);
    }
    case DTM_GETMCCOLOR:
        return wParam < 6 ? LRESULT(mcColors_[wParam]) : LRESULT(-1);
    case DTM_SETMCFONT:
        mcFont_ = reinterpret_cast<HFONT>(wParam);
        // Qt has a calendar here only when the pop-up is enabled, so time and up-down pickers skip
        // this. A null font falls back to the control's own.
        if (edit_ && edit_->calendarWidget())
            edit_->calendarWidget()->setFont(platform::gdi::FontOf(mcFont_ ? mcFont_ : FontHandle()));
        return 0;
    case DTM_GETMCFONT:
        return reinterpret_cast<LRESULT>(mcFont_);
    case DTM_GETMONTHCAL:
        return 0;
    case DTM_CLOSEMONTHCAL:
        if (edit_ && edit_->calendarWidget())
            edit_->calendarWidget()->window()->hide();
        return 0;
    default:
        // Keys and mouse input go to the edit first; only what it does not take gets the default
        // handling.
        if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)) {
            if (platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam))
                return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// ---- month calendar ---------------------------------------------------------------------------------------------

class MonthCal : public Control {
public:
    MonthCal(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    QObject ctx_;
    QCalendarWidget* cal_ = nullptr;
    // Set while a message changes the calendar, so that selectionChanged sends no MCN_SELCHANGE
    // for it.
    bool quiet_ = false;
    SYSTEMTIME today_{};
    // While this is false, MCM_GETTODAY answers from the clock and ignores today_.
    bool todaySet_ = false;
    COLORREF colors_[6] = {CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
    int maxSel_ = 7;
    int monthDelta_ = 1;

    void notifySel(UINT code);
};

// The calendar has one selected day, so start and end are equal, both at midnight.
void MonthCal::notifySel(UINT code)
{
    NMSELCHANGE nm{};
    nm.stSelStart = FromQt(QDateTime(cal_->selectedDate(), QTime(0, 0), Qt::UTC));
    nm.stSelEnd = nm.stSelStart;
    Notify(code, &nm.nmhdr);
}

LRESULT MonthCal::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (msg == WM_SETFONT) {
        CommonMessage(msg, wParam, lParam, &common);
        if (cal_)
            cal_->setFont(QtFont());
        return 0;
    }
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_CREATE: {
        cal_ = new QCalendarWidget;
        cal_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        cal_->setGridVisible(false);
        cal_->setVerticalHeaderFormat((Style() & MCS_WEEKNUMBERS) ? QCalendarWidget::ISOWeekNumbers
                                                                  : QCalendarWidget::NoVerticalHeader);
        cal_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        cal_->setFirstDayOfWeek(Qt::Sunday);
        cal_->setFont(QtFont());
        // This signal also fires for changes made by code, hence the test. The two below come from
        // the user alone and need none. Clicking the day already selected sends MCN_SELECT without
        // MCN_SELCHANGE.
        QObject::connect(cal_, &QCalendarWidget::selectionChanged, &ctx_, [this] {
            if (!quiet_)
                notifySel(MCN_SELCHANGE);
        });
        QObject::connect(cal_, &QCalendarWidget::clicked, &ctx_, [this](const QDate&) { notifySel(MCN_SELECT); });
        QObject::connect(cal_, &QCalendarWidget::activated, &ctx_, [this](const QDate&) { notifySel(MCN_SELECT); });
        platform::core::SetHostedWidget(hwnd, cal_);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
        if (cal_)
            cal_->setEnabled(wParam != 0);
        return 0;
    case MCM_GETCURSEL: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st)
            return FALSE;
        *st = FromQt(QDateTime(cal_->selectedDate(), QTime(0, 0), Qt::UTC));
        return TRUE;
    }
    case MCM_SETCURSEL: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (!ValidSystemTime(st))
            return FALSE;
        QDate d(st->wYear, st->wMonth, st->wDay);
        // Both limits are allowed dates. Anything beyond them is refused and the selection stays.
        if (d < cal_->minimumDate() || d > cal_->maximumDate())
            return FALSE;
        quiet_ = true;
        cal_->setSelectedDate(d);
        quiet_ = false;
        return TRUE;
    }
    case MCM_GETSELRANGE: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st)
            return FALSE;
        st[0] = st[1] = FromQt(QDateTime(cal_->selectedDate(), QTime(0, 0), Qt::UTC));
        return TRUE;
    }
    case MCM_SETSELRANGE: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (!st || !ValidSystemTime(&st[0]))
            return FALSE;
        quiet_ = true;
        cal_->setSelectedDate(QDate(st[0].wYear, st[0].wMonth, st[0].wDay));
        quiet_ = false;
        return TRUE;
    }
    case MCM_GETMAXSELCOUNT:
        return maxSel_;
    case MCM_SETMAXSELCOUNT:
        maxSel_ = int(wParam);
        return TRUE;
    case MCM_SETRANGE: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        // Moving a limit can move the selected day too, which must not be announced.
        quiet_ = true;
        // A side without its flag or with an invalid time gets the widest limit. MCM_GETRANGE
        // compares with the same two dates, so such a side raises no flag there.
        cal_->setMinimumDate((wParam & GDTR_MIN) && st && ValidSystemTime(&st[0])
                                 ? QDate(st[0].wYear, st[0].wMonth, st[0].wDay)
                                 : QDate(1753, 1, 1));
        cal_->setMaximumDate((wParam & GDTR_MAX) && st && ValidSystemTime(&st[1])
                                 ? QDate(st[1].wYear, st[1].wMonth, st[1].wDay)
                                 : QDate(9999, 12, 31));
        quiet_ = false;
        return TRUE;
    }
    case MCM_GETRANGE: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        DWORD r = 0;
        if (cal_->minimumDate() > QDate(1753, 1, 1))
            r |= GDTR_MIN;
        if (cal_->maximumDate() < QDate(9999, 12, 31))
            r |= GDTR_MAX;
        if (st) {
            st[0] = FromQt(QDateTime(cal_->minimumDate(), QTime(0, 0), Qt::UTC));
            st[1] = FromQt(QDateTime(cal_->maximumDate(), QTime(0, 0), Qt::UTC));
        }
        return r;
    }
    case MCM_GETMONTHRANGE: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        QDate first(cal_->yearShown(), cal_->monthShown(), 1);
        if (st) {
            st[0] = FromQt(QDateTime(first, QTime(0, 0), Qt::UTC));
            // The last day is the day before the next month begins, which handles every length:
            // for February 2024, 1 March minus one day is 29 February.
            st[1] = FromQt(QDateTime(first.addMonths(1).addDays(-1), QTime(0, 0), Qt::UTC));
        }
        return 1;
    }
    case MCM_GETTODAY: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st)
            return FALSE;
        if (todaySet_)
            *st = today_;
        else
            GetLocalTime(st);
        return TRUE;
    }
    case MCM_SETTODAY:
        // A null pointer drops the date set earlier and goes back to the clock.
        if (auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam)) {
            today_ = *st;
            todaySet_ = true;
        } else {
            todaySet_ = false;
        }
        return 0;
    case MCM_GETMINREQRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc)
            return FALSE;
        QSize s = cal_->sizeHint();
        *rc = RECT{0, 0, s.width(), s.height()};
        return TRUE;
    }
    case MCM_SETFIRSTDAYOFWEEK: {
        // Qt's Monday = 1 becomes (1 + 6) % 7 = 0 and Sunday = 7 becomes 13 % 7 = 6. The way back
        // is day + 1.
        int old = (int(cal_->firstDayOfWeek()) + 6) % 7;  // Windows counts from Monday = 0
        // Values outside the week are pulled to its ends, so 9 counts as 6, Sunday.
        int day = std::clamp(int(lParam), 0, 6);
        cal_->setFirstDayOfWeek(Qt::DayOfWeek(day + 1));
        return MAKELONG(old, 1);
    }
    case MCM_GETFIRSTDAYOFWEEK:
        return MAKELONG((int(cal_->firstDayOfWeek()) + 6) % 7, 0);
    case MCM_SETCOLOR: {
        if (wParam >= 6)
            return LRESULT(-1);
        COLORREF old = colors_[wParam];
        colors_[wParam] = COLORREF(lParam);
        return LRESULT(old);
    }
    case MCM_GETCOLOR:
        return wParam < 6 ? LRESULT(colors_[wParam]) : LRESULT(-1);
    case MCM_SETMONTHDELTA: {
        int old = monthDelta_;
        monthDelta_ = int(wParam);
        return old;
    }
    case MCM_GETMONTHDELTA:
        return monthDelta_;
    case MCM_SETDAYSTATE:
    case MCM_HITTEST:
    case MCM_GETMAXTODAYWIDTH:
        return 0;
    // These keys need the calendar's inner table view, found as its child and given Qt's focus
    // first. Other key messages, such as WM_SYSKEYDOWN, take the default branch and leave the
    // focus alone.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // The day grid takes the keys, wherever Qt's focus is.
        if (ForwardKeyTo(hwnd, cal_->findChild<QAbstractItemView*>(), msg, wParam, lParam))
            return 0;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    default:
        if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)) {
            if (platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam))
                return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK DateTimeProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<DateTime>(h, msg, wParam, lParam);
}

LRESULT CALLBACK MonthCalProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<MonthCal>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
