/*
 * Tests ConfigChains, which runs request chains over a link. A read sends five requests, each only
 * after the reply before it, and stores all the blocks into DeviceState together once the last
 * reply arrives. Drive, I/O and start-mode writes send their blocks, and a factory restore is
 * followed by a read. The fixture wires in a RecordingLink that keeps what was sent and hands over
 * scripted replies or failures, a StatusLine on a fake clock, and Hooks that record boxes, the
 * start-mode index and page refreshes. Each chain reports through its ChainDone callback, and
 * writes are refused until the configuration is known.
 */
#include "protocol/config_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/connection_view.h"
#include "param_names.h"
#include "support/recording_link.h"
#include "util/fake_clock.h"
#include "util/language.h"

namespace ktr {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Result = RequestOutcome::Result;

// Takes the place of the user interface: the page it reports decides whether the chains show
// message boxes, and every call is recorded for the tests.
class Hooks : public DispatchHooks {
 public:
  MainPage CurrentPage() const override { return page; }
  void ShowMessageBox(const std::string& text, const std::string&, MessageIcon) override { boxes.push_back(text); }
  void SetStartModeIndex(int index) override { startMode = index; }
  void RefreshConfigPage() override { ++refreshes; }
  MainPage page = MainPage::Config;
  std::vector<std::string> boxes;
  int startMode = -1;
  int refreshes = 0;
};

class ConfigChainTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentLanguage(Language::Polish); }

  // A reply of the given length whose first byte is the code and whose other bytes are all `fill`.
  static Bytes Msg(std::uint8_t code, std::size_t length, std::uint8_t fill = 0) {
    Bytes m(length, fill);
    m[0] = code;
    return m;
  }
  // The five replies of a read, each block filled with `fill`.
  void AnswerRead(std::uint8_t fill, std::uint8_t mode) {
    link.Answer(Msg(50, 40, fill));
    link.Answer(Msg(51, 19, fill));
    link.Answer(Msg(52, 9, fill));
    link.Answer(Msg(53, 7, fill));
    // The second byte of the last reply becomes the start-mode index passed to the hooks.
    link.Answer({54, mode});
  }
  ChainDone Record() {
    return [this](const ChainResult& r) { results.push_back(r); };
  }
  // Brings the configuration to "read from the controller".
  void ReadOnce() {
    // Connecting starts a read on its own; clearing sent requests and boxes afterwards leaves each
    // test only its own traffic.
    chains.LinkChanged(true);
    AnswerRead(0x11, 1);
    link.sent.clear();
    hooks.boxes.clear();
  }

  FakeClock clock;
  test::RecordingLink link;
  StatusLine statusLine{clock};
  DeviceState state;
  Hooks hooks;
  // Declared after the objects it references, since members are built in declaration order.
  ConfigChains chains{link, statusLine, state, hooks};
  std::vector<ChainResult> results;
};

TEST_F(ConfigChainTest, ReadAsksForEachBlockAfterTheReplyBeforeAndStoresThemWhenAllArrived) {
  chains.Read(Record());
  EXPECT_EQ(link.codes(), (Bytes{50}));
  // The read's first request carries a second zero byte, unlike the one-byte form sent after a
  // factory restore.
  EXPECT_EQ(link.sent[0].bytes, (Bytes{50, 0}));
  link.Answer(Msg(50, 40, 0x22));
  link.Answer(Msg(51, 19, 0x33));
  link.Answer(Msg(52, 9, 0x44));
  link.Answer(Msg(53, 7, 0x55));
  EXPECT_EQ(link.codes(), (Bytes{50, 51, 52, 53, 54}));
  // No block is stored before the final reply, which is why a read that fails partway leaves the
  // copy as it was.
  EXPECT_EQ(state.config.axis[0], 0);  // nothing stored before the last reply
  EXPECT_EQ(hooks.refreshes, 0);
  link.Answer({54, 2});
  EXPECT_EQ(state.config.axis[0], 0x22);
  EXPECT_EQ(state.config.inputs[0], 0x33);
  EXPECT_EQ(state.config.analog[0], 0x44);
  EXPECT_EQ(state.config.rs485[0], 0x55);
  EXPECT_EQ(hooks.startMode, 2);
  EXPECT_EQ(hooks.refreshes, 1);
  // The status line has no final period and the box text has one.
  EXPECT_EQ(statusLine.text(), "Ustawienia odczytane ze sterownika");
  EXPECT_EQ(hooks.boxes, (std::vector<std::string>{"Ustawienia odczytane ze sterownika."}));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(chains.Source(), ConfigSource::Device);
}

TEST_F(ConfigChainTest, ReadOnTheProgramPageShowsNoBox) {
  hooks.page = MainPage::Program;
  chains.Read();
  AnswerRead(0, 0);
  EXPECT_EQ(hooks.refreshes, 1);
  EXPECT_TRUE(hooks.boxes.empty());
}

