#pragma once
// Editor dialogs that ask nothing: every question is answered "no", nothing
// is shown and no path is chosen.

#include <optional>
#include <string>

#include "workbench/ui/tf_rer_evir.h"

namespace ktr::testing {

class QuietDialogs : public EditorDialogs {
 public:
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  bool AskOkCancel(const std::string&, const std::string&) override { return false; }
  void Warn(const std::string&, const std::string&) override {}
  void Inform(const std::string&, const std::string&) override {}
  void ShowError(const std::string&) override {}
  std::optional<std::string> ChooseOpenPath(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseSavePath(const std::string&) override { return std::nullopt; }
};

}  // namespace ktr::testing
