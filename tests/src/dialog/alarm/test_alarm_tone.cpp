// The user's own alarm tone: a WAV file replaces the kept copy; anything else is refused with
// a message and leaves the kept copy as it was.
#include "dialog/alarm/AlarmTone.h"

#include "app/AppServices.h"
#include "commonlib/FileUtil.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a small file with the marks of a WAV header. The sample byte fills the last eight bytes,
// so two tones can be told apart by content.
std::string WaveBytes(char cSample)
{
    std::string s = "RIFF";
    // The length is given because the text would otherwise end at its first zero byte.
    s += std::string("\x24\x00\x00\x00", 4);
    s += "WAVEfmt ";
    s += std::string(16, '\0');
    s += "data";
    s += std::string(4, '\0');
    s += std::string(8, cSample);
    return s;
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& p)
{
    std::string s;
    ReadFileToString(p.wstring().c_str(), s);
    return s;
}

TEST(AlarmTone, OnlyAWaveFileReplacesTheKeptTone)
{
    const fs::path dir = fs::temp_directory_path() / ("vexa_tone_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The "alarm" folder does not exist yet, and the first installation has to create it.
    const fs::path target = dir / "alarm" / "CustomAlarm.wav";
    WriteBytes(dir / "first.wav", WaveBytes('a'));
    WriteBytes(dir / "second.wav", WaveBytes('b'));
    WriteBytes(dir / "text.wav", "not a sound at all");
    WriteBytes(dir / "short.wav", "RIFF");

    std::vector<std::wstring> boxes;
    // Takes the place of the message box, so nothing waits for a user. The old sink is kept for
    // the end.
    const auto oldSink = app_services::SetTipsBoxSink(
        [&](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return IDOK;
        });
    auto install = [&](const fs::path& from, const fs::path& to) {
        return InstallUserTone(CString(from.wstring().c_str()), CString(to.wstring().c_str()), nullptr);
    };
    // The rows run in order on one target. The refused ones expect the 'a' of the first row to be
    // still there, and the last row turns it into 'b'.
    struct Case {
        const char* what;
        fs::path from;
        fs::path to;
        bool installed;
        char keptSample;  // the kept tone afterwards (0: none)
    } const cases[] = {
        {"a first tone makes the folder", dir / "first.wav", target, true, 'a'},
        {"a text file named .wav", dir / "text.wav", target, false, 'a'},
        {"a file too short for a header", dir / "short.wav", target, false, 'a'},
        {"a file that is gone", dir / "missing.wav", target, false, 'a'},
        {"a target that is a folder", dir / "second.wav", dir / "alarm", false, 'a'},
        {"another tone replaces it", dir / "second.wav", target, true, 'b'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        EXPECT_EQ(install(c.from, c.to), c.installed);
        EXPECT_EQ(boxes.size(), c.installed ? 0u : 1u) << "a refusal tells the user";
        // The whole content is compared, so a refusal that had already written part of a file
        // would show.
        EXPECT_EQ(ReadBytes(target), WaveBytes(c.keptSample));
    }
    EXPECT_TRUE(IsWaveFile(CString(target.wstring().c_str())));
    EXPECT_FALSE(IsWaveFile(CString()));
    // The sink refers to the local list of boxes and must be taken out before that list is gone.
    app_services::SetTipsBoxSink(oldSink);
    fs::remove_all(dir);
}

}  // namespace
