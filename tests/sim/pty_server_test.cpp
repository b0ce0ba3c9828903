#include "sim/pty_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "link/link_frame.h"
#include "protocol/replies.h"
#include "protocol/requests_config.h"
#include "protocol/requests_poll.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PtyServerTest : public ::testing::Test {
 protected:
  void start(LinkFaults faults = {}) {
    link = std::make_unique<SimLink>(vc, loop, loop, faults);
    server = std::make_unique<PtyServer>(*link, loop);
    ASSERT_TRUE(server->open()) << server->errorText();
    ASSERT_EQ(server->devicePath().rfind("/dev/pts/", 0), 0u);
    fd = ::open(server->devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
  }
  void TearDown() override {
    if (fd >= 0) ::close(fd);
  }
  void setBaud(speed_t b) {
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, b);
    ::cfsetospeed(&t, b);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
  }
  // Sends r's frame and collects what comes back: the server is run (it
  // blocks in poll() for at most a few ms per round) until `want` bytes have
  // arrived or the rounds are used up.
  Bytes exchange(const Request& r, std::size_t want, int rounds = 50) {
    const Bytes f = BuildFrame(r.bytes.data(), r.length);
    EXPECT_EQ(::write(fd, f.data(), f.size()), ssize_t(f.size()));
    Bytes got;
    for (int i = 0; i < rounds && got.size() < want; ++i) {
      server->pollOnce(10);
      std::uint8_t buf[512];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) got.insert(got.end(), buf, buf + n);
    }
    return got;
  }

  SimEventLoop loop;
  VirtualController vc{loop, loop};
  std::unique_ptr<SimLink> link;
  std::unique_ptr<PtyServer> server;
  int fd = -1;
};

TEST_F(PtyServerTest, AnswersIdentifyAndStatusOverTheTerminal) {
  start();
  setBaud(B38400);
  Bytes got = exchange(BuildIdentify(), 55);
  ASSERT_EQ(got.size(), 55u);
  auto m = CheckChunk(got.data(), got.size());
  ASSERT_TRUE(m);
  auto id = ReadIdentityReply(m->data(), m->size());
  ASSERT_TRUE(id);
  EXPECT_EQ(IdentityModelName(*id), "KTR320");

  got = exchange(BuildStatusPoll(0), 44);
  ASSERT_EQ(got.size(), 44u);
  m = CheckChunk(got.data(), got.size());
  ASSERT_TRUE(m);
  EXPECT_EQ((*m)[0], 10);
  EXPECT_EQ(server->lineBaud(), 38400);
}

TEST_F(PtyServerTest, AnswersOnlyAtTheConfiguredBaud) {
  LinkFaults f;
  f.onlyBaud = 115200;
  start(f);
  setBaud(B57600);
  EXPECT_TRUE(exchange(BuildIdentify(), 55, 10).empty());
  setBaud(B115200);
  EXPECT_EQ(exchange(BuildIdentify(), 55).size(), 55u);
}

TEST_F(PtyServerTest, UnplugHangsUpTheTerminalAndReplugServesANewOne) {
  start();
  setBaud(B38400);
  ASSERT_EQ(exchange(BuildIdentify(), 55).size(), 55u);
  const std::string oldPath = server->devicePath();

  server->unplug();
  EXPECT_FALSE(server->plugged());
  // The client sees a hang-up: poll reports it and a read ends (0 or EIO),
  // as when a USB-serial adapter is pulled.
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  EXPECT_TRUE(p.revents & (POLLHUP | POLLERR));
  std::uint8_t buf[8];
  EXPECT_LE(::read(fd, buf, sizeof buf), 0);
  struct stat st {};
  EXPECT_NE(::stat(oldPath.c_str(), &st), 0) << "the device node stays after unplugging";
  // While unplugged the server keeps running its timers and does not fail.
  EXPECT_TRUE(server->pollOnce(5));

  ASSERT_TRUE(server->replug()) << server->errorText();
  ::close(fd);
  fd = ::open(server->devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  setBaud(B38400);
  const Bytes got = exchange(BuildIdentify(), 55);
  ASSERT_EQ(got.size(), 55u);
  EXPECT_TRUE(CheckChunk(got.data(), got.size()));
}

TEST_F(PtyServerTest, LogsEveryFrameInAndOutAndTheUnplug) {
  start();
  std::ostringstream log;
  link->setLog(&log);
  setBaud(B38400);
  ASSERT_EQ(exchange(BuildIdentify(), 55).size(), 55u);
  server->unplug();
  const std::string text = log.str();
  EXPECT_NE(text.find("\"dir\":\"in\",\"hex\":\"ea010051a4\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"dir\":\"out\",\"hex\":\"ea3300"), std::string::npos) << text;
  EXPECT_NE(text.find("\"note\":\"unplugged\""), std::string::npos) << text;
}

TEST_F(PtyServerTest, WireTimeMakesTheExchangeTakeAtLeastItsBitsAtTheLineBaud) {
  start();
  server->setWireTime(true);
  setBaud(B9600);
  // 5 bytes out and 55 back at 9600 baud: at least 60 x 10 bits = 62.5 ms.
  // Only a lower bound: a pseudo-terminal without pacing answers in well
  // under a millisecond, so this cannot pass by chance.
  const auto t0 = std::chrono::steady_clock::now();
  const Bytes got = exchange(BuildIdentify(), 55, 200);
  const auto took = std::chrono::steady_clock::now() - t0;
  ASSERT_EQ(got.size(), 55u);
  EXPECT_TRUE(CheckChunk(got.data(), got.size()));
  EXPECT_GE(took, std::chrono::microseconds(60 * WirePacer::ByteTimeNs(9600) / 1000));
}

}  // namespace
}  // namespace ktr
