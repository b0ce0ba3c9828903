#include "link/frame_finder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "link/frame_bytes.h"
#include "link/link_frame.h"

namespace ktr {
namespace {

using testing::Bytes;
using testing::Cat;
using testing::Frame;

struct Handed {
  Bytes bytes;
  std::uint64_t position;
  bool frame;
};

// Records what the finder hands on, with the stream position it gives.
class FinderTest : public ::testing::Test {
 protected:
  FinderTest() {
    finder.SetFrameHandler([this](const std::uint8_t* d, std::size_t n) {
      handed.push_back({Bytes(d, d + n), finder.HandedPosition(), true});
    });
    finder.SetRejectHandler([this](const std::uint8_t* d, std::size_t n, bool) {
      handed.push_back({Bytes(d, d + n), finder.HandedPosition(), false});
    });
  }
  void Push(const Bytes& b) { finder.Push(b.data(), b.size()); }

  FrameFinder finder;
  std::vector<Handed> handed;
};

TEST_F(FinderTest, EveryPieceHandedOnCarriesThePositionOfItsFirstByte) {
  const Bytes noise{0x11, 0x22, 0x33};
  const Bytes a = Frame({142, 1}), b = Frame({54, 2});
  finder.Reset(1000);
  Push(Cat({noise, a}));
  Push(Bytes(b.begin(), b.begin() + 3));
  Push(Bytes(b.begin() + 3, b.end()));
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_FALSE(handed[0].frame);
  EXPECT_EQ(handed[0].position, 1000u);
  EXPECT_EQ(handed[1].bytes, a);
  EXPECT_EQ(handed[1].position, 1003u);
  // A frame split over two pushes is placed where its first byte arrived.
  EXPECT_EQ(handed[2].bytes, b);
  EXPECT_EQ(handed[2].position, 1003u + a.size());
  EXPECT_EQ(finder.Position(), 1003u + a.size() + b.size());

  // Rebase moves an empty finder only: a port that counts its own bytes
  // says where the next ones stand.
  finder.Rebase(5000);
  Push(Bytes{kFrameStart, 4});
  finder.Rebase(9000);
  EXPECT_EQ(finder.Position(), 5000u);
  const std::size_t before = handed.size();
  finder.DropPartial();
  ASSERT_EQ(handed.size(), before + 2);
  EXPECT_EQ(handed[before].position, 5000u);      // the start byte given up
  EXPECT_EQ(handed[before + 1].position, 5001u);  // the byte behind it
}

// A handler that runs a nested event loop: while a frame is handed on, more
// bytes arrive (garbage, a cut frame, a whole frame) and the gap runs out.
// The nested calls must hand on the new frame at once and return, and
// nothing may be left behind. Exits 0 when all of that holds.
[[noreturn]] void NestedReceptionRun() {
  FrameFinder finder;
  std::vector<Bytes> frames;
  std::size_t rejectedBytes = 0;
  const Bytes first = Frame({188, 0, 0});
  const Bytes nested = Frame({10, 7, 7});
  const Bytes garbage{0x01, 0x02, 0x03};
  const Bytes cut{kFrameStart, 9, 1};
  bool inNested = false;
  finder.SetRejectHandler([&](const std::uint8_t*, std::size_t n, bool) { rejectedBytes += n; });
  finder.SetFrameHandler([&](const std::uint8_t* d, std::size_t n) {
    frames.emplace_back(d, d + n);
    if (inNested || frames.size() > 1) return;
    inNested = true;
    finder.Push(garbage.data(), garbage.size());
    finder.Push(cut.data(), cut.size());
    finder.DropPartial();
    finder.Push(nested.data(), nested.size());
    inNested = false;
    // Delivered inside the nested loop, not after the outer handler returned.
    if (frames.size() != 2) std::_Exit(3);
  });
  finder.Push(first.data(), first.size());
  const bool ok = frames.size() == 2 && frames[0] == first && frames[1] == nested && finder.Pending() == 0 &&
                  rejectedBytes == garbage.size() + cut.size();
  std::_Exit(ok ? 0 : 4);
}

// Run in a child with an alarm: a finder that goes round without progress
// never returns, and the alarm ends the child instead.
TEST(FrameFinderReentryDeathTest, NestedPushAndDropMakeProgressAndDeliverAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::alarm(5);
        NestedReceptionRun();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ktr
