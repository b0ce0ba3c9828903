/*
 * Runs the configuration page's buttons and menu entries: it reads the page model from
 * ConfigPageWidget, runs ConfigExchange's fills and exchanges, and shows the result back on the
 * widget and on the borrowed start-mode radio buttons. A tab write passes three gates in order:
 * Refused checks for a write refusal, WarnBeforeSending runs a trial fill, and ConfirmChanges asks
 * the user to accept the listed differences. controllerHeld_ is set each time RefreshConfigPage
 * shows the controller's blocks. It is the base for those differences and for loading a file while
 * connected. Boxes and file dialogs go through Dialogs, and chain state changes re-run
 * UpdateWriteButtons.
 */
#include "params/ui/config_pages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <array>

#include "params/param_descriptors.h"
#include "params/settings_file.h"
#include "params/ui/config_compare_window.h"
#include "params/ui/config_page_widget.h"
#include "params/ui/hover_help.h"
#include "protocol/request.h"
#include "protocol/requests_config.h"
#include "ui_config_page_widget.h"
#include "util/file_io.h"
#include "util/language.h"
#include "util/ui/language_text.h"

namespace ktr {

namespace {

// Translation context used for every Translated lookup; it must match the context named in the
// QT_TRANSLATE_NOOP entries below, or the lookups find nothing.
constexpr const char* kContext = "ktr::ConfigPages";

// Texts of the core that this window shows, listed for the translation file.
[[maybe_unused]] constexpr const char* kTranslatedCoreTexts[] = {
    QT_TRANSLATE_NOOP("ktr::ConfigPages", "Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka"),
    QT_TRANSLATE_NOOP("ktr::ConfigPages", "Błąd parametru"),
    QT_TRANSLATE_NOOP("ktr::ConfigPages", "Przywrócić do ustawień fabrycznych?"),
    QT_TRANSLATE_NOOP("ktr::ConfigPages", "Ustawienia fabryczne"),
    QT_TRANSLATE_NOOP("ktr::ConfigPages",
                      "Błąd zapisu ustawień sterownika. Sprawdź czy ustawnia sterownika są wprowadzone poprawnie."),
    QT_TRANSLATE_NOOP("ktr::ConfigPages", "Zapis ustawień"),
    QT_TRANSLATE_NOOP("ktr::ConfigPages", "Otwórz plik programu"),
    QT_TRANSLATE_NOOP("ktr::ConfigPages", "Zapisz program"),
};

// Each constant holds the Polish and the English form of one text shown by the menu, the write
// question and the load and compare dialogs.
constexpr BiText kCompareAction{"Porównaj konfiguracje…", "Compare configurations…"};
constexpr BiText kWriteCaption{"Zapis ustawień", "Writing the settings"};
constexpr BiText kWriteQuestion{"Zapis zmieni w sterowniku:", "Writing changes in the controller:"};
constexpr BiText kWriteAsk{"Zapisać?", "Write?"};
constexpr BiText kLoadCaption{"Wczytanie ustawień z pliku", "Loading settings from a file"};
constexpr BiText kLoadText{
    "Plik różni się od ustawień sterownika w tych parametrach. Zaznaczone wartości z pliku "
    "trafią na strony (nic nie zostanie zapisane do sterownika).",
    "The file differs from the controller's settings in these parameters. The ticked values "
    "of the file go onto the pages (nothing is written to the controller)."};
constexpr BiText kLoadAccept{"Weź zaznaczone", "Take the ticked"};
constexpr BiText kParameterColumn{"Parametr", "Parameter"};
constexpr BiText kControllerColumn{"Sterownik", "Controller"};
constexpr BiText kFileColumn{"Plik", "File"};
constexpr BiText kNoController{"Konfiguracja sterownika nie została jeszcze odczytana.",
                               "The controller's configuration has not been read yet."};

// Copies the view into a std::string because translate needs a null-terminated key; a text without
// a translation comes back unchanged.
QString Translated(std::string_view polish) {
  return QCoreApplication::translate(kContext, std::string(polish).c_str());
}

// "DOZ440 config|*.cfg" in the form Qt's file dialogs take.
QString DialogFilter() {
  // Splits the filter at its first '|'. For "Name|*.cfg" the result is "Name (*.cfg)". A filter
  // with no bar is passed on as it stands.
  const std::string_view f = kSettingsFilter;
  const std::size_t bar = f.find('|');
  if (bar == std::string_view::npos) return QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size()));
  return QStringLiteral("%1 (%2)").arg(
      QString::fromUtf8(f.data(), static_cast<qsizetype>(bar)),
      QString::fromUtf8(f.data() + bar + 1, static_cast<qsizetype>(f.size() - bar - 1)));
}

}  // namespace

