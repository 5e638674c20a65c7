// The embedded assessment service's data file, compiled in (resources/warzone/assessment.json).
#pragma once

namespace zvq_cloudengine::detail {
extern const char* const kWarZoneAssessment;
}
