/*
 * Builds the main window from the tables in front::forms, hands the user's commands to control_
 * and keeps the window's place between sessions. Toolbar buttons and menu entries both go through
 * Perform. SetForms has to come between construction and the first showing, since it creates
 * control_, which FormShow uses unchecked. Showing the window restores its place the first time,
 * then loads the parameters; closing it asks control_ for leave and then saves the place. The two
 * list boxes draw rows that belong to control_, so they are detached before it is destroyed.
 */
#include "ui/UnitMain.h"

#include <QAction>
#include <QByteArray>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "engine/backup_engine.h"
#include "front/auto_run.h"
#include "front/forms.h"
#include "front/log_text.h"
#include "front/run_control.h"
#include "front/window_geometry.h"
#include "front/window_rules.h"
#include "support/file_services.h"
#include "ui/UnitHistory.h"
#include "ui/UnitPara.h"
#include "ui/UnitVersion.h"
#include "ui/desktop_notifier.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/main_view.h"
#include "ui/string_list.h"
#include "ui/window_support.h"

namespace pikorem {

using ui::Guard;

namespace {

QFrame* NewPanel(const char* name, QFrame::Shadow bevel, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  // A one-pixel box drawn sunken is a lowered outer and raised inner bevel;
  // drawn raised, the reverse.
  panel->setFrameStyle(QFrame::Box | bevel);
  panel->setLineWidth(1);
  panel->setMidLineWidth(0);
  return panel;
}

// Commands other than start and parameters get the stop icon, so a further toolbar command needs
// its own case here.
QIcon IconOf(front::forms::Command command) {
  switch (command) {
    case front::forms::Command::kStart:
      return ui::StartIcon();
    case front::forms::Command::kParameters:
      return ui::ParamsIcon();
    default:
      return ui::StopIcon();
  }
}

QToolButton* NewToolButton(const front::forms::ToolButton& form, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(form.name);
  button->setAutoRaise(true);
  button->setGeometry(ui::RectOf(form.place));
  button->setToolTip(QString::fromUtf8(form.hint));
  button->setIcon(IconOf(form.command));
  button->setIconSize(QSize(24, 24));
  // A click leaves the keyboard focus where it was, for example in the result log.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The file the log was saved to last in this program (a host path).
QString& LastSavedLog() {
  // One value for the whole process, empty until a log has been saved and gone when the program
  // ends.
  static QString last;
  return last;
}

QString DefaultSaveFilePicker(QWidget* owner) {
  const std::string folder = front::SaveLogFolder(
      LastSavedLog().toStdString(),
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
  QStringList filters;
  for (const front::forms::Filter& filter : front::forms::SaveLogFilters()) {
    // A filter named "Text" with the pattern "*.txt" becomes "Text (*.txt)"; one without a pattern
    // matches all files through "*". Qt expects the filters in one string, parted by ";;".
    filters << QString::fromUtf8(filter.name) + " (" +
                   QString::fromUtf8(filter.pattern ? filter.pattern : "*") + ")";
  }
  return QFileDialog::getSaveFileName(
      owner, QString::fromUtf8(front::forms::kSaveLogTitle),
      QDir(QString::fromStdString(folder)).filePath(QString::fromUtf8(front::forms::kSaveLogName)),
      filters.join(";;"));
}

}  // namespace

TFormMain::SaveFilePickerFn TFormMain::SaveFilePicker = DefaultSaveFilePicker;

namespace {

bool DefaultBackupNowQuestion(QWidget* owner, const QString& question) {
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(front::forms::kTitle), question,
                  QMessageBox::NoButton, owner);
  QPushButton* yes = box.addButton(QString::fromUtf8("はい"), QMessageBox::YesRole);
  box.addButton(QString::fromUtf8("いいえ"), QMessageBox::NoRole);
  box.exec();
  // Comparing with the one yes button makes any other way out of the box a no, closing it
  // included.
  return box.clickedButton() == yes;
}

}  // namespace

TFormMain::BackupNowQuestionFn TFormMain::BackupNowQuestion = DefaultBackupNowQuestion;

TFormMain::TFormMain(FileServices& fs, QWidget* parent) : QMainWindow(parent), fs_(fs) {
  setObjectName("FormMain");
  setWindowTitle(QString::fromUtf8(front::forms::kTitle));
  setWindowIcon(ui::ProgramIcon());
  setFont(ui::MainFont());
  BuildLayout();
  BuildMenu();
  // MainControls takes the pointers as they are at this moment, so BuildLayout must have created
  // the controls before. The callback lets the view close the window, and close() passes through
  // closeEvent just as a close by the user does.
  view_ = std::make_unique<ui::MainView>(
      ui::MainControls{StatusPanel, StatusPanel2, ListBox1, ListBox2, ProgBar, DisplayLabel,
                       SpeedButton1, SpeedButton2, SpeedButton3},
      [this] { close(); });
  ui::SetOuterSize(this, front::forms::kMain.outer_width, front::forms::kMain.outer_height);
  Guard([this] { FormCreate(); });
}

TFormMain::~TFormMain() { FormDestroy(); }

void TFormMain::BuildLayout() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel1 = NewPanel("Panel1", QFrame::Sunken, central);
  Panel1->setFixedHeight(front::forms::kMain.toolbar_height);
  // A child widget does not paint the Window colour of its palette unless it fills its own
  // background; without this the white set below would not show.
  Panel1->setAutoFillBackground(true);
  QPalette white = Panel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  Panel1->setPalette(white);
  for (const front::forms::ToolButton& button : front::forms::Toolbar()) {
    QToolButton* made = NewToolButton(button, Panel1);
    // ButtonOf gives the address of the member that names this command's button, so the loop can
    // fill it. A command without such a member still gets a working button.
    if (QToolButton** member = ButtonOf(button.command)) *member = made;
    const front::forms::Command command = button.command;
    connect(made, &QToolButton::clicked, this,
            [this, command] { Guard([this, command] { Perform(command); }); });
  }
  column->addWidget(Panel1);

