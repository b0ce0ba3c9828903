/*
 * Runs ConfigExchange, which moves the configuration page to and from the controller, against a
 * scripted controller through a real Dispatcher and its request chains. Saves build blocks from
 * the page fields and submit them. Pump then delivers each reply, so the dispatcher can advance
 * its chain and the page hooks can redraw the page from DeviceState. Writes are allowed only after
 * the configuration has been read since connecting, or after a settings file was loaded. The
 * fixture therefore reads first, then clears what that read left behind.
 */
#include "params/config_exchange.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "protocol/config_chain.h"
#include "protocol/dispatcher.h"
#include "support/recording_link.h"
#include "util/fake_clock.h"
#include "util/le_bytes.h"

namespace ktr {
namespace {

// A controller behind the link: it keeps every block it is sent and answers
// each request the way the firmware does. Replies queue up and are delivered
// by Pump(), so the dispatcher never runs inside a send.
class ScriptedController : public test::RecordingLink {
 public:
  ScriptedController() {
    // Each request is recorded and answered at once into the reply queue. When Receive queues no
    // reply, the newest entry of waiting moves to unanswered, where only Timeout completes it.
    onSubmit = [this](const Sent& request) {
      const std::size_t before = replies.size();
      Receive(request.bytes);
      // A request the controller ignores never completes here; the link's
      // time-out is played by Timeout().
      if (replies.size() == before) {
        unanswered.push_back(std::move(waiting.back()));
        waiting.pop_back();
      }
    };
  }

  // Delivers the replies in order, each as the answer to its request.
  void Pump(Dispatcher& d) {
    // Each reply is copied before popping, dispatched, then passed to Answer. A dispatch can
    // submit the chain's next request, which appends to replies, so the loop runs until the whole
    // chain is answered.
    while (!replies.empty()) {
      std::vector<std::uint8_t> m = replies.front();
      replies.pop_front();
      d.DispatchReply(m.data(), m.size());
      Answer(m);
    }
  }
  // The requests nobody answered time out.
  void Timeout() {
    while (!unanswered.empty()) {
      RequestDone done = std::move(unanswered.front());
      unanswered.pop_front();
      // Completes each waiting request in order with a default-constructed RequestOutcome,
      // skipping empty callbacks.
      if (done) done(RequestOutcome{});
    }
  }

  // The raw bytes of every request in submission order, including requests that got no reply.
  std::vector<std::vector<std::uint8_t>> requests;
  std::deque<std::vector<std::uint8_t>> replies;
  std::deque<RequestDone> unanswered;
  // The controller's configuration, starting from the settings-file defaults. Write requests
  // replace blocks of it.
  ControllerConfig stored = SettingsFileDefaults();
  // When false, requests are still recorded but get no reply, so they end up in unanswered.
  bool answer = true;

 private:
  template <std::size_t N>
  void Reply(std::uint8_t code, const std::array<std::uint8_t, N>& block, bool withAxis = false) {
    // A reply is the request code, an optional axis byte 0, then the block bytes. Only the axis
    // read, code 50, adds the axis byte.
    std::vector<std::uint8_t> m{code};
    if (withAxis) m.push_back(0);
    m.insert(m.end(), block.begin(), block.end());
    replies.push_back(m);
  }

