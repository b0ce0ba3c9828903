/*
 * Builds the about box from its designer form, fills the company, reference and about texts, and
 * points the reference label at a README found on disk. A local link goes to ShowReadme. It builds
 * one child dialog with a Markdown browser on first use, and reloads the file only when the path
 * differs from the one it holds. FillTexts runs at construction, at each show and on a language
 * change, so the texts follow the current language.
 */
#include "app/ui/tf_info.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/about_text.h"
#include "ui_tf_info.h"

namespace ktr {

// Candidates are tried in list order relative to the executable's folder, and the first regular
// file wins. canonicalFilePath resolves "..". KTR_SOURCE_DIR, when defined at build time, is the
// last resort.
QString LocateReadme() {
  const QDir exeDir(QCoreApplication::applicationDirPath());
  // Beside the program, in the source tree above a build folder, or where
  // the package puts its documentation.
  for (const QString& rel :
       {QStringLiteral("README.md"), QStringLiteral("../README.md"), QStringLiteral("../../README.md"),
        QStringLiteral("../share/doc/ktr-workbench/README.md")}) {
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
  // Only a README that was found becomes the label's target.
  if (!readme.isEmpty()) ui_->Label_WWW->setTarget(QUrl::fromLocalFile(readme));
  // The README opens inside the program: no browser or Markdown viewer
  // needs to be installed for it.
  ui_->Label_WWW->setOpener([this](const QUrl& url) {
    if (url.isLocalFile()) {
      ShowReadme(url.toLocalFile());
    } else {
      QDesktopServices::openUrl(url);
    }
  });
  connect(ui_->Btn_CloseInfo, &QPushButton::clicked, this, &QDialog::accept);
  FillTexts();
}

TFInfo::~TFInfo() = default;

void TFInfo::ShowReadme(const QString& path) {
  // The window is built once, as a child of the about box, and reused. Later calls find the
  // browser by its object name.
  if (!readme_) {
    readme_ = new QDialog(this);
    readme_->setObjectName(QStringLiteral("TFReadme"));
    auto* layout = new QVBoxLayout(readme_);
    auto* browser = new QTextBrowser(readme_);
    browser->setObjectName(QStringLiteral("Text_Readme"));
    browser->setOpenExternalLinks(true);
    layout->addWidget(browser, 1);
    auto* close = new QPushButton(tr("Zamknij"), readme_);
    close->setObjectName(QStringLiteral("Btn_CloseReadme"));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, readme_, &QDialog::accept);
    readme_->resize(760, 560);
  }
  auto* browser = readme_->findChild<QTextBrowser*>(QStringLiteral("Text_Readme"));
  // The README read and rendered once; showing it again only raises it.
  if (path != readmeLoaded_) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      // Pictures the README names are found beside it.
      browser->setSearchPaths({QFileInfo(path).absolutePath()});
      browser->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
      browser->setMarkdown(QString::fromUtf8(file.readAll()));
      readmeLoaded_ = path;
    } else {
      // Clearing the loaded path means a later call with the same path tries to read the file
      // again.
      readmeLoaded_.clear();
      browser->setPlainText(tr("Nie można otworzyć pliku %1").arg(QDir::toNativeSeparators(path)));
    }
  }
  // The title follows the path on every call, even when the text was not reloaded.
  readme_->setWindowTitle(QFileInfo(path).fileName());
  readme_->show();
  readme_->raise();
}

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
    // The README window is built outside the designer form, so retranslateUi does not reach its
    // close button. It is set here by hand.
    if (readme_) {
      if (auto* close = readme_->findChild<QPushButton*>(QStringLiteral("Btn_CloseReadme")))
        close->setText(tr("Zamknij"));
    }
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
