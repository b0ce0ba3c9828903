#include "link/ui/serial_port_switch.h"

#include "link/connection_manager.h"

namespace ktr {

SerialPortSwitch::SerialPortSwitch(SerialPort& real, SerialPort& simulated) : real_(real), simulated_port_(simulated) {
  // Only the active port's chunks reach the manager, so a late chunk of the
  // port just left behind cannot be taken for a reply of the new one.
  real_.setChunkHandler([this](const std::uint8_t* data, std::size_t length) {
    if (!simulated_ && handler_) handler_(data, length);
  });
  simulated_port_.setChunkHandler([this](const std::uint8_t* data, std::size_t length) {
    if (simulated_ && handler_) handler_(data, length);
  });
}

void SerialPortSwitch::setSimulated(bool simulated) {
  if (simulated == simulated_) return;
  if (active().isOpen()) active().close();
  simulated_ = simulated;
}

bool SerialPortSwitch::open(const std::string& name, int baud) {
  if (!simulated_) return real_.open(name, baud);
  const std::vector<std::string> sim = simulated_port_.listPorts();
  return !sim.empty() && simulated_port_.open(sim.front(), baud);
}

void SerialPortSwitch::setReadSize(int size) {
  real_.setReadSize(size);
  simulated_port_.setReadSize(size);
}

void SerialPortSwitch::setChunkHandler(ChunkHandler handler) { handler_ = std::move(handler); }

bool SerialWithoutPort(const ConnectionManager& manager, const SerialPortSwitch& ports) {
  return manager.View().serialSelected && !ports.simulated() && manager.SelectedPortName().empty();
}

}  // namespace ktr