  void Receive(std::vector<std::uint8_t> b) {
    requests.push_back(b);
    if (!answer) return;
    // Writes carry the block right after the code, and the axis write after one more byte, hence
    // offsets 1 and 2 below. The lengths 38, 18, 8 and 6 are the block sizes.
    const std::uint8_t* p = b.data();
    switch (b[0]) {
      case 50:
        Reply(50, stored.axis.ToBytes(), true);
        break;
      case 51:
        Reply(51, stored.inputs.ToBytes());
        break;
      case 52:
        Reply(52, stored.analog.ToBytes());
        break;
      case 53:
        Reply(53, stored.rs485.ToBytes());
        break;
      case 54:
        Reply(54, stored.startMode.ToBytes());
        break;
      case 178:
        stored.axis = *AxisParams::FromBytes({p + 2, 38});
        replies.push_back({178});
        break;
      case 179:
        stored.inputs = *InputParams::FromBytes({p + 1, 18});
        replies.push_back({179});
        break;
      case 180:
        stored.analog = *AnalogInputParams::FromBytes({p + 1, 8});
        replies.push_back({180});
        break;
      case 181:
        stored.rs485 = *Rs485Params::FromBytes({p + 1, 6});
        replies.push_back({181});
        break;
      case 182:
        // Only the start mode's single byte is taken.
        stored.startMode.Activate = p[1];
        replies.push_back({182});
        break;
      case 228:
        // Code 228 resets the whole stored configuration to the defaults and replies with the bare
        // code.
        stored = SettingsFileDefaults();
        replies.push_back({228});
        break;
      // Any other code is recorded but never answered.
      default:
        break;
    }
  }
};

// The configuration window's share of the dispatcher hooks.
class PageHooks : public DispatchHooks {
 public:
  // The dispatcher calls these hooks. They act on the test's exchange and page, record message box
  // texts and count page refreshes.
  PageHooks(ConfigExchange& exchange, ConfigPage& page) : exchange_(exchange), page_(page) {}
  // Always reports the configuration page as the one shown.
  MainPage CurrentPage() const override { return MainPage::Config; }
  void ShowMessageBox(const std::string& text, const std::string&, MessageIcon) override { boxes.push_back(text); }
  void SetStartModeIndex(int index) override { ConfigExchange::SetStartMode(page_, index); }
  void RefreshConfigPage() override {
    ++refreshes;
    // Each refresh is counted and redraws the page from the exchange through ShowOnPage.
    exchange_.ShowOnPage(page_, '.');
  }
  std::vector<std::string> boxes;
  int refreshes = 0;

 private:
  ConfigExchange& exchange_;
  ConfigPage& page_;
};

class ConfigExchangeTest : public ::testing::Test {
 protected:
  // Members are built in declaration order. hooks_ only stores a reference to exchange_, which is
  // built after the dispatcher from its chains.
  ConfigExchangeTest() : status_(clock_), hooks_(exchange_, page_), dispatcher_(link_, status_, state_, hooks_) {
    // A KTR320 identity with a 4.2 A current limit (42 tenths of an amp). The shown current is
    // computed from this limit.
    DeviceIdentity id;
    id.SetModelName("KTR320");
    id.maxCurrentDeciAmps = 42;
    state_.identity = id.ToBytes();
    state_.modelName = "KTR320";
    AdaptPageToModel(page_, "KTR320");
    // Connected: the controller's configuration is read first.
    dispatcher_.chains().LinkChanged(true);
    // Pump delivers the reads that LinkChanged started, after which writes are allowed. Requests,
    // boxes and refreshes are then cleared, so each test sees only its own traffic.
    link_.Pump(dispatcher_);
    link_.requests.clear();
    hooks_.boxes.clear();
    hooks_.refreshes = 0;
  }

  // The first byte, the code, of each recorded request.
  std::vector<std::uint8_t> Codes() const {
    std::vector<std::uint8_t> c;
    for (const auto& r : link_.requests) c.push_back(r[0]);
    return c;
  }

  // Sets page fields to values that differ from the defaults. List indices are stored as values:
  // step division 7 as 64, motor resolution 1 as 300, rate 7 as 921600 and address 31 as 32.
  void FillPage() {
    page_.Cb_Units = 3;
    page_.ScrollBar_Current = 70;
    page_.Edit_RevCoef.text = "0,5";
    page_.Edit_Vmax.text = "123.5";
    page_.Edit_Acc.text = "50";
    page_.Edit_Dec.text = "60";
    page_.Edit_EncoderResolution.text = "4000";
    page_.Edit_EncOffset.text = "0";
    page_.Edit_Kp.text = "3";
    page_.ComboBox_StepDiv = 7;
    page_.ComboBox_MotorResol = 1;
    page_.Edit_CorrectionVMAXpercent.text = "40";
    page_.Edit_TimeToError.text = "250";
    page_.Edit_AinMin.text = "1";
    page_.Edit_AinMax.text = "5";
    page_.ComboBox_MBusRate = 7;
    page_.ComboBox_ModbusAdr = 31;
    page_.Cb_Filter_IN[4] = 5;
    page_.Cb_Neg_IN[8] = true;
    page_.Rb_RunProgramMode = 1;
  }

