#include "tools/model_connectors.h"

namespace ktr {

namespace {

ConnectorSignal Plain(std::string label) { return {std::move(label), "", ""}; }

ConnectorSignal EncoderChannel(const std::string& input, char channel) {
  const std::string c(1, channel);
  return {input + " (" + c + ")", "Enkoder - kanał " + c, "Encoder channel " + c};
}

ConnectorSignal ProgramStartInput() {
  return {"IN1", "Może uruchamiać program ruchu (stan wysoki)", "Can start the motion program (high level)"};
}

Connector Inputs(std::vector<ConnectorSignal> signals) {
  return {"Wejścia cyfrowe", "Digital inputs", std::move(signals)};
}

Connector AnalogInput() {
  return {"Wejście analogowe", "Analog input", {{"AIN (IN9)", "Wejście analogowe 0-10 V", "Analog input 0-10 V"}}};
}

Connector Outputs() {
  return {"Wyjścia cyfrowe",
          "Digital outputs",
          {{"OUT1", "Włączane przy błędzie pozycji w trybie ERRMODE 2",
            "Switched on by a position error in mode ERRMODE 2"},
           Plain("OUT2")}};
}

Connector DriveSignals() {
  return {"Sygnały napędu",
          "Drive signals",
          {{"EN", "Zezwolenie - napęd włączony", "Enable - drive switched on"},
           {"DIR", "Kierunek ruchu", "Direction of motion"},
           {"CLK", "Impulsy kroku", "Step pulses"}}};
}

Connector Rs485() {
  return {"RS485 (MODBUS-RTU)",
          "RS485 (MODBUS-RTU)",
          {{"RS485", "Port MODBUS-RTU slave, adres 1..32, 9600..921600 bit/s, 1 bit stopu, bez parzystości",
            "MODBUS-RTU slave port, address 1..32, 9600..921600 bit/s, 1 stop bit, no parity"}}};
}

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
  return {"PRX-KTR",
          "PRX-KTR - opis złącz",
          {Inputs({ProgramStartInput(), Plain("IN2"), Plain("IN3"), Plain("IN4 (R)"), Plain("IN5 (K1)"),
                   Plain("IN6 (K2)")}),
           Outputs(), DriveSignals(), Rs485()}};
}

}  // namespace

std::optional<ModelConnectors> ConnectorsOf(std::string_view model) {
  if (model == "KTR310") return Ktr310();
  if (model == "KTR320") return Ktr320();
  if (model == "PRX-KTR") return PrxKtr();
  return std::nullopt;
}

std::vector<std::string> ConnectorModels() { return {"KTR310", "KTR320", "PRX-KTR"}; }

}  // namespace ktr
