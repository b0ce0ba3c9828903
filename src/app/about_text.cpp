/*
 * Builds the about box's text from bilingual constants, with BiText::get choosing the active
 * language's half; the program title and version come from app_config.h.
 */
#include "app/about_text.h"

#include "app/app_config.h"

namespace ktr {

std::vector<std::string> AboutLines(Language lang) {
  static constexpr BiText kPurpose{
      "Oprogramowanie słuzy do konfiguracji oraz programowania serwo-kontrolerów silników krokowych serii "
      "KTR-XXX.",
      "The software configures and programs the KTR-XXX series stepper-motor servo-controllers."};
  static constexpr BiText kNewest{"Najnowsze wersje znajdziesz na:  ", "The newest versions are found at:  "};
  // Five lines in a fixed order: title with version, a one-space spacer, the purpose, another
  // spacer, and where newer versions are found followed by the project reference.
  return {std::string(kProgramTitle) + " " + kProgramVersion, " ", kPurpose.get(lang), " ",
          std::string(kNewest.get(lang)) + kProjectReference + " (" +
              (lang == Language::English ? "the project's repository" : "repozytorium projektu") + ")"};
}

std::string AboutContactLine(Language lang) {
  static constexpr BiText kContact{"kontakt: zgłoszenia w repozytorium projektu (zob. README.md)",
                                   "contact: issues in the project's repository (see README.md)"};
  return kContact.get(lang);
}

}  // namespace ktr
