// The resource store: the program's resource files (compiled in under ":/vexa",
// plus the override folder named by VEXA_RESOURCE_DIR), parsed once on first use.
#include "afxres.h"
#include "res_internal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>
#include <QtDebug>

#include <atomic>
#include <cstdlib>
#include <unordered_set>

// Made by rcc from the generated .qrc; weak so the module still links (with no
// compiled-in resources) in a build that does not embed them.
int qInitResources_vexa_resources() __attribute__((weak));

namespace platform::res {

namespace {

// Builds the resource store from XML descriptions and plain files and answers lookups in it.
// Build() gathers the compiled-in files and then the override folder into one path map, and runs a
// Parser over each description file in an order that lets later definitions replace earlier ones.
// Publish() records the entries, makes the new store current and keeps it for good. Store() does
// this on first use and Reload() does it again, both under g_storeMutex; the Find functions then
// read the current store without locking.
const QString kCompiledRoot = QStringLiteral(":/vexa");
// Folders whose XML files (subfolders included) describe resources; everything
// else is plain files.
const char* const kDescriptionFolders[] = {"dialogs/", "menus/", "strings/", "accelerators/", "index/"};

// Kept in a map under the normalised path, so rel and path can retain the spelling found on disk.
struct SourceFile {
    QString rel;     // as found (original case)
    QString path;    // openable
    bool isOverride = false;
};

QString NormalizeRel(QString rel)
{
    // Backslashes go first, since the prefix checks below look for forward slashes: ".\Skin\X.png"
    // becomes "./Skin/X.png" and then "skin/x.png".
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1String("./")))
        rel.remove(0, 2);
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return rel.toLower();
}

// Adds the files below root to out. A path already present is replaced, so the root collected last
// wins; a missing root adds nothing.
void CollectFiles(const QString& root, bool isOverride, std::map<QString, SourceFile>& out)
{
    if (root.isEmpty() || !QDir(root).exists())
        return;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        QString rel = path.mid(root.size());
        while (rel.startsWith(QLatin1Char('/')))
            rel.remove(0, 1);
        // Skips hidden files and whatever lies in a hidden folder, such as ".git/config" or
        // "skin/.cache/x".
        if (rel.isEmpty() || rel.startsWith(QLatin1Char('.')) || rel.contains(QLatin1String("/.")))
            continue;
        out[NormalizeRel(rel)] = SourceFile{rel, path, isOverride};
    }
}

