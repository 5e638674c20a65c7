// Layouts into control trees: elements and attributes, the Window element's
// fonts, defaults and frame settings, the stacking rules, custom tags through
// the builder callback, included files, tab pages, and the zip resource.
#include "dui_test_support.h"

#include "afxres.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace duitest;

namespace {

// Used by the first two tests, whose expected values are all worked out from the numbers here, so
// a change to a size, inset or padding has to be carried over to them. The Default value is itself
// an attribute list inside an attribute, which is why its inner quotes are written as entities.
const wchar_t kPanel[] = LR"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="400,300" caption="0,0,0,30" sizebox="5,5,5,5" mininfo="320,200" roundcorner="4,4">
  <Font id="0" name="宋体" size="13"/>
  <Font id="2" name="微软雅黑" size="18" bold="true"/>
  <Default name="Button" value="textcolor=&quot;#FF112233&quot; hotbkcolor=&quot;#FFDC143C&quot; font=&quot;0&quot;"/>
  <VerticalLayout name="root" bkcolor="#FF242424" inset="2,3,4,5">
    <HorizontalLayout name="title" height="30" bkcolor="#FF383838" childpadding="4">
      <Label name="caption" text="行情提示" font="2" width="120" textcolor="#FFC8C8C8" align="right" endellipsis="true"/>
      <Control name="spacer"/>
      <Button name="okbtn" text="确定" width="60" padding="0,5,6,5" font="2" tooltip="确认"/>
    </HorizontalLayout>
    <Control name="gap" height="10" visible="false"/>
    <VerticalLayout name="body" childpadding="6">
      <Label name="line1" text="第一行" height="20" maxwidth="100"/>
      <Control name="fill1"/>
      <Control name="fill2" maxheight="40"/>
      <Button name="floater" float="true" pos="10,20,60,44" text="浮动"/>
    </VerticalLayout>
    <Label name="status" height="24" enabled="false" userdata="s1"/>
  </VerticalLayout>
</Window>)";

} // namespace

class Layouts : public DuiTest {};

