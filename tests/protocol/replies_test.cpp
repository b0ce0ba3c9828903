/*
 * Tests the reply side of the protocol. ReplyLayoutLength gives the byte count that a message's
 * first byte calls for, and ReplyComplete checks that enough bytes have arrived. Each Read*Reply
 * function returns empty for a short message or another code's message, and otherwise exposes
 * fields at fixed offsets. Every message is built zero-filled, so only the bytes a test writes
 * differ from zero.
 */
#include "protocol/replies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "util/le_bytes.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A zero-filled message of the given length with the code in byte 0. Tests then write fields at
// their offsets.
Bytes Message(std::uint8_t code, std::size_t length) {
  Bytes m(length, 0);
  m[0] = code;
  return m;
}

// Full length per code. Code 77 is one that has no fields, so a single byte is enough. Each full
// message must count as complete, and any message one byte shorter must not.
TEST(ReplyLayout, LengthsOfEveryCodeWithFields) {
  struct Case {
    std::uint8_t code;
    std::size_t need;
  } cases[] = {{0, 51},  {10, 40}, {14, 57}, {15, 49}, {16, 3},  {50, 40}, {51, 19}, {52, 9},
               {53, 7},  {54, 2},  {145, 2}, {152, 2}, {155, 2}, {156, 2}, {157, 2}, {188, 3},
               {189, 3}, {190, 3}, {140, 1}, {228, 1}, {193, 1}, {77, 1}};
  for (const auto& c : cases) {
    Bytes full = Message(c.code, c.need);
    EXPECT_EQ(ReplyLayoutLength(full.data(), full.size()), c.need) << int(c.code);
    EXPECT_TRUE(ReplyComplete(full.data(), full.size())) << int(c.code);
    if (c.need > 1) {
      EXPECT_FALSE(ReplyComplete(full.data(), c.need - 1)) << int(c.code);
    }
  }
  // A null pointer with zero length is incomplete rather than an error.
  EXPECT_FALSE(ReplyComplete(nullptr, 0));
}

// Code 200 takes two forms chosen by the 16-bit index in bytes 1..2. 0xFFFF marks the 7-byte
// header. Any other index, such as 5, means a data record of 3+16 = 19 bytes. Two bytes cannot
// show the index, so that message is never complete.
TEST(ReplyLayout, DownloadReplyNeedsTheBytesOfItsForm) {
  Bytes header = Message(200, 7);
  WriteU16(&header[1], 0xFFFF);
  EXPECT_EQ(ReplyLayoutLength(header.data(), header.size()), 7u);
  Bytes data = Message(200, 7);
  WriteU16(&data[1], 5);
  EXPECT_EQ(ReplyLayoutLength(data.data(), data.size()), 19u);
  EXPECT_FALSE(ReplyComplete(data.data(), data.size()));
  Bytes two = Message(200, 2);
  EXPECT_FALSE(ReplyComplete(two.data(), two.size()));
}

// Firmware and hardware versions are floats at bytes 1 and 5, and the model name starts at 9. The
// version field covers bytes 25..41 (17 bytes). The reply object starts at message byte 1, which
// is why m[42] reads back as (*id)[41].
TEST(ReplyReaders, IdentityFieldsAndBoundedTexts) {
  Bytes m = Message(0, 51);
  WriteF32(&m[1], 3.27f);
  WriteF32(&m[5], 1.5f);
  const char model[] = "KTR320";
  std::copy(model, model + 6, m.begin() + 9);
  // A version text that fills its field without a terminator must stop at
  // the field's end instead of running into the limits.
  for (int i = 0; i < 17; ++i) m[25 + i] = 'v';
  m[42] = 30;
  auto id = ReadIdentityReply(m.data(), m.size());
  ASSERT_TRUE(id);
  EXPECT_FLOAT_EQ(IdentityFirmwareVersion(*id), 3.27f);
  EXPECT_FLOAT_EQ(IdentityHardwareVersion(*id), 1.5f);
  EXPECT_EQ(IdentityModelName(*id), "KTR320");
  EXPECT_EQ(IdentityVersionText(*id), std::string(17, 'v'));
  EXPECT_EQ((*id)[41], 30);
  // A message one byte short of 51 is refused.
  EXPECT_FALSE(ReadIdentityReply(m.data(), 50));
}