ConfigPages::ConfigPages(LinkSender& link, DeviceState& state, ConfigChains& chains, Dialogs& dialogs, QObject* parent)
    : QObject(parent), link_(link), state_(state), exchange_(state, chains), dialogs_(dialogs) {
  // Created without a parent so the main window can adopt it as a tab. The destructor deletes it
  // only if that never happened.
  widget_ = new ConfigPageWidget();
  // The widget writes its numbers with the same separator that the fills here read them with.
  widget_->setDecimalSeparator(Separator());
  Wire();
  // Every change of the chains' state re-evaluates whether the write controls may be enabled.
  chains.setOnStateChanged([this] { UpdateWriteButtons(); });
  UpdateWriteButtons();
}

ConfigPages::~ConfigPages() {
  // A page never placed in a window is this object's own.
  if (widget_ && !widget_->parent()) delete widget_.data();
}

QList<QAction*> ConfigPages::menuActions() const {
  Ui::ConfigPageWidget& w = widget_->ui();
  return {w.SaveSettings,       w.LoadSettings, w.RestoreDefaultSettings, separator_, w.ReadSettingsFromFile,
          w.SaveSettingsToFile, compare_};
}

void ConfigPages::SetStartModeGroup(StartModeGroup group) {
  startMode_ = group;
  if (startMode_.save) {
    // The group's save button is connected only when one was lent, and the buttons are
    // re-evaluated so it starts in the right enabled state.
    connect(startMode_.save, &QPushButton::clicked, this, [this] { SaveStartModeToDevice(); });
    UpdateWriteButtons();
  }
}

QRadioButton* ConfigPages::StartModeButton(int index) const {
  // Any index outside 0..2, -1 included, gives nullptr, so callers skip instead of indexing past
  // the array.
  return index >= 0 && index < 3 ? startMode_.modes[static_cast<std::size_t>(index)] : nullptr;
}

char ConfigPages::Separator() const {
  // Only a system decimal point of exactly "," gives ','; every other locale writes with '.'.
  const QString point = QLocale::system().decimalPoint();
  return point == QStringLiteral(",") ? ',' : '.';
}

