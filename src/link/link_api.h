#pragma once
// What the rest of the workbench uses of the link: the send operations, the
// reply bookkeeping the dispatcher needs, and the receiving end of messages.

#include <cstddef>
#include <cstdint>

namespace ktr {

enum class Transport { Hid = 0, Serial = 1 };

enum class LinkState { PortClosed = 0, PortOpen = 1, Disconnected = 2, Connected = 3, DeviceNotFound = 4 };

// Receives every accepted message (serial after the frame check, HID reports
// whole). Implemented by the reply dispatcher.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void onMessage(const std::uint8_t* message, std::size_t length) = 0;
};

// The send operations. A request that waits for its reply pauses the status
// poll; on the serial link it is retransmitted until answered (see
// ConnectionManager).
class LinkSender {
 public:
  virtual ~LinkSender() = default;
  virtual void SendPoll(const std::uint8_t* bytes, std::size_t n) = 0;
  virtual void SendRequest(const std::uint8_t* bytes, std::size_t n) = 0;
  virtual void SendCode(std::uint8_t code) = 0;
  virtual void SendCodeUnconfirmed(std::uint8_t code) = 0;
  virtual void SendCodeByte(std::uint8_t code, std::uint8_t value) = 0;
  virtual void SendCodeInt32(std::uint8_t code, std::int32_t value) = 0;

  // Called by the dispatcher when a reply of acknowledgement type arrived:
  // ends the reply wait and its retransmission.
  virtual void ReplyAcknowledged() = 0;
  // The status poll timer (TimerReadData).
  virtual bool PollTimerActive() const = 0;
  virtual void StartPollTimer() = 0;
  virtual void StopPollTimer() = 0;

  virtual LinkState State() const = 0;
  virtual bool LinkUp() const = 0;
  virtual Transport CurrentTransport() const = 0;
};

}  // namespace ktr