TEST(ReplyReaders, StatusRecordFields) {
  Bytes m = Message(10, 40);
  // r points past the code byte, so each field offset below is relative to byte 1 of the message.
  std::uint8_t* r = &m[1];
  r[2] = 2;
  // Three output flags and the current-reduction flag all come from this one byte: 0x0B sets three
  // of them and leaves outputClk clear.
  r[3] = 0x0B;
  WriteI32(r + 5, -123456);
  WriteF32(r + 9, 12.5f);
  r[13] = 0x81;
  r[14] = 0x01;
  r[17] = 0x02;
  WriteU16(r + 21, 4321);
  WriteU16(r + 23, 16);
  r[25] = 1;
  r[26] = 44;
  WriteU16(r + 27, 1999);
  r[29] = 7;
  r[30] = 5;
  WriteF32(r + 31, -1500.0f);
  WriteF32(r + 35, 250.25f);
  auto s = ReadStatusReply(m.data(), m.size());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->modbusActivity(), 2);
  EXPECT_TRUE(s->outputEn());
  EXPECT_TRUE(s->outputDir());
  EXPECT_FALSE(s->outputClk());
  EXPECT_TRUE(s->currentReductionActive());
  EXPECT_EQ(s->encoderCount(), -123456);
  EXPECT_EQ(s->encoderPosition(), 12.5f);
  EXPECT_EQ(s->inputs1to8(), 0x81);
  EXPECT_EQ(s->inputs9to16(), 1);
  EXPECT_EQ(s->outputs(), 2);
  EXPECT_EQ(s->analogMillivolts(), 4321);
  EXPECT_EQ(s->programErrorKind(), 16);
  EXPECT_EQ(s->programState(), 1);
  EXPECT_EQ(s->failedInstructionCode(), 44);
  EXPECT_EQ(s->currentInstruction(), 1999);
  EXPECT_EQ(s->debugValue(), 7);
  EXPECT_EQ(s->driveState(), 5);
  EXPECT_EQ(s->velocity(), -1500.0f);
  EXPECT_EQ(s->position(), 250.25f);
  // A status reply needs 40 bytes, so 39 is refused.
  EXPECT_FALSE(ReadStatusReply(m.data(), 39));
  // A reader never accepts another code's message.
  m[0] = 15;
  EXPECT_FALSE(ReadStatusReply(m.data(), m.size()));
}

// Fourteen 4-byte slots follow the code (1+14*4 = 57), with slot k at byte 1+4k. The Word and Int
// views read the low two bytes, so 0xFFFE is 65534 as a word and -2 as an int.
TEST(ReplyReaders, UserRegisterSlotsByType) {
  Bytes m = Message(14, 57);
  WriteU16(&m[1], 0xFFFE);
  WriteI32(&m[5], -70000);
  WriteF32(&m[53], 2.5f);
  auto v = ReadUserRegReply(m.data(), m.size());
  ASSERT_TRUE(v);
  EXPECT_EQ(v->asWord(0), 0xFFFE);
  EXPECT_EQ(v->asInt(0), -2);
  EXPECT_EQ(v->value(0, UserRegType::Word), 65534.0);
  EXPECT_EQ(v->value(0, UserRegType::Int), -2.0);
  EXPECT_EQ(v->value(1, UserRegType::Dint), -70000.0);
  EXPECT_EQ(v->value(13, UserRegType::Real), 2.5);
  EXPECT_FALSE(ReadUserRegReply(m.data(), 56));
}

