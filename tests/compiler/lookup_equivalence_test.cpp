// The compiler's quick paths against the plain rules they replace: hashed
// lookups against an ordered walk of the table, the one-scan comment
// stripping against the step-by-step rule, the integer conversion against the
// general decimal conversion.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <random>
#include <string>

#include "compiler/compile_codes.h"
#include "compiler/line_scanner.h"
#include "compiler/operands.h"
#include "compiler/symbol_tables.h"
#include "compiler/vocabulary.h"

namespace ktr {
namespace {

// Names that are not in any table but resemble those that are.
const std::vector<std::string> kNearMisses = {
    "",
    "set",
    "SETX",
    "SE",
    "ENDI",
    "ENDIFF",
    "OUTP",
    "OUTPUTS1",
    "TIMC",
    "CFGINT_TICK_10MS",
    "M",
    "==",
    "<>",
    "&&&",
    "SQRT",
    "Min",
    "MODBUSR",
    "MODBUSR_INX",
    "VMAX ",
    " VMAX",
    "IN\x01",
    std::string(30, 'A'),
    "CFGINT_TICK_1000MS_",
    "\xA5",
    "0",
    "1",
};

// For each keyword the hashed index must equal its table position, and FindKeyword must return
// that very entry. Each register is found only with its own indexed flag. Operator codes are
// compared with the first matching table entry, so a symbol listed twice must answer with its
// first occurrence.
TEST(VocabularyLookup, EveryNameIsFoundWhereAnOrderedWalkFindsIt) {
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    EXPECT_EQ(KeywordIndex(kKeywords[i].name), int(i)) << kKeywords[i].name;
    EXPECT_EQ(FindKeyword(kKeywords[i].name), &kKeywords[i]);
  }
  for (const RegisterInfo& r : kRegisters) {
    EXPECT_EQ(FindRegister(r.name, r.indexed), &r) << r.name;
    EXPECT_EQ(FindRegister(r.name, !r.indexed), nullptr) << r.name;
    EXPECT_TRUE(IsRegisterName(r.name));
  }
  for (const OperatorCode& op : kComparisonOperators) {
    std::uint8_t walked = 0;
    for (const OperatorCode& o : kComparisonOperators)
      if (o.symbol == op.symbol) {
        // Only the low byte of the code is kept, matching the 8-bit value the lookup returns.
        walked = std::uint8_t(o.code & 0xFF);
        break;
      }
    EXPECT_EQ(ComparisonCode(op.symbol), walked) << op.symbol;
  }
  for (const OperatorCode& op : kExpressionOperators) {
    std::uint8_t walked = 0;
    for (const OperatorCode& o : kExpressionOperators)
      if (o.symbol == op.symbol) {
        walked = std::uint8_t(o.code & 0xFF);
        break;
      }
    EXPECT_EQ(ExpressionCode(op.symbol), walked) << op.symbol;
  }
  // Each near miss (case change, prefix, extra character, padding, non-ASCII byte, empty name)
  // must be rejected by every lookup.
  for (const std::string& miss : kNearMisses) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(KeywordIndex(miss), -1);
    EXPECT_FALSE(IsRegisterName(miss));
    EXPECT_FALSE(ComparisonCode(miss).has_value());
    EXPECT_FALSE(ExpressionCode(miss).has_value());
  }
}

// Random names are checked against a plain substring search over kForbiddenNameParts; the fixed
// seed makes every run test the same 20000 names.
TEST(VocabularyLookup, ForbiddenPartsAsSubstrings) {
  std::mt19937 rng(5);
  const std::string alphabet = "AZaz09_/\\[]()#%^$&-+;., \t@!*=<>";
  for (int n = 0; n < 20000; ++n) {
    // rng() % 6 gives lengths 0 to 5, so the empty name and single characters are covered too.
    std::string name(std::size_t(rng() % 6), ' ');
    for (char& c : name) c = alphabet[rng() % alphabet.size()];
    bool walked = false;
    for (std::string_view part : kForbiddenNameParts) walked = walked || name.find(part) != std::string::npos;
    ASSERT_EQ(ContainsForbiddenPart(name), walked) << "[" << name << "]";
  }
}

