/*
 * Tests CComHID over FakeHidBackend: choosing a controller by accepted product name and device
 * number, counting a device that is listed once per collection as a single match, building output
 * reports, delivering input reports, and keeping the chosen controller open across repeated
 * searches. The fixture accepts three product names and records every report that reaches the
 * receive handler; the parameterised suite builds its own backend and CComHID for each table row.
 */
#include "link/com_hid.h"

#include <gtest/gtest.h>

#include <set>

#include "link/link_fakes.h"
#include "param_names.h"

namespace ktr {
namespace {

using test::FakeHidBackend;
using test::HidController;
using Bytes = std::vector<std::uint8_t>;

class ComHidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"KTR320", "KTR310", "PRX-KTR"}) hid.AddAcceptedProductName(name);
    hid.SetReceiveHandler([this](const std::uint8_t* d, std::size_t n) { received.emplace_back(d, d + n); });
  }
  FakeHidBackend backend;
  CComHID hid{backend};
  std::vector<Bytes> received;
};

// With no product string the name falls back to four-digit uppercase hexadecimal IDs, so PID 0x1
// is shown as 0001.
TEST(ComHidDisplayName, ProductStringOrIdentifiers) {
  EXPECT_EQ(CComHID::DisplayName({"KTR310", 1, 2, "p"}), "KTR310");
  EXPECT_EQ(CComHID::DisplayName({"", 0x04d8, 0x003f, "p"}), "Device VID=04D8 PID=003F");
  EXPECT_EQ(CComHID::DisplayName({"", 0xABCD, 0x1, "p"}), "Device VID=ABCD PID=0001");
}

// One row of the matching table; number counts matching devices from 0 in enumeration order.
struct MatchCase {
  const char* name;
  std::vector<FakeHidBackend::Device> devices;
  int number;
  const char* expectedPath;  // nullptr: none found
};

// Lets gtest print a failing row by its name instead of as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class HidMatching : public ::testing::TestWithParam<MatchCase> {};

// With {kA, kB}, number 1 selects "b" and number 2 selects nothing; Found and SelectedPath must
// agree with what Search returned.
TEST_P(HidMatching, SelectsTheNumberedMatchInEnumerationOrder) {
  const MatchCase& c = GetParam();
  FakeHidBackend backend;
  backend.devices = c.devices;
  CComHID hid(backend);
  for (const char* name : {"KTR320", "KTR310", "PRX-KTR"}) hid.AddAcceptedProductName(name);
  hid.SetDeviceNumber(c.number);
  EXPECT_EQ(hid.Search(), c.expectedPath != nullptr);
  EXPECT_EQ(hid.Found(), c.expectedPath != nullptr);
  EXPECT_EQ(hid.SelectedPath(), c.expectedPath ? c.expectedPath : "");
  // One entry per device path, however many collections it has.
  std::set<std::string> paths;
  // A set counts paths, so {kA, kA, kB} gives two entries, matching DeviceList's one entry per
  // path.
  for (const auto& d : c.devices) paths.insert(d.info.path);
  EXPECT_EQ(hid.DeviceList().size(), paths.size());
}

const FakeHidBackend::Device kMouse = HidController("USB Optical Mouse", "mouse");
const FakeHidBackend::Device kNameless = HidController("", "nameless");
const FakeHidBackend::Device kA = HidController("KTR320", "a");
const FakeHidBackend::Device kB = HidController("KTR310", "b");
const FakeHidBackend::Device kPrx = HidController("PRX-KTR", "prx");
const FakeHidBackend::Device kLowercase = HidController("ktr320", "lower");
const FakeHidBackend::Device kLonger = HidController("KTR320 ", "longer");
// An immediately invoked lambda builds a const device whose open fails.
const FakeHidBackend::Device kLocked = [] {
  auto d = HidController("KTR320", "locked");
  d.openable = false;
  return d;
}();

