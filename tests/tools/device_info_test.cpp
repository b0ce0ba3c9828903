/*
 * Checks how a device identity becomes the texts of the device information window, and how
 * connector tables are looked up per model. Identity builds a fully set identity so each field can
 * be traced to its text. MakeDeviceInfoTexts formats it, either directly or from the raw identity
 * bytes held in a DeviceState, and DeviceInfoLines orders those texts for the window. The
 * connector tests walk ConnectorsOf for every listed model, checking labels, designations, pin
 * numbering and the signal counts used by the command dialogs.
 */
#include "tools/device_info.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/model_connectors.h"

namespace ktr {
namespace {

// Builds an identity with fixed values except the model, firmware, current and program memory,
// which the tests vary.
DeviceIdentity Identity(const char* model, float firmware, std::uint8_t current, std::uint16_t progMem) {
  DeviceIdentity id;
  id.SetModelName(model);
  id.SetVersionText("v2024-03");
  id.firmwareVersion = firmware;
  id.hardwareVersion = 1.1f;
  id.maxCurrentDeciAmps = current;
  id.maxStepFrequencyKHz = 100;
  id.digitalInputs = 9;
  id.digitalOutputs = 2;
  id.programBanks = 1;
  id.programMemory = progMem;
  id.programVariables = 0;
  return id;
}

// Texts that were never filled show a placeholder rather than an empty string.
TEST(DeviceInfo, PlaceholdersBeforeTheFirstShow) {
  DeviceInfoTexts t;
  EXPECT_EQ(t.name, "---");
  EXPECT_EQ(t.varMem, "---");
}

// Firmware and hardware keep two decimals, so 1.1 becomes 1.10. Current is stored in tenths of an
// ampere, so 42 becomes 4.2 [A].
TEST(DeviceInfo, FilledFromTheIdentity) {
  const auto t = MakeDeviceInfoTexts(Identity("KTR320", 3.27f, 42, 4000));
  EXPECT_EQ(t.name, "KTR320");
  EXPECT_EQ(t.version, "v2024-03");
  EXPECT_EQ(t.firmware, "3.27");
  EXPECT_EQ(t.hardware, "1.10");
  EXPECT_EQ(t.maxCurrent, "4.2 [A]");
  EXPECT_EQ(t.maxFreq, "100 [kHz]");
  EXPECT_EQ(t.inputs, "9");
  EXPECT_EQ(t.outputs, "2");
  EXPECT_EQ(t.progMem, "4000");
  EXPECT_EQ(t.banks, "1");
  EXPECT_EQ(t.varMem, "0");  // raw value, not the compiler's default
}

TEST(DeviceInfo, RawZeroMemoryIsShownAsZero) {
  EXPECT_EQ(MakeDeviceInfoTexts(Identity("KTR310", 3.3f, 30, 0)).progMem, "0");
}

// A default identity gives zeros formatted like real values rather than placeholders, and empty
// name and version texts.
TEST(DeviceInfo, BeforeAnyConnectionNumbersAreZeroAndTextsEmpty) {
  const auto t = MakeDeviceInfoTexts(DeviceIdentity{});
  EXPECT_EQ(t.name, "");
  EXPECT_EQ(t.version, "");
  EXPECT_EQ(t.firmware, "0.00");
  EXPECT_EQ(t.hardware, "0.00");
  EXPECT_EQ(t.maxCurrent, "0.0 [A]");
  EXPECT_EQ(t.maxFreq, "0 [kHz]");
  EXPECT_EQ(t.progMem, "0");
}

// Three-digit tenths still keep one decimal: 123 gives 12.3, and the byte maximum 255 gives 25.5.
TEST(DeviceInfo, LargeVersionsAndCurrentsKeepTheirDecimals) {
  const auto t = MakeDeviceInfoTexts(Identity("KTR320", 10.25f, 123, 1));
  EXPECT_EQ(t.firmware, "10.25");
  EXPECT_EQ(t.maxCurrent, "12.3 [A]");
  EXPECT_EQ(MakeDeviceInfoTexts(Identity("KTR320", 1, 255, 1)).maxCurrent, "25.5 [A]");
}

// The optional separator replaces the point in both the version and the current.
TEST(DeviceInfo, DecimalSeparatorIsUsed) {
  const auto t = MakeDeviceInfoTexts(Identity("KTR320", 3.27f, 42, 1), ',');
  EXPECT_EQ(t.firmware, "3,27");
  EXPECT_EQ(t.maxCurrent, "4,2 [A]");
}

// Round trip: ToBytes serialises the identity into the state's identity buffer, and the
// DeviceState overload parses it back.
TEST(DeviceInfo, ReadsTheDeviceStateIdentityBytes) {
  DeviceState state;
  const auto bytes = Identity("PRX-KTR", 3.27f, 42, 1500).ToBytes();
  std::copy(bytes.begin(), bytes.end(), state.identity.begin());
  const auto t = MakeDeviceInfoTexts(state);
  EXPECT_EQ(t.name, "PRX-KTR");
  EXPECT_EQ(t.progMem, "1500");
  EXPECT_EQ(t.maxCurrent, "4.2 [A]");
}

// Eleven lines in window order, each with group, control object name, caption, value and optional
// suffix. Index 4 holds the current, and 8 to 10 hold program memory, banks and variable memory.
TEST(DeviceInfo, LinesInWindowOrder) {
  const auto lines = DeviceInfoLines(MakeDeviceInfoTexts(Identity("KTR320", 3.27f, 42, 2000)));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0].group, "Typ / wersja");
  EXPECT_EQ(lines[0].objectName, "Lab_Name");
  EXPECT_EQ(lines[4].caption, "Prąd maks.:");
  EXPECT_EQ(lines[4].value, "4.2 [A]");
  EXPECT_EQ(lines[8].objectName, "Lab_ProgMem");
  EXPECT_EQ(lines[8].suffix, "[komend]");
  EXPECT_EQ(lines[9].suffix, "[banków]");
  EXPECT_EQ(lines[10].objectName, "Lab_VarMem");
}

