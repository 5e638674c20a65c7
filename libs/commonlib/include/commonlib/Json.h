// JSON through commonlib: jsoncpp's Json::Value, Json::Reader, Json::FastWriter
// and Json::StyledWriter, as the program uses them (`#include <json/json.h>`
// works as well: commonlib's users get jsoncpp's include folder).
#pragma once

// Reader and the writers are the old interface; keep their use quiet.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <json/json.h>
#pragma GCC diagnostic pop