// The axis reply keeps an axis number in byte 1 and its 38-byte block from byte 2. The input and
// RS-485 replies start their blocks at byte 1, so rs[6] is block index 5.
TEST(ReplyReaders, BlocksStartAfterTheAxisByteOnlyForTheAxisReply) {
  Bytes axis = Message(50, 40);
  axis[1] = 0;
  for (int i = 0; i < 38; ++i) axis[2 + i] = std::uint8_t(100 + i);
  auto a = ReadAxisParamsReply(axis.data(), axis.size());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->axis, 0);
  EXPECT_EQ(a->block[0], 100);
  EXPECT_EQ(a->block[37], 137);

  Bytes in = Message(51, 19);
  for (int i = 0; i < 18; ++i) in[1 + i] = std::uint8_t(i + 1);
  auto i = ReadInputParamsReply(in.data(), in.size());
  ASSERT_TRUE(i);
  EXPECT_EQ((*i)[0], 1);
  EXPECT_EQ((*i)[17], 18);

  Bytes rs = Message(53, 7);
  rs[6] = 9;
  auto r = ReadRs485ParamsReply(rs.data(), rs.size());
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[5], 9);
}

// Code 145 carries a signed byte: 0xFE reads as -2. The limited-axes reader refuses code 153 even
// though the length fits. Code 190 reads bytes 1..2 little-endian: 0x34, 0x12 gives 0x1234. Code
// 16 reads them as signed 16-bit, so 0x9C, 0xFF gives -100, and it needs all three bytes.
TEST(ReplyReaders, SmallReplies) {
  Bytes ret = {145, 0xFE};
  EXPECT_EQ(ReadRetentiveReply(ret.data(), 2), -2);
  Bytes lim = {157, 6};
  EXPECT_EQ(ReadLimitedAxesReply(lim.data(), 2), 6);
  Bytes notLimit = {153, 6};
  EXPECT_FALSE(ReadLimitedAxesReply(notLimit.data(), 2));
  Bytes up = {189, 0xFE, 0xFF};
  EXPECT_EQ(ReadTransferReply(up.data(), 3), kTransferChecksumWrong);
  Bytes run = {190, 0x34, 0x12};
  EXPECT_EQ(ReadProgramRunReply(run.data(), 3), 0x1234);
  Bytes enc = {16, 0x9C, 0xFF};
  EXPECT_EQ(ReadEncoderTestReply(enc.data(), 3), -100);
  EXPECT_FALSE(ReadEncoderTestReply(enc.data(), 2));

  // Twelve floats follow the code, with the last one (index 11) at byte 1+4*11 = 45.
  Bytes watch = Message(15, 49);
  WriteF32(&watch[45], -7.25f);
  auto w = ReadWatchReply(watch.data(), watch.size());
  ASSERT_TRUE(w);
  EXPECT_EQ((*w)[11], -7.25f);
}

// Header form: an index of 0xFFFF, then the count and the checksum as little-endian 16-bit values
// at bytes 3 and 5. Data form: index 3 followed by a 16-byte record in bytes 3..18, so 18 bytes
// are one short.
TEST(ReplyReaders, DownloadHeaderAndData) {
  Bytes header = {200, 0xFF, 0xFF, 0x10, 0x00, 0xCD, 0xAB};
  auto h = ReadDownloadReply(header.data(), header.size());
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->header);
  EXPECT_EQ(h->count, 16);
  EXPECT_EQ(h->checksum, 0xABCD);

  Bytes data = Message(200, 19);
  WriteU16(&data[1], 3);
  data[3] = 0x11;
  data[18] = 0x22;
  auto d = ReadDownloadReply(data.data(), data.size());
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->header);
  EXPECT_EQ(d->index, 3);
  EXPECT_EQ(d->record[0], 0x11);
  EXPECT_EQ(d->record[15], 0x22);
  EXPECT_FALSE(ReadDownloadReply(data.data(), 18));
}

// Each of the low four bits that is set is written as its axis digit, with one space before every
// digit except 1. For example, 6 gives " 2" then " 3". Bits above the fourth are ignored, so 0xF0
// gives "".
TEST(AxesTextTest, BitsInOrderWithLeadingBlanks) {
  EXPECT_EQ(AxesText(0), "");
  EXPECT_EQ(AxesText(1), "1");
  EXPECT_EQ(AxesText(2), " 2");
  EXPECT_EQ(AxesText(5), "1 3");
  EXPECT_EQ(AxesText(6), " 2 3");
  EXPECT_EQ(AxesText(0x0F), "1 2 3 4");
  EXPECT_EQ(AxesText(0xF0), "");
}

}  // namespace
}  // namespace ktr