void ConfigPages::Wire() {
  ConfigPageWidget* w = widget_;
  connect(w, &ConfigPageWidget::readClicked, this, [this] { ReadFromDevice(); });
  connect(w, &ConfigPageWidget::saveDriveClicked, this, [this] { SaveDriveToDevice(); });
  connect(w, &ConfigPageWidget::saveIoClicked, this, [this] { SaveIoToDevice(); });
  connect(w, &ConfigPageWidget::restoreFactoryClicked, this, [this] { RestoreFactoryAsked(); });
  connect(w, &ConfigPageWidget::encoderTestClicked, this, [this] {
    if (openEncoderTest_) openEncoderTest_();
  });
  connect(w, &ConfigPageWidget::axisCalculatorClicked, this, [this] {
    if (openAxisCalculator_) openAxisCalculator_();
  });
  connect(w, &ConfigPageWidget::unitChanged, this, [this] { RefreshUnits(); });
  // Translating the main window puts the design captions back on its labels.
  connect(w, &ConfigPageWidget::languageChanged, this, [this] {
    // Before the first RefreshUnits the labels still show their design captions, so there is
    // nothing to re-apply yet.
    if (unitsRefreshed_) RefreshUnits();
    if (compare_) compare_->setText(QTr(kCompareAction));
  });

  // The "Konfiguracja" menu's entries.
  Ui::ConfigPageWidget& u = w->ui();
  // Turns these menu entries on at wiring time; UpdateWriteButtons later disables SaveSettings and
  // RestoreDefaultSettings while writing is refused.
  for (QAction* a :
       {u.SaveSettings, u.LoadSettings, u.RestoreDefaultSettings, u.ReadSettingsFromFile, u.SaveSettingsToFile})
    a->setEnabled(true);
  // The separator and the compare entry are owned by the widget, so they live exactly as long as
  // the actions they sit between.
  separator_ = new QAction(w);
  separator_->setSeparator(true);
  compare_ = new QAction(QTr(kCompareAction), w);
  compare_->setObjectName(QStringLiteral("CompareConfigurations"));
  connect(compare_, &QAction::triggered, this, [this] { OpenCompareWindow(); });
  // The menu's save uses the full tab save path, with the refusal check, the trial fill and the
  // confirmation.
  connect(u.SaveSettings, &QAction::triggered, this, [this] { SendDriveBlock(); });
  connect(u.LoadSettings, &QAction::triggered, this, [this] { ReadFromDevice(); });
  connect(u.RestoreDefaultSettings, &QAction::triggered, this, [this] { RestoreFactoryNow(); });
  connect(u.ReadSettingsFromFile, &QAction::triggered, this, [this] { ReadSettingsFromFile(); });
  connect(u.SaveSettingsToFile, &QAction::triggered, this, [this] { SaveSettingsToFile(); });
}

// ---- dispatcher hooks ----------------------------------------------------

void ConfigPages::SetUpForModel(const std::string& modelName) {
  // The maximum current is applied even when the model name is unknown, so the ampere displays
  // always follow the device state.
  widget_->setMaxCurrent(PageDeviceOf(state_).maxCurrentDeciAmps);
  // For an unknown model, model_ keeps its previous value and modelShown is not emitted.
  if (!widget_->AdaptToModel(modelName)) return;
  model_ = modelName;
  Q_EMIT modelShown(modelName);
}

void ConfigPages::SetStartModeIndex(int index) {
  ConfigPage page;
  // The index passes through SetStartMode, so the buttons follow the value it stores. If that
  // value is none of 0..2, all three buttons end up unticked.
  ConfigExchange::SetStartMode(page, index);
  for (int i = 0; i < 3; ++i) {
    QRadioButton* b = StartModeButton(i);
    if (!b) continue;
    // Auto-exclusive buttons cannot all be unticked otherwise.
    b->setAutoExclusive(false);
    b->setChecked(i == page.Rb_RunProgramMode);
    b->setAutoExclusive(true);
  }
}

int ConfigPages::StartModeIndex() const {
  for (int i = 0; i < 3; ++i)
    if (QRadioButton* b = StartModeButton(i); b && b->isChecked()) return i;
  return -1;
}

void ConfigPages::RefreshConfigPage() {
  // The blocks just came from the controller: what it holds, for the
  // comparisons and the question before a write.
  controllerHeld_ = ConfigFromDeviceState(state_, std::max(StartModeIndex(), 0));
  // The page is read first so that fields the exchange does not fill keep what the controls hold.
  ConfigPage page = ReadPage();
  exchange_.ShowOnPage(page, Separator());
  ShowPage(page);
  RefreshUnits();
}

// ---- page ------------------------------------------------------------------

ConfigPage ConfigPages::ReadPage() const {
  ConfigPage page = widget_->Page();
  // The widget's model leaves the start mode at its default; it is overwritten here from the
  // program page's buttons.
  page.Rb_RunProgramMode = StartModeIndex();
  return page;
}

void ConfigPages::ShowPage(const ConfigPage& page) {
  widget_->ShowPage(page);
  // The start mode is shown apart from the widget because its buttons live on the program page.
  SetStartModeIndex(page.Rb_RunProgramMode);
}

