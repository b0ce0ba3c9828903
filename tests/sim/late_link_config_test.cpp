// The configuration exchanges over a line whose replies come late: every
// request is retransmitted before its reply arrives, so the controller
// answers most of them twice.

#include <gtest/gtest.h>

#include <map>

#include "link/connection_manager.h"
#include "link/link_fakes.h"
#include "params/config_exchange.h"
#include "protocol/config_chain.h"
#include "protocol/dispatcher.h"
#include "sim/virtual_controller.h"

namespace ktr {
namespace {

class PageHooks : public DispatchHooks {
 public:
  PageHooks(ConfigExchange& exchange, ConfigPage& page) : exchange_(exchange), page_(page) {}
  MainPage CurrentPage() const override { return MainPage::Config; }
  void SetUpForModel(const std::string& model) override { AdaptPageToModel(page_, model); }
  void SetStartModeIndex(int index) override { ConfigExchange::SetStartMode(page_, index); }
  void RefreshConfigPage() override {
    ++refreshes;
    exchange_.ShowOnPage(page_, '.');
  }
  int refreshes = 0;

 private:
  ConfigExchange& exchange_;
  ConfigPage& page_;
};

class LateLinkTest : public ::testing::Test {
 protected:
  LateLinkTest() {
    serial.onSend = [this](const test::FakeSerialPort::Sent& s) {
      const auto m = CheckChunk(s.bytes.data(), s.bytes.size());
      if (!m || m->empty()) return;
      ++executions[(*m)[0]];
      for (const auto& reply : vc.handle(m->data(), m->size())) {
        const auto frame = BuildFrame(reply.data(), reply.size());
        clock.post([this, frame] { serial.deliver(frame); }, replyDelayUs);
      }
    };
    link.SetMessageSink(&dispatcher);
    link.AddLinkListener([this](bool up) { dispatcher.chains().LinkChanged(up); });
    LinkSettings settings;
    settings.serialEnable = true;
    link.Start(settings);
  }

  void ConnectAndRead() {
    link.SelectPort(0);
    link.Connect();
    // Probes until one is answered, then the configuration read.
    for (int i = 0; i < 400 && (!link.LinkUp() || dispatcher.chains().Reading() ||
                                dispatcher.chains().Source() == ConfigSource::Unknown);
         ++i)
      clock.advance(10);
    ASSERT_EQ(dispatcher.chains().Source(), ConfigSource::Device);
  }

  std::int64_t replyDelayUs = 150'000;
  FakeClock clock;
  test::FakeSerialPort serial{clock, {"/dev/ttyS0"}};
  test::FakeHidBackend hid;
  VirtualController vc{clock, clock};
  ConnectionManager link{serial, hid, clock, clock};
  StatusLine status{clock};
  DeviceState state;
  ConfigPage page;
  PageHooks hooks{exchange, page};
  Dispatcher dispatcher{link, status, state, hooks};
  ConfigExchange exchange{state, dispatcher.chains()};
  std::map<std::uint8_t, int> executions;
};

TEST_F(LateLinkTest, LateDuplicateOfTheLastReadReplyDoesNotRefreshThePageBeforeTheIoBlocksGoOut) {
  ConnectAndRead();
  const int refreshesAfterRead = hooks.refreshes;

  // The user edits the inputs page the moment the read has ended, while the
  // answer to the retransmitted 54 is still on its way, and writes it.
  page.Edit_AinMin.text = "2.5";
  page.Edit_AinMax.text = "7.5";
  page.ComboBox_MBusRate = 4;  // 115200
  page.ComboBox_ModbusAdr = 6;
  page.Cb_Filter_IN[2] = 3;
  page.Cb_Neg_IN[0] = true;
  std::vector<ChainResult> results;
  ASSERT_TRUE(exchange.SaveIoToDevice(page, '.', [&](const ChainResult& r) { results.push_back(r); }).ok());
  clock.advance(3000);

  EXPECT_EQ(hooks.refreshes, refreshesAfterRead);  // the duplicate 54 refreshed nothing
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok) << results[0].text;
  const ControllerConfig& held = vc.blocks();
  EXPECT_FLOAT_EQ(held.analog.LoVal, 2.5f);
  EXPECT_FLOAT_EQ(held.analog.HiVal, 7.5f);
  EXPECT_EQ(held.rs485.Baud, 115200u);
  EXPECT_EQ(held.rs485.ID, 7);
  EXPECT_EQ(held.inputs.In[2].Filter, 3);
  EXPECT_EQ(held.inputs.In[0].Level, 1);
  EXPECT_GT(link.Health().repliesUnmatched, 0u);
}

TEST_F(LateLinkTest, DriveWriteThenIoWriteEndWithWhatThePagesShow) {
  ConnectAndRead();
  page.Edit_Vmax.text = "321.5";
  page.Edit_Kp.text = "17";
  std::vector<ChainResult> results;
  auto record = [&](const ChainResult& r) { results.push_back(r); };
  ASSERT_TRUE(exchange.SaveDriveToDevice(page, '.', record).ok());
  page.Edit_AinMax.text = "9";
  ASSERT_TRUE(exchange.SaveIoToDevice(page, '.', record).ok());  // queued behind the drive block
  clock.advance(4000);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].ok && results[1].ok);
  EXPECT_FLOAT_EQ(vc.blocks().axis.Vel, 321.5f);
  EXPECT_EQ(vc.blocks().axis.Kp, 17);
  EXPECT_FLOAT_EQ(vc.blocks().analog.HiVal, 9.0f);
  // Each request was sent twice at most: once, and once more before its
  // late reply arrived; never again after it was answered.
  for (const auto& [code, n] : executions) {
    if (code != 10 && code != 0) {
      EXPECT_LE(n, 2) << int(code);
    }
  }
}

}  // namespace
}  // namespace ktr
