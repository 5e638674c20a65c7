// main() shared by every test executable: an offscreen Qt application with a
// desktop-sized screen, so windows, fonts and painting behave as in the program.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen screen defaults to 800x600; the program expects a desktop.
    if (!std::getenv("QT_QPA_OFFSCREEN_SCREEN_SIZE"))
        setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "1920x1080", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
