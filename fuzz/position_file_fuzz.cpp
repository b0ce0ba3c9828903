// Position files come from anywhere: loading must never crash, must keep the
// table within its limits, and whatever it loaded must save and load back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workbench/position_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ktr;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  PositionTable table;
  const PositionFileResult r = ParsePositionFile(table, bytes);
  if (r != PositionFileResult::Ok && r != PositionFileResult::Incomplete) std::abort();
  if (table.size() < 1 || table.size() > kMaxPositions) std::abort();

  PositionBlock block{};
  const PositionEncodeResult e = EncodePositionBlock(table, block);
  if (e.ok && PositionBlockCount(block) != table.size()) std::abort();
  if (!e.ok && (e.badIndex < 0 || e.badIndex >= table.size())) std::abort();
  for (int i = 0; i < table.size(); ++i) (void)CheckPositionRow(table.row(i), i, ',');
  (void)FindPositionByName(table, bytes.substr(0, 8));

  PositionTable again;
  if (ParsePositionFile(again, FormatPositionFile(table)) != PositionFileResult::Ok) std::abort();
  if (again.rows() != table.rows()) std::abort();
  return 0;
}
