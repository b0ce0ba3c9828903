#include "link/hid_report_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A vendor-defined device with 64-byte input and output reports under
// report identifier 1.
const Bytes kVendor64{
    0x06, 0x00, 0xFF,  // Usage Page (vendor)
    0x09, 0x01,        // Usage
    0xA1, 0x01,        // Collection (application)
    0x85, 0x01,        //   Report ID 1
    0x15, 0x00,        //   Logical Minimum 0
    0x26, 0xFF, 0x00,  //   Logical Maximum 255
    0x75, 0x08,        //   Report Size 8
    0x95, 0x40,        //   Report Count 64
    0x09, 0x01,        //   Usage
    0x81, 0x02,        //   Input
    0x09, 0x01,        //   Usage
    0x91, 0x02,        //   Output
    0xC0,              // End Collection
};

TEST(HidReportDescriptor, VendorReportsWithIdentifier) {
  const HidReportLayout l = ParseHidReportDescriptor(kVendor64.data(), kVendor64.size());
  EXPECT_TRUE(l.usesReportIds);
  EXPECT_EQ(l.inputBits.at(1), 512u);
  EXPECT_EQ(l.OutputReportLength(1), 65u);
  EXPECT_EQ(l.OutputReportLength(7), 65u);  // the only output report
}

TEST(HidReportDescriptor, WithoutIdentifiersAndWithPushPop) {
  const Bytes d{0x75, 0x08, 0x95, 0x20, 0xA4,  // size 8, count 32, push
                0x95, 0x02, 0x81, 0x02,        // count 2, input
                0xB4,                          // pop: count 32 again
                0x91, 0x02};                   // output
  const HidReportLayout l = ParseHidReportDescriptor(d.data(), d.size());
  EXPECT_FALSE(l.usesReportIds);
  EXPECT_EQ(l.inputBits.at(0), 16u);
  EXPECT_EQ(l.OutputReportLength(0), 33u);
}

TEST(HidReportDescriptor, TruncatedInputStopsSafely) {
  for (std::size_t n = 0; n < kVendor64.size(); ++n) {
    const HidReportLayout l = ParseHidReportDescriptor(kVendor64.data(), n);
    EXPECT_LE(l.OutputReportLength(1), 65u);
  }
  const Bytes huge{0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02, 0xFE, 0x40};
  EXPECT_EQ(ParseHidReportDescriptor(huge.data(), huge.size()).OutputReportLength(0), 1u + (1u << 17));
}

}  // namespace
}  // namespace ktr