// Every step of every chain, left unanswered: the failure is reported, the
// chain goes no further and nothing reports success.
struct UnansweredCase {
  const char* chain;
  std::size_t step;  // the step that stays unanswered
  Result result;
  const char* text;
};

void PrintTo(const UnansweredCase& c, std::ostream* os) { *os << c.chain << " step " << c.step; }

class UnansweredStep : public ConfigChainTest, public ::testing::WithParamInterface<UnansweredCase> {};

TEST_P(UnansweredStep, EndsTheChainWithAFailure) {
  const UnansweredCase& c = GetParam();
  // The configuration is read first, so the writes are not refused before they start.
  ReadOnce();
  const std::string chain = c.chain;
  std::vector<Bytes> replies;
  if (chain == "read") {
    chains.Read(Record());
    replies = {Msg(50, 40), Msg(51, 19), Msg(52, 9), Msg(53, 7), {54, 0}};
  } else if (chain == "drive") {
    chains.WriteDrive(AxisBlock{}, Record());
    replies = {{178}};
  } else if (chain == "io") {
    chains.WriteIo(InputBlock{}, AnalogBlock{}, Rs485Block{}, Record());
    replies = {{179}, {180}, {181}};
  } else if (chain == "start") {
    chains.WriteStartMode(1, Record());
    replies = {{182}};
  } else {
    chains.FactoryRestore(Record());
    replies = {{228}, Msg(50, 40), Msg(51, 19), Msg(52, 9), Msg(53, 7), {54, 0}};
  }
  // Answers the steps before the chosen one, leaving that step as the pending request.
  for (std::size_t i = 0; i < c.step; ++i) link.Answer(replies[i]);
  const std::size_t sentBefore = link.sent.size();
  link.Complete(c.result);
  EXPECT_EQ(link.sent.size(), sentBefore);  // nothing further goes out
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].text, c.text);
  EXPECT_EQ(statusLine.text(), c.text);
  for (const auto& box : hooks.boxes) {
    // No success box may appear after a failure.
    EXPECT_NE(box, "Ustawienia zapisane w sterowniku.");
    EXPECT_NE(box, "Ustawienia odczytane ze sterownika.");
  }
}

INSTANTIATE_TEST_SUITE_P(Chains, UnansweredStep,
                         ::testing::Values(UnansweredCase{"read", 0, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"read", 1, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"read", 2, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"read", 3, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"read", 4, Result::LinkLost,
                                                          "Połączenie przerwane - polecenie nie zostało potwierdzone"},
                                           UnansweredCase{"drive", 0, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"io", 0, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"io", 1, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"io", 2, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"start", 0, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"factory", 0, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"factory", 1, Result::NoReply, "Brak odpowiedzi sterownika"},
                                           UnansweredCase{"factory", 5, Result::LinkLost,
                                                          "Połączenie przerwane - polecenie nie zostało potwierdzone"}),
                         ::ktr::test::PrintedName());

TEST_F(ConfigChainTest, FailedReadLeavesTheCopyAndThePageAlone) {
  state.config.axis.fill(0x99);
  chains.Read(Record());
  link.Answer(Msg(50, 40, 0x22));
  link.Complete(Result::NoReply);
  EXPECT_EQ(state.config.axis[0], 0x99);
  EXPECT_EQ(hooks.refreshes, 0);
  // The failed read leaves the source Unknown.
  EXPECT_EQ(chains.Source(), ConfigSource::Unknown);
}

TEST_F(ConfigChainTest, IoWriteSendsTheBlocksTakenAtItsStart) {
  ReadOnce();
  const InputBlock in{1, 1};
  const AnalogBlock an{2, 2, 2, 2, 3, 3, 3, 3};
  const Rs485Block rs{0, 0x96, 0, 0, 5, 1};
  // The blocks are taken when the chain starts.
  chains.WriteIo(in, an, rs, Record());
  // Whatever the copy holds meanwhile does not change what is written.
  state.config.analog.fill(0xEE);
  link.Answer({179});
  link.Answer({180});
  ASSERT_EQ(link.sent.size(), 3u);
  // Each write request is its code followed by the block's bytes.
  EXPECT_EQ(Bytes(link.sent[1].bytes.begin(), link.sent[1].bytes.begin() + 9), (Bytes{180, 2, 2, 2, 2, 3, 3, 3, 3}));
  EXPECT_EQ(Bytes(link.sent[2].bytes.begin(), link.sent[2].bytes.begin() + 7), (Bytes{181, 0, 0x96, 0, 0, 5, 1}));
  EXPECT_TRUE(results.empty());
  link.Answer({181});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(results[0].text, "Ustawienia zapisane w sterowniku");
  EXPECT_EQ(hooks.boxes, (std::vector<std::string>{"Ustawienia zapisane w sterowniku."}));
  // After the last acknowledgement the local copy is updated to the blocks that were sent.
  EXPECT_EQ(state.config.analog, an);  // the controller holds them now
}

