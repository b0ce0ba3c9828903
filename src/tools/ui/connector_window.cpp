#include "tools/ui/connector_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "util/language.h"
#include "util/ui/language_text.h"

namespace ktr {

namespace {

// Captions of the windows in the English translation.
[[maybe_unused]] const char* const kCaptions[] = {
    QT_TRANSLATE_NOOP("ConnectorWindow", "KTR310 - opis złącz"),
    QT_TRANSLATE_NOOP("ConnectorWindow", "KTR320 - opis złącz"),
    QT_TRANSLATE_NOOP("ConnectorWindow", "PRX-KTR - opis złącz"),
};

QString ObjectNameOf(const std::string& label) {
  QString name = QStringLiteral("Sig_") + QString::fromStdString(label);
  for (QChar& c : name) {
    if (!c.isLetterOrNumber() && c != u'_') c = u'_';
  }
  return name;
}

// One connector: a framed box titled with its designation, a terminal strip
// of numbered pins with their signal names on the left and what each signal
// does beside it.
QGroupBox* ConnectorBox(const Connector& connector, int index, Language lang, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromStdString(connector.designation + "  " + connector.Title(lang)), parent);
  box->setObjectName(QStringLiteral("Connector_%1").arg(index));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(0);
  grid->setColumnStretch(2, 1);
  int row = 0;
  for (const ConnectorSignal& signal : connector.signals) {
    // The pin: a numbered screw terminal, the strip's cells touching.
    auto* pin = new QLabel(QString::number(signal.pin), box);
    pin->setObjectName(QStringLiteral("Pin_%1_%2").arg(index).arg(signal.pin));
    pin->setAlignment(Qt::AlignCenter);
    pin->setFixedWidth(26);
    pin->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; color: white; background-color: #2f6f3f;"
                       " border: 1px solid #1c4426; padding: 3px 0px; }"));
    grid->addWidget(pin, row, 0);
    auto* terminal = new QLabel(QString::fromStdString(signal.label), box);
    terminal->setObjectName(ObjectNameOf(signal.label));
    terminal->setAlignment(Qt::AlignCenter);
    terminal->setMinimumWidth(76);
    terminal->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; border: 1px solid #505050; border-radius: 3px;"
                       " background-color: #e8eef4; padding: 2px 6px; }"));
    grid->addWidget(terminal, row, 1);
    // On one line: a wrapped description would need a taller row than the
    // terminal strip gives it, and its second line would be cut off.
    auto* what = new QLabel(QString::fromStdString(signal.Description(lang)), box);
    grid->addWidget(what, row, 2);
    ++row;
  }
  // Spare height goes below the strip, not between its terminals.
  grid->setRowStretch(row, 1);
  return box;
}

}  // namespace

ConnectorWindow::ConnectorWindow(const std::string& model, QWidget* parent) : QDialog(parent), model_(model) {
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* housing = new QGroupBox(this);
  housing->setObjectName(QStringLiteral("Housing"));
  housing->setStyleSheet(
      QStringLiteral("QGroupBox#Housing { border: 2px solid #404040; border-radius: 6px; margin-top: 14px; }"
                     "QGroupBox#Housing::title { subcontrol-origin: margin; left: 10px; font-weight: bold; }"));
  grid_ = new QGridLayout(housing);
  layout->addWidget(housing);
  auto* note = new QLabel(this);
  note->setObjectName(QStringLiteral("Label_NumberingNote"));
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90); font-style: italic;"));
  layout->addWidget(note);
  auto* close = new QPushButton(this);
  close->setObjectName(QStringLiteral("Btn_Close"));
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  layout->addWidget(close, 0, Qt::AlignRight);
  Build();
}

void ConnectorWindow::Build() {
  const Language lang = CurrentLanguage();
  const std::optional<ModelConnectors> connectors = ConnectorsOf(model_);
  setWindowTitle(connectors ? QCoreApplication::translate("ConnectorWindow", connectors->caption.c_str())
                            : QString::fromStdString(model_));
  findChild<QGroupBox*>(QStringLiteral("Housing"))->setTitle(QString::fromStdString(model_));
  findChild<QPushButton*>(QStringLiteral("Btn_Close"))
      ->setText(QCoreApplication::translate("ConnectorWindow", "Zamknij"));
  findChild<QLabel*>(QStringLiteral("Label_NumberingNote"))->setText(QTr(kConnectorNumberingNote));
  while (QLayoutItem* item = grid_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (!connectors) return;
  // Inputs, the longest list, fill the left column; the rest stack on the right.
  QWidget* housing = grid_->parentWidget();
  for (std::size_t i = 0; i < connectors->connectors.size(); ++i) {
    QGroupBox* box = ConnectorBox(connectors->connectors[i], static_cast<int>(i), lang, housing);
    if (i == 0) {
      grid_->addWidget(box, 0, 0, static_cast<int>(connectors->connectors.size()) - 1, 1);
    } else {
      grid_->addWidget(box, static_cast<int>(i) - 1, 1);
    }
  }
  grid_->setColumnStretch(0, 1);
  grid_->setColumnStretch(1, 1);
}

void ConnectorWindow::Open() {
  if (!isVisible() && parentWidget()) {
    adjustSize();
    const QRect over = parentWidget()->window()->frameGeometry();
    QRect frame(QPoint(0, 0), frameGeometry().size());
    frame.moveCenter(over.center());
    // Over the main window's centre, but whole on the screen even when the
    // diagram is wider than the main window.
    if (const QScreen* s = parentWidget()->screen()) {
      const QRect room = s->availableGeometry();
      frame.moveLeft(qBound(room.left(), frame.left(), qMax(room.left(), room.right() - frame.width() + 1)));
      frame.moveTop(qBound(room.top(), frame.top(), qMax(room.top(), room.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());
  }
  show();
  raise();
  activateWindow();
}

void ConnectorWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Build();
  QDialog::changeEvent(event);
}

}  // namespace ktr