  Panel2 = NewPanel("Panel2", QFrame::Sunken, central);
  Panel2->setFixedHeight(front::forms::kMain.progress_height);
  auto* bar_box = new QVBoxLayout(Panel2);
  bar_box->setContentsMargins(0, 0, 0, 0);
  ProgBar = new QProgressBar(Panel2);
  ProgBar->setObjectName("ProgBar");
  ProgBar->setRange(0, 100);
  ProgBar->setValue(0);
  ProgBar->setTextVisible(false);
  bar_box->addWidget(ProgBar);
  column->addWidget(Panel2);

  Panel3 = NewPanel("Panel3", QFrame::Raised, central);
  auto* lists = new QVBoxLayout(Panel3);
  lists->setContentsMargins(0, 0, 0, 0);
  lists->setSpacing(0);
  // The extension list of a category may be long: cut, never wider than the window.
  DisplayLabel = new ui::ElidedLabel(Panel3, Qt::AlignHCenter, Qt::ElideRight);
  DisplayLabel->setText("DisplayLabel");
  DisplayLabel->setObjectName("DisplayLabel");
  DisplayLabel->setFixedHeight(ui::LineHeight(DisplayLabel->font(), 12));
  lists->addWidget(DisplayLabel);
  Splitter1 = new QSplitter(Qt::Vertical, Panel3);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(front::forms::kMain.splitter_height);
  // Dragging the handle stops at a list's minimum size, so neither list can be folded away.
  Splitter1->setChildrenCollapsible(false);
  ListBox1 = new ui::StringListBox("ListBox1", front::forms::kMain.row_height, Splitter1);
  ListBox2 = new ui::StringListBox("ListBox2", front::forms::kMain.row_height, Splitter1);
  Splitter1->addWidget(ListBox1);
  Splitter1->addWidget(ListBox2);
  ListBox2->set_follows_end(true);
  ListBox2->on_save = [this] { SaveLogClick(); };
  lists->addWidget(Splitter1, 1);
  column->addWidget(Panel3, 1);
  setCentralWidget(central);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(front::forms::kMain.status_height);
  StatusBar1->setSizeGripEnabled(true);
  StatusPanel = new ui::ElidedLabel(StatusBar1);
  StatusPanel->setObjectName("StatusPanel");
  StatusPanel->setMinimumWidth(50);
  StatusBar1->addWidget(StatusPanel, 1);
  // The second panel shows only when there is something to say: the failures
  // of the run, or that the program ends once the run is over.
  StatusPanel2 = new QToolButton(StatusBar1);
  StatusPanel2->setObjectName("StatusPanel2");
  StatusPanel2->setAutoRaise(true);
  StatusPanel2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  StatusPanel2->setIconSize(QSize(14, 14));
  StatusPanel2->setFixedHeight(17);
  StatusPanel2->setFocusPolicy(Qt::NoFocus);
  StatusPanel2->hide();
  connect(StatusPanel2, &QToolButton::clicked, this,
          [this] { Guard([this] { FailuresClick(); }); });
  // A permanent widget sits at the right end of the status bar and is not covered by temporary
  // messages.
  StatusBar1->addPermanentWidget(StatusPanel2);
  setStatusBar(StatusBar1);
}

void TFormMain::BuildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");
  for (const front::forms::Menu& menu : front::forms::MainMenu()) {
    QMenu* popup = MainMenu1->addMenu(QString::fromUtf8(menu.caption));
    for (const front::forms::Entry& entry : menu.entries) {
      if (entry.separator()) {
        popup->addSeparator();
        continue;
      }
      QAction* action = popup->addAction(QString::fromUtf8(entry.caption));
      action->setObjectName(entry.name);
      if (entry.key == front::forms::Key::kF8) action->setShortcut(QKeySequence(Qt::Key_F8));
      const front::forms::Command command = entry.command;
      connect(action, &QAction::triggered, this,
              [this, command] { Guard([this, command] { Perform(command); }); });
      // The stored pointer is only a name for the action; an entry whose command has no member
      // works all the same through Perform.
      if (QAction** member = ActionOf(command)) *member = action;
    }
  }
}