void ConfigPages::RefreshUnits() {
  // Marks that the labels now hold unit texts, which the languageChanged handler must restore
  // after a retranslation.
  unitsRefreshed_ = true;
  widget_->RefreshUnitLabels();
  Q_EMIT unitsShown(widget_->unit());
}

std::string ConfigPages::CurrentText() const { return widget_->ui().Text_Current->text().toStdString(); }

std::string ConfigPages::ReducedCurrentText() const { return widget_->ui().Text_RedCurrent->text().toStdString(); }

void ConfigPages::Warn(std::string_view text, std::string_view caption) {
  dialogs_.Warn(Translated(text).toStdString(), Translated(caption).toStdString());
}

QString ConfigPages::ChooseFile(bool save) {
  PathRequest request;
  request.mode = save ? PathRequest::Mode::Save : PathRequest::Mode::Open;
  // The dialog starts in the folder of the last file opened or saved. A ".cfg" suffix is given
  // only for saving.
  request.title = Translated(save ? kSettingsSaveTitle : kSettingsOpenTitle).toStdString();
  request.start = lastFolder_.toStdString();
  request.filter = DialogFilter().toStdString();
  if (save) request.suffix = "cfg";
  const std::optional<std::string> path = dialogs_.ChoosePath(request);
  return path ? QString::fromStdString(*path) : QString();
}

void ConfigPages::ReportFill(const FillResult& result) {
  // Both messages can appear for one fill: first the fill's own warning, then the control that had
  // nothing selected.
  if (result.warning) Warn(result.warning->text, result.warning->caption);
  if (result.status == FillStatus::NoSelection) Warn(NoSelectionErrorText(result.control), "KTR-KONFIGURATOR");
}

// ---- buttons ----------------------------------------------------------------

void ConfigPages::ReadFromDevice() { exchange_.ReadFromDevice(); }

void ConfigPages::UpdateWriteButtons() {
  const std::optional<std::string> why = exchange_.WriteRefusal();
  // An empty tooltip clears the reason shown while writing was refused.
  const QString tip = why ? QString::fromStdString(*why) : QString();
  Ui::ConfigPageWidget& w = widget_->ui();
  // startMode_.save is null until SetStartModeGroup lends a button, so the loop skips it.
  for (QPushButton* b : {w.Btn_SaveAxisParamToDev, w.Btn_SaveIOParam, w.Btn_RestoreFactory, startMode_.save}) {
    if (!b) continue;
    b->setEnabled(!why);
    b->setToolTip(tip);
  }
  for (QAction* a : {w.SaveSettings, w.RestoreDefaultSettings}) {
    a->setEnabled(!why);
    a->setToolTip(tip);
    for (QObject* o : a->associatedObjects()) {
      // QMenu hides action tooltips by default, so each menu holding these actions is told to show
      // them; otherwise the refusal reason would stay invisible.
      if (auto* menu = qobject_cast<QMenu*>(o)) menu->setToolTipsVisible(true);
    }
  }
}

bool ConfigPages::Refused() {
  if (!exchange_.WriteRefusal()) return false;
  // Shows the reason in the status line.
  exchange_.chains().CheckWritable();
  return true;
}

// The fill's warning comes before the block goes out, so the acknowledgement's
// box cannot appear while the user still reads it. The trial fill works on
// copies; the real one below gives the same result.
bool ConfigPages::WarnBeforeSending(const ConfigPage& page, bool drive) {
  // The trial fill works on copies, so a refused page leaves the real page and the blocks
  // untouched. Only a failed fill shows the trial's changed fields.
  ConfigPage trial = page;
  ControllerConfig blocks;
  const FillResult r = drive ? FillDriveFromPage(trial, blocks.axis, Separator())
                             : FillIoFromPage(trial, blocks.analog, blocks.rs485, blocks.inputs, Separator());
  if (r.ok()) return true;
  ShowPage(trial);
  ReportFill(r);
  // A page that did not fill whole is not sent.
  return false;
}