  FakeClock clock_;
  StatusLine status_;
  ScriptedController link_;
  DeviceState state_;
  ConfigPage page_;
  PageHooks hooks_;
  Dispatcher dispatcher_;
  ConfigExchange exchange_{state_, dispatcher_.chains()};
};

TEST_F(ConfigExchangeTest, WriteEverythingThenReadItBack) {
  FillPage();
  // The drive save sends 178, the I/O save sends 179, 180 and 181 as one chain, and the start-mode
  // save sends 182. Each save is pumped before the next starts.
  ASSERT_TRUE(exchange_.SaveDriveToDevice(page_, '.').ok());
  link_.Pump(dispatcher_);
  ASSERT_TRUE(exchange_.SaveIoToDevice(page_, '.').ok());
  link_.Pump(dispatcher_);
  exchange_.SaveStartModeToDevice(page_);
  link_.Pump(dispatcher_);
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{178, 179, 180, 181, 182}));
  // The drive request carries the axis byte before the block.
  EXPECT_EQ(link_.requests[0][1], 0);
  // The request holds the code, the axis byte and the 38-byte block, plus 23 further bytes that
  // the scripted controller does not read.
  EXPECT_EQ(link_.requests[0].size(), 63u);

  EXPECT_EQ(link_.stored.axis.Unit, 3);
  EXPECT_FLOAT_EQ(link_.stored.axis.Gear, 0.5f);
  EXPECT_FLOAT_EQ(link_.stored.axis.Vel, 123.5f);
  EXPECT_EQ(link_.stored.axis.DriverDivSteps, 64);
  EXPECT_EQ(link_.stored.axis.MotorSteps, 300);
  EXPECT_FLOAT_EQ(link_.stored.analog.HiVal, 5);
  EXPECT_EQ(link_.stored.rs485.Baud, 921600u);
  EXPECT_EQ(link_.stored.rs485.ID, 32);
  EXPECT_EQ(link_.stored.inputs.In[4].Filter, 5);
  EXPECT_EQ(link_.stored.inputs.In[8].Level, 1);
  EXPECT_EQ(link_.stored.startMode.Activate, 1);

  ConfigPage before = page_;
  // A blank page adapted to the model, so the values checked below can only come from the read.
  page_ = ConfigPage{};
  AdaptPageToModel(page_, "KTR320");
  link_.requests.clear();
  exchange_.ReadFromDevice();
  link_.Pump(dispatcher_);
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{50, 51, 52, 53, 54}));
  // After connecting, the axis read sends its code with axis byte 0. After a factory restore it
  // sends the code alone.
  EXPECT_EQ(link_.requests[0], (std::vector<std::uint8_t>{50, 0}));
  // The five replies of one read refresh the page once.
  EXPECT_EQ(hooks_.refreshes, 1);
  EXPECT_EQ(page_.Rb_RunProgramMode, 1);
  // Read values are shown formatted: the speed with three decimals, the gear with five, and the
  // current as 70 % of 4.2 A, which is 2.94, shown to one decimal.
  EXPECT_EQ(page_.Edit_Vmax.text, "123.500");
  EXPECT_EQ(page_.Edit_RevCoef.text, "0.50000");
  EXPECT_EQ(page_.ComboBox_StepDiv, 7);
  EXPECT_EQ(page_.ComboBox_ModbusAdr, 31);
  EXPECT_EQ(page_.Text_Current, "2.9");  // 70 % of 4.2 A
}