// Rows worth noting: an unopenable device still takes its number, so {kLocked, kA} with number 0
// finds nothing rather than falling through to "a". Names must match exactly in case and length,
// so "ktr320" and "KTR320 " are refused. A repeated path counts once, so {kA, kA, kB} with number
// 1 selects "b". The last argument names each row after its name field.
INSTANTIATE_TEST_SUITE_P(Devices, HidMatching,
                         ::testing::Values(MatchCase{"no_devices", {}, 0, nullptr},
                                           MatchCase{"single_ktr310", {kMouse, kB}, 0, "b"},
                                           MatchCase{"empty_product_never_matches", {kNameless}, 0, nullptr},
                                           MatchCase{"two_number0_first", {kA, kB}, 0, "a"},
                                           MatchCase{"two_number1_second", {kA, kB}, 1, "b"},
                                           MatchCase{"two_number2_none", {kA, kB}, 2, nullptr},
                                           MatchCase{"two_number3_none", {kA, kB}, 3, nullptr},
                                           MatchCase{"enumeration_order_wins", {kB, kMouse, kA}, 0, "b"},
                                           MatchCase{"prx_matches", {kPrx}, 0, "prx"},
                                           MatchCase{"exact_name_only", {kLowercase, kLonger}, 0, nullptr},
                                           MatchCase{"unopenable_is_not_used", {kLocked, kA}, 0, nullptr},
                                           MatchCase{"unopenable_still_counts", {kLocked, kA}, 1, "a"},
                                           // hidraw: one device listed once per top-level collection.
                                           MatchCase{"collections_counted_once", {kA, kA, kB}, 1, "b"},
                                           MatchCase{"collections_of_one_device_are_one_match", {kA, kA}, 1, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The write is identifier 1, then the 63 message bytes at positions 1 to 63, then a zero at 64: 65
// bytes in all.
TEST_F(ComHidTest, ReportIsIdentifierMessageAndZeroFill) {
  backend.devices = {HidController("KTR320", "a")};
  ASSERT_TRUE(hid.Search());
  Bytes message(63);
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = std::uint8_t(i + 1);
  hid.Send(message.data(), message.size());
  ASSERT_EQ(backend.writes.size(), 1u);
  const Bytes& report = backend.writes[0].bytes;
  ASSERT_EQ(report.size(), 65u);
  EXPECT_EQ(report[0], 1);
  EXPECT_EQ(Bytes(report.begin() + 1, report.begin() + 64), message);
  EXPECT_EQ(report[64], 0);
}

// With a 9-byte report, room remains for 8 message bytes after the identifier, so the 11-byte
// message is cut to 10 to 17; at the link level, such a message is refused before it gets here.
TEST_F(ComHidTest, MessageBeyondTheReportLengthIsNotSent) {
  auto small = HidController("KTR320", "a");
  small.reportLength = 9;
  backend.devices = {small};
  ASSERT_TRUE(hid.Search());
  const Bytes message{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  hid.Send(message.data(), message.size());
  ASSERT_EQ(backend.writes.size(), 1u);
  EXPECT_EQ(backend.writes[0].bytes, (Bytes{1, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(ComHidTest, NothingIsSentWithoutAController) {
  backend.devices = {HidController("Keyboard", "k")};
  EXPECT_FALSE(hid.Search());
  const std::uint8_t code = 0;
  hid.Send(&code, 1);
  EXPECT_TRUE(backend.writes.empty());
}

// After a search finds nothing, the controller is closed and backend.report returns false, so no
// further report reaches the handler.
TEST_F(ComHidTest, InputReportsArriveWholeAndStopWhenTheDeviceGoes) {
  backend.devices = {HidController("KTR320", "a")};
  ASSERT_TRUE(hid.Search());
  ASSERT_TRUE(backend.report("a", {10, 1, 2, 3}));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (Bytes{10, 1, 2, 3}));

  backend.devices.clear();
  EXPECT_FALSE(hid.Search());
  EXPECT_FALSE(backend.report("a", {10}));
  EXPECT_EQ(received.size(), 1u);
}

// A second search that finds the same controller leaves it open, so openedPaths still has only
// "a". Number 1 has no match among one accepted device, so that search closes "a".
TEST_F(ComHidTest, ReSearchKeepsTheSameControllerOpen) {
  backend.devices = {HidController("KTR320", "a")};
  ASSERT_TRUE(hid.Search());
  backend.devices.push_back(HidController("Mouse", "m"));
  ASSERT_TRUE(hid.Search());
  EXPECT_EQ(backend.openedPaths, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(backend.report("a", {0}));

  hid.SetDeviceNumber(1);
  EXPECT_FALSE(hid.Search());
  EXPECT_FALSE(backend.report("a", {0}));
}

}  // namespace
}  // namespace ktr