bool IsTrue(const QStringView v)
{
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1") ||
           v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// rc-style escapes in texts: \t \n \r \\ (other backslashes stay as written).
std::wstring Unescape(const QString& s)
{
    std::wstring out;
    out.reserve(size_t(s.size()));
    std::wstring w = s.toStdWString();
    for (size_t i = 0; i < w.size(); ++i) {
        wchar_t c = w[i];
        // Both characters are consumed together, so an escaped backslash followed by n gives a
        // backslash and an n, not a newline. A lone backslash at the end is kept.
        if (c == L'\\' && i + 1 < w.size()) {
            wchar_t n = w[i + 1];
            if (n == L't' || n == L'n' || n == L'r' || n == L'\\') {
                out += n == L't' ? L'\t' : n == L'n' ? L'\n' : n == L'r' ? L'\r' : L'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Resource-script control kinds: class, default style, and which bits of the
// default a given style replaces (the control type) rather than adds to.
struct ControlKind {
    const char* kind;
    const wchar_t* cls;
    DWORD style;
    // COMBOBOX defaults to CBS_SIMPLE (1). With CBS_DROPDOWN (2) given, the mask 0x3 clears the 1
    // first; plain OR would give 3, which is CBS_DROPDOWNLIST. A mask of 0 means that given styles
    // are only added.
    DWORD typeMask;
};

const ControlKind kKinds[] = {
    {"LTEXT", L"Static", SS_LEFT | WS_GROUP, 0x1F},
    {"CTEXT", L"Static", SS_CENTER | WS_GROUP, 0x1F},
    {"RTEXT", L"Static", SS_RIGHT | WS_GROUP, 0x1F},
    {"ICON", L"Static", SS_ICON, 0x1F},
    {"PUSHBUTTON", L"Button", BS_PUSHBUTTON | WS_TABSTOP, 0xF},
    {"DEFPUSHBUTTON", L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0xF},
    {"PUSHBOX", L"Button", BS_PUSHBOX | WS_TABSTOP, 0xF},
    {"CHECKBOX", L"Button", BS_CHECKBOX | WS_TABSTOP, 0xF},
    {"AUTOCHECKBOX", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0xF},
    {"STATE3", L"Button", BS_3STATE | WS_TABSTOP, 0xF},
    {"AUTO3STATE", L"Button", BS_AUTO3STATE | WS_TABSTOP, 0xF},
    {"RADIOBUTTON", L"Button", BS_RADIOBUTTON | WS_TABSTOP, 0xF},
    {"AUTORADIOBUTTON", L"Button", BS_AUTORADIOBUTTON | WS_TABSTOP, 0xF},
    {"GROUPBOX", L"Button", BS_GROUPBOX, 0xF},
    {"EDITTEXT", L"Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, 0x3},
    {"COMBOBOX", L"ComboBox", CBS_SIMPLE | WS_TABSTOP, 0x3},
    {"LISTBOX", L"ListBox", LBS_NOTIFY | WS_BORDER, 0},
    {"SCROLLBAR", L"ScrollBar", SBS_HORZ, 0},
};

// Predefined class names in Windows' spelling, whatever case the file uses.
std::wstring CanonicalClass(const QString& cls)
{
    // The layout code compares class names exactly, so "BUTTON" has to become "Button" before
    // StackHeight sees it. Other classes keep the spelling of the file.
    static const wchar_t* const kNames[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};
    for (const wchar_t* n : kNames)
        if (cls.compare(QString::fromWCharArray(n), Qt::CaseInsensitive) == 0)
            return n;
    return cls.toStdWString();
}

// Height (dialog units) of a control stacked by the simple layout.
int StackHeight(const DialogControl& c)
{
    const std::wstring& k = c.className;
    // The low four bits hold a button's type. They mean something else for other classes, so only
    // the Button branch uses them.
    DWORD type = c.style & 0xF;
    if (k == L"Static")
        return 10;
    if (k == L"Button")
        return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW) ? 14
               : type == BS_GROUPBOX ? 24 : 10;
    if (k == L"ListBox")
        return 60;
    if (k == L"SysListView32" || k == L"SysTreeView32")
        return 80;
    if (k == L"Edit" && (c.style & ES_MULTILINE))
        return 40;
    return 14;
}

// Where each resource was defined, to report the same id twice in one layer.
using Origins = std::map<std::pair<std::wstring, UINT>, const SourceFile*>;

// Reads one description file into the store. Each element handler starts with the reader on its
// start tag and must leave it on the matching end tag, because readNextStartElement in the caller
// takes an unconsumed end tag as the end of the parent. Attributes belong to the current start
// tag, so they have to be read before the reader moves on. The store, the file and the origins are
// references and must outlive the parser.
class Parser {
public:
    Parser(ResourceStore& store, const SourceFile& file, Origins& origins)
        : store_(store), file_(file), origins_(origins) {}

    void Run(const QByteArray& data)
    {
        xml_.addData(data);
        if (!xml_.readNextStartElement()) {
            if (xml_.hasError())
                Warn(xml_.errorString());
            return;
        }
        // A file may hold many resources under <resources>, or have a single resource as its root.
        if (xml_.name() == QLatin1String("resources")) {
            while (xml_.readNextStartElement())
                Element();
        } else {
            Element();
        }
        // Malformed XML ends the loops early. What was stored up to that point stays in the store,
        // and the error is only recorded as a warning.
        if (xml_.hasError())
            Warn(xml_.errorString());
    }

private:
    ResourceStore& store_;
    const SourceFile& file_;
    Origins& origins_;
    QXmlStreamReader xml_;

    // The override folder replaces compiled resources on purpose; within one
    // folder the same id twice is a mistake.
    void Claim(const std::wstring& kind, UINT id)
    {
        // A reference into the map, null for an id not seen before, so the assignment at the end
        // updates the record. Kinds are kept apart: dialog 100 and menu 100 do not clash.
        const SourceFile*& prev = origins_[{kind, id}];
        if (prev && prev->isOverride == file_.isOverride)
            Warn(QStringLiteral("%1 %2 is also defined in %3").arg(QString::fromStdWString(kind)).arg(id).arg(prev->path));
        prev = &file_;
    }

    void Warn(const QString& text)
    {
        QString msg = QStringLiteral("%1:%2: %3").arg(file_.path).arg(xml_.lineNumber()).arg(text);
        qWarning("resources: %s", qPrintable(msg));
        store_.warnings.push_back(msg.toStdWString());
    }

    QString Attr(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString(); }
    bool Has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }

    // Returns false both for a missing and for an unknown id. With required set to false a missing
    // attribute is accepted silently, but an unknown symbol still gives a warning.
    bool IdAttr(const char* name, long long* value, bool required = true)
    {
        if (!Has(name)) {
            if (required)
                Warn(QStringLiteral("<%1> has no %2").arg(xml_.name().toString(), QLatin1String(name)));
            return false;
        }
        if (!ParseId(Attr(name), value)) {
            Warn(QStringLiteral("unknown id \"%1\"").arg(Attr(name)));
            return false;
        }
        return true;
    }

    // A missing attribute counts as success with no bits to set or clear, so callers can apply the
    // result without checking for it.
    bool StyleAttr(const char* name, DWORD* set, DWORD* clear)
    {
        *set = *clear = 0;
        if (!Has(name))
            return true;
        if (!ParseStyle(Attr(name), set, clear)) {
            Warn(QStringLiteral("unknown style in \"%1\"").arg(Attr(name)));
            return false;
        }
        return true;
    }

    bool RectAttr(int* x, int* y, int* cx, int* cy)
    {
        if (!Has("rect"))
            return false;
        const QStringList parts = Attr("rect").split(QLatin1Char(','));
        int v[4] = {};
        // The outputs are written only when all four numbers parse. "10,10,50" has three parts, so
        // it gives a warning and the caller's values stay as they were.
        bool ok = parts.size() == 4;
        for (int i = 0; ok && i < 4; ++i)
            v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) {
            Warn(QStringLiteral("rect must be \"x,y,width,height\": \"%1\"").arg(Attr("rect")));
            return false;
        }
        *x = v[0];
        *y = v[1];
        *cx = v[2];
        *cy = v[3];
        return true;
    }

    // Registers a numbered resource under its type and name keys, replacing an earlier entry with
    // the same keys.
    void AddEntry(LPCWSTR type, UINT id, ResourceEntry::Kind kind, const QString& file)
    {
        auto e = std::make_unique<ResourceEntry>();
        e->store = &store_;
        e->type = ResourceKey(type);
        e->name = NumberKey(id);
        e->kind = kind;
        e->id = id;
        e->file = file;
        // std::move is only a cast here, so e still owns the entry while the key is built from it.
        // Replacing an entry is possible because the store is not yet published and no HRSRC can
        // point to the old one.
        store_.entries[{e->type, e->name}] = std::move(e);
    }

    void Element()
    {
        // The name is a view into the reader's data, so it is compared and reported before the
        // reader advances.
        const QStringView n = xml_.name();
        if (n == QLatin1String("dialog"))
            Dialog();
        else if (n == QLatin1String("menu"))
            Menu();
        else if (n == QLatin1String("strings") || n == QLatin1String("stringtable"))
            Strings();
        else if (n == QLatin1String("accelerators"))
            Accelerators();
        else if (n == QLatin1String("files"))
            Files();
        else if (n == QLatin1String("bitmap") || n == QLatin1String("icon") || n == QLatin1String("cursor") ||
                 n == QLatin1String("toolbar") || n == QLatin1String("file"))
            FileElement();
        else {
            Warn(QStringLiteral("unknown element <%1>").arg(n.toString()));
            xml_.skipCurrentElement();
        }
    }

    void Dialog()
    {
        long long id = 0;
        if (!IdAttr("id", &id)) {
            // Without an id there is nothing to store it under, so the whole dialog is skipped,
            // its controls included.
            xml_.skipCurrentElement();
            return;
        }
        DialogTemplate d;
        d.id = UINT(id);
        d.caption = Unescape(Attr("caption"));
        d.fontFace = Attr("font").toStdWString();
        if (Has("fontsize"))
            d.fontPointSize = Attr("fontsize").toInt();
        if (Has("fontweight"))
            d.fontWeight = Attr("fontweight").toInt();
        DWORD set = 0, clear = 0;
        StyleAttr("style", &set, &clear);
        // The default applies only when there is no style attribute; a given style replaces it
        // entirely.
        d.style = Has("style") ? set : DWORD(WS_POPUP | WS_BORDER | WS_SYSMENU);
        if (Has("caption"))
            d.style |= WS_CAPTION;
        if (Has("font"))
            d.style |= DS_SETFONT;
        // Cleared last, so that "NOT WS_CAPTION" also removes the bit added for the caption
        // attribute.
        d.style &= ~clear;
        StyleAttr("exstyle", &set, &clear);
        d.exStyle = set & ~clear;
        long long menu = 0;
        if (IdAttr("menu", &menu, false))
            d.menuId = UINT(menu);
        // A missing or malformed rect leaves sized false, and the dialog is then fitted around its
        // controls.
        bool sized = RectAttr(&d.x, &d.y, &d.cx, &d.cy);

        // Controls without a rectangle are stacked below the previous one.
        const int margin = 7, gap = 4;
        int nextY = margin;
        // The margin is taken off both sides: a dialog 200 wide leaves 186, the same width that an
        // unsized dialog starts with.
        int width = sized ? d.cx - 2 * margin : 186;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("control")) {
                Warn(QStringLiteral("<dialog> holds <control> elements, not <%1>").arg(xml_.name().toString()));
                xml_.skipCurrentElement();
                continue;
            }
            DialogControl c;
            if (Control(&c)) {
                // Control() does not advance the reader, so Has("rect") still refers to this
                // control.
                if (c.cx == 0 && c.cy == 0 && !Has("rect")) {
                    c.x = margin;
                    c.y = nextY;
                    c.cx = width;
                    c.cy = StackHeight(c);
                    if (c.className == L"ComboBox")
                        c.cy = 80;   // the drop-down list's height is part of a combo's rectangle
                    // Only the closed height of a combo box moves the next control down: 14 + 4 =
                    // 18, although its rectangle is 80 high.
                    nextY += (c.className == L"ComboBox" ? 14 : c.cy) + gap;
                } else {
                    // A placed control moves the stacking position down but never up, so later
                    // unplaced controls start below it.
                    nextY = std::max(nextY, c.y + (c.className == L"ComboBox" ? 14 : c.cy) + gap);
                }
                d.controls.push_back(std::move(c));
            }
            // Needed for rejected controls too. A control that failed is left out and takes no
            // room in the stack.
            xml_.skipCurrentElement();
        }
        if (!sized) {
            d.cx = width + 2 * margin;
            // The last gap is replaced by the bottom margin. For an LTEXT and a PUSHBUTTON without
            // rectangles, nextY goes from 7 to 21 to 39, and the height becomes 39 - 4 + 7 = 42.
            d.cy = nextY - gap + margin;
        }
        Claim(L"dialog", d.id);
        store_.dialogs[d.id] = std::move(d);
        // Uses the local id because d has been moved from by now.
        AddEntry(RT_DIALOG, UINT(id), ResourceEntry::Kind::Dialog, file_.path);
    }

    // Fills c from the attributes of the current element without moving the reader. False means
    // that the control must be dropped; a warning has then been given.
    bool Control(DialogControl* c)
    {
        QString kind = Attr("kind").toUpper();
        QString cls = Attr("class");
        DWORD base = 0, typeMask = 0;
        // The generic form takes its class from the file and has no default style, so base and
        // typeMask stay 0.
        if (kind.isEmpty() || kind == QLatin1String("CONTROL")) {
            if (cls.isEmpty()) {
                Warn(QStringLiteral("<control> needs a kind or a class"));
                return false;
            }
            c->className = CanonicalClass(cls);
        } else {
            const ControlKind* k = nullptr;
            for (const ControlKind& ck : kKinds)
                if (kind == QLatin1String(ck.kind))
                    k = &ck;
            if (!k) {
                Warn(QStringLiteral("unknown control kind \"%1\"").arg(kind));
                return false;
            }
            // A class attribute overrides the class of the kind, while the default style still
            // comes from the kind.
            c->className = cls.isEmpty() ? std::wstring(k->cls) : CanonicalClass(cls);
            base = k->style;
            typeMask = k->typeMask;
        }
        long long id = IDC_STATIC;
        // A control without an id gets IDC_STATIC, but one with an unknown id is rejected.
        if (Has("id") && !IdAttr("id", &id))
            return false;
        c->id = int(id);
        c->text = Unescape(Attr("text"));
        if (Has("image")) {
            long long img = 0;
            // Replaces the text with the "#<number>" spelling, the form ResourceKey reads as a
            // numeric name. An unknown image id leaves the text unchanged.
            if (IdAttr("image", &img))
                c->text = L"#" + std::to_wstring(img);
        }
        DWORD set = 0, clear = 0;
        if (!StyleAttr("style", &set, &clear))
            return false;
        // CTEXT with SS_RIGHT: 2 & 0x1F is not zero, so SS_CENTER (1) is dropped from the default.
        // Otherwise 1 | 2 would give 3, which is SS_ICON. WS_GROUP lies outside the mask and
        // stays.
        if (set & typeMask)
            base &= ~typeMask;
        // Controls are visible children by default; clearing comes last, so "NOT WS_VISIBLE"
        // creates a hidden one.
        c->style = (WS_CHILD | WS_VISIBLE | base | set) & ~clear;
        if (!StyleAttr("exstyle", &set, &clear))
            return false;
        c->exStyle = set & ~clear;
        RectAttr(&c->x, &c->y, &c->cx, &c->cy);
        return true;
    }

    void Menu()
    {
        long long id = 0;
        if (!IdAttr("id", &id)) {
            xml_.skipCurrentElement();
            return;
        }
        MenuTemplate m;
        m.id = UINT(id);
        MenuItems(m.items);
        Claim(L"menu", m.id);
        store_.menus[m.id] = std::move(m);
        AddEntry(RT_MENU, UINT(id), ResourceEntry::Kind::Menu, file_.path);
    }

    // Reads the children of the current element up to its end tag. Popups are handled by
    // recursion, so the nesting of the XML becomes the nesting of the item vectors.
    void MenuItems(std::vector<MenuItem>& out)
    {
        while (xml_.readNextStartElement()) {
            const QStringView n = xml_.name();
            MenuItem item;
            if (n == QLatin1String("separator")) {
                item.flags = MF_SEPARATOR;
                xml_.skipCurrentElement();
            } else if (n == QLatin1String("item") || n == QLatin1String("popup")) {
                bool popup = n == QLatin1String("popup");
                item.text = Unescape(Attr("text"));
                long long id = 0;
                if (Has("id") && IdAttr("id", &id))
                    item.id = UINT(id);
                struct Flag {
                    const char* name;
                    UINT bits;
                };
                static const Flag kFlags[] = {{"checked", MF_CHECKED},       {"grayed", MF_GRAYED},
                                              {"disabled", MF_DISABLED},     {"help", MF_HELP},
                                              {"menubreak", MF_MENUBREAK},   {"menubarbreak", MF_MENUBARBREAK},
                                              {"radio", MFT_RADIOCHECK},     {"default", MFS_DEFAULT},
                                              {"ownerdraw", MF_OWNERDRAW}};
                for (const Flag& f : kFlags)
                    if (Has(f.name) && IsTrue(xml_.attributes().value(QLatin1String(f.name))))
                        item.flags |= f.bits;
                if (popup) {
                    item.flags |= MF_POPUP;
                    // The recursive call consumes the popup's end tag, so no skip follows. The
                    // flags and text were read before it because the attributes are gone
                    // afterwards.
                    MenuItems(item.children);
                } else {
                    // Checked before the skip, while the reader is still on the item. The item is
                    // kept despite the warning.
                    if (!Has("id"))
                        Warn(QStringLiteral("menu item \"%1\" has no id").arg(Attr("text")));
                    xml_.skipCurrentElement();
                }
            } else {
                Warn(QStringLiteral("unknown menu element <%1>").arg(n.toString()));
                xml_.skipCurrentElement();
                // An unknown element adds no item; the push below would otherwise append an empty
                // one.
                continue;
            }
            out.push_back(std::move(item));
        }
    }

    void Strings()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("string")) {
                Warn(QStringLiteral("string tables hold <string> elements, not <%1>").arg(xml_.name().toString()));
                xml_.skipCurrentElement();
                continue;
            }
            long long id = 0;
            bool ok = IdAttr("id", &id);
            QString text = Has("text") ? Attr("text") : QString();
            // The text comes from the attribute if there is one, even an empty one, and from the
            // element's content otherwise. Both branches end on the closing tag, so the continue
            // below cannot disturb the outer loop.
            if (Has("text"))
                xml_.skipCurrentElement();
            else
                text = xml_.readElementText();
            if (!ok || id < 0 || id > 0xFFFF) {
                if (ok)
                    Warn(QStringLiteral("string id %1 out of range").arg(id));
                continue;
            }
            Claim(L"string", UINT(id));
            store_.strings[UINT(id)] = Unescape(text);
            // Sixteen ids share a block and blocks count from 1: id 100 gives 100 >> 4 = 6, so
            // block 7, the inverse of the calculation in StringBlock().
            UINT block = UINT(id >> 4) + 1;
            // Done for each string, so a block's entry is simply replaced by an equal one. Its
            // bytes are made from the string map, so a block may mix strings from several files.
            AddEntry(RT_STRING, block, ResourceEntry::Kind::StringBlock, file_.path);
        }
    }

    void Accelerators()
    {
        long long id = 0;
        if (!IdAttr("id", &id)) {
            xml_.skipCurrentElement();
            return;
        }
        std::vector<AccelEntry> table;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("accel")) {
                Warn(QStringLiteral("accelerator tables hold <accel> elements, not <%1>").arg(xml_.name().toString()));
                xml_.skipCurrentElement();
                continue;
            }
            AccelEntry e;
            long long cmd = 0;
            bool ok = IdAttr("cmd", &cmd);
            // A key attribute takes precedence over char when both are present.
            if (ok && Has("key")) {
                ok = ParseAccelKey(Attr("key"), &e.fVirt, &e.key);
                if (!ok)
                    Warn(QStringLiteral("unknown key \"%1\"").arg(Attr("key")));
            } else if (ok && Has("char")) {
                // A character entry: "a", or "^C" for the control character.
                QString ch = Attr("char");
                // Control characters are numbered from 1: "^C" gives 'C' - 'A' + 1 = 3, and "^c"
                // gives the same.
                if (ch.size() == 2 && ch[0] == QLatin1Char('^') && ch[1].toUpper() >= QLatin1Char('A') &&
                    ch[1].toUpper() <= QLatin1Char('Z'))
                    e.key = WORD(ch[1].toUpper().unicode() - 'A' + 1);
                else if (ch.size() == 1)
                    e.key = ch[0].unicode();
                else {
                    Warn(QStringLiteral("char must be one character or ^X: \"%1\"").arg(ch));
                    ok = false;
                }
                if (Has("alt") && IsTrue(xml_.attributes().value(QLatin1String("alt"))))
                    e.fVirt |= FALT;
            } else if (ok) {
                Warn(QStringLiteral("<accel> needs key or char"));
                ok = false;
            }
            if (Has("noinvert") && IsTrue(xml_.attributes().value(QLatin1String("noinvert"))))
                e.fVirt |= FNOINVERT;
            e.cmd = WORD(cmd);
            // A bad entry is dropped with its warning and the rest of the table is kept.
            if (ok)
                table.push_back(e);
            xml_.skipCurrentElement();
        }
        Claim(L"accelerator table", UINT(id));
        store_.accelerators[UINT(id)] = std::move(table);
        AddEntry(RT_ACCELERATOR, UINT(id), ResourceEntry::Kind::Accelerators, file_.path);
    }

    void Files()
    {
        while (xml_.readNextStartElement())
            FileElement();
    }

    void FileElement()
    {
        const QString n = xml_.name().toString();
        long long id = 0;
        // Checked while still a long long, so a number above 0xFFFF is rejected instead of being
        // cut to a different id.
        if (!IdAttr("id", &id) || id < 0 || id > 0xFFFF) {
            xml_.skipCurrentElement();
            return;
        }
        QString path;
        if (Has("file")) {
            path = ResolveIn(Attr("file"));
            if (path.isEmpty()) {
                Warn(QStringLiteral("file \"%1\" not found").arg(Attr("file")));
                xml_.skipCurrentElement();
                return;
            }
        } else if (n != QLatin1String("toolbar")) {
            Warn(QStringLiteral("<%1> has no file").arg(n));
            xml_.skipCurrentElement();
            return;
        }
        UINT uid = UINT(id);
        Claim(n == QLatin1String("file") ? L"resource " + Attr("type").toUpper().toStdWString() : n.toStdWString(), uid);
        if (n == QLatin1String("bitmap")) {
            AddEntry(RT_BITMAP, uid, ResourceEntry::Kind::Bitmap, path);
        } else if (n == QLatin1String("icon")) {
            // Registered under both the group and the single type, so a lookup by either one finds
            // the same whole file.
            AddEntry(RT_GROUP_ICON, uid, ResourceEntry::Kind::File, path);
            AddEntry(RT_ICON, uid, ResourceEntry::Kind::File, path);
        } else if (n == QLatin1String("cursor")) {
            AddEntry(RT_GROUP_CURSOR, uid, ResourceEntry::Kind::File, path);
            AddEntry(RT_CURSOR, uid, ResourceEntry::Kind::File, path);
        } else if (n == QLatin1String("toolbar")) {
            ToolbarTemplate t;
            t.id = uid;
            if (Has("width"))
                t.width = Attr("width").toInt();
            if (Has("height"))
                t.height = Attr("height").toInt();
            for (const QString& b : Attr("buttons").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                long long bid = 0;
                if (!ParseId(b, &bid)) {
                    Warn(QStringLiteral("unknown id \"%1\"").arg(b.trimmed()));
                    // An unknown button is left out, which moves the later buttons one place
                    // forward.
                    continue;
                }
                t.buttons.push_back(UINT(bid));
            }
            store_.toolbars[uid] = std::move(t);
            // The toolbar entry and the bitmap entry below share the id but differ in type, so
            // both can exist.
            AddEntry(RT_TOOLBAR, uid, ResourceEntry::Kind::Toolbar, file_.path);
            if (!path.isEmpty())
                AddEntry(RT_BITMAP, uid, ResourceEntry::Kind::Bitmap, path);
        } else {  // <file type="ZIPRES" ...>, type="RT_RCDATA" or a number
            QString type = Attr("type");
            if (type.isEmpty()) {
                Warn(QStringLiteral("<file> has no type"));
                xml_.skipCurrentElement();
                return;
            }
            std::wstring key;
            long long num = 0;
            static const std::pair<const char*, LPCWSTR> kTypes[] = {
                {"RT_CURSOR", RT_CURSOR}, {"RT_BITMAP", RT_BITMAP},       {"RT_ICON", RT_ICON},
                {"RT_RCDATA", RT_RCDATA}, {"RT_GROUP_ICON", RT_GROUP_ICON}, {"RT_GROUP_CURSOR", RT_GROUP_CURSOR},
                {"RT_HTML", RT_HTML},     {"RT_MANIFEST", RT_MANIFEST},   {"RT_VERSION", RT_VERSION}};
            // Symbolic names become the predefined numeric types: "RT_RCDATA" gives "#10", the
            // same key as type="10".
            for (const auto& t : kTypes)
                if (type.compare(QLatin1String(t.first), Qt::CaseInsensitive) == 0)
                    key = ResourceKey(t.second);
            if (key.empty() && type.at(0).isDigit() && ParseId(type, &num))
                key = NumberKey(UINT(num));
            // Anything else is a custom type name, stored in upper case so that "zipres" and
            // "ZIPRES" match.
            if (key.empty())
                key = ResourceKey(type.toStdWString().c_str());
            auto e = std::make_unique<ResourceEntry>();
            e->store = &store_;
            e->type = key;
            e->name = NumberKey(uid);
            e->kind = key == ResourceKey(RT_BITMAP) ? ResourceEntry::Kind::Bitmap : ResourceEntry::Kind::File;
            e->id = uid;
            e->file = path;
            store_.entries[{e->type, e->name}] = std::move(e);
        }
        xml_.skipCurrentElement();
    }

    // Looks in the store being built. ResolveFile() goes through Store(), which on first use would
    // wait for g_storeMutex, already held by this very thread.
    QString ResolveIn(const QString& rel) const
    {
        auto it = store_.files.find(NormalizeRel(rel));
        return it == store_.files.end() ? QString() : it->second;
    }
};

