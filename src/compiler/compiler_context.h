#pragma once
// The state one pass over a program reads and changes: symbol tables, the
// block-comment state and what the compile was configured with.

#include <functional>
#include <string_view>

#include "compiler/symbol_tables.h"
#include "compiler/vocabulary.h"

namespace ktr {

struct BlockCommentState {
  bool inBlockComment = false;       // the line is inside a block comment
  bool blockCommentPending = false;  // a block comment begins after this line
};

// Answers whether name (Windows-1250 bytes) names a position of the position table.
using PositionNameQuery = std::function<bool(std::string_view name)>;

inline constexpr int kDefaultVariableLimit = 128;

struct CompilerContext {
  DefinitionTable definitions;
  VariableTable variables;
  LabelTable labels;
  BlockCommentState comments;

  RetentiveCodes retentive;
  int variableLimit = kDefaultVariableLimit;
  PositionNameQuery isPositionName;

  // Every pass starts from the named constants, no variables and no open comment.
  void BeginPass() {
    definitions.Reset(retentive);
    variables.Clear();
    comments = BlockCommentState{};
  }
};

}  // namespace ktr
