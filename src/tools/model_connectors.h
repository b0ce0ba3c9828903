#pragma once
// The connector descriptions of the connector windows: for each model the
// signals the workbench knows, grouped by connector, so a window can draw a
// labelled diagram. The designations (X1, X2 ...) and pin numbers are the
// workbench's own numbering, in the order of the signals, and the windows
// say so: the maker's pin assignment is in the controller's documentation.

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
  int pin = 0;        // 1, 2 ... within the connector (the workbench's numbering)
  std::string Description(Language lang) const { return lang == Language::English ? en : pl; }
};

struct Connector {
  std::string designation;  // "X1", "X2" ... (the workbench's numbering)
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

// The note a connector window shows about the numbering.
inline constexpr BiText kConnectorNumberingNote{
    "Oznaczenia złącz (X1, X2 ...) i numery pinów to numeracja przyjęta w programie, w kolejności sygnałów; "
    "rozmieszczenie zacisków w sterowniku podaje jego dokumentacja.",
    "Connector designations (X1, X2 ...) and pin numbers are the workbench's own numbering, in signal order; "
    "the controller's documentation gives the terminals' actual layout."};

// nullopt for a name that is none of the three models.
std::optional<ModelConnectors> ConnectorsOf(std::string_view model);
// The models that have a connector description, in menu order.
std::vector<std::string> ConnectorModels();

// How many signals of a model are named prefix and a number ("IN" counts
// IN1 .. IN9 of a KTR320, "OUT" its OUT1, OUT2); 0 for an unknown model.
int NumberedSignalCount(std::string_view model, std::string_view prefix);

}  // namespace ktr
