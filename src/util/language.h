#pragma once
// The user-interface language of texts that core builds at run time (status
// line, message boxes, state texts). Window captions are translated by the UI.

namespace ktr {

enum class Language { Polish = 0, English = 1 };

// One text in both languages, for texts the controller's replies select.
struct BiText {
  const char* pl;
  const char* en;
  const char* get(Language lang) const { return lang == Language::English ? en : pl; }
};

// The active language, switched by the language selection of the main window.
Language CurrentLanguage();
void SetCurrentLanguage(Language lang);
// The active language's text of t.
inline const char* Tr(const BiText& t) { return t.get(CurrentLanguage()); }

}  // namespace ktr
