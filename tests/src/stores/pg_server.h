// A PostgreSQL server of the test's own: a new cluster in a temporary folder, reached only
// through a Unix socket in that folder (no TCP port, so parallel runs never clash). The server
// refuses to run as root: under root it runs as the unprivileged user "nobody".
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dbtest {

class PgServer {
public:
    static constexpr int kPort = 5432;  // only names the socket file

    ~PgServer()
    {
        Stop();
        std::error_code ignored;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ignored);
    }

    // Creates the cluster and starts the server; false with the reason.
    bool Start(std::string& error)
    {
        namespace fs = std::filesystem;
        m_bin = FindBinaries();
        if (m_bin.empty()) {
            error = "no PostgreSQL server programs under /usr/lib/postgresql/*/bin (tools/setup installs them)";
            return false;
        }
        m_dir = fs::temp_directory_path() / ("vexa-pg-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        fs::create_directories(m_dir, ec);
        if (ec) {
            error = "cannot create " + m_dir.string();
            return false;
        }
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("nobody");
            if (!pw || ::chown(m_dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                error = "running as root and cannot hand the server's folder to the user nobody";
                return false;
            }
            m_prefix = std::string(std::filesystem::exists("/usr/sbin/runuser") ? "/usr/sbin/runuser" : "runuser") +
                       " -u nobody -- ";
        }
        ::chmod(m_dir.c_str(), 0755);
        const std::string init = m_prefix + Quote(m_bin + "/initdb") + " -D " + Quote(DataDir()) +
                                 " -U vexa -A trust -E UTF8 --locale=C -N > " + Quote(m_dir.string() + "/initdb.log") +
                                 " 2>&1";
        if (std::system(init.c_str()) != 0) {
            error = "initdb failed: " + ReadFile(m_dir / "initdb.log");
            return false;
        }
        if (!Resume()) {
            error = "the server did not start: " + ReadFile(m_dir / "server.log");
            return false;
        }
        return true;
    }

    // Starts the server again after Stop.
    bool Resume()
    {
        const std::string options = "-k " + m_dir.string() + " -p " + std::to_string(kPort) +
                                    " -c listen_addresses= -c fsync=off -c full_page_writes=off";
        const std::string cmd = m_prefix + Quote(m_bin + "/pg_ctl") + " -D " + Quote(DataDir()) + " -l " +
                                Quote((m_dir / "server.log").string()) + " -w -t 60 -o " + Quote(options) +
                                " start > /dev/null 2>&1";
        m_bRunning = std::system(cmd.c_str()) == 0;
        return m_bRunning;
    }

    // Stops the server; its clients lose their connections.
    bool Stop()
    {
        if (!m_bRunning)
            return true;
        const std::string cmd = m_prefix + Quote(m_bin + "/pg_ctl") + " -D " + Quote(DataDir()) +
                                " -m fast -w -t 60 stop > /dev/null 2>&1";
        m_bRunning = std::system(cmd.c_str()) != 0;
        return !m_bRunning;
    }

    std::string SocketDir() const { return m_dir.string(); }

private:
    static std::string Quote(const std::string& s) { return "'" + s + "'"; }
    std::string DataDir() const { return (m_dir / "data").string(); }

    static std::string ReadFile(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The bin folder of the newest installed server version.
    static std::string FindBinaries()
    {
        namespace fs = std::filesystem;
        std::vector<std::pair<int, std::string>> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
            const fs::path bin = entry.path() / "bin";
            if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl"))
                found.emplace_back(std::atoi(entry.path().filename().c_str()), bin.string());
        }
        if (found.empty())
            return {};
        return std::max_element(found.begin(), found.end())->second;
    }

    std::filesystem::path m_dir;
    std::string m_bin;
    std::string m_prefix;
    bool m_bRunning = false;
};

// One server for the whole test executable, whichever of its files use it.
class PgEnvironment : public ::testing::Environment {
public:
    static PgServer* Server() { return s_pServer; }
    static const std::string& Error() { return s_strError; }

    void SetUp() override
    {
        s_pServer = new PgServer;
        if (!s_pServer->Start(s_strError)) {
            delete s_pServer;
            s_pServer = nullptr;
        }
    }
    void TearDown() override
    {
        delete s_pServer;
        s_pServer = nullptr;
    }

private:
    static inline PgServer* s_pServer = nullptr;
    static inline std::string s_strError;
};

inline ::testing::Environment* const g_pPgEnvironment = ::testing::AddGlobalTestEnvironment(new PgEnvironment);

}  // namespace dbtest