std::unique_ptr<ResourceStore> Build()
{
    // A weak function that was not linked in has a null address, hence the test before the call.
    if (qInitResources_vexa_resources)
        qInitResources_vexa_resources();
    auto store = std::make_unique<ResourceStore>();
    std::map<QString, SourceFile> files;
    CollectFiles(kCompiledRoot, false, files);
    // The path is cleaned because CollectFiles cuts off root.size() characters to get the relative
    // path. An override with the same relative path as a compiled file replaces that file
    // completely, so the compiled description is then not parsed at all.
    if (const char* dir = std::getenv("VEXA_RESOURCE_DIR"); dir && *dir)
        CollectFiles(QDir::cleanPath(QString::fromLocal8Bit(dir)), true, files);
    for (const auto& [rel, f] : files)
        store->files[rel] = f.path;

    // Compiled descriptions first, so the override folder's resources win by id.
    std::vector<const SourceFile*> order;
    // Within one pass the files come in path order. The later definition of an id wins, so a file
    // from the second pass beats a compiled one.
    for (bool pass : {false, true})
        for (const auto& [rel, f] : files) {
            if (f.isOverride != pass || !rel.endsWith(QLatin1String(".xml")))
                continue;
            for (const char* folder : kDescriptionFolders)
                if (rel.startsWith(QLatin1String(folder)))
                    order.push_back(&f);
        }
    // Holds pointers to the SourceFile objects in files, whose map nodes stay in place until this
    // function returns.
    Origins origins;
    for (const SourceFile* f : order) {
        QFile in(f->path);
        if (!in.open(QIODevice::ReadOnly)) {
            store->warnings.push_back((f->path + QStringLiteral(": cannot read")).toStdWString());
            // An unreadable description is recorded and passed over; the rest of the store is
            // still built.
            continue;
        }
        Parser(*store, *f, origins).Run(in.readAll());
    }
    return store;
}

