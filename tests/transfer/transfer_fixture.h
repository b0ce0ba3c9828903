#pragma once
// A transfer against the virtual controller through a port that delivers each
// reply a little later on virtual time; a test may rewrite or drop replies on
// the way back.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "sim/virtual_controller.h"
#include "support/sim_transfer_port.h"
#include "transfer/program_transfer.h"
#include "util/fake_clock.h"
#include "util/link_checksum.h"

namespace ktr::test {

// count records with varied bytes and their checksum.
inline UploadSource MakeSource(int count, std::uint8_t seed = 1) {
  UploadSource s;
  s.compiled = true;
  s.count = std::uint16_t(count);
  s.records.resize(std::size_t(count));
  std::vector<std::uint8_t> flat;
  for (int i = 0; i < count; ++i) {
    for (std::size_t b = 0; b < kTransferRecordSize; ++b)
      s.records[std::size_t(i)][b] = std::uint8_t(seed + i * 7 + b * 13);
    flat.insert(flat.end(), s.records[std::size_t(i)].begin(), s.records[std::size_t(i)].end());
  }
  s.checksum = LinkChecksum(flat.data(), flat.size());
  s.recordLine = [](int record) { return 2 * record + 1; };
  return s;
}

inline void AddPositions(UploadSource& s, int count) {
  s.positionCount = std::uint16_t(count);
  s.positions.resize(std::size_t(count));
  std::vector<std::uint8_t> flat;
  for (int i = 0; i < count; ++i) {
    for (std::size_t b = 0; b < kTransferPositionSize; ++b) s.positions[std::size_t(i)][b] = std::uint8_t(3 * i + b);
    flat.insert(flat.end(), s.positions[std::size_t(i)].begin(), s.positions[std::size_t(i)].end());
  }
  s.positionChecksum = LinkChecksum(flat.data(), flat.size());
}

class TransferFixture : public ::testing::Test {
 protected:
  explicit TransferFixture(VirtualControllerOptions o = {})
      : vc(clock, clock, o), port(clock, vc), transfer(port, clock, &clock) {
    port.target = &transfer;
    transfer.timeText = [] { return std::string("12:3:5"); };
    transfer.onFinished = [this] { ++finished; };
  }

  // Runs virtual time until the transfer has ended (or limitMs passed).
  void RunToEnd(int limitMs = 60000) {
    for (int t = 0; t < limitMs && transfer.running(); t += 10) clock.advance(10);
  }

  FakeClock clock;
  VirtualController vc;
  SimTransferPort port;
  ProgramTransfer transfer;
  int finished = 0;
};

}  // namespace ktr::test
