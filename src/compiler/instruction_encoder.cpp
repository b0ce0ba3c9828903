/*
 * Turns a command's tokens into the bytes of one instruction record. EncodeCommand picks a helper
 * by opcode. Each helper resolves tokens through ResolveOperand into operand descriptors and
 * writes them at fixed byte offsets, an operand taking a type byte plus a 32-bit value. The first
 * failing check returns its error, already flagged through AsLineError. The work is done on a copy
 * of the record, so the caller's record changes only on success or on the new-variable warning.
 */
#include "compiler/instruction_encoder.h"

#include "compiler/compile_codes.h"
#include "compiler/operands.h"
#include "compiler/vocabulary.h"
#include "util/le_bytes.h"

namespace ktr {

namespace {

// The selector of the drive the single-axis motion commands act on: register
// MOT, drive 1.
constexpr std::uint8_t kDriveRegister = 6;
constexpr std::uint8_t kDriveNumber = 1;

// Resolves a source operand; a nonzero result is returned as the line's error.
int Source(CompilerContext& ctx, std::string_view token, OperandDescriptor& out) {
  // false resolves the token as a source rather than a destination; whatever nonzero code
  // ResolveOperand gives becomes the line's error.
  const int r = ResolveOperand(ctx, token, false, out);
  return r == 0 ? 0 : AsLineError(r);
}

// Layout: left operand at bytes 1 to 5, comparison code at byte 6, right operand at 7 to 11; e.g.
// "A > 5" is exactly three tokens.
int EncodeCondition(CompilerContext& ctx, const TokenList& t, InstructionRecord& rec) {
  if (t.size() != 3) return AsLineError(kErrArgumentCount);
  const auto cmp = ComparisonCode(t[1]);
  if (!cmp) return AsLineError(kErrBadComparison);
  OperandDescriptor a, b;
  // The left side is resolved first, so when both sides are bad the left one's error is reported.
  if (const int r = Source(ctx, t[0], a)) return r;
  if (const int r = Source(ctx, t[2], b)) return r;
  WriteOperand(&rec.bytes[1], a);
  rec.bytes[6] = *cmp;
  WriteOperand(&rec.bytes[7], b);
  return 0;
}

int EncodeSingleOperand(CompilerContext& ctx, std::string_view token, InstructionRecord& rec) {
  OperandDescriptor a;
  if (const int r = Source(ctx, token, a)) return r;
  WriteOperand(&rec.bytes[1], a);
  return 0;
}

// The three operands land at bytes 1, 6 and 11. A fractional one is refused right after it
// resolves, before the next token is looked at.
int EncodeMemory(CompilerContext& ctx, const TokenList& t, InstructionRecord& rec) {
  if (t.size() != 3) return AsLineError(kErrArgumentCount);
  OperandDescriptor ops[3];
  for (int i = 0; i < 3; ++i) {
    if (const int r = Source(ctx, t[std::size_t(i)], ops[i])) return r;
    if (ops[i].type == kTypeFraction) return AsLineError(kErrFractionalArgument);
  }
  WriteOperand(&rec.bytes[1], ops[0]);
  WriteOperand(&rec.bytes[6], ops[1]);
  WriteOperand(&rec.bytes[11], ops[2]);
  return 0;
}

// The output must resolve to type 0; byte 1 is written 0 and its index goes as 16 bits at bytes 2
// and 3; the time operand is at byte 6.
int EncodePulse(CompilerContext& ctx, const TokenList& t, InstructionRecord& rec) {
  if (t.size() != 2) return AsLineError(kErrArgumentCount);
  OperandDescriptor out, time;
  if (const int r = Source(ctx, t[0], out)) return r;
  if (out.type != 0) return AsLineError(kErrBadFirstArgument);
  if (const int r = Source(ctx, t[1], time)) return r;
  rec.bytes[1] = 0;
  WriteU16(&rec.bytes[2], out.index);
  WriteOperand(&rec.bytes[6], time);
  return 0;
}

int EncodeMotion(CompilerContext& ctx, const TokenList& t, InstructionRecord& rec) {
  // An empty token list gives the unidentified result, and the line stores no record.
  if (t.empty()) return kUnidentifiedResult;
  // The multi-drive form "VABS M1 ..." is not supported; the test looks at
  // the token as written, so it also catches names beginning with "M".
  if (!t[0].empty() && t[0][0] == 'M') return AsLineError(kErrArgumentCount);
  OperandDescriptor a;
  if (const int r = Source(ctx, t[0], a)) return r;
  rec.bytes[1] = kDriveRegister;
  rec.bytes[2] = kDriveNumber;
  // The operand follows the drive register and drive number, at bytes 3 to 7.
  WriteOperand(&rec.bytes[3], a);
  return 0;
}

}  // namespace

// Takes 3 to 5 tokens: destination, "=", first operand, then an optional expression code and an
// optional second operand. With 3 tokens the code stays kTypeNone. With 4 tokens the code is
// written but the second operand is none.
int EncodeSetOperands(CompilerContext& ctx, const TokenList& t, InstructionRecord& rec) {
  if (t.size() < 3 || t.size() > 5) return AsLineError(kErrArgumentCount);
  OperandDescriptor dest;
  const int d = ResolveOperand(ctx, t[0], true, dest);
  // kNewVariable is accepted here; it becomes the warning returned once every byte has been
  // written.
  if (d != 0 && d != kNewVariable) return AsLineError(d);
  if (dest.type <= 130 && dest.readOnly) return AsLineError(kErrReadOnly);
  // The "=" is checked only after the destination is resolved, so a bad destination is reported
  // ahead of a missing "=".
  if (t[1] != "=") return AsLineError(kErrSetWithoutEquals);
  std::uint8_t op = kTypeNone;
  if (t.size() >= 4) {
    const auto code = ExpressionCode(t[3]);
    if (!code) return AsLineError(kErrBadSet);
    op = *code;
  }
  OperandDescriptor a, b;
  if (const int r = Source(ctx, t[2], a)) return r;
  const bool hasB = t.size() == 5;
  if (hasB)
    if (const int r = Source(ctx, t[4], b)) return r;

  // Layout: destination type at 1, its 16-bit index at 2 and 3, byte 4 zero, first operand at 5 to
  // 9, code at 10, second operand (or none with value 0) at 11 to 15.
  rec.bytes[1] = dest.type;
  WriteU16(&rec.bytes[2], dest.index);
  rec.bytes[4] = 0;
  WriteOperand(&rec.bytes[5], a);
  rec.bytes[10] = op;
  if (hasB) {
    WriteOperand(&rec.bytes[11], b);
  } else {
    rec.bytes[11] = kTypeNone;
    WriteU32(&rec.bytes[12], 0);
  }
  return d == kNewVariable ? kNewVariableWarning : 0;
}

int EncodeCommand(CompilerContext& ctx, std::uint8_t opcode, const TokenList& t, InstructionRecord& record) {
  // Operands go into a copy first so that a line with an error keeps a bare
  // opcode record instead of half-written fields.
  InstructionRecord rec = record;
  int result = 0;
  switch (opcode) {
    case kOpSet:
      result = EncodeSetOperands(ctx, t, rec);
      break;
    case kOpIf:
    case kOpWhile:
    case kOpWait:
      result = EncodeCondition(ctx, t, rec);
      break;
    case kOpDelay:
      // Only the first token is encoded; an empty list gives the unidentified result.
      if (t.empty()) return kUnidentifiedResult;
      result = EncodeSingleOperand(ctx, t[0], rec);
      break;
    case kOpJump: {
      // A wrong token count and an unknown label give the same error. The label's table index is
      // stored as 32 bits at byte 1.
      if (t.size() != 1) return AsLineError(kErrBadJumpLabel);
      const auto index = ctx.labels.Find(t[0]);
      if (!index) return AsLineError(kErrBadJumpLabel);
      WriteU32(&rec.bytes[1], std::uint32_t(*index));
      break;
    }
    case kOpSwitch:
    case kOpCase:
      if (t.size() != 1) return AsLineError(kErrArgumentCount);
      result = EncodeSingleOperand(ctx, t[0], rec);
      break;
    case kOpPulse:
      result = EncodePulse(ctx, t, rec);
      break;
    case kOpMemCopy:
    case kOpMemSet:
      result = EncodeMemory(ctx, t, rec);
      break;
    case kOpHome:
    case kOpVabs:
    case kOpVrel:
    case kOpPabs:
    case kOpPrel:
      result = EncodeMotion(ctx, t, rec);
      break;
    // These commands get only the drive selector; their tokens are not looked at.
    case kOpBrake:
    case kOpStop:
      rec.bytes[1] = kDriveRegister;
      rec.bytes[2] = kDriveNumber;
      break;
    case kOpElse:
    case kOpEndif:
    case kOpEndwhile:
    case kOpReturn:
    case kOpEnd:
    case kOpProgreset:
    case kOpEndswitch:
    case kOpWaitpos:
      // Commands without arguments refuse any text after the keyword.
      if (!t.empty()) return AsLineError(kErrTrailingText);
      break;
    default:
      return kUnidentifiedResult;
  }
  // Any other result, including the early returns above, leaves record as the caller set it: the
  // opcode alone.
  if (result == 0 || result == kNewVariableWarning) record = rec;
  return result;
}

}  // namespace ktr
