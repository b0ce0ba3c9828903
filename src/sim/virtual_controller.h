#pragma once
// The virtual controller: the controller's side of the link protocol. It takes
// one request message (code first, no framing) and returns the reply messages,
// keeps the configuration blocks, the user registers with their non-volatile
// copy, a program and a position table, and moves a simulated axis on the
// injected clock. Replies that come later on their own (the encoder test
// result) go to the unsolicited-reply handler.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "params/blocks.h"
#include "sim/sim_axis.h"
#include "sim/zml_machine.h"
#include "util/retentive_codes.h"
#include "util/timer.h"

namespace ktr {

enum class SimModel { KTR320, KTR310, PRX_KTR };

// "KTR320", "KTR310", "PRX-KTR".
const char* SimModelName(SimModel model);
std::optional<SimModel> ParseSimModel(const std::string& name);

// The retentive-register request carries one of the three RetentiveCodes; the
// firmware does nothing for any other code.

struct VirtualControllerOptions {
  SimModel model = SimModel::KTR320;
  float firmware = 3.27f;
  float hardware = 1.0f;
  std::string versionText = "Symulator";  // at most 16 characters are sent
  RetentiveCodes retentive;
  // Lines of the encoder on the motor. 0: it matches the configured resolution
  // (EncResol / 4); negative: as many lines with channels A and B swapped.
  int encoderLines = 0;
  int encoderTestMs = 1000;     // from the test start to its result
  double leftSensorRev = -5.0;  // sensors, in motor revolutions from power-on
  double rightSensorRev = 5.0;
  std::uint16_t analogInputMv = 0;
  bool startEnabled = true;    // output EN at power-on
  int jogWatchdogMs = 500;     // a jog stops when polls stop for this long
  bool nvWriteFails = false;   // retentive saves report a write failure
  int repeatRecordIndex = -1;  // upload: ask for this record index twice
  // A program held from an earlier session (records, 16 bytes each, and the
  // checksum it was stored with); started at power-on when the start mode
  // says so.
  std::vector<std::uint8_t> storedProgram;
  std::uint16_t storedChecksum = 0xFFFF;
  int startMode = -1;          // program start mode at power-on; -1: factory value
  bool motorBlocked = false;   // the shaft cannot turn (provokes position errors)
  bool driveOverload = false;  // the drive is overloaded from power-on
};

// Takes the program part of a compiled file (records, then u16 count and u16
// checksum at 32000) as the program the controller holds at power-on. False
// when the bytes are too short to hold it.
bool LoadStoredProgram(const std::vector<std::uint8_t>& compiledFile, VirtualControllerOptions& options);

// Limits a model reports in its identification.
struct SimModelLimits {
  std::uint8_t maxCurrentDeciAmp;
  std::uint8_t maxFreqKHz;
  std::uint8_t inputs;
  std::uint8_t outputs;
  std::uint8_t banks;
  std::uint16_t programMemory;
  std::uint16_t variables;
};
SimModelLimits LimitsOf(SimModel model);

class VirtualController : private ZmlHost {
 public:
  using Message = std::vector<std::uint8_t>;
  using ReplyHandler = std::function<void(const Message&)>;

  static constexpr int kUserRegisters = 999;
  static constexpr int kRetentiveFirst = 500;
  static constexpr int kMaxInstructions = 2000;
  static constexpr int kMaxPositions = 227;
  static constexpr std::size_t kInstructionSize = 16;
  static constexpr std::size_t kPositionSize = 18;

  VirtualController(TimerFactory& timers, const Clock& clock, VirtualControllerOptions options = {});
  ~VirtualController() override;
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  // Handles one request; returns the replies to send at once (normally one).
  std::vector<Message> handle(const std::uint8_t* message, std::size_t length);
  std::vector<Message> handle(const Message& message) { return handle(message.data(), message.size()); }
  // How often the controller carried out this exact request, or any request
  // with this code: a retransmitted command the controller already executed
  // shows up here as a second execution.
  std::size_t timesExecuted(const Message& request) const;
  std::size_t timesExecuted(std::uint8_t code) const { return executedByCode_[code]; }
  // Replies the controller sends later on its own.
  void setUnsolicitedReplyHandler(ReplyHandler handler) { unsolicited_ = std::move(handler); }

  // Brings the axis and the program up to the clock's present. A timer of
  // its own does this while the program runs or the axis moves, so both
  // follow the clock whether or not requests arrive.
  void update();

  // Inspection (tests, the workbench's simulator view).
  const VirtualControllerOptions& options() const { return options_; }
  const ControllerConfig& blocks() const { return blocks_; }
  const SimAxis& axis() const { return axis_; }
  DeviceIdentity identity() const;
  std::array<std::uint8_t, 39> statusRecord();
  std::uint16_t userWord(int address) const;
  std::uint16_t retentiveWord(int address) const;
  std::int32_t encoderCount() const;
  std::uint32_t inputSimMask() const { return inputSimMask_; }
  std::uint32_t outputSimMask() const { return outputSimMask_; }
  int programCount() const { return int(program_.size()); }
  std::uint16_t programChecksum() const { return programChecksum_; }
  int positionCount() const { return int(positions_.size()); }
  std::uint8_t programState() const { return std::uint8_t(machine_.state()); }
  const ZmlMachine& machine() const { return machine_; }
  // The outputs as the status shows them: the program's, with forced ones on.
  std::uint32_t outputs() const { return programOutputs_ | outputSimMask_; }
  // The inputs as the program sees them: the lines (sensors and the levels
  // set here), negated where configured, simulated ones on.
  std::uint32_t logicalInputs() const;

