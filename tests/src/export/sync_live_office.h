// One headless LibreOffice for the whole test executable: started on first use with a profile
// folder of its own, on a pipe named after this process, ended when the tests end. The sync
// worker reaches it through VEXA_CALC_CONNECT.
#pragma once

#include "calcuno/CalcSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace synclive {

class LiveOffice : public ::testing::Environment {
public:
    static LiveOffice& Get()
    {
        static LiveOffice* s = [] {
            auto* p = new LiveOffice;
            ::testing::AddGlobalTestEnvironment(p);  // gtest owns it and calls TearDown at the end
            return p;
        }();
        return *s;
    }

    // Starts the office when needed; false with the reason when it cannot run here.
    bool Ensure(std::string& reason)
    {
        if (!m_tried) {
            m_tried = true;
            Start();
        }
        reason = m_reason;
        return m_session && m_session->IsConnected();
    }
    const std::string& Connect() const { return m_connect; }
    // The office's profile folder, as a file URL.
    std::string ProfileUrl() const { return "file://" + m_profile.string(); }
    // The test's own view of the office (to read cells, delete sheets, close documents).
    calcuno::CalcSession& Session() { return *m_session; }

    void TearDown() override
    {
        m_session.reset();  // ends the office it started
        if (!m_profile.empty()) {
            std::string left = ProcessUsing("-env:UserInstallation=file://" + m_profile.string());
            EXPECT_EQ(left, "") << "the office on the test's own profile outlived its session";
        }
        std::error_code ec;
        if (!m_profile.empty())
            std::filesystem::remove_all(m_profile, ec);
    }

private:
    // The first process whose command line holds this argument, empty when none does.
    static std::string ProcessUsing(const std::string& argument)
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (size_t at = 0; at < line.size();) {
                size_t end = line.find('\0', at);
                if (end == std::string::npos)
                    end = line.size();
                if (line.compare(at, end - at, argument) == 0)
                    return entry.path().filename().string() + " " + line.substr(0, line.find('\0'));
                at = end + 1;
            }
        }
        return {};
    }

    void Start()
    {
        if (calcuno::CalcSession::OfficeProgram().empty()) {
            m_reason = "LibreOffice (soffice) is not installed";
            return;
        }
        m_profile = std::filesystem::temp_directory_path() / ("vexa-sync-office-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_profile);
        m_connect = "pipe,name=vexa-sync-test-" + std::to_string(getpid());
        setenv("VEXA_CALC_CONNECT", m_connect.c_str(), 1);
        m_session = std::make_unique<calcuno::CalcSession>();
        calcuno::Status st = m_session->Connect(m_connect, true, true, 60000, "file://" + m_profile.string());
        if (st != calcuno::Status::Ok) {
            std::wstring e = m_session->LastError();
            m_reason = "headless LibreOffice did not start: " + std::string(e.begin(), e.end());
            m_session.reset();
        }
    }

    bool m_tried = false;
    std::string m_reason;
    std::string m_connect;
    std::filesystem::path m_profile;
    std::unique_ptr<calcuno::CalcSession> m_session;
};

} // namespace synclive
