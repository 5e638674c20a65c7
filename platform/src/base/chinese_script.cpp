// Simplified/traditional Chinese through OpenCC: one converter per direction, opened on
// first use.
#include "chinesescript.h"
#include "textinternal.h"

#include <opencc.h>

#include <mutex>
#include <string>
#include <sys/stat.h>

namespace platform::text {
namespace {

class ChineseScript {
public:
    explicit ChineseScript(const char* config) : m_config(config) {}
    ~ChineseScript()
    {
        if (m_handle)
            opencc_close(m_handle);
    }

    // The text converted, or unchanged when OpenCC has no data here.
    std::wstring Convert(const std::wstring& in)
    {
        std::call_once(m_once, [this] { Open(); });
        if (!m_handle || in.empty())
            return in;
        const std::string utf8 = WideToUtf8(in);
        std::lock_guard<std::mutex> lock(m_mutex);
        char* out = opencc_convert_utf8(m_handle, utf8.data(), utf8.size());
        if (!out)
            return in;
        std::wstring w = Utf8ToWide(out);
        opencc_convert_utf8_free(out);
        return w;
    }

private:
    void Open()
    {
        // Debian installs the configurations here; a bare name lets OpenCC search.
        const std::string full = std::string("/usr/share/opencc/") + m_config;
        struct stat st;
        opencc_t h = opencc_open(stat(full.c_str(), &st) == 0 ? full.c_str() : m_config);
        m_handle = h == reinterpret_cast<opencc_t>(-1) ? nullptr : h;
    }

    const char* m_config;
    opencc_t m_handle = nullptr;
    std::once_flag m_once;
    std::mutex m_mutex;
};

} // namespace

std::wstring ConvertChineseScript(const std::wstring& text, bool toTraditional)
{
    static ChineseScript traditional("s2t.json"), simplified("t2s.json");
    return (toTraditional ? traditional : simplified).Convert(text);
}

} // namespace platform::text
