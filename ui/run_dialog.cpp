// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/run_dialog.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRadioButton>

#include <QMenu>
#include <algorithm>

#include "cli/health/system_drive_health.h"
#include "controls/icon_button.h"
#include "history/run_card.h"
#include "output/json/run_json.h"
#include "output/version.h"
#include "ui/card_saving.h"
#include "ui/dialog_keys.h"
#include "ui/drive_panel.h"
#include "ui/window_palette.h"

namespace velmora {

namespace {

// Every window that runs tests, on the window's thread.
std::vector<RunDialog*>& runDialogs()
{
    static std::vector<RunDialog*> dialogs;
    return dialogs;
}

}  // namespace

RunDialog::RunDialog(QWidget* parent, Qt::WindowFlags flags, RunOnClose onClose)
    : QDialog(parent, flags),
      m_onClose(onClose),
      m_colours(windowColoursFor(QApplication::palette()))
{
    runDialogs().push_back(this);
    setPalette(windowPaletteFor(m_colours, QApplication::palette()));
    // A window with a palette of its own is not told of the desktop's; the
    // application is.
    QCoreApplication::instance()->installEventFilter(this);
}

bool RunDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange)
        followDesktopPalette();
    return QDialog::eventFilter(watched, event);
}

// The desktop switched between a light and a dark palette while the window
// was open: it takes the matching colours, the score buttons as their state is.
void RunDialog::followDesktopPalette()
{
    m_colours = windowColoursFor(QApplication::palette());
    setPalette(windowPaletteFor(m_colours, QApplication::palette()));
    colourIconButtons();
    setControlsEnabled(m_controlsEnabled);
    update();
}

void RunDialog::colourIconButtons()
{
    for (IconButton* button : findChildren<IconButton*>()) button->setFaceColor(m_colours.iconFace);
    // A radio's circle is drawn from the window's colour and the field's: on
    // a dark palette both lighter than the window, or an unchecked one is
    // dark on dark.
    for (QRadioButton* radio : findChildren<QRadioButton*>())
        radio->setPalette(radioPaletteFor(m_colours, palette()));
}

// Reached only after the dialog's own destructor has ended its run; the
// worker's own destructor stops and joins one left by mistake.
RunDialog::~RunDialog()
{
    std::erase(runDialogs(), this);
}

