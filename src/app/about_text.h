#pragma once
// The texts of the about box, in the active language.

#include <string>
#include <vector>

#include "util/language.h"

namespace ktr {

// Where newer versions and the documentation are found. The workbench has no
// web site of its own, so the about box points at the project's README.
inline constexpr const char* kProjectReference = "README.md";
inline constexpr const char* kCompanyName = "KTR Motion";

// The five lines of the about box's text pane, replacing what it held.
std::vector<std::string> AboutLines(Language lang);
// The line under the company name that stands where an e-mail address would.
std::string AboutContactLine(Language lang);

}  // namespace ktr
