/*
 * Describes the connectors of each supported controller model. A builder per model assembles its
 * connectors from shared pieces: digital inputs with COM appended, the analog input, outputs,
 * drive signals and RS485. Each signal carries a label and a Polish and an English description.
 * ConnectorsOf picks the builder by model name and numbers connectors and pins, and
 * NumberedSignalCount counts labels that start with a prefix followed by a digit.
 */
#include "tools/model_connectors.h"

#include <cctype>

namespace ktr {

namespace {

// A signal with a label but empty descriptions in both languages.
ConnectorSignal Plain(std::string label) { return {std::move(label), "", ""}; }

// For example, "IN7" with 'A' gives the label "IN7 (A)" and the descriptions naming channel A.
ConnectorSignal EncoderChannel(const std::string& input, char channel) {
  const std::string c(1, channel);
  return {input + " (" + c + ")", "Enkoder - kanał " + c, "Encoder channel " + c};
}

ConnectorSignal ProgramStartInput() {
  return {"IN1", "Może uruchamiać program ruchu (stan wysoki)", "Can start the motion program (high level)"};
}

Connector Inputs(std::vector<ConnectorSignal> signals) {
  // COM is appended after the given signals, so its pin is always one past the last input.
  signals.push_back({"COM", "Wspólny zacisk wejść", "Common terminal of the inputs"});
  return {"", "Wejścia cyfrowe", "Digital inputs", std::move(signals)};
}

Connector AnalogInput() {
  return {"", "Wejście analogowe", "Analog input", {{"AIN (IN9)", "Wejście analogowe 0-10 V", "Analog input 0-10 V"}}};
}

Connector Outputs() {
  return {"",
          "Wyjścia cyfrowe",
          "Digital outputs",
          {{"OUT1", "Włączane przy błędzie pozycji w trybie ERRMODE 2",
            "Switched on by a position error in mode ERRMODE 2"},
           Plain("OUT2")}};
}

Connector DriveSignals() {
  return {"",
          "Sygnały napędu",
          "Drive signals",
          {{"EN", "Zezwolenie - napęd włączony", "Enable - drive switched on"},
           {"DIR", "Kierunek ruchu", "Direction of motion"},
           {"CLK", "Impulsy kroku", "Step pulses"}}};
}

Connector Rs485() {
  return {
      "",
      "RS485 (MODBUS-RTU)",
      "RS485 (MODBUS-RTU)",
      {{"A (D+)", "Linia A magistrali; MODBUS-RTU slave, adres 1..32", "Bus line A; MODBUS-RTU slave, address 1..32"},
       {"B (D-)", "Linia B; 9600..921600 bit/s, 1 bit stopu, bez parzystości",
        "Bus line B; 9600..921600 bit/s, 1 stop bit, no parity"},
       {"GND", "Masa interfejsu RS485", "Ground of the RS485 interface"}}};
}

// The order of the connectors fixes their designations: digital inputs X1, analog input X2,
// outputs X3, drive signals X4, RS485 X5.
ModelConnectors Ktr320() {
  return {"KTR320",
          "KTR320 - opis złącz",
          {Inputs({ProgramStartInput(), Plain("IN2"), Plain("IN3"), Plain("IN4"), Plain("IN5"), Plain("IN6"),
                   EncoderChannel("IN7", 'A'), EncoderChannel("IN8", 'B'), EncoderChannel("IN9", 'C')}),
           AnalogInput(), Outputs(), DriveSignals(), Rs485()}};
}

ModelConnectors Ktr310() {
  return {"KTR310",
          "KTR310 - opis złącz",
          {Inputs({ProgramStartInput(), Plain("IN2"), Plain("IN3"), Plain("IN4"), EncoderChannel("IN5", 'A'),
                   EncoderChannel("IN6", 'B'), EncoderChannel("IN7", 'C')}),
           AnalogInput(), Outputs(), DriveSignals(), Rs485()}};
}

ModelConnectors PrxKtr() {
  // This model has no analog input, so here the outputs become X2 and RS485 becomes X4.
  return {"PRX-KTR",
          "PRX-KTR - opis złącz",
          {Inputs({ProgramStartInput(), Plain("IN2"), Plain("IN3"), Plain("IN4 (R)"), Plain("IN5 (K1)"),
                   Plain("IN6 (K2)")}),
           Outputs(), DriveSignals(), Rs485()}};
}

// X1, X2 ... in order, pins 1, 2 ... in signal order.
ModelConnectors Numbered(ModelConnectors m) {
  // Connector numbers run across the model, while pin numbers restart at 1 on each connector.
  int x = 1;
  for (Connector& c : m.connectors) {
    c.designation = "X" + std::to_string(x++);
    int pin = 1;
    for (ConnectorSignal& s : c.signals) s.pin = pin++;
  }
  return m;
}

}  // namespace

// Names are matched exactly and case-sensitively, and any other name gives nullopt.
std::optional<ModelConnectors> ConnectorsOf(std::string_view model) {
  if (model == "KTR310") return Numbered(Ktr310());
  if (model == "KTR320") return Numbered(Ktr320());
  if (model == "PRX-KTR") return Numbered(PrxKtr());
  return std::nullopt;
}

// These names must match those ConnectorsOf accepts, or a listed model would have no connectors.
std::vector<std::string> ConnectorModels() { return {"KTR310", "KTR320", "PRX-KTR"}; }

int NumberedSignalCount(std::string_view model, std::string_view prefix) {
  const auto m = ConnectorsOf(model);
  if (!m) return 0;
  int count = 0;
  // With the prefix "IN", KTR320 counts IN1 to IN9, which is 9. "AIN (IN9)" and "COM" do not start
  // with the prefix. The length test keeps the digit check inside the label.
  for (const Connector& c : m->connectors)
    for (const ConnectorSignal& s : c.signals)
      if (s.label.size() > prefix.size() && s.label.starts_with(prefix) &&
          std::isdigit(static_cast<unsigned char>(s.label[prefix.size()])))
        ++count;
  // An unknown model counts 0.
  return count;
}

}  // namespace ktr