TEST_F(ConfigExchangeTest, RejectedFieldSendsNothingAndShowsNoSuccess) {
  FillPage();
  const ControllerConfig before = link_.stored;
  // One unparsable field stops the whole drive save. Nothing is submitted, a warning comes back,
  // the stored axis block is unchanged and the status line does not claim success.
  page_.Edit_Acc.text = "letters";
  FillResult r = exchange_.SaveDriveToDevice(page_, '.');
  EXPECT_EQ(r.status, FillStatus::FieldRejected);
  ASSERT_TRUE(r.warning);
  EXPECT_EQ(r.warning->caption, std::string("Błąd parametru"));
  link_.Pump(dispatcher_);
  EXPECT_TRUE(link_.requests.empty());
  EXPECT_EQ(link_.stored.axis, before.axis);
  EXPECT_TRUE(hooks_.boxes.empty());
  EXPECT_NE(status_.text(), "Ustawienia zapisane w sterowniku");
  page_.Edit_AinMax.text = "x";
  EXPECT_EQ(exchange_.SaveIoToDevice(page_, '.').status, FillStatus::FieldRejected);
  link_.Pump(dispatcher_);
  EXPECT_TRUE(link_.requests.empty());
}

TEST_F(ConfigExchangeTest, WritesAreRefusedBeforeTheConfigurationWasRead) {
  // Marking the link down leaves the configuration unread, so writes are refused.
  dispatcher_.chains().LinkChanged(false);
  FillPage();
  std::vector<ChainResult> results;
  const FillResult r = exchange_.SaveDriveToDevice(page_, '.', [&](const ChainResult& c) { results.push_back(c); });
  EXPECT_EQ(r.status, FillStatus::Refused);
  // The refusal carries the translated not-read text, which also goes to the status line, and the
  // completion callback still runs once with ok false.
  EXPECT_EQ(r.refusal, Tr(kConfigNotReadText));
  EXPECT_EQ(exchange_.SaveIoToDevice(page_, '.').status, FillStatus::Refused);
  // The start-mode save and the factory restore show their refusal by returning false.
  EXPECT_FALSE(exchange_.SaveStartModeToDevice(page_));
  EXPECT_FALSE(exchange_.RestoreFactory());
  EXPECT_TRUE(link_.requests.empty());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(status_.text(), Tr(kConfigNotReadText));
  ASSERT_TRUE(exchange_.WriteRefusal());
}

TEST_F(ConfigExchangeTest, SettingsFileLoadedWhileConnectedMayBeWritten) {
  FillPage();
  const std::string path = ::testing::TempDir() + "ktr_exchange_loaded.cfg";
  // Saving to a file does not use the link. After disconnecting, writes are refused until the
  // saved file is loaded back, which lifts the refusal.
  ASSERT_TRUE(exchange_.SaveToFile(path, page_, '.').written());
  dispatcher_.chains().LinkChanged(false);
  EXPECT_TRUE(exchange_.WriteRefusal());
  EXPECT_FALSE(exchange_.LoadFromFile(path, page_, '.'));
  EXPECT_FALSE(exchange_.WriteRefusal());
  EXPECT_TRUE(exchange_.SaveDriveToDevice(page_, '.').ok());
  link_.Pump(dispatcher_);
  EXPECT_FLOAT_EQ(link_.stored.axis.Vel, 123.0f);  // the file keeps whole numbers
  std::remove(path.c_str());
}

TEST_F(ConfigExchangeTest, ModelAdaptationKeepsTheStepDivisionThatWasRead) {
  // The stored step division 8 is read back as list index 1.
  link_.stored.axis.DriverDivSteps = 8;
  exchange_.ReadFromDevice();
  link_.Pump(dispatcher_);
  ASSERT_EQ(page_.ComboBox_StepDiv, 1);  // "8"
  AdaptPageToModel(page_, "KTR320");     // a later identification
  EXPECT_EQ(page_.ComboBox_StepDiv, 1);
  AdaptPageToModel(page_, "KTR310");  // "8" is offered there too
  EXPECT_EQ(page_.ComboBox_StepDiv_Items[std::size_t(page_.ComboBox_StepDiv)], "8");
}

