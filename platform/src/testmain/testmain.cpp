// main() shared by every test executable: an offscreen Qt application with a
// desktop-sized screen, so windows, fonts and painting behave as in the program.
#include "core/application.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen screen defaults to 800x600; the program expects a desktop.
    if (!std::getenv("QT_QPA_OFFSCREEN_SCREEN_SIZE"))
        setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "1920x1080", 0);
    // Tests never touch the user's own settings: every per-user folder the layer
    // uses points into a private temporary folder for this run.
    // Child processes that tests start share their parent's folder.
    const char* inherited = std::getenv("VEXA_TEST_HOME");
    std::string home = inherited ? inherited : "/tmp/vexa-test-home-" + std::to_string(getpid());
    std::filesystem::create_directories(home);
    setenv("VEXA_TEST_HOME", home.c_str(), 1);
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        std::string dir = home + "/" + var;
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        setenv(var, dir.c_str(), 1);
    }
    platform::core::Application app(argc, argv);  // the program's own, as windows expect
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (!inherited) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