std::mutex g_storeMutex;
std::atomic<const ResourceStore*> g_store{nullptr};
std::vector<std::unique_ptr<ResourceStore>> g_stores;   // every store made; none is freed
std::unordered_set<const void*> g_entries;              // every HRSRC handed out

// The caller must hold g_storeMutex, which protects g_entries and g_stores.
void Publish(std::unique_ptr<ResourceStore> store)
{
    for (const auto& [key, e] : store->entries)
        g_entries.insert(e.get());
    // The pointer is taken before the move below empties store. Release order pairs with the
    // acquire loads in Store(), so a reader that sees the pointer also sees the finished contents.
    g_store.store(store.get(), std::memory_order_release);
    g_stores.push_back(std::move(store));
}

} // namespace

std::wstring NumberKey(UINT id)
{
    return L"#" + std::to_wstring(id);
}

std::wstring ResourceKey(LPCWSTR typeOrName)
{
    // A small integer in pointer form must be recognised before the value is read as a string.
    // Null counts as number 0 here, so FindEntry tests for null first.
    if (IS_INTRESOURCE(typeOrName))
        return NumberKey(UINT(reinterpret_cast<ULONG_PTR>(typeOrName)));
    std::wstring s = typeOrName;
    if (s.size() > 1 && s[0] == L'#') {   // "#123" names number 123
        // Only digits after the sign make a number: "#007" becomes "#7", while "#12a" stays a name
        // and becomes "#12A".
        bool digits = true;
        for (size_t i = 1; i < s.size(); ++i)
            digits = digits && s[i] >= L'0' && s[i] <= L'9';
        if (digits)
            return NumberKey(UINT(std::wcstoul(s.c_str() + 1, nullptr, 10)));
    }
    for (wchar_t& c : s)
        c = QChar::toUpper(char32_t(c));
    return s;
}