bool RunDialog::mayStartRun()
{
    if (isBusy()) return false;
    const auto running =
        std::find_if(runDialogs().begin(), runDialogs().end(),
                     [this](const RunDialog* d) { return d != this && d->isBusy(); });
    if (running == runDialogs().end()) return true;
    auto* box = new QMessageBox(
        QMessageBox::Information, windowTitle(),
        tr("A run goes on in \"%1\". One run at a time, so that each figure is the drive's "
           "alone: wait for it to end, or stop it there.")
            .arg((*running)->windowTitle()),
        QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("runRefused"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}

void RunDialog::endRunBeforeDestruction()
{
    hide();
    endRun();
}

void RunDialog::endRun()
{
    if (m_onClose == RunOnClose::Stop) m_worker.stop();
    m_worker.waitForEnd();
}

void RunDialog::runReadingDrives(const std::function<void()>& run)
{
    // Made here, so its blocking calls and its bus connection are the worker's.
    SystemDriveHealth health;
    m_runDriveHealth = &health;
    run();
    m_runDriveHealth = nullptr;
}

RunSetting RunDialog::frameSetting(FileOps& files, TickSource& tick,
                                   StorageStack (*probeStack)(const std::string& directory),
                                   SleepInhibitor* sleepInhibitor) const
{
    RunSetting setting{files, tick, cancelFlag(), probeStack, sleepInhibitor};
    setting.driveHealth = m_runDriveHealth;
    return setting;
}

void RunDialog::done(int result)
{
    m_tip.hideTip();
    closeDependents();
    if (m_drivePanel) m_drivePanel->close();
    hide();
    endRun();
    QDialog::done(result);
}

void RunDialog::keepRunInHistory(const std::string& storePath, const RunEnd& end,
                                 const RunJsonParts& json, const std::string& report)
{
    m_toKeep = windowRunToKeep(storePath, end, json, report);
    if (end.tested && !end.cancelled)
        m_lastRunJson = m_toKeep ? m_toKeep->json : runJson(end.driveRoot, end, json);
}

void RunDialog::addCardAndDriveEntries(QMenu& menu, const std::string& driveRoot,
                                       StorageStack (*probeStack)(const std::string& directory))
{
    QAction* card = menu.addAction(saveCardEntryText(), this, &RunDialog::saveCard);
    card->setEnabled(!m_lastRunJson.empty());
    addDriveEntry(menu, driveRoot, probeStack);
}

void RunDialog::addDriveEntry(QMenu& menu, const std::string& driveRoot,
                              StorageStack (*probeStack)(const std::string& directory))
{
    QAction* drive = menu.addAction(tr("Drive information..."), this,
                                    [=, this] { showDriveInformation(driveRoot, probeStack); });
    drive->setEnabled(!isBusy() && !driveRoot.empty());
}

void RunDialog::showCardAndDriveMenu(QContextMenuEvent* event, const std::string& driveRoot,
                                     StorageStack (*probeStack)(const std::string& directory))
{
    // A pointer on a control leaves it to the control; the keyboard's comes from any.
    if (event->reason() != QContextMenuEvent::Keyboard && childAt(event->pos())) return;
    QMenu menu(this);
    addCardAndDriveEntries(menu, driveRoot, probeStack);
    menu.exec(event->globalPos());
}

void RunDialog::saveCard()
{
    offerCardSave(this, m_lastRunJson, m_colours.dark);
}

// The drives are read on the worker: a drive service may take its time to answer.
void RunDialog::showDriveInformation(const std::string& driveRoot,
                                     StorageStack (*probeStack)(const std::string& directory))
{
    auto facts = std::make_shared<Json>();
    const bool started = m_worker.start(
        [driveRoot, probeStack, facts] {
            SystemDriveHealth health;
            *facts = driveFactsNow(driveRoot, probeStack, &health);
        },
        [this, driveRoot, facts] {
            if (m_drivePanel) m_drivePanel->close();
            m_drivePanel =
                new DrivePanel(this, QString::fromStdString(driveRoot), driveFactsOf(*facts));
            m_drivePanel->setAttribute(Qt::WA_DeleteOnClose);
            m_drivePanel->show();
        });
    if (!started) QApplication::beep();
}

// The history may wait for another writer: the window's thread goes on
// meanwhile, and the run ends (for the box, Enter and the dialog's end) once
// it is kept.
void RunDialog::keepThenTell(const std::shared_ptr<RunEnd>& end)
{
    std::optional<WindowRunToKeep> toKeep = std::exchange(m_toKeep, std::nullopt);
    if (!toKeep) {
        tellRunEnded(*end);
        return;
    }
    auto notices = std::make_shared<std::vector<std::string>>();
    auto keep = [run = std::move(*toKeep), notices] { *notices = keepWindowRun(run); };
    auto tell = [this, end, notices] {
        end->notices.insert(end->notices.end(), notices->begin(), notices->end());
        tellRunEnded(*end);
    };
    if (m_worker.start(keep, tell)) return;
    keep();  // no thread to be had: kept here rather than lost
    tell();
}

void RunDialog::tellRunEnded(const RunEnd& end)
{
    emit runEnded();
    if (isVisible() && runResultBoxNeeded(end)) openRunResultBox(this, end);
}

void RunDialog::reject()
{
    if (isBusy()) return;
    QDialog::reject();
}

void RunDialog::keyPressEvent(QKeyEvent* event)
{
    if (isPlainEnter(*event)) {
        accept();
        return;
    }
    if (isMenuKey(*event)) {
        // As the Menu key: a keyboard context-menu event for the focused control.
        QWidget* from = focusWidget() ? focusWidget() : this;
        const QPoint at = from->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, from->mapToGlobal(at));
        QCoreApplication::sendEvent(from, &menu);
        return;
    }
    QDialog::keyPressEvent(event);  // Escape: reject()
}

void RunDialog::setObjectNames(std::initializer_list<std::pair<QWidget*, const char*>> names)
{
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

void RunDialog::chainTabOrder(const std::vector<QWidget*>& order)
{
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void RunDialog::enableControlsFromRun(bool enable)
{
    m_worker.calls().callFor([this, enable] {
        // Disabling the focused control moves Qt's focus on to the next tab
        // stop; enabling gives it back to that control (the test that ran).
        if (!enable) m_focusBeforeRun = focusWidget();
        m_controlsEnabled = enable;
        setControlsEnabled(enable);
        if (!enable && m_focusBeforeRun && m_focusBeforeRun->isEnabled()) m_focusBeforeRun.clear();
        if (enable && m_focusBeforeRun) m_focusBeforeRun->setFocus();
    });
}

// "VELMORA - Random Read (3/8)" while the test runs.
void RunDialog::showTestStarting(const std::string& name, int number, int count)
{
    m_worker.calls().call([&] {
        setWindowTitle(QStringLiteral("%1 - %2 (%3/%4)")
                           .arg(QString::fromLatin1(kProgramTitle), QString::fromStdString(name))
                           .arg(number)
                           .arg(count));
    });
}

}  // namespace velmora
