#pragma once
// Sizes of records that both the compiler's image and the upload messages
// carry, defined once so headers of both sides can meet in one file.

#include <cstddef>

namespace ktr {

// One position: byte 0, the used bits, four f32 coordinates.
inline constexpr std::size_t kPositionRecordSize = 18;

}  // namespace ktr