// Returns the address of the member, not its value, so that BuildMenu can write the new action
// into it. The result is null for a command that no member names.
QAction** TFormMain::ActionOf(front::forms::Command command) {
  using front::forms::Command;
  switch (command) {
    case Command::kExit:
      return &Exit1;
    case Command::kStart:
      return &R2;
    case Command::kStop:
      return &N2;
    case Command::kNextFailure:
      return &NextFailure;
    case Command::kParameters:
      return &N1;
    case Command::kVersion:
      return &A1;
    case Command::kHistory:
      return &History1;
    default:
      return nullptr;
  }
}

// schedule_ is null until SetScheduleForm is called; ShowModal then does nothing.
void TFormMain::N3Click() { ShowModal(schedule_); }

void TFormMain::Perform(front::forms::Command command) {
  front::forms::PerformMainCommand(*this, command);
}

QToolButton** TFormMain::ButtonOf(front::forms::Command command) {
  return front::forms::ToolButtonOf(*this, command);
}

// To be called once, before the window is shown. A second call would destroy the old control_
// while the lists still point at its rows, and would connect the selection handler twice.
void TFormMain::SetForms(TFormPara* para, TFormVersion* version) {
  para_ = para;
  version_ = version;
  control_ = std::make_unique<front::RunControl>(para->Model(), fs_, *view_);
  ListBox1->items().set_rows(&control_->Binding().FoundRows());
  ListBox2->items().set_rows(&control_->Binding().Log());
  // Keeps the binding informed of the log's current row. The check of control_ covers a change
  // reported after FormDestroy has released it.
  connect(ListBox2->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (control_) control_->Binding().SelectLogRow(ListBox2->CurrentRow());
  });
}

// This and Engine() are valid only between SetForms and FormDestroy; the references end with
// control_.
front::RunBinding& TFormMain::Monitor() { return control_->Binding(); }

BackupEngine& TFormMain::Engine() { return control_->Engine(); }

bool TFormMain::CloseRequested() const { return control_ && control_->CloseRequested(); }

void TFormMain::FormCreate() {
  // The found list keeps its height; the result log takes what is left.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  // The two sizes need not add up to the splitter's height, as QSplitter spreads the difference
  // over its lists.
  Splitter1->setSizes({front::forms::kMain.found_list_height, 1000});
}

// The parameters are loaded first because control_ was built on the same model: the two calls
// after it then work with the saved settings. If the load throws, both are skipped.
void TFormMain::FormShow() {
  para_->LoadParams();
  control_->Shown();
  ShowLastBackup();
}

void TFormMain::ShowLastBackup() {
  const std::optional<std::string> warning = control_->ShowLastBackup(automatic_);
  if (!warning) return;
  // Asked once the window is on screen.
  const QString question = ui::FromSystem(*warning);
  // The timer fires after this function has returned, so the question is captured by value. With
  // the window as its context, the call is dropped if the window is destroyed first. A yes takes
  // the same way as the start command.
  QTimer::singleShot(0, this, [this, question] {
    if (BackupNowQuestion && BackupNowQuestion(this, question)) Guard([this] { R2Click(); });
  });
}

