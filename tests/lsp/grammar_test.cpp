// The editor grammar shipped for other editors colours the same words the
// compiler knows.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "compiler/vocabulary.h"

namespace ktr {
namespace {

// Reads a JSON file under editors/zml of the source tree. Parsing runs with exceptions off, so a
// missing or malformed file gives a discarded value that callers test with is_discarded(), and the
// EXPECT names the file that could not be opened.
nlohmann::json Load(const std::string& relative) {
  std::ifstream in(std::string(KTR_SOURCE_DIR) + "/editors/zml/" + relative);
  EXPECT_TRUE(in.good()) << relative;
  return nlohmann::json::parse(in, nullptr, false);
}

// True only when the regex covers the whole text: the first match must start at 0 and span every
// character, so a pattern that hits only a prefix, as SET does in SETTING, counts as no match.
bool Matches(const std::string& pattern, const std::string& text) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) && m.position(0) == 0 && m.length(0) == long(text.size());
}

TEST(EditorGrammar, ColoursEveryWordOfTheVocabulary) {
  const nlohmann::json g = Load("syntaxes/zml.tmLanguage.json");
  ASSERT_FALSE(g.is_discarded());
  const auto& repo = g["repository"];
  const std::string keywords = repo["keywords"]["match"];
  // The registers rule holds two patterns: the first for registers that take an index, tried with
  // a sample index 12 appended, and the second for plain names.
  const std::string indexed = repo["registers"]["patterns"][0]["match"];
  const std::string plain = repo["registers"]["patterns"][1]["match"];
  const std::string constants = repo["constants"]["match"];
  for (const Keyword& k : kKeywords) EXPECT_TRUE(Matches(keywords, std::string(k.name))) << k.name;
  for (std::string_view w : kMotionWords) EXPECT_TRUE(Matches(keywords, std::string(w))) << w;
  for (const RegisterInfo& r : kRegisters) {
    if (r.indexed)
      EXPECT_TRUE(Matches(indexed, std::string(r.name) + "12")) << r.name;
    else
      EXPECT_TRUE(Matches(plain, std::string(r.name))) << r.name;
  }
  for (const NamedConstant& c : kNamedConstants) EXPECT_TRUE(Matches(constants, std::string(c.name))) << c.name;
  // A user's name that only starts like a word stays uncoloured.
  EXPECT_FALSE(Matches(keywords, "SETTING"));
  EXPECT_FALSE(Matches(plain, "POSX"));
}

TEST(EditorGrammar, TheExtensionPointsAtItsFiles) {
  const nlohmann::json p = Load("package.json");
  ASSERT_FALSE(p.is_discarded());
  EXPECT_EQ(p["contributes"]["languages"][0]["extensions"][0], ".prg");
  const std::string grammar = p["contributes"]["grammars"][0]["path"];
  // Load resolves each path read from package.json against editors/zml, so the grammar and the
  // language configuration must sit where the manifest points.
  EXPECT_FALSE(Load(grammar).is_discarded());
  EXPECT_FALSE(Load(p["contributes"]["languages"][0]["configuration"].get<std::string>()).is_discarded());
}

}  // namespace
}  // namespace ktr