void ConfigPages::SaveDriveToDevice() {
  // The order matters: refusal, then the trial fill's warnings, then the change list. The exchange
  // only gets a page that filled whole and was accepted.
  if (Refused()) return;
  ConfigPage page = ReadPage();
  if (!WarnBeforeSending(page, true)) return;
  if (!ConfirmChanges(page, true)) return;
  exchange_.SaveDriveToDevice(page, Separator());
  // Shows the page again after the exchange has worked with it.
  ShowPage(page);
}

void ConfigPages::SaveIoToDevice() {
  if (Refused()) return;
  ConfigPage page = ReadPage();
  if (!WarnBeforeSending(page, false)) return;
  if (!ConfirmChanges(page, false)) return;
  exchange_.SaveIoToDevice(page, Separator());
  ShowPage(page);
}

void ConfigPages::SaveStartModeToDevice() { exchange_.SaveStartModeToDevice(ReadPage()); }

void ConfigPages::RestoreFactoryAsked() {
  // Only OK sends the restore. RestoreFactoryNow, used by the menu entry, skips this question.
  if (dialogs_.AskOkCancel(Translated(kFactoryRestoreQuestion.text).toStdString(),
                           Translated(kFactoryRestoreQuestion.caption).toStdString(), DialogIcon::Warning))
    exchange_.RestoreFactory();
}

// What the drive tab shows, validated as "Zapisz" does.
void ConfigPages::SendDriveBlock() { SaveDriveToDevice(); }

void ConfigPages::RestoreFactoryNow() { exchange_.RestoreFactory(); }

void ConfigPages::ReadSettingsFromFile() {
  const QString path = ChooseFile(false);
  if (!path.isEmpty()) LoadSettingsFrom(path);
}

void ConfigPages::SaveSettingsToFile() {
  const QString path = ChooseFile(true);
  if (!path.isEmpty()) SaveSettingsTo(path);
}

void ConfigPages::LoadSettingsFrom(const QString& path) {
  // Remembered even if the load then fails, so the next dialog opens in the same folder.
  lastFolder_ = QFileInfo(path).absolutePath();
  ConfigPage page = ReadPage();
  // Connected: the file's differences from the controller first, to take
  // all of them or some.
  if (controllerHeld_ && !exchange_.WriteRefusal()) {
    const FileRead file = ReadWholeFile(path.toStdString());
    if (file.exists() && !file.ok()) return Warn(file.error, kSettingsOpenTitle);
    // The file is read on top of a copy of the controller's configuration, so parameters the file
    // lacks compare equal and are never offered.
    ControllerConfig fromFile = *controllerHeld_;
    LoadSettingsText(file.bytes, fromFile);
    const std::vector<ConfigDifference> differences = DiffConfigs(*controllerHeld_, fromFile);
    ControllerConfig result = *controllerHeld_;
    if (!differences.empty()) {
      RowChoice choice;
      choice.caption = Tr(kLoadCaption);
      choice.text = Tr(kLoadText);
      choice.columns = {Tr(kParameterColumn), Tr(kControllerColumn), Tr(kFileColumn)};
      choice.accept = Tr(kLoadAccept);
      for (const ConfigDifference& d : differences) {
        const ShownDifference s = ShowDifference(d, CurrentLanguage());
        choice.rows.push_back({s.name, s.a, s.b});
      }
      const std::optional<std::vector<bool>> ticks = dialogs_.ChooseRows(choice);
      // Cancelling the choice leaves the page unchanged. Unticked rows keep the controller's value
      // in result.
      if (!ticks) return;
      // Bounded by both sizes in case the dialog returns fewer ticks than rows.
      for (std::size_t i = 0; i < differences.size() && i < ticks->size(); ++i)
        if ((*ticks)[i]) TakeDifference(result, differences[i]);
    }
    exchange_.ShowLoaded(result, page, Separator());
    ShowPage(page);
    RefreshUnits();
    return;
  }
  // A file that exists but cannot be read keeps the page as it is.
  if (std::optional<std::string> error = exchange_.LoadFromFile(path.toStdString(), page, Separator())) {
    Warn(*error, kSettingsOpenTitle);
    return;
  }
  ShowPage(page);
  RefreshUnits();
}