  // The signal levels on the input lines besides the axis's sensors (bit k =
  // IN(k+1)), as wiring would set them.
  void setInputLevels(std::uint32_t levels);
  std::uint32_t inputLevels() const { return inputLevels_; }
  // A blocked motor shaft: steps go on, the encoder stands still.
  void setMotorBlocked(bool blocked);
  // An overloaded drive: motion stops, the drive state is Overload and no
  // motion is accepted until it is cleared.
  void setDriveOverload(bool overload);

 private:
  using Payload = std::array<std::uint8_t, 256>;

  std::vector<Message> dispatch(const std::uint8_t* message, std::size_t length);
  // Runs the time-keeping timer while there is something for time to move.
  void keepTime();
  void applyAxisBlock(bool takeRamps);
  Message identify() const;
  Message status();
  Message userRegRead(const Payload& p) const;
  Message userRegWrite(const Payload& p);
  Message retentive(const Payload& p);
  Message motion(std::uint8_t code, const Payload& p);
  Message programUpload(const Payload& p);
  Message positionUpload(const Payload& p);
  Message programDownload(const Payload& p) const;
  void startEncoderTest();
  void setWord(int address, std::uint16_t value);
  std::int8_t retentiveAction(std::uint16_t action);
  Message watch(const Payload& p);
  void rewire();
  void inputsChanged();
  void superviseDrive();
  std::uint32_t negatedInputs() const;

  // What the program machine uses.
  bool readRegister(std::uint8_t code, std::uint16_t index, float& value) override;
  bool writeRegister(std::uint8_t code, std::uint16_t index, float value) override;
  std::uint32_t inputs() const override { return logicalInputs(); }
  int inputCount() const override { return LimitsOf(options_.model).inputs; }
  int outputCount() const { return LimitsOf(options_.model).outputs; }
  bool toggleOutput(int output) override;
  std::span<std::uint16_t> userMemory() override { return words_; }
  void home(float speed) override { axis_.home(speed); }
  void velocityAbsolute(float v) override { axis_.velocity(v); }
  void velocityRelative(float dv) override { axis_.velocityChange(dv); }
  void positionAbsolute(float p) override { axis_.moveAbsolute(p); }
  void positionRelative(float d) override { axis_.moveRelative(d); }
  void brake() override { axis_.stop(); }
  void stopNow() override { axis_.halt(SimDriveState::On); }
  bool positioning() const override { return axis_.positioning(); }
  void programEnded() override;
  void programHalted() override { axis_.stop(); }

  TimerFactory& timers_;
  const Clock& clock_;
  VirtualControllerOptions options_;
  ReplyHandler unsolicited_;
  std::map<Message, std::size_t> executed_;
  std::array<std::size_t, 256> executedByCode_{};

  ControllerConfig blocks_;
  SimAxis axis_;
  std::int64_t simUs_ = 0;
  std::int64_t lastPollUs_ = 0;
  double encoderZeroRev_ = 0.0;
  std::uint32_t inputSimMask_ = 0;
  std::uint32_t outputSimMask_ = 0;
  std::uint32_t inputLevels_ = 0;
  std::uint32_t programOutputs_ = 0;
  std::uint32_t lastInputs_ = 0;
  float softLimitLeft_ = 0.0f;   // LIML; off while not below LIMR
  float softLimitRight_ = 0.0f;  // LIMR
  std::int64_t stallUs_ = 0;
  std::int8_t lastRetentive_ = 0;

  std::array<std::uint16_t, kUserRegisters> words_{};
  std::array<std::uint16_t, kUserRegisters> nvWords_{};
  std::optional<std::int64_t> lastSaveUs_;

  std::unique_ptr<Timer> encoderTimer_;
  std::unique_ptr<Timer> timeKeeper_;

  struct Transfer {
    bool active = false;
    std::uint16_t count = 0;
    std::uint16_t checksum = 0;
    std::vector<std::uint8_t> data;
    std::vector<bool> received;
    bool repeated = false;
  };
  Transfer programIn_, positionsIn_;
  static std::uint16_t UploadStep(Transfer& t, const Payload& p, std::size_t recordSize, std::size_t maxCount,
                                  int repeatIndex, bool& done);
  std::vector<std::array<std::uint8_t, kInstructionSize>> program_;
  std::uint16_t programChecksum_ = 0xFFFF;
  std::vector<std::array<std::uint8_t, kPositionSize>> positions_;
  ZmlMachine machine_{*this};
};

}  // namespace ktr