TEST_F(Layouts, ElementsBecomeControlsWithTheirAttributes)
{
    auto* w = new TestWnd(kPanel);
    w->deleteOnFinal = true;
    HWND h = w->Open();
    ASSERT_TRUE(IsWindow(h));
    CPaintManagerUI& pm = w->pm();

    // The Window element: size, frame, fonts, defaults.
    RECT rc;
    // A client rectangle starts at 0,0, so right and bottom are the width and height. They equal
    // the Window element's size although Open passes zeros.
    GetClientRect(h, &rc);
    EXPECT_EQ(rc.right, 400);
    EXPECT_EQ(rc.bottom, 300);
    EXPECT_EQ(pm.GetCaptionRect().bottom, 30);
    EXPECT_EQ(pm.GetSizeBox().left, 5);
    EXPECT_EQ(pm.GetMinInfo().cx, 320);
    EXPECT_EQ(pm.GetMinInfo().cy, 200);
    EXPECT_EQ(pm.GetRoundCorner().cx, 4);
    TFontInfo* f2 = pm.GetFontInfo(2);
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(CDuiString(f2->sFontName), CDuiString(L"微软雅黑"));
    EXPECT_EQ(f2->iSize, 18);
    EXPECT_TRUE(f2->bBold);
    EXPECT_NE(pm.GetFont(2), pm.GetFont(0));
    EXPECT_EQ(pm.GetFont(7), pm.GetDefaultFontInfo()->hFont);  // unknown ids fall back

    // The tree.
    CControlUI* root = pm.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::wstring(root->GetClass()), L"VerticalLayoutUI");
    // The direct children are title, gap, body and status. The hidden gap counts, while the
    // controls nested in title and body do not.
    EXPECT_EQ(static_cast<CContainerUI*>(root)->GetCount(), 4);
    EXPECT_EQ(root->GetBkColor(), 0xFF242424u);
    auto* caption = static_cast<CLabelUI*>(pm.FindControl(L"caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetParent(), pm.FindControl(L"title"));
    EXPECT_EQ(std::wstring(caption->GetText()), L"行情提示");
    EXPECT_EQ(caption->GetFont(), 2);
    EXPECT_EQ(caption->GetTextColor(), 0xFFC8C8C8u);
    // The mask keeps just the two bits that align and endellipsis set, so other style bits do not
    // affect the comparison.
    EXPECT_EQ(caption->GetTextStyle() & (DT_RIGHT | DT_END_ELLIPSIS), UINT(DT_RIGHT | DT_END_ELLIPSIS));
    auto* ok = static_cast<CButtonUI*>(pm.FindControl(L"okbtn"));
    ASSERT_NE(ok, nullptr);
    // The cast above does not check the class. A non-null answer here shows that the control
    // itself claims to be a button.
    EXPECT_NE(ok->GetInterface(DUI_CTR_BUTTON), nullptr);
    EXPECT_EQ(ok->GetTextColor(), 0xFF112233u);  // from the Default element
    EXPECT_EQ(ok->GetHotBkColor(), 0xFFDC143Cu);
    EXPECT_EQ(ok->GetFont(), 2);  // its own attribute wins over the default
    EXPECT_EQ(std::wstring(ok->GetToolTip()), L"确认");
    // Lookup by name also finds hidden and disabled controls, so their state can be read here and
    // changed later.
    EXPECT_FALSE(pm.FindControl(L"gap")->IsVisible());
    EXPECT_FALSE(pm.FindControl(L"status")->IsEnabled());
    EXPECT_EQ(std::wstring(pm.FindControl(L"status")->GetUserData()), L"s1");
    EXPECT_EQ(pm.FindControl(L"nothere"), nullptr);
    EXPECT_TRUE(w->initCalled);
    EXPECT_EQ(w->CountNotes(L"windowinit"), 1);

    // Finding by point gives the topmost control there.
    EXPECT_EQ(pm.FindControl(CenterOf(ok)), ok);
    // The floater covers (12,53)-(62,77), with its centre at (37,65). The stacked fill1 covers
    // (2,59)-(396,225) and so contains that point too, yet the floater must be the one found.
    EXPECT_EQ(pm.FindControl(CenterOf(pm.FindControl(L"floater"))), pm.FindControl(L"floater"));
    DestroyWindow(h);
}

TEST_F(Layouts, ChildrenArePlacedByTheStackingRules)
{
    auto* w = new TestWnd(kPanel);
    w->deleteOnFinal = true;
    HWND h = w->Open();
    CPaintManagerUI& pm = w->pm();
    // Client 400x300, root inset 2,3,4,5: inner box (2,3)-(396,295).
    struct Case {
        const wchar_t* name;
        // In client coordinates, with right and bottom just past the last pixel. In the title row
        // the inner width is 394: less 120, 60+6 and two gaps of 4, the spacer gets 200, from 126
        // to 326. The button's padding of 5 above and below turns 3-33 into 8-28.
        RECT pos;
    } cases[] = {
        {L"root", Rect(0, 0, 400, 300)},
        {L"title", Rect(2, 3, 396, 33)},
        // Horizontal: fixed 120 and 60(+6 right padding), 4 between; the spacer takes the rest.
        {L"caption", Rect(2, 3, 122, 33)},
        {L"spacer", Rect(126, 3, 326, 33)},
        {L"okbtn", Rect(330, 8, 390, 28)},
        // The hidden gap takes no room; body is flexible, status fixed at the bottom.
        {L"body", Rect(2, 33, 396, 271)},
        {L"status", Rect(2, 271, 396, 295)},
        // Vertical: 20 fixed (width limited to 100), then two flexible sharing
        // 238-20-12=206: the second is held at 40, the first takes the rest.
        {L"line1", Rect(2, 33, 102, 53)},
        {L"fill1", Rect(2, 59, 396, 225)},
        {L"fill2", Rect(2, 231, 396, 271)},
        // Floating: at pos relative to the parent, not stacked.
        {L"floater", Rect(12, 53, 62, 77)},
    };
    // The column adds up in the same way. The inner height of 292 less 30 and 24 leaves the body
    // 238, from 33 to 271. An even split of 206 would give both fills 103; with fill2 held at 40,
    // fill1 gets 166, from 59 to 225. The floater adds its pos to the body's corner: 10+2 and
    // 20+33.
    for (const Case& c : cases) {
        CControlUI* ctl = pm.FindControl(c.name);
        // Ends the test before a null control is used. The name goes into each message because all
        // the cases fail on the same source line.
        ASSERT_NE(ctl, nullptr) << c.name;
        EXPECT_TRUE(SameRect(ctl->GetPos(), c.pos)) << c.name << " at " << Show(ctl->GetPos());
    }
    // Showing the gap and changing a size lays out again on the next paint.
    pm.FindControl(L"gap")->SetVisible(true);
    pm.FindControl(L"status")->SetFixedHeight(30);
    // The new positions are worked out while messages are pumped; read before this, they would
    // still be the old ones. The gap then takes 33-43 and the status grows upwards from 295 to
    // 265, which leaves the body 222.
    pt::Pump();
    EXPECT_TRUE(SameRect(pm.FindControl(L"gap")->GetPos(), Rect(2, 33, 396, 43)));
    EXPECT_TRUE(SameRect(pm.FindControl(L"status")->GetPos(), Rect(2, 265, 396, 295)));
    DestroyWindow(h);
}

namespace {

// An option that shows its state in its font id: 4 when selected, 2 when not. Reading the font
// tells a test whether a change of selection went through this override.
class COption2UI : public COptionUI {
public:
    void Selected(bool bSelected, bool bTriggerEvent = true) override
    {
        // Set before the base call, so whatever that call triggers already finds the new font.
        SetFont(bSelected ? 4 : 2);
        COptionUI::Selected(bSelected, bTriggerEvent);
    }
};

} // namespace

TEST_F(Layouts, UnknownTagsAreOfferedToTheBuilderCallback)
{
    auto* w = new TestWnd(LR"(<Window size="200,100">
      <HorizontalLayout>
        <Option2 name="Option0" text="账号登录" group="switch" selected="true" width="80"/>
        <Option name="Option1" text="手机登录" group="switch" width="80"/>
        <Bogus name="lost"><Button name="inside"/></Bogus>
      </HorizontalLayout>
    </Window>)");
    w->deleteOnFinal = true;
    // Set before Open, because the tree is built while the window is created. Returning null
    // declines the tag; a control made here becomes part of the tree, which frees it.
    w->factory = [](LPCTSTR cls) -> CControlUI* {
        return _wcsicmp(cls, L"Option2") == 0 ? new COption2UI : nullptr;
    };
    HWND h = w->Open();
    ASSERT_TRUE(IsWindow(h));
    // Only the tags the library does not know are asked for.
    EXPECT_EQ(w->askedFor, (std::vector<std::wstring>{L"Option2", L"Bogus"}));
    // A checked cast, so a non-null result proves that the object is the one the factory made and
    // not the library's own option.
    auto* opt0 = dynamic_cast<COption2UI*>(w->pm().FindControl(L"Option0"));
    ASSERT_NE(opt0, nullptr);
    EXPECT_TRUE(opt0->IsSelected());
    EXPECT_EQ(opt0->GetFont(), 4);  // its override ran for the layout's selected="true"
    EXPECT_EQ(std::wstring(opt0->GetGroup()), L"switch");
    // A tag nobody makes is left out with its children.
    EXPECT_EQ(w->pm().FindControl(L"lost"), nullptr);
    EXPECT_EQ(w->pm().FindControl(L"inside"), nullptr);
    // The custom option works as an option of its group.
    auto* opt1 = static_cast<COptionUI*>(w->pm().FindControl(L"Option1"));
    // Both options are in the group named switch, so selecting this one deselects the other. That
    // goes through the override with false, which is what puts the font back to 2 below.
    ClickControl(h, opt1);
    EXPECT_TRUE(opt1->IsSelected());
    EXPECT_FALSE(opt0->IsSelected());
    EXPECT_EQ(opt0->GetFont(), 2);
    DestroyWindow(h);
}

TEST_F(Layouts, IncludedFilesChildLayoutsAndTabPages)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("dui_layouts_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir);
    // Makes the folders a name needs and writes the text unchanged. The stream is closed at the
    // end of the statement, so each file is complete before the next step.
    auto write = [&](const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    };
    write("Dialog/white/LoginDlg/account.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VerticalLayout name=\"pageAccount\">"
          "<Edit name=\"UserEdt\" height=\"30\" tipvalue=\"请输入账号\"/></VerticalLayout>");
    // Here the page is wrapped in a Window element, while account.xml has the page itself as its
    // root. Both forms must end up as a tab page.
    write("Dialog/white/LoginDlg/phone.xml",
          "<Window><VerticalLayout name=\"pagePhone\"><Label name=\"hint\" text=\"手机\"/></VerticalLayout></Window>");
    write("Dialog/white/LoginDlg/row.xml", "<Label name=\"included\" text=\"行\" height=\"20\"/>");
    // The Include path uses backslashes and the ChildLayout paths use forward slashes, so both
    // separators have to lead to the same folder.
    write("Dialog/white/LoginDlg/main.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="300,200">
  <VerticalLayout>
    <Include source="Dialog\white\LoginDlg\row.xml"/>
    <TabLayout name="TabLayoutMain" selectedid="0">
      <ChildLayout xmlfile="Dialog/white/LoginDlg/account.xml"/>
      <ChildLayout xmlfile="Dialog/white/LoginDlg/phone.xml"/>
    </TabLayout>
  </VerticalLayout>
</Window>)");
    // Replaces the path from the fixture and must come before Open, which reads the layout files.
    // The next test's set-up sets it again.
    CPaintManagerUI::SetResourcePath((dir.wstring() + L"/").c_str());
    auto* w = new TestWnd(L"Dialog\\white\\LoginDlg\\main.xml");
    w->deleteOnFinal = true;
    HWND h = w->Open();
    ASSERT_TRUE(IsWindow(h));
    CPaintManagerUI& pm = w->pm();
    EXPECT_NE(pm.FindControl(L"included"), nullptr);
    auto* tab = static_cast<CTabLayoutUI*>(pm.FindControl(L"TabLayoutMain"));
    ASSERT_NE(tab, nullptr);
    // Both pages must be there before the test goes on, since it selects index 1 below.
    ASSERT_EQ(tab->GetCount(), 2);
    CControlUI* account = pm.FindControl(L"pageAccount");
    CControlUI* phone = pm.FindControl(L"pagePhone");
    ASSERT_TRUE(account && phone);
    EXPECT_TRUE(account->IsVisible());
    EXPECT_FALSE(phone->IsVisible());
    EXPECT_EQ(std::wstring(static_cast<CEditUI*>(pm.FindControl(L"UserEdt"))->GetTipValue()), L"请输入账号");
    // Switching pages shows one, hides the other and notifies.
    EXPECT_TRUE(tab->SelectItem(1));
    pt::Pump();
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_FALSE(account->IsVisible());
    EXPECT_TRUE(phone->IsVisible());
    // Being visible is not enough: a height above 0 shows that the page was also laid out after
    // the switch, during the pump above.
    EXPECT_GT(phone->GetHeight(), 0);
    // Counted from the window's creation, so choosing page 0 through selectedid must not have
    // added a note of its own.
    EXPECT_EQ(w->CountNotes(L"tabselect", L"TabLayoutMain"), 1);
    DestroyWindow(h);
    // Comes after the window is destroyed, so the files stay in place for as long as it exists.
    fs::remove_all(dir);
}

TEST_F(Layouts, BadMarkupBuildsNothing)
{
    CMarkup markup;
    EXPECT_FALSE(markup.Load(L"<Window><VerticalLayout></Window>"));
    // Zeroed first, so a first character other than 0 can only come from the error message.
    wchar_t msg[200] = {0};
    markup.GetLastErrorMessage(msg, 200);
    EXPECT_NE(msg[0], 0);
    CDialogBuilder builder;
    // Text that starts with '<' is taken as markup and anything else as a file name, so these two
    // lines cover a parse error and a missing file.
    EXPECT_EQ(builder.Create(L"<Window><Label></Window>"), nullptr);
    EXPECT_EQ(builder.Create(L"no-such-layout.xml"), nullptr);
    // A window whose layout cannot be built is not created.
    TestWnd w(L"no-such-layout.xml");
    // Create is called directly because its result is what counts. The object is on the stack,
    // which is allowed because deleteOnFinal stays false.
    EXPECT_EQ(w.Create(nullptr, L"x", WS_POPUP, 0), nullptr);
    // Attribute lists: both quote kinds, nested single quotes in double quotes.
    CButtonUI b;
    // No window or paint manager is needed for this. The single quotes inside the double-quoted
    // value belong to the value and are kept, so the whole picture description arrives as one
    // attribute.
    b.ApplyAttributeList(L"name=\"b1\" text='取消' normalimage=\"file='a.png' source='0,0,4,4'\"");
    EXPECT_EQ(std::wstring(b.GetName()), L"b1");
    EXPECT_EQ(std::wstring(b.GetText()), L"取消");
    EXPECT_EQ(std::wstring(b.GetNormalImage()), L"file='a.png' source='0,0,4,4'");
}

TEST_F(Layouts, TheSkinZipIsResource2601)
{
    // The instance set by the fixture, whose resources are searched here. The id is the one
    // TestWnd::GetResourceID returns.
    HINSTANCE inst = CPaintManagerUI::GetInstance();
    HRSRC res = FindResourceW(inst, MAKEINTRESOURCE(2601), L"ZIPRES");
    ASSERT_NE(res, nullptr);
    DWORD size = SizeofResource(inst, res);
    auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(inst, res)));
    // The size is checked first, so that the four bytes compared below are certain to be there.
    ASSERT_GT(size, 100u);
    ASSERT_NE(bytes, nullptr);
    // These four bytes begin a zip's first file header. The length is given because the data is
    // not a terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), std::string("PK\x03\x04", 4));

    // The setter takes a pointer that is not const, hence the cast. The bytes are the module's own
    // resource data: they are not freed here, and they stay valid while the module is loaded.
    CPaintManagerUI::SetResourceZip(const_cast<unsigned char*>(bytes), size);
    EXPECT_FALSE(CPaintManagerUI::GetResourceZip().IsEmpty());
    // Paths inside the zip match with either separator and in any case.
    for (const wchar_t* name : {L"Tips\\black\\TipOk.xml", L"Tips/White/TipYesNoCancel.xml",
                                L"tips\\white\\TipIndexHelp.xml"}) {
        // A new object for each name, so no result can come from the load before it.
        CMarkup m;
        EXPECT_TRUE(m.LoadFromFile(name)) << std::wstring(name).size();
        EXPECT_EQ(std::wstring(m.GetRoot().GetName()), L"Window");
    }
    TImageInfo* img = CRenderEngine::LoadImage(L"Tips/black/common/icon_close.png");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->nX, 36);
    EXPECT_EQ(img->nY, 12);
    EXPECT_TRUE(img->bAlpha);
    // LoadImage hands the picture to the caller, who has to release it with FreeImage.
    CRenderEngine::FreeImage(img);
    CMarkup missing;
    // The zip is still set here, so a name it does not hold has to make the load fail.
    EXPECT_FALSE(missing.LoadFromFile(L"Tips/black/NoSuch.xml"));
}
