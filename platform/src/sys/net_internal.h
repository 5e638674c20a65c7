// Shared libcurl set-up of the layer's HTTP client and URLDownloadToFile.
#pragma once

#include <curl/curl.h>

#include <string>

namespace platform::sys::net_impl {

// curl_global_init, once per process, before the first easy handle.
void GlobalInit();

enum class Scheme { Http, UnknownScheme, Invalid };
// http/https (any case) are the only schemes fetched.
Scheme CheckScheme(const std::string& url);

// Options every transfer shares: the URL, http/https only (redirects too), TLS
// verification, redirect limit, connect timeout, low-speed abort, the user
// agent, no signals (worker threads), gzip.
void ConfigureEasy(CURL* easy, const std::string& url, int connectTimeoutMs, bool followRedirects);

std::string CurrentUserAgent();
void SetCurrentUserAgent(const std::string& userAgent);

} // namespace platform::sys::net_impl