// Labels of the digital-input connector, in order.
std::vector<std::string> InputLabels(const ModelConnectors& m) {
  // Matches on the English title only; a model without that connector yields an empty list.
  for (const auto& c : m.connectors) {
    if (c.titleEn == "Digital inputs") {
      std::vector<std::string> out;
      for (const auto& s : c.signals) out.push_back(s.label);
      return out;
    }
  }
  return {};
}

bool HasConnector(const ModelConnectors& m, const std::string& titleEn) {
  for (const auto& c : m.connectors) {
    if (c.titleEn == titleEn) return true;
  }
  return false;
}

// Inputs that double as encoder channels or special functions carry that function in parentheses.
// The analog input exists on two of the three models, while outputs, drive signals and the RS485
// port exist on all three.
TEST(ModelConnectors, InputsCarryEachModelsEncoderAndSpecialFunctions) {
  const auto k320 = ConnectorsOf("KTR320");
  const auto k310 = ConnectorsOf("KTR310");
  const auto prx = ConnectorsOf("PRX-KTR");
  ASSERT_TRUE(k320 && k310 && prx);
  EXPECT_EQ(InputLabels(*k320), (std::vector<std::string>{"IN1", "IN2", "IN3", "IN4", "IN5", "IN6", "IN7 (A)",
                                                          "IN8 (B)", "IN9 (C)", "COM"}));
  EXPECT_EQ(InputLabels(*k310),
            (std::vector<std::string>{"IN1", "IN2", "IN3", "IN4", "IN5 (A)", "IN6 (B)", "IN7 (C)", "COM"}));
  EXPECT_EQ(InputLabels(*prx),
            (std::vector<std::string>{"IN1", "IN2", "IN3", "IN4 (R)", "IN5 (K1)", "IN6 (K2)", "COM"}));

  EXPECT_TRUE(HasConnector(*k320, "Analog input"));
  EXPECT_TRUE(HasConnector(*k310, "Analog input"));
  EXPECT_FALSE(HasConnector(*prx, "Analog input"));
  for (const auto* m : {&*k320, &*k310, &*prx}) {
    EXPECT_TRUE(HasConnector(*m, "Digital outputs")) << m->model;
    EXPECT_TRUE(HasConnector(*m, "Drive signals")) << m->model;
    EXPECT_TRUE(HasConnector(*m, "RS485 (MODBUS-RTU)")) << m->model;
  }
  EXPECT_EQ(k310->caption, "KTR310 - opis złącz");
  EXPECT_EQ(k320->caption, "KTR320 - opis złącz");
}

