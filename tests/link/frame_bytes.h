#pragma once
// Framed messages and byte runs, the raw material of the stream tests.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "link/link_frame.h"

namespace ktr::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Frame(std::initializer_list<std::uint8_t> message) {
  const Bytes m(message);
  return BuildFrame(m.data(), m.size());
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace ktr::testing
