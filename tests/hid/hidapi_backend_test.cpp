// The hidapi backend against a scripted hidapi: a read error on a device
// that is still there reopens it, one that was unplugged stops reading, and
// a device listed once per collection is still one controller.

#include "link/hid/hidapi_backend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTest>

#include "fake_hidapi.h"
#include "link/com_hid.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;
using fakehid::Devices;

class HidapiBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehid::Reset();
    ASSERT_TRUE(node.open());  // stands in for the /dev/hidraw node
  }
  void TearDown() override {
    device.reset();
    fakehid::Reset();
  }
  std::string nodePath() const { return node.fileName().toStdString(); }
  // Opens the device at path and collects its reports.
  void openDevice(const std::string& path) {
    for (const auto& info : backend.enumerate())
      if (info.path == path) device = backend.open(info);
    ASSERT_TRUE(device);
    device->setReportHandler([this](const std::uint8_t* d, std::size_t n) { reports.emplace_back(d, d + n); });
  }

  QTemporaryFile node;
  HidapiBackend backend;
  std::unique_ptr<HidDevice> device;
  std::vector<Bytes> reports;
};

TEST_F(HidapiBackendTest, ReadErrorOnADeviceStillPresentReopensItAndReportsFlowAgain) {
  fakehid::Device d;
  d.product = "KTR320";
  d.reads = {{{1, 10, 20}}, {{}, true}, {{1, 11, 21}}};
  Devices()[nodePath()] = d;
  openDevice(nodePath());
  ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 2; }, 2000));
  EXPECT_EQ(reports[0], (Bytes{10, 20}));
  EXPECT_EQ(reports[1], (Bytes{11, 21}));
  EXPECT_EQ(Devices()[nodePath()].opens, 2);
  EXPECT_EQ(Devices()[nodePath()].closes, 1);
}

TEST_F(HidapiBackendTest, ReadErrorOfAnUnpluggedDeviceStopsReading) {
  const std::string gone = nodePath() + ".unplugged";  // no such node
  fakehid::Device d;
  d.product = "KTR320";
  d.reads = {{{1, 10}}, {{}, true}};
  Devices()[gone] = d;
  openDevice(gone);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Devices()[gone].reads.empty(); }, 2000));
  QTest::qWait(50);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(Devices()[gone].openAttempts, 1);     // not reopened
  EXPECT_EQ(Devices()[gone].readsAfterEmpty, 0);  // and not read again
}

TEST_F(HidapiBackendTest, ReopenThatKeepsFailingIsGivenUp) {
  fakehid::Device d;
  d.product = "KTR320";
  d.reads = {{{}, true}};
  Devices()[nodePath()] = d;
  openDevice(nodePath());
  Devices()[nodePath()].openable = false;
  // Tried on 50 read ticks (about 100 ms), then left to the next
  // enumeration: the attempts stop at the first open plus those 50.
  constexpr int kAttempts = 1 + 50;
  ASSERT_TRUE(QTest::qWaitFor([&] { return Devices()[nodePath()].openAttempts >= kAttempts; }, 5000));
  QTest::qWait(100);
  EXPECT_EQ(Devices()[nodePath()].openAttempts, kAttempts);
  EXPECT_TRUE(reports.empty());
}

TEST_F(HidapiBackendTest, ADeviceListedOncePerCollectionIsOneController) {
  QTemporaryFile second;
  ASSERT_TRUE(second.open());
  fakehid::Device a;
  a.product = "KTR320";
  a.collections = 3;
  fakehid::Device b;
  b.product = "KTR310";
  // std::map orders by path; make sure the three-collection device comes first.
  const std::string first = nodePath() < second.fileName().toStdString() ? nodePath() : second.fileName().toStdString();
  const std::string other = first == nodePath() ? second.fileName().toStdString() : nodePath();
  Devices()[first] = a;
  Devices()[other] = b;
  ASSERT_EQ(backend.enumerate().size(), 4u);

  CComHID hid(backend);
  for (const char* name : {"KTR320", "KTR310", "PRX-KTR"}) hid.AddAcceptedProductName(name);
  hid.SetDeviceNumber(1);
  ASSERT_TRUE(hid.Search());
  EXPECT_EQ(hid.SelectedPath(), other);
  EXPECT_EQ(hid.DeviceList(), (std::vector<std::string>{"KTR320", "KTR310"}));
  hid.SetDeviceNumber(2);
  EXPECT_FALSE(hid.Search());
}

}  // namespace
}  // namespace ktr

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
