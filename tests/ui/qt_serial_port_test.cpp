// The Qt serial adapter over a pseudo-terminal: a port whose other end goes
// away is closed at once, without spinning on read errors; a reply that
// arrives while the main thread is busy is still read as one piece.

#include "link/qt/qt_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <thread>
#include <vector>

#include "link/link_frame.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The controller's end of a pseudo-terminal; the adapter opens the other.
class PtyPair {
 public:
  PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      if (const char* name = ::ptsname(master_)) path_ = name;
    }
  }
  ~PtyPair() { closeMaster(); }
  const std::string& path() const { return path_; }
  void write(const Bytes& bytes, std::size_t from, std::size_t to) {
    ASSERT_EQ(::write(master_, bytes.data() + from, to - from), ssize_t(to - from));
  }
  void closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string path_;
};

class QtSerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pty.path().empty());
    port.setChunkHandler([this](const std::uint8_t* d, std::size_t n) { chunks.emplace_back(d, d + n); });
    ASSERT_TRUE(port.open(pty.path(), 38400));
  }

  PtyPair pty;
  QtSerialPort port;
  std::vector<Bytes> chunks;
};

// A 55-byte reply frame, as the identification reply is.
Bytes ReplyFrame() {
  Bytes message(51, 0);
  for (std::size_t i = 1; i < message.size(); ++i) message[i] = std::uint8_t(i * 7);
  return BuildFrame(message.data(), message.size());
}

TEST_F(QtSerialPortTest, OtherEndGoneClosesThePortAtOnceWithoutABusyLoop) {
  pty.closeMaster();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !port.isOpen(); }, 2000)) << "port still open after a hang-up";
  // One error (or a couple while the close is on its way), not one per turn
  // of the event loop.
  EXPECT_GE(port.errorsSeen(), 1);
  EXPECT_LE(port.errorsSeen(), 3);
  const int errors = port.errorsSeen();
  QTest::qWait(100);
  EXPECT_EQ(port.errorsSeen(), errors);
  EXPECT_FALSE(port.isOpen());
  EXPECT_TRUE(chunks.empty());
}

TEST_F(QtSerialPortTest, ReplyArrivingWhileTheMainThreadStallsIsKeptWhole) {
  const Bytes frame = ReplyFrame();
  const std::size_t half = 20;
  pty.write(frame, 0, half);
  ASSERT_TRUE(QTest::qWaitFor([&] { return port.pendingBytes() == half; }, 2000));
  // The window thread is busy for 30 ms; the rest of the reply comes 3 ms
  // into that, well within the 20 ms gap, but is read only afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  pty.write(frame, half, frame.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(27));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !chunks.empty(); }, 2000));
  QTest::qWait(50);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0], frame);
  EXPECT_TRUE(CheckChunk(chunks[0].data(), chunks[0].size()));
}

TEST_F(QtSerialPortTest, AQuietLineStillEndsAnIncompleteRead) {
  // Not stalled: the first part is read, the line stays quiet past the gap,
  // and the part is handed on by itself (nothing was waiting in the port).
  const Bytes frame = ReplyFrame();
  pty.write(frame, 0, 20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !chunks.empty() && port.pendingBytes() == 0; }, 2000));
  // However the given-up bytes are cut, they are all handed on and none of
  // them passes for a frame.
  Bytes joined;
  for (const auto& c : chunks) {
    joined.insert(joined.end(), c.begin(), c.end());
    EXPECT_FALSE(CheckChunk(c.data(), c.size()));
  }
  EXPECT_EQ(joined, Bytes(frame.begin(), frame.begin() + 20));
}

}  // namespace
}  // namespace ktr
