#include "app/ui/tf_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QShowEvent>
#include <QFileInfo>
#include <QUrl>

#include "app/about_text.h"
#include "ui_tf_info.h"

namespace ktr {

QString LocateReadme() {
  const QDir exeDir(QCoreApplication::applicationDirPath());
  for (const QString& rel : {QStringLiteral("README.md"), QStringLiteral("../README.md"),
                             QStringLiteral("../../README.md")}) {
    const QFileInfo info(exeDir.filePath(rel));
    if (info.isFile()) return info.canonicalFilePath();
  }
#ifdef KTR_SOURCE_DIR
  const QFileInfo source(QStringLiteral(KTR_SOURCE_DIR "/README.md"));
  if (source.isFile()) return source.canonicalFilePath();
#endif
  return {};
}

TFInfo::TFInfo(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFInfo>()) {
  ui_->setupUi(this);
  ui_->Label_Company->setText(QString::fromUtf8(kCompanyName));
  ui_->Label_WWW->setText(QString::fromUtf8(kProjectReference));
  const QString readme = LocateReadme();
  if (!readme.isEmpty()) ui_->Label_WWW->setTarget(QUrl::fromLocalFile(readme));
  connect(ui_->Btn_CloseInfo, &QPushButton::clicked, this, &QDialog::accept);
  FillTexts();
}

TFInfo::~TFInfo() = default;

void TFInfo::FillTexts() {
  QStringList lines;
  for (const std::string& line : AboutLines(CurrentLanguage())) lines << QString::fromStdString(line);
  // Replaces whatever the pane held, so showing the box again never adds lines.
  ui_->Info->setPlainText(lines.join(QLatin1Char('\n')));
  ui_->Label_Mail->setText(QString::fromStdString(AboutContactLine(CurrentLanguage())));
}

void TFInfo::showEvent(QShowEvent* event) {
  FillTexts();
  QDialog::showEvent(event);
}

void TFInfo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    FillTexts();
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
