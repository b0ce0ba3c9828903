#pragma once
// A text in the language the workbench shows, as a QString.

#include <QString>

#include "util/language.h"

namespace ktr {

inline QString QTr(const BiText& t) { return QString::fromUtf8(Tr(t)); }

}  // namespace ktr
