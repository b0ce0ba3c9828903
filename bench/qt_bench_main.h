#pragma once

namespace ktr::bench {

// What the shared main of the Qt benchmarks returns: a benchmark that checks
// outcomes as well as timing sets it to 1 when one was wrong.
inline int exitCode = 0;

}  // namespace ktr::bench
