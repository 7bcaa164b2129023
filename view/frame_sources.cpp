#include "view/frame_sources.h"

#include <cstring>
#include <type_traits>

// Compared byte for byte, so a field added is compared with the rest; a
// gap between fields would hold bytes of no value and fails the build.
static_assert(std::has_unique_object_representations_v<frame_view>, "frame_view has no padding");
static_assert(std::has_unique_object_representations_v<notice_view>, "notice_view has no padding");

bool same_frame(const frame_view &a, const frame_view &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_notice(const notice_view &a, const notice_view &b) { return std::memcmp(&a, &b, sizeof a) == 0; }