// 600 names drawn from 300 values must repeat. Definitions keep every pair, but Substitute must
// return the first value, and a name with no definition comes back unchanged. Variables are added
// only once, so Find must give the first index.
TEST(SymbolTables, HashedTablesAnswerAsAnOrderedWalk) {
  std::mt19937 rng(3);
  DefinitionTable defs;
  defs.Reset(RetentiveCodes{});
  VariableTable vars;
  vars.Clear();
  std::vector<std::string> names;
  for (int n = 0; n < 600; ++n) {
    std::string name = "N" + std::to_string(rng() % 300);
    names.push_back(name);
    defs.Append(name, std::to_string(n));  // duplicates allowed: the first pair wins
    if (vars.Find(name) < 0) vars.Add(name);
  }
  // Extra probes outside the random set, including the empty name; the ordered walk over entries()
  // decides what each should give.
  names.insert(names.end(), {"OFF", "MEM_RESET", "N", "N1000", ""});
  for (const std::string& name : names) {
    std::string_view walked = name;
    for (const auto& e : defs.entries())
      if (e.first == name) {
        walked = e.second;
        break;
      }
    EXPECT_EQ(defs.Substitute(name), walked) << name;
    int index = -1;
    for (std::size_t i = 0; i < vars.names().size(); ++i)
      if (vars.names()[i] == name) {
        index = int(i);
        break;
      }
    EXPECT_EQ(vars.Find(name), index) << name;
  }
  // Emptied tables forget every name but keep working.
  defs.Reset(RetentiveCodes{});
  vars.Clear();
  EXPECT_FALSE(defs.Contains("N1"));
  EXPECT_EQ(vars.Find("N1"), -1);
  // Add returns the new index, so the first name after Clear gets 0.
  EXPECT_EQ(vars.Add("N1"), 0);
  EXPECT_EQ(vars.Find("N1"), 0);
}

// LabelTable accepts duplicate names. Find must give the record index of the first entry, even
// when the probe has surrounding blanks. NamedElsewhere must say whether any entry other than
// except has the name. except runs from -1 to count, so indexes outside the table are covered.
TEST(SymbolTables, LabelLookupsAnswerAsAnOrderedWalk) {
  std::mt19937 rng(4);
  for (int round = 0; round < 200; ++round) {
    LabelTable labels;
    const int count = int(rng() % 140);
    // Up to 139 labels over only 60 names, so most rounds hold duplicates.
    for (int i = 0; i < count; ++i) labels.Append("L" + std::to_string(rng() % 60), i);
    // Probes L60 to L69 are never appended, so Find must also return empty.
    for (int probe = 0; probe < 70; ++probe) {
      const std::string name = "L" + std::to_string(probe);
      std::optional<std::int32_t> first;
      for (int i = 0; i < labels.count(); ++i)
        if (labels.entry(i).name == name) {
          first = labels.entry(i).recordIndex;
          break;
        }
      ASSERT_EQ(labels.Find(name), first) << name;
      ASSERT_EQ(labels.Find(" " + name + "\t"), first) << name;
      for (int except = -1; except <= labels.count(); ++except) {
        bool elsewhere = false;
        for (int i = 0; i < labels.count(); ++i) elsewhere = elsewhere || (i != except && labels.entry(i).name == name);
        ASSERT_EQ(labels.NamedElsewhere(name, except), elsewhere) << name << " except " << except;
      }
    }
  }
}