const ResourceStore& Store()
{
    // The usual path takes no lock once a store exists.
    if (const ResourceStore* s = g_store.load(std::memory_order_acquire))
        return *s;
    std::lock_guard<std::mutex> lock(g_storeMutex);
    // Another thread may have built the store while this one waited for the lock, so the check is
    // repeated to avoid a second parse.
    if (const ResourceStore* s = g_store.load(std::memory_order_acquire))
        return *s;
    Publish(Build());
    return *g_store.load(std::memory_order_acquire);
}

void Reload()
{
    std::lock_guard<std::mutex> lock(g_storeMutex);
    // Runs even when no store exists yet. Until the new one is published, other threads go on
    // reading the old one.
    Publish(Build());
}

const ResourceEntry* FindEntry(LPCWSTR type, LPCWSTR name)
{
    if (!type || !name)
        return nullptr;
    const ResourceStore& s = Store();
    // Both arguments pass through the same key function that the parser used, so MAKEINTRESOURCE
    // values and "#123" strings meet the same entry.
    auto it = s.entries.find({ResourceKey(type), ResourceKey(name)});
    return it == s.entries.end() ? nullptr : it->second.get();
}

bool IsEntry(const void* p)
{
    // Must come before the lock: on first use Store() locks the same non-recursive mutex, and the
    // reverse order would deadlock.
    Store();
    std::lock_guard<std::mutex> lock(g_storeMutex);
    // Compares addresses without reading through p. Entries of earlier stores are still in the
    // set, so handles obtained before a Reload() are accepted.
    return g_entries.count(p) != 0;
}