void TFormMain::History1Click() {
  // ShowModal asks the same again; asking here first avoids building the dialog when it may not
  // open.
  if (!control_ || !control_->MayOpenDialog()) return;
  // Created at first use and kept for later ones. The dialog is owned by history_ and is also a Qt
  // child of this window; the member is destroyed first, and a deleted QObject takes itself off
  // its parent's list, so it is not deleted twice.
  if (!history_)
    history_ = std::make_unique<TFormHistory>(fs_, para_->Model().settings_file(), this);
  ShowModal(history_.get());
}

// Runs in the destructor's body, while the list boxes still exist as children. They give up the
// rows first, because control_ owns the binding those rows come from.
void TFormMain::FormDestroy() {
  ListBox1->items().set_rows(nullptr);
  ListBox2->items().set_rows(nullptr);
  control_.reset();
}

void TFormMain::R2Click() {
  if (control_) control_->Start();
}

void TFormMain::N2Click() {
  if (control_) control_->Stop();
}

void TFormMain::N1Click() {
  // The showing is passed as a callback, so control_ can act both before and after the dialog.
  if (control_ && para_) control_->EditParameters([this] { para_->exec(); });
}

void TFormMain::A1Click() { ShowModal(version_); }

void TFormMain::Exit1Click() { close(); }

void TFormMain::SaveLogClick() {
  const QString path = SaveFilePicker ? SaveFilePicker(this) : QString();
  if (path.isEmpty()) return;  // cancelled
  front::SaveLog(control_->Binding().Log(), ui::ToSystem(path), fs_);
  // Reached only when SaveLog did not throw, so a failed save leaves the previous path as the
  // starting point of the next one.
  LastSavedLog() = path;
}

void TFormMain::AutoRun() {
  if (!control_) return;
  // Trigger and notifier are set before Start, so they are in place when the run begins.
  control_->set_trigger(RunTrigger::kSchedule);
  notifier_ = std::make_unique<ui::DesktopNotifier>();
  // control_ gets a plain pointer, so the notifier is kept in a member that outlives this call.
  // FormDestroy resets control_ before the members go, and the pointer is not left dangling.
  control_->set_notifier(notifier_.get());
  // Stays false when Start throws, and CloseAfterAutoRun then sees a run that did not start.
  bool started = false;
  Guard([&] { started = control_->Start(); });
  if (front::CloseAfterAutoRun(*control_, started)) {
    close();
    return;
  }
  // The window stays open here, so the user is taken straight to a failure; without a run there is
  // none to look for.
  if (started) FailuresClick();
}

// The search starts from the log's current row, and SelectRow moves that row, so repeated clicks
// or F8 presses go on from the failure shown last.
void TFormMain::FailuresClick() {
  if (const auto row = control_->Binding().NextFailure(ListBox2->CurrentRow())) {
    ListBox2->SelectRow(*row);
    ListBox2->setFocus();
    return;
  }
  // Failures without a line (unreadable folders): their reasons are the tooltip.
  QToolTip::showText(StatusPanel2->mapToGlobal(QPoint(0, 0)), StatusPanel2->toolTip(),
                     StatusPanel2);
}

namespace {

front::Rect RectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The available area of the screen a frame at `frame` opens on.
front::Rect ScreenFor(const front::Rect& frame, QWidget* window) {
  // The middle of the frame decides the screen: a frame at left 1900, 200 wide, has its middle at
  // x 2000 and so belongs to a screen to the right of one 1920 wide. If no screen holds that
  // point, the window's own screen is taken, then the primary one; with no screen at all the
  // result is an empty rectangle.
  QScreen* screen =
      QGuiApplication::screenAt(QPoint(frame.left + frame.width / 2, frame.top + frame.height / 2));
  if (!screen) screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? RectOf(screen->availableGeometry()) : front::Rect{};
}

}  // namespace