bool ConfigPages::SaveSettingsTo(const QString& path) {
  lastFolder_ = QFileInfo(path).absolutePath();
  // Every warning is shown, and the page is redisplayed with what the save left in it. The return
  // value alone tells whether the file was written.
  ConfigPage page = ReadPage();
  const SettingsSaveOutcome out = exchange_.SaveToFile(path.toStdString(), page, Separator());
  ShowPage(page);
  for (const MessageBoxText& box : out.fieldWarnings) Warn(box.text, box.caption);
  if (out.pageError) Warn(kSettingsSaveErrorBox.text, kSettingsSaveErrorBox.caption);
  if (out.fileError) Warn(*out.fileError, kSettingsSaveErrorBox.caption);
  return out.written();
}

std::optional<ControllerConfig> ConfigPages::ConfigFromPages(bool warn) {
  ConfigPage page = ReadPage();
  // The base is the device state's blocks; the page fields are then filled over it. A start mode
  // of -1 is clamped to 0.
  ControllerConfig config = ConfigFromDeviceState(state_, std::max(page.Rb_RunProgramMode, 0));
  const FillResult drive = FillDriveFromPage(page, config.axis, Separator());
  // The IO fill runs only when the drive fill succeeded, so at most one failure is reported. If
  // the drive fill fails, its result is shown; otherwise the IO result is.
  const FillResult io =
      drive.ok() ? FillIoFromPage(page, config.analog, config.rs485, config.inputs, Separator()) : FillResult{};
  if (!drive.ok() || !io.ok()) {
    if (warn) ReportFill(drive.ok() ? io : drive);
    return std::nullopt;
  }
  return config;
}

bool ConfigPages::ConfirmChanges(const ConfigPage& page, bool drive) {
  // Before any configuration has been read there is nothing to compare against, so the write goes
  // ahead without asking.
  if (!controllerHeld_) return true;
  ConfigPage trial = page;
  ControllerConfig written = *controllerHeld_;
  if (drive)
    FillDriveFromPage(trial, written.axis, Separator());
  else
    FillIoFromPage(trial, written.analog, written.rs485, written.inputs, Separator());
  // Only the block being written differs from the snapshot, so the list names just that block's
  // changes. An empty list means no question is asked.
  const std::vector<ConfigDifference> differences = DiffConfigs(*controllerHeld_, written);
  if (differences.empty()) return true;
  std::string text = std::string(Tr(kWriteQuestion)) + "\n";
  for (const ConfigDifference& d : differences) {
    const ShownDifference s = ShowDifference(d, CurrentLanguage());
    text += "\n" + s.name + ": " + s.a + " → " + s.b;
  }
  text += "\n\n" + std::string(Tr(kWriteAsk));
  return dialogs_.AskYesNo(text, Tr(kWriteCaption), DialogIcon::Question);
}

std::optional<ControllerConfig> ConfigPages::SourceConfig(Source source, QString* label) {
  // Sets the window name only when the caller passed a label pointer.
  auto name = [&](const QString& text) {
    if (label) *label = text;
  };
  switch (source) {
    case Source::Controller:
      if (!controllerHeld_) {
        dialogs_.Inform(Tr(kNoController), Tr(kCompareAction));
        return std::nullopt;
      }
      name(QTr(kControllerColumn));
      // Returns a copy of the snapshot taken at the last read.
      return controllerHeld_;
    case Source::File: {
      const QString path = ChooseFile(false);
      if (path.isEmpty()) return std::nullopt;
      lastFolder_ = QFileInfo(path).absolutePath();
      const FileRead file = ReadWholeFile(path.toStdString());
      if (!file.ok()) {
        Warn(file.error, kSettingsOpenTitle);
        return std::nullopt;
      }
      // The file is read over the device state's blocks with start mode 0, so parameters missing
      // from the file take those values.
      ControllerConfig config = ConfigFromDeviceState(state_, 0);
      LoadSettingsText(file.bytes, config);
      name(QFileInfo(path).fileName());
      return config;
    }
    case Source::Factory:
      name(QTr(BiText{"fabryczne", "factory"}));
      return SettingsFileDefaults();
    case Source::Pages:
      name(QTr(BiText{"strony", "pages"}));
      return ConfigFromPages(true);
  }
  return std::nullopt;
}

