#pragma once
// Lines that core writes in Polish, shown in the active language: a line is
// looked up whole, and a line that ends in a number ("Rzeczywista
// rozdzielczosc enkodera: 400") is looked up without the number, which is
// then put back.

#include <QCoreApplication>
#include <QString>
#include <string>

namespace ktr {

inline QString TrLine(const char* context, const std::string& line) {
  const QString whole = QString::fromStdString(line);
  const QString translated = QCoreApplication::translate(context, line.c_str());
  if (translated != whole) return translated;
  qsizetype cut = whole.size();
  while (cut > 0 && (whole[cut - 1].isDigit() || whole[cut - 1] == u'-')) --cut;
  if (cut == whole.size() || cut == 0) return whole;
  const std::string prefix = whole.left(cut).toStdString();
  return QCoreApplication::translate(context, prefix.c_str()) + whole.mid(cut);
}

}  // namespace ktr