// The comment rule step by step, as plain substring searches.
bool ReferenceStrip(BlockCommentState& state, std::string_view& line) {
  // Blank lines and lines starting with // compile nothing; a later // cuts the rest of the line.
  line = TrimBlanks(line);
  const std::size_t slashes = line.find("//");
  if (line.empty() || slashes == 0) return false;
  if (slashes != std::string_view::npos) line = TrimBlanks(line.substr(0, slashes));
  const std::size_t open = line.find("/*");
  if (open == 0) {
    state.inBlockComment = true;
  } else if (open != std::string_view::npos) {
    if (line.substr(open).find("*/", 2) == std::string_view::npos) state.blockCommentPending = true;
    line = TrimBlanks(line.substr(0, open));
  }
  if (line.find("*/") != std::string_view::npos) {
    state.inBlockComment = false;
    return false;
  }
  return !state.inBlockComment;
}

// Each token is followed by "|", so an empty list joins to an empty string and a single empty
// token to "|".
std::string Join(const TokenList& t) {
  std::string s;
  for (std::string_view x : t) (s += x) += '|';
  return s;
}

// Random lines of up to 10 characters from slashes, stars, blanks, a letter, a digit and a tab,
// six per program through one context. The reference's pending flag becomes an open block before
// the next line. The compiler must already have done that, so its own pending flag must always
// read false after ClassifyLine.
TEST(CommentStripping, OneScanAgreesWithTheStepByStepRule) {
  std::mt19937 rng(9);
  const std::string alphabet = "//**  A1\t";
  for (int program = 0; program < 20000; ++program) {
    CompilerContext ctx;
    ctx.BeginPass();
    BlockCommentState ref;
    for (int l = 0; l < 6; ++l) {
      std::string line(std::size_t(rng() % 11), ' ');
      for (char& c : line) c = alphabet[rng() % alphabet.size()];
      std::string_view stripped = line;
      const bool compiles = ReferenceStrip(ref, stripped);
      if (ref.blockCommentPending) {
        ref.blockCommentPending = false;
        ref.inBlockComment = true;
      }
      const ClassifiedLine c = ClassifyLine(ctx, line);
      ASSERT_EQ(c.lineClass != kLineNothing, compiles) << "[" << line << "]";
      ASSERT_EQ(ctx.comments.inBlockComment, ref.inBlockComment) << "[" << line << "]";
      ASSERT_EQ(ctx.comments.blockCommentPending, false);
      // For lines that compile, the tokens must match TokenizeLine run on the reference's stripped
      // text.
      if (compiles) {
        ASSERT_EQ(Join(c.tokens), Join(TokenizeLine(stripped).tokens)) << "[" << line << "]";
      }
    }
  }
}

// Fixed texts cover leading zeros, values just past 16777216 where float stops holding every
// integer, and 18-digit numbers. 20000 random integers of 1 to 18 digits follow. Each must parse
// as a convertible Integer whose float equals strtof's, so rounding of large values matches the
// general conversion.
TEST(ParseNumber, IntegersConvertAsTheGeneralConversionDoes) {
  std::mt19937_64 rng(1);
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "00012",
                                    "16777215",
                                    "16777216",
                                    "16777217",
                                    "16777219",
                                    "33554435",
                                    "2147483647",
                                    "4294967295",
                                    "999999999999999999",
                                    "123456789012345678",
                                    "9007199254740993",
                                    "-16777217",
                                    "-1"};
  for (int n = 0; n < 20000; ++n) {
    const int digits = 1 + int(rng() % 18);
    std::string t = (rng() % 2) ? "-" : "";
    for (int d = 0; d < digits; ++d) t += char('0' + rng() % 10);
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    const ParsedNumber p = ParseNumber(t);
    ASSERT_EQ(p.kind, NumberKind::Integer) << t;
    ASSERT_TRUE(p.convertible) << t;
    const float general = std::strtof(t.c_str(), nullptr);
    // Bit patterns are compared rather than values, so "-0" must also keep its sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(p.value), std::bit_cast<std::uint32_t>(general)) << t;
  }
}

}  // namespace
}  // namespace ktr
