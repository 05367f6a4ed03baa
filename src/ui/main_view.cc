#include "ui/main_view.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <utility>

#include "front/forms.h"
#include "front/second_panel.h"
#include "front/window_rules.h"
#include "ui/elided_label.h"
#include "ui/string_list.h"
#include "ui/window_support.h"

namespace pikorem::ui {

MainView::MainView(const MainControls& controls, std::function<void()> close)
    : c_(controls), close_(std::move(close)) {}

MainView::~MainView() = default;

void MainView::ShowStatus(const std::string& text) { c_.status->setText(FromSystem(text)); }

void MainView::ShowSecondPanel(const front::SecondPanel& panel) {
  QToolButton* button = c_.second;
  if (!panel.visible()) {
    button->hide();
    return;
  }
  button->setIcon(panel.warns ? button->style()->standardIcon(QStyle::SP_MessageBoxWarning)
                              : QIcon());
  button->setEnabled(panel.enabled);
  panel_ = panel;
  FitSecondPanel();
  button->show();
}

void MainView::FitSecondPanel() {
  QToolButton* button = c_.second;
  if (!panel_.visible()) return;
  // The status keeps room for a short text such as "コピー終了!!".
  const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 6;
  const int room = std::max(
      40, front::SecondPanelWidth(c_.status->window()->width(), std::numeric_limits<int>::max()) -
              icon - 12);
  const QFontMetrics metrics = button->fontMetrics();
  const QString whole = FromSystem(panel_.text);
  const front::SecondPanelShown fitted =
      front::SecondPanelShownFor(panel_, metrics.horizontalAdvance(whole) <= room);
  const QString text = FromSystem(fitted.text);
  const QString shown = metrics.elidedText(text, Qt::ElideRight, room);
  button->setText(shown);
  button->setToolTip(FromSystem(fitted.tooltip));
}

void MainView::ShowFoundRows(std::size_t rows) { c_.found->ShowRows(rows); }

void MainView::ShowLogRows(std::size_t rows) { c_.log->ShowRows(rows); }

void MainView::ShowProgress(int min, int max, int position) {
  const front::BarRange bar = front::BarFor(min, max, position);
  c_.progress->setRange(bar.min, bar.max);
  c_.progress->setValue(bar.position);
}

void MainView::ShowExtensions(const std::string& text) { c_.extensions->setText(FromSystem(text)); }

void MainView::SetCommandState(bool start, bool parameters, bool stop) {
  c_.start->setEnabled(start);
  c_.parameters->setEnabled(parameters);
  c_.stop->setEnabled(stop);
}

void MainView::ResetCursor() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void MainView::FocusFoundList() { c_.found->setFocus(); }

void MainView::HandlePendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void MainView::CloseAfterRun() { close_(); }

void MainView::StartTicks(std::chrono::milliseconds interval, std::function<void()> tick) {
  // A timer fires in every loop of the toolkit: a context menu's, a dialog's.
  ticks_ = std::make_unique<QTimer>();
  ticks_->setInterval(static_cast<int>(interval.count()));
  QObject::connect(ticks_.get(), &QTimer::timeout, std::move(tick));
  ticks_->start();
}

void MainView::StopTicks() { ticks_.reset(); }

bool MainView::ConfirmShortSpace(const std::string& question) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(front::forms::kTitle),
                  FromSystem(question), QMessageBox::NoButton, c_.status->window());
  QPushButton* yes = box.addButton(QString::fromUtf8("はい"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8("いいえ"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace pikorem::ui