TEST_F(ConfigExchangeTest, ListWithoutSelectionSendsNothing) {
  FillPage();
  // A list set to -1 has no selection, and the save stops before it submits anything.
  page_.ComboBox_StepDiv = -1;
  EXPECT_EQ(exchange_.SaveDriveToDevice(page_, '.').status, FillStatus::NoSelection);
  page_.ComboBox_StepDiv = 1;
  page_.ComboBox_MBusRate = -1;
  EXPECT_EQ(exchange_.SaveIoToDevice(page_, '.').status, FillStatus::NoSelection);
  EXPECT_TRUE(link_.requests.empty());
}

TEST_F(ConfigExchangeTest, UnansweredStepEndsTheIoChainWithAFailure) {
  FillPage();
  // With answers off, 179 gets no reply. Once Timeout completes it, the chain stops: 180 and 181
  // are never sent, and the callback reports one failure without a message box.
  link_.answer = false;
  std::vector<ChainResult> results;
  exchange_.SaveIoToDevice(page_, '.', [&](const ChainResult& c) { results.push_back(c); });
  link_.Pump(dispatcher_);
  link_.Timeout();
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{179}));
  EXPECT_TRUE(hooks_.boxes.empty());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(status_.text(), "Brak odpowiedzi sterownika");
}

TEST_F(ConfigExchangeTest, FactoryRestoreReadsTheFactoryBlocksBack) {
  FillPage();
  exchange_.SaveDriveToDevice(page_, '.');
  link_.Pump(dispatcher_);
  link_.requests.clear();
  // The restore sends 228, and its reply starts a full read, so the factory blocks come back onto
  // the page.
  exchange_.RestoreFactory();
  link_.Pump(dispatcher_);
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{228, 50, 51, 52, 53, 54}));
  EXPECT_EQ(link_.requests[1], (std::vector<std::uint8_t>{50}));  // the one-byte form
  EXPECT_EQ(page_.Edit_RevCoef.text, "1000.00000");
  EXPECT_EQ(page_.Edit_EncoderResolution.text, "1600");
  EXPECT_EQ(page_.ComboBox_StepDiv, 7);  // 64
  EXPECT_EQ(page_.ComboBox_MBusRate, 0);
  // The config built from the state the read filled holds the factory axis block.
  ControllerConfig copy = ConfigFromDeviceState(state_, 0);
  EXPECT_EQ(copy.axis, SettingsFileDefaults().axis);
}

TEST_F(ConfigExchangeTest, SettingsFileSaveUsesTheCopyAndLoadSendsNothing) {
  FillPage();
  std::string path = ::testing::TempDir() + "ktr_exchange_test.cfg";
  // Saving to a file first takes the page into the copy kept in DeviceState, so Unit 3 is found
  // there afterwards.
  SettingsSaveOutcome out = exchange_.SaveToFile(path, page_, '.');
  ASSERT_TRUE(out.written()) << out.fileError.value_or("");
  EXPECT_EQ(ConfigFromDeviceState(state_, 0).axis.Unit, 3);

  page_ = ConfigPage{};
  AdaptPageToModel(page_, "KTR320");
  // Loading fills the page from the file alone. Since the file stores whole numbers, 123.5 comes
  // back as 123.
  exchange_.LoadFromFile(path, page_, '.');
  EXPECT_TRUE(link_.requests.empty());
  EXPECT_EQ(page_.Cb_Units, 3);
  EXPECT_EQ(page_.Edit_Vmax.text, "123.000");  // stored as an integer
  EXPECT_EQ(page_.Rb_RunProgramMode, 1);
  std::remove(path.c_str());
}

TEST(ConfigExchangeStartMode, IndexOutsideTheGroupClearsTheSelection) {
  ConfigPage p;
  // Index 2 is kept as the selection, while 3 falls outside the group and clears the selection to
  // -1.
  ConfigExchange::SetStartMode(p, 2);
  EXPECT_EQ(p.Rb_RunProgramMode, 2);
  ConfigExchange::SetStartMode(p, 3);
  EXPECT_EQ(p.Rb_RunProgramMode, -1);
}

}  // namespace
}  // namespace ktr
