// Loads a settings file from arbitrary bytes, saves the blocks back into the
// same text and checks that nothing is lost on the way: loading the saved
// text gives the same blocks, and saving again changes nothing.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "params/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  ktr::ControllerConfig loaded;
  int activate = ktr::LoadSettingsText(text, loaded);

  std::string saved = ktr::SaveSettingsText(text, loaded, activate);
  ktr::ControllerConfig again;
  int activateAgain = ktr::LoadSettingsText(saved, again);
  if (activateAgain != activate) std::abort();
  // Gear and the other floats compare by value; a loaded file never holds NaN.
  if (!(again == loaded)) std::abort();
  if (ktr::SaveSettingsText(saved, again, activateAgain) != saved) std::abort();

  // The page shows whatever a file holds without trouble.
  ktr::ConfigPage page;
  ktr::ShowBlocksOnPage(loaded, ktr::PageDevice{"KTR320", 42}, page, ',');
  return 0;
}
