#pragma once
// The connector descriptions of the connector windows: for each model the
// signals the workbench knows, grouped by connector, so a window can draw a
// labelled diagram. Pin numbers are not known here and are not given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/language.h"

namespace ktr {

struct ConnectorSignal {
  std::string label;  // "IN7 (A)", "OUT1", "EN"
  std::string pl;     // what the signal does, Polish; empty for a plain signal
  std::string en;     // the same in English
  std::string Description(Language lang) const { return lang == Language::English ? en : pl; }
};

struct Connector {
  std::string titlePl;
  std::string titleEn;
  std::vector<ConnectorSignal> signals;
  std::string Title(Language lang) const { return lang == Language::English ? titleEn : titlePl; }
};

struct ModelConnectors {
  std::string model;    // "KTR310", "KTR320", "PRX-KTR"
  std::string caption;  // window caption, "KTR310 - opis złącz"
  std::vector<Connector> connectors;
};

// nullopt for a name that is none of the three models.
std::optional<ModelConnectors> ConnectorsOf(std::string_view model);
// The models that have a connector description, in menu order.
std::vector<std::string> ConnectorModels();

}  // namespace ktr