// The command dialogs' IN and OUT lists fall back on these counts.
TEST(ModelConnectors, NumberedSignalsCountEachModelsInputsAndOutputs) {
  // The unknown model in the last row must count zero inputs and outputs.
  struct Case {
    const char* model;
    int inputs;
    int outputs;
  } cases[] = {{"KTR320", 9, 2}, {"KTR310", 7, 2}, {"PRX-KTR", 6, 2}, {"KTR999", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(NumberedSignalCount(c.model, "IN"), c.inputs) << c.model;
    EXPECT_EQ(NumberedSignalCount(c.model, "OUT"), c.outputs) << c.model;
  }
}

// Connectors are designated X1, X2 and so on in list order, and pins count from 1 within each
// connector. The last connector of the first model is the three-pin RS485 port.
TEST(ModelConnectors, ConnectorsAreDesignatedInOrderAndPinsNumberedFromOne) {
  for (const auto& name : ConnectorModels()) {
    const auto m = ConnectorsOf(name);
    ASSERT_TRUE(m) << name;
    for (std::size_t c = 0; c < m->connectors.size(); ++c) {
      EXPECT_EQ(m->connectors[c].designation, "X" + std::to_string(c + 1)) << name;
      for (std::size_t s = 0; s < m->connectors[c].signals.size(); ++s)
        EXPECT_EQ(m->connectors[c].signals[s].pin, int(s) + 1) << name << " " << m->connectors[c].signals[s].label;
    }
  }
  const auto k320 = ConnectorsOf("KTR320");
  const Connector& rs485 = k320->connectors.back();
  EXPECT_EQ(rs485.designation, "X5");
  ASSERT_EQ(rs485.signals.size(), 3u);
  EXPECT_EQ(rs485.signals[1].label, "B (D-)");
  EXPECT_EQ(rs485.signals[1].pin, 2);
}

// Each record must name its own model and give every connector a Polish and an English title and
// at least one signal. No label may repeat across a model's connectors, and each signal has a
// description in both languages or in neither. Unknown and empty names yield nothing.
TEST(ModelConnectors, EveryTextIsThereInBothLanguagesAndLabelsAreUnique) {
  for (const auto& name : ConnectorModels()) {
    const auto m = ConnectorsOf(name);
    ASSERT_TRUE(m) << name;
    EXPECT_EQ(m->model, name);
    std::set<std::string> labels;
    for (const auto& c : m->connectors) {
      EXPECT_FALSE(c.Title(Language::Polish).empty());
      EXPECT_FALSE(c.Title(Language::English).empty());
      EXPECT_FALSE(c.signals.empty());
      for (const auto& s : c.signals) {
        EXPECT_TRUE(labels.insert(s.label).second) << name << " repeats " << s.label;
        EXPECT_EQ(s.pl.empty(), s.en.empty()) << s.label;
      }
    }
  }
  EXPECT_FALSE(ConnectorsOf("KTR999"));
  EXPECT_FALSE(ConnectorsOf(""));
}

}  // namespace
}  // namespace ktr
