/*
 * Builds the user-register, retentive-register, program run control and transfer requests. Make
 * sets code, kind, length and repeatable by MayRepeat, and the builders write their fields after
 * the code. Transfers share two shapes: a header with flag byte 0, count and checksum, and a data
 * message with flag byte 1, an index and a record. Download uses the same flag byte with just an
 * index.
 */
#include "protocol/requests_program.h"

#include <algorithm>

#include "util/le_bytes.h"

namespace ktr {

namespace {
Request Make(MessageCode c, RequestKind kind, std::size_t length) {
  Request r;
  r.kind = kind;
  r.length = length;
  r.bytes[0] = Code(c);
  r.repeatable = MayRepeat(c);
  return r;
}

Request TransferHeader(MessageCode c, std::uint16_t count, std::uint16_t checksum) {
  // The header is 7 bytes: code, flag 0, u16 count at 2–3, u16 checksum at 4–5, and a zero at 6.
  Request r = Make(c, RequestKind::Confirmed, 7);
  r.bytes[1] = 0;
  WriteU16(&r.bytes[2], count);
  WriteU16(&r.bytes[4], checksum);
  r.bytes[6] = 0;
  return r;
}

template <std::size_t N>
Request TransferData(MessageCode c, std::uint16_t index, const std::array<std::uint8_t, N>& record) {
  // The length is 4 leading bytes plus the record, for example 4 + 16 = 20 for an instruction
  // record.
  Request r = Make(c, RequestKind::Confirmed, 4 + N);
  r.bytes[1] = 1;
  WriteU16(&r.bytes[2], index);
  std::copy(record.begin(), record.end(), r.bytes.begin() + 4);
  return r;
}
}  // namespace

Request BuildUserRegWrite(UserRegType type, std::uint16_t address, std::int32_t value) {
  // Real registers take the float path. Integers beyond 2^24 in magnitude may round, for example
  // 16777217 becomes 16777216.
  if (type == UserRegType::Real) return BuildUserRegWriteReal(address, static_cast<float>(value));
  Request r = Make(MessageCode::UserRegWrite, RequestKind::Confirmed, kLongRequestLength);
  r.bytes[1] = static_cast<std::uint8_t>(type);
  WriteU16(&r.bytes[2], address);
  // Dint writes four bytes at 4–7. Word and Int keep only the low 16 bits, for example 70000
  // becomes 4464.
  if (type == UserRegType::Dint)
    WriteI32(&r.bytes[4], value);
  else
    WriteU16(&r.bytes[4], static_cast<std::uint16_t>(value));
  return r;
}

Request BuildUserRegWriteReal(std::uint16_t address, float value) {
  Request r = Make(MessageCode::UserRegWrite, RequestKind::Confirmed, kLongRequestLength);
  r.bytes[1] = static_cast<std::uint8_t>(UserRegType::Real);
  WriteU16(&r.bytes[2], address);
  WriteF32(&r.bytes[4], value);
  return r;
}

Request BuildRetentiveRegs(RetentiveAction action, const RetentiveCodes& codes) {
  Request r = Make(MessageCode::RetentiveRegs, RequestKind::Confirmed, kLongRequestLength);
  // The numeric action code comes from the given RetentiveCodes table, not from the enum value.
  WriteU16(&r.bytes[1], codes.CodeOf(action));
  // The controller refuses a second save within a second, so a save sent
  // again because its reply was late would be reported as refused.
  r.repeatable = action != RetentiveAction::Save;
  return r;
}

// MayRepeat marks ProgramRun non-repeatable, so it travels as Once. Its five bytes leave the u32
// at 1 zero.
Request BuildProgramRun() { return Make(MessageCode::ProgramRun, RequestKind::Confirmed, 5); }
Request BuildProgramStop() { return Make(MessageCode::ProgramStop, RequestKind::Confirmed, 1); }
Request BuildProgramPause(bool stopTimers) {
  Request r = Make(MessageCode::ProgramPause, RequestKind::Confirmed, 2);
  r.bytes[1] = stopTimers ? 1 : 0;
  return r;
}
// Steps go as Unconfirmed, which KindOf leaves unchanged, so Send adds no status read for them.
Request BuildProgramStepForward() { return Make(MessageCode::ProgramStepForward, RequestKind::Unconfirmed, 1); }
Request BuildProgramStepBack() { return Make(MessageCode::ProgramStepBack, RequestKind::Unconfirmed, 1); }
Request BuildBreakpoint(std::uint32_t instructionIndex) {
  Request r = Make(MessageCode::Breakpoint, RequestKind::Confirmed, 5);
  WriteU32(&r.bytes[1], instructionIndex);
  return r;
}

Request BuildProgramUploadHeader(std::uint16_t count, std::uint16_t checksum) {
  return TransferHeader(MessageCode::ProgramUpload, count, checksum);
}
Request BuildProgramUploadData(std::uint16_t index, const InstructionBytes& record) {
  return TransferData(MessageCode::ProgramUpload, index, record);
}
Request BuildPositionUploadHeader(std::uint16_t count, std::uint16_t checksum) {
  return TransferHeader(MessageCode::PositionUpload, count, checksum);
}
Request BuildPositionUploadData(std::uint16_t index, const PositionRecordBytes& record) {
  return TransferData(MessageCode::PositionUpload, index, record);
}
Request BuildProgramDownloadStart() {
  Request r = Make(MessageCode::ProgramDownload, RequestKind::Confirmed, 2);
  // Flag 0 marks the start form; the data form sets flag 1 and adds the u16 index at 2.
  r.bytes[1] = 0;
  return r;
}
Request BuildProgramDownloadData(std::uint16_t index) {
  Request r = Make(MessageCode::ProgramDownload, RequestKind::Confirmed, 4);
  r.bytes[1] = 1;
  WriteU16(&r.bytes[2], index);
  return r;
}

}  // namespace ktr