void ConfigPages::TakeOntoPages(const std::vector<ConfigDifference>& taken) {
  // Starts from the pages' own configuration, so a page field that cannot be filled stops the
  // whole take and nothing changes.
  std::optional<ControllerConfig> config = ConfigFromPages(true);
  if (!config) return;
  for (const ConfigDifference& d : taken) TakeDifference(*config, d);
  ConfigPage page = ReadPage();
  ShowBlocksKeepingAckDelay(*config, PageDeviceOf(state_), page, Separator());
  // The start mode comes from the merged configuration, so a taken start-mode difference reaches
  // the program page's buttons too.
  ConfigExchange::SetStartMode(page, config->startMode.Activate);
  ShowPage(page);
  RefreshUnits();
}

void ConfigPages::OpenCompareWindow() {
  // QPointer becomes null when the window is destroyed, so a closed and deleted window is made
  // again on the next use.
  if (!compareWindow_) compareWindow_ = new ConfigCompareWindow(*this, widget_->window());
  compareWindow_->show();
  compareWindow_->raise();
  compareWindow_->activateWindow();
}

bool ConfigPages::SaveKnownSettingsTo(const QString& path) {
  // Returns before the page is read, so no field is checked and no warning appears.
  if (!exchange_.chains().KnownSinceStart()) return false;
  return SaveSettingsTo(path);
}

// ---- DriveTabTarget ------------------------------------------------------------

std::optional<int> ConfigPages::StepDivision() const {
  const ConfigPage page = widget_->Page();
  // An index outside the item list gives nullopt, and so does an entry that is not a whole number.
  // With items {"1","2","4"} and index 2, the result is 4.
  if (page.ComboBox_StepDiv < 0 || page.ComboBox_StepDiv >= static_cast<int>(page.ComboBox_StepDiv_Items.size()))
    return std::nullopt;
  const std::optional<std::int32_t> n =
      ParseInt32Text(page.ComboBox_StepDiv_Items[static_cast<std::size_t>(page.ComboBox_StepDiv)]);
  return n ? std::optional<int>(*n) : std::nullopt;
}

void ConfigPages::ApplyAxisCalculator(const AxisCalculatorResult& r) {
  // A result that fills no drive fields leaves the page untouched.
  if (!r.FillsDriveFields()) return;
  ConfigPage page = ReadPage();
  page.Edit_RevCoef = EditField{r.revCoefText};
  page.Cb_Units = r.unitIndex;
  page.ComboBox_MotorResol = r.motorResolIndex;
  page.Cb_InputL = r.inputL;
  page.Cb_InputR = r.inputR;
  page.Cb_HomeMode = r.homeMode;
  // The encoder resolution and the position control mode change only when Closes() holds, and the
  // resolution only if the calculator gave one.
  if (r.Closes()) {
    if (r.encoderResolutionText) page.Edit_EncoderResolution = EditField{*r.encoderResolutionText};
    page.Edit_CotrolPosMode = r.posCtrlMode;
  }
  ShowPage(page);
  RefreshUnits();
}

std::uint16_t ConfigPages::DriveBlockEncoderResolution() const {
  // Read from the controller's drive block in the device state, not from the page, so unsaved
  // edits do not affect it.
  return AxisParams::FromBytes(state_.config.axis)->EncResol;
}

void ConfigPages::MarkEncoderResolution(Rgb colour) { widget_->MarkEncoderResolution(colour); }

}  // namespace ktr
