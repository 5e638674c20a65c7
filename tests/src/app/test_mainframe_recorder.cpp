// The frame's hosting of the quote recorder: created and started by the login completion when
// ./sqlconfig.xml exists (once), none without the file, its timer handed on, and stopped and
// deleted with the frame.
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "centerhub/AbsCenterManager.h"
#include "platform_test.h"
#include "stores/RecordDataCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs a frame against a stub centre that counts listener registrations, which makes the
// recorder's start and stop visible from outside. The fixture moves the process into a temporary
// directory, because the configuration and the database use relative paths, then loads the frame.
// Tests send the completion message directly and look at the recorder and the count, so a
// configuration has to be written before that message.
class ListenerCenter : public apptest::StubCenter {
public:
    int listeners = 0;
    void AddDataListner(CViewDataListner*) override { ++listeners; }
    void DelDataListner(CViewDataListner*) override { --listeners; }
};

// Supplies the stub in place of a real centre and republishes two inherited members so that tests
// can call them.
class RecorderFrame : public CMainFrame {
public:
    ListenerCenter* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
    using CMainFrame::OnQuoteRecorderTimer;
    using CMainFrame::GetQuoteRecorder;
};

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

struct RecorderFrameTest : ::testing::Test {
    void SetUp() override
    {
        home = apptest::MakeTestHome("framerec");
        // Saved before the change, so TearDown can go back.
        oldDir = fs::current_path();
        fs::current_path(home);
        app.m_pDocument = new CPlexarDoc;
        ASSERT_TRUE(app.m_pDocument->AcquireCenterManager());
        frame = new RecorderFrame;
        // Set before LoadFrame, so the frame already has its centre while the window is being
        // created.
        frame->center = &center;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        app.m_pMainWnd = frame;
        platform::test::Pump();
    }
    void TearDown() override
    {
        // The null test comes first because a test that destroys the frame itself clears the
        // pointer.
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
        // Keeps a quit message left by closing the main window from ending a later test's message
        // loop.
        apptest::DropQuitMessages();
        // Leave the directory before deleting it; Windows refuses to remove a process's current
        // directory. The error_code overload then reports failure without throwing.
        fs::current_path(oldDir);
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    // A configuration recording nothing into an SQLite file beside it.
    void WriteConfig()
    {
        std::ofstream("sqlconfig.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SqlConfig>"
               "<DataBase provider=\"SQLite\" address=\"local\" dbname=\"quotes.db\" username=\"u\" password=\"p\"/>"
               "<Merchs/><Circles><C value=\"1000\" reqtime=\"0\"/></Circles><MA/></SqlConfig>\n";
    }

    fs::path home, oldDir;
    NoRestartApp app;
    ListenerCenter center;
    RecorderFrame* frame = nullptr;
};

}  // namespace

TEST_F(RecorderFrameTest, NoConfigurationNoRecorder)
{
    frame->SendMessage(UM_CENTER_ALL_SYNCHRONISED);
    EXPECT_EQ(frame->GetQuoteRecorder(), nullptr);
    EXPECT_EQ(center.listeners, 0);
}

TEST_F(RecorderFrameTest, TheRecorderStartsOnceAndGoesWithTheFrame)
{
    WriteConfig();
    frame->SendMessage(UM_CENTER_ALL_SYNCHRONISED);
    CRecordDataCenter* rec = frame->GetQuoteRecorder();
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->IsRunning());
    EXPECT_EQ(center.listeners, 1);
    EXPECT_TRUE(fs::exists("quotes.db"));
    // SendMessage returns after the handler has run, so the pointer can be compared at once.
    frame->SendMessage(UM_CENTER_ALL_SYNCHRONISED);
    EXPECT_EQ(frame->GetQuoteRecorder(), rec);  // a later completion keeps the one recorder
    frame->OnQuoteRecorderTimer(CRecordDataCenter::kTimerId);
    frame->DestroyWindow();
    // Stops TearDown from using the destroyed frame. The count goes from 1 back to 0, so the
    // registration was undone exactly once.
    frame = nullptr;
    EXPECT_EQ(center.listeners, 0);  // stopped and unregistered
}
