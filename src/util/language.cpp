/*
 * Holds the process-wide active language, Polish until SetCurrentLanguage changes it.
 */
#include "util/language.h"

namespace ktr {

namespace {
Language g_language = Language::Polish;
}

Language CurrentLanguage() { return g_language; }
void SetCurrentLanguage(Language lang) { g_language = lang; }

}  // namespace ktr