TEST_F(ConfigChainTest, StartModeWriteShowsItsBoxOnlyOnTheProgramPage) {
  ReadOnce();
  // The status line is set on every page, but the box shows only when the Program page is current.
  chains.WriteStartMode(2, Record());
  EXPECT_EQ(Bytes(link.sent[0].bytes.begin(), link.sent[0].bytes.begin() + 2), (Bytes{182, 2}));
  link.Answer({182});
  EXPECT_TRUE(hooks.boxes.empty());
  EXPECT_EQ(statusLine.text(), "Zapisano ustawienia uruchamiania programu");
  hooks.page = MainPage::Program;
  chains.WriteStartMode(1);
  link.Answer({182});
  EXPECT_EQ(hooks.boxes, (std::vector<std::string>{"Zapisano ustawienia uruchamiania programu."}));
}

TEST_F(ConfigChainTest, FactoryRestoreReadsBackWithTheShortFormAndSucceedsAfterTheRead) {
  ReadOnce();
  chains.FactoryRestore(Record());
  EXPECT_EQ(link.sent[0].bytes, Bytes{228});
  // The restore box shows when the restore is acknowledged, but the result waits for the read-back
  // that follows.
  link.Answer({228});
  EXPECT_EQ(hooks.boxes, (std::vector<std::string>{"Przywrócono ustawienia fabryczne."}));
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[1].bytes, Bytes{50});
  EXPECT_TRUE(results.empty());
  AnswerRead(0x44, 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(results[0].text, "Przywrócono ustawienia fabryczne");
  EXPECT_EQ(state.config.axis[0], 0x44);
}

TEST_F(ConfigChainTest, WritesAreRefusedUntilTheConfigurationIsKnown) {
  link.up = false;
  // The refusal text shows the state: no link, then reading, then not read after the read fails,
  // then none once a file is loaded.
  EXPECT_EQ(std::string(Tr(*chains.WriteRefusal())), Tr(kNoLinkWriteText));
  link.up = true;
  chains.LinkChanged(true);  // starts the read
  EXPECT_EQ(std::string(Tr(*chains.WriteRefusal())), Tr(kConfigReadingText));
  link.sent.clear();
  chains.WriteDrive(AxisBlock{}, Record());
  chains.FactoryRestore(Record());
  EXPECT_TRUE(link.sent.empty());
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].text, Tr(kConfigReadingText));
  // The read fails: still unknown.
  link.Complete(Result::NoReply);
  EXPECT_EQ(std::string(Tr(*chains.WriteRefusal())), Tr(kConfigNotReadText));
  // A settings file loaded while connected makes the pages known.
  chains.MarkLoadedFromFile();
  EXPECT_FALSE(chains.WriteRefusal());
  // A new connection forgets it again.
  chains.LinkChanged(false);
  EXPECT_TRUE(chains.WriteRefusal());
}

// Whether the pages ever held a real configuration: a failed read is not
// one, a successful read or a file is, and a lost link does not undo that.
TEST_F(ConfigChainTest, KnownSinceStartOnlyAfterAReadOrAFileAndKeptAfterTheLinkGoes) {
  EXPECT_FALSE(chains.KnownSinceStart());
  chains.LinkChanged(true);
  link.Complete(Result::NoReply);
  EXPECT_FALSE(chains.KnownSinceStart());
  chains.LinkChanged(true);
  AnswerRead(0x11, 1);
  EXPECT_TRUE(chains.KnownSinceStart());
  chains.LinkChanged(false);
  EXPECT_TRUE(chains.WriteRefusal());
  EXPECT_TRUE(chains.KnownSinceStart());

  // A file loaded with no controller connected counts too.
  ConfigChains offline{link, statusLine, state, hooks};
  link.up = false;
  offline.MarkLoadedFromFile();
  EXPECT_TRUE(offline.KnownSinceStart());
  EXPECT_EQ(offline.Source(), ConfigSource::Unknown);
}

TEST_F(ConfigChainTest, RefusedSendFailsTheChainWithTheLinksReason) {
  ReadOnce();
  // The link refuses the send at once, so the chain fails without waiting for a reply.
  link.refuseWith = SendStatus::QueueFull;
  chains.WriteDrive(AxisBlock{}, Record());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].text, Tr(kQueueFullText));
}

TEST_F(ConfigChainTest, SecondReadWhileOneRunsJoinsIt) {
  chains.Read(Record());
  // A read asked for while another runs sends nothing new; both callbacks get the one result, and
  // the chain still sends five requests in all.
  chains.Read(Record());
  EXPECT_EQ(link.sent.size(), 1u);
  AnswerRead(0, 0);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].ok && results[1].ok);
  EXPECT_EQ(link.sent.size(), 5u);
}

TEST_F(ConfigChainTest, ShortReplyFailsTheStep) {
  chains.Read(Record());
  // A 10-byte reply to a request that expects 40 fails the step and nothing further is sent.
  link.Answer(Msg(50, 10));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(link.sent.size(), 1u);
}

}  // namespace
}  // namespace ktr