bool TFormMain::RestoreGeometry() {
  if (!para_) return false;
  const std::string kept = front::ReadGeometryText(fs_, para_->Model().settings_file());
  if (kept.empty()) return false;
  const std::optional<front::WindowGeometry> geometry = front::ParseGeometry(kept);
  // Text that ParseGeometry does not accept is tried as Qt's own format before it counts as not
  // restorable.
  if (!geometry) return RestoreQtGeometry(kept);
  const front::Rect frame = front::FitToScreen(geometry->frame, ScreenFor(geometry->frame, this));
  // The frame is known only once the window manager has framed the window.
  ui::SetOuterSize(this, frame.width, frame.height);
  ui::FitOuterSize(this);
  // Moved at once and again when the frame is known, since the frame's size can shift the place.
  move(frame.left, frame.top);
  ui::PlaceAgainWithFrame(this, [this, frame] { move(frame.left, frame.top); });
  // Maximising comes last, so the size and place set above are what the window returns to. The
  // flag is added to the state, leaving its other flags alone.
  if (geometry->maximized) setWindowState(windowState() | Qt::WindowMaximized);
  return true;
}

bool TFormMain::RestoreQtGeometry(const std::string& kept) {
  // The kept text is Base64 of Qt's binary form; restoreGeometry refuses bytes it does not
  // recognise, and the caller then centres the window.
  if (!restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(kept)))) return false;
  ui::ForgetOuterSize(this);
  const front::Rect frame = RectOf(frameGeometry());
  const front::Rect fitted = front::FitToScreen(frame, ScreenFor(frame, this));
  if (fitted != frame) {
    const QRect inner = geometry();
    // resize() takes the size without the frame, so the inner size shrinks by as much as the frame
    // must. With a frame 1000 wide, fitted to 900, an inner width of 990 becomes 890. move() in
    // turn takes the frame's corner, so the fitted place is used as it is.
    resize(inner.width() - (frame.width - fitted.width),
           inner.height() - (frame.height - fitted.height));
    move(fitted.left, fitted.top);
  }
  return true;
}

void TFormMain::SaveGeometry() {
  if (!para_) return;
  // A maximised window keeps the place it goes back to.
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  const QRect normal = isMaximized() ? normalGeometry() : inner;
  // Adds the frame's present borders to the normal area. With the frame at x 100 and the inner
  // area at 108, a normal x of 208 is stored as 200; with a frame 816 and an inner area 800 wide,
  // a normal width of 700 is stored as 716. When the window is not maximised, the result equals
  // the frame.
  const QRect outer(normal.x() - (inner.x() - frame.x()), normal.y() - (inner.y() - frame.y()),
                    normal.width() + frame.width() - inner.width(),
                    normal.height() + frame.height() - inner.height());
  front::WriteGeometryText(fs_, para_->Model().settings_file(),
                           front::FormatGeometry({RectOf(outer), isMaximized()}));
}

void TFormMain::ShowModal(QDialog* dialog) {
  // Once the program is ending, a dialog would close again at once.
  if (!dialog || !control_ || !control_->MayOpenDialog()) return;
  // exec() returns only once the dialog is closed.
  dialog->exec();
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A spontaneous event comes from the window system, as when a minimised window is brought back.
  // Going on would load the parameters again over the values now in use.
  if (event->spontaneous()) return;
  if (!shown_before_) {
    // Set before the attempt, so that a later showing keeps the place the user has chosen,
    // whatever came of the restoring.
    shown_before_ = true;
    bool restored = false;
    // A throw leaves restored false, which leads to the centred window below.
    Guard([this, &restored] { restored = RestoreGeometry(); });
    if (restored) {
      ui::ForgetOuterSize(this);
    } else {
      ui::FitOuterSize(this);
      // Used twice: now, and again once the frame is known, because frameGeometry() can lack the
      // borders until then and the middle would be slightly off.
      auto centre = [this] {
        if (QScreen* here = screen()) {
          QRect frame = frameGeometry();
          frame.moveCenter(here->availableGeometry().center());
          move(frame.topLeft());
        }
      };
      centre();
      ui::PlaceAgainWithFrame(this, centre);
    }
  }
  Guard([this] { FormShow(); });
}

void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Resize events can come before the constructor has made view_.
  if (view_) view_->FitSecondPanel();
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // Before SetForms there is no run to wait for, and the window closes at once.
  if (control_ && !control_->RequestClose()) {
    // The run goes on to its end with the window shown; it closes the window then.
    event->ignore();
    return;
  }
  // The place is read while the window is still on screen, before the base class handles the
  // close.
  Guard([this] { SaveGeometry(); });
  QMainWindow::closeEvent(event);
}

}  // namespace pikorem