QString ResolveFile(const QString& relativePath)
{
    const ResourceStore& s = Store();
    auto it = s.files.find(NormalizeRel(relativePath));
    return it == s.files.end() ? QString() : it->second;
}

// ---- the lookups the other areas use ---------------------------------------------------
const DialogTemplate* FindDialog(UINT id)
{
    // Binds to one store for both the search and the end check. Calling Store() twice could mix
    // two stores if a Reload() came in between.
    const auto& m = Store().dialogs;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const MenuTemplate* FindMenu(UINT id)
{
    const auto& m = Store().menus;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const std::vector<AccelEntry>* FindAccelerators(UINT id)
{
    const auto& m = Store().accelerators;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

// Null means that the id does not exist, while an empty string gives a valid pointer. The pointer
// outlives a Reload() but goes on showing the old text.
const std::wstring* FindString(UINT id)
{
    const auto& m = Store().strings;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const ToolbarTemplate* FindToolbar(UINT id)
{
    const auto& m = Store().toolbars;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

// bytes may be null when only the existence matters; the data is then not built. On failure *bytes
// is left untouched.
bool FindRaw(LPCWSTR type, UINT id, const std::vector<unsigned char>** bytes)
{
    const ResourceEntry* e = FindEntry(type, MAKEINTRESOURCEW(id));
    if (!e)
        return false;
    if (bytes)
        *bytes = &e->Bytes();
    return true;
}

} // namespace platform::res
