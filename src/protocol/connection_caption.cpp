/*
 * Builds the connection caption, pairing the connected text with its blue background or the
 * not-connected text with grey.
 */
#include "protocol/connection_caption.h"

#include "protocol/number_format.h"
#include "protocol/protocol_texts.h"

namespace ktr {

std::string ConnectedCaptionText(const DeviceState& state, char sep) {
  std::string text = Tr(texts::kConnectedTo);
  text += state.modelName;
  text += " ver.: ";
  // A garbage version (NaN) must not make the caption fail.
  text += FormatFixed(state.firmwareVersion(), 3, 2, sep).value_or("?");
  text += "  (";
  text += state.versionText;
  text += ")";
  return text;
}

CaptionView ConnectedCaption(const DeviceState& state, char sep) {
  return {ConnectedCaptionText(state, sep), colors::kCaptionConnected, colors::kWindow};
}

CaptionView NotConnectedCaption() { return {Tr(texts::kNoConnection), colors::kCaptionDisconnected, colors::kWindow}; }

}  // namespace ktr
