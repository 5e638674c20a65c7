#include "text_util.h"

#include "wincodepage.h"

namespace centerhub::detail {

// One converter for the whole program: the layer's.
std::string ToUtf8(std::wstring_view w)
{
    return platform::text::WideToUtf8(w);
}

std::wstring FromUtf8W(std::string_view s)
{
    return platform::text::Utf8ToWide(s);
}

}  // namespace centerhub::detail
