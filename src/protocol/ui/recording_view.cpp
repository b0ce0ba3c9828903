/*
 * RecordingView is a window that lists a line recording as a table with a summary line beneath it.
 * Show keeps the file path and a copy of the messages, then Fill decodes them with DecodeRecording
 * into one table row per message. Fill also tints the rows worth a look and counts requests,
 * repeats, unanswered replies and the median round trip. A language change runs Fill again from
 * the kept copy, so the table, the caption and the summary switch language without the file being
 * read again.
 */
#include "protocol/ui/recording_view.h"

#include <QColor>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "util/language.h"
#include "util/ui/language_text.h"

namespace ktr {

namespace {

constexpr BiText kCaption{"Nagranie łącza", "Line recording"};
// The order here must match the column numbers 0..7 passed to set in Fill; the table's column
// count is taken from this array's size.
constexpr BiText kColumns[] = {{"#", "#"},
                               {"t [ms]", "t [ms]"},
                               {"Kierunek", "Direction"},
                               {"Komunikat", "Message"},
                               {"Bajty", "Bytes"},
                               {"Odpowiedź na", "Answers"},
                               {"Czas odpowiedzi [ms]", "Round trip [ms]"},
                               {"Dane (hex)", "Data (hex)"}};
constexpr BiText kOut{"→ do sterownika", "→ to controller"};
constexpr BiText kIn{"← ze sterownika", "← from controller"};
constexpr BiText kRepeat{" (powtórzenie)", " (repeat)"};
constexpr BiText kUnanswered{"nic (spóźniona lub obca)", "nothing (late or stray)"};

// Always three decimals, e.g. 12.5 gives "12.500".
QString Ms(double v) { return QString::number(v, 'f', 3); }

}  // namespace

// Qt::Window makes this a top-level window of its own even when it has a parent.
RecordingView::RecordingView(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("RecordingView"));
  auto* layout = new QVBoxLayout(this);
  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("Table_Recording"));
  table_->setColumnCount(int(std::size(kColumns)));
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Columns fit their contents, and the last one (the hex bytes) takes the remaining width.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_, 1);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("Label_RecordingSummary"));
  layout->addWidget(summary_);
  resize(900, 520);
}

// The messages are copied so that a later language change can rebuild the table without the
// caller.
void RecordingView::Show(const std::string& path, const std::vector<RecordedMessage>& recording) {
  path_ = path;
  recording_ = recording;
  Fill();
  show();
  raise();
}

void RecordingView::changeEvent(QEvent* event) {
  // Before the first Show the path is empty and there is nothing to redraw.
  if (event->type() == QEvent::LanguageChange && !path_.empty()) Fill();
  QWidget::changeEvent(event);
}

void RecordingView::Fill() {
  // Only the file name of the path goes into the caption, e.g. "/tmp/a.rec" gives "a.rec".
  setWindowTitle(QTr(kCaption) + QStringLiteral(" - ") + QFileInfo(QString::fromStdString(path_)).fileName());
  QStringList headers;
  for (const BiText& c : kColumns) headers << QTr(c);
  table_->setHorizontalHeaderLabels(headers);
  const std::vector<RecordingRow> rows = DecodeRecording(recording_);
  table_->setRowCount(int(rows.size()));
  std::size_t requests = 0, repeats = 0, unanswered = 0;
  std::vector<double> trips;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RecordingRow& r = rows[i];
    const int row = int(i);
    // Each cell gets a new item, which the table owns and which replaces the cell's previous item.
    auto set = [&](int column, const QString& text) { table_->setItem(row, column, new QTableWidgetItem(text)); };
    set(0, QString::number(r.seq));
    set(1, Ms(r.tMs));
    set(2, QTr(r.out ? kOut : kIn) + (r.repeat ? QTr(kRepeat) : QString()));
    set(3, QString::fromStdString(r.name));
    set(4, QString::number(r.length));
    set(5, r.out ? QString() : r.answers ? QStringLiteral("#%1").arg(*r.answers) : QTr(kUnanswered));
    set(6, r.roundTripMs ? Ms(*r.roundTripMs) : QString());
    set(7, QString::fromStdString(r.hex));
    // Repeats and replies to nothing are what one looks for in a bad line.
    QColor tint;
    if (r.repeat) tint = QColor(255, 236, 179);
    // Assigned after the repeat tint, so an unanswered reply that is also a repeat shows this
    // colour.
    if (!r.out && !r.answers) tint = QColor(255, 205, 210);
    if (tint.isValid())
      for (int c = 0; c < table_->columnCount(); ++c) table_->item(row, c)->setBackground(tint);
    // Only outgoing rows are counted: a first send counts as a request and a send again as a
    // repeat, so the two counts never overlap.
    if (r.out) ++(r.repeat ? repeats : requests);
    if (!r.out && !r.answers) ++unanswered;
    if (r.roundTripMs) trips.push_back(*r.roundTripMs);
  }
  std::sort(trips.begin(), trips.end());
  // The upper middle value is taken: for round trips 1, 2, 3, 4 ms, index 2 gives 3.000.
  const QString median = trips.empty() ? QStringLiteral("-") : Ms(trips[trips.size() / 2]);
  // The summary's language is decided on each Fill, so changeEvent's refill also switches it.
  summary_->setText(CurrentLanguage() == Language::English
                        ? QStringLiteral("Requests: %1, repeated: %2, replies to nothing: %3, median round trip: %4 ms")
                              .arg(requests)
                              .arg(repeats)
                              .arg(unanswered)
                              .arg(median)
                        : QStringLiteral("Zapytania: %1, powtórzone: %2, odpowiedzi na nic: %3, mediana czasu "
                                         "odpowiedzi: %4 ms")
                              .arg(requests)
                              .arg(repeats)
                              .arg(unanswered)
                              .arg(median));
}

}  // namespace ktr
