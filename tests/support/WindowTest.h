#pragma once

#include "Main.h"
#include "TemporaryConfig.h"
#include "WindowControls.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;

// The base of the main window's tests: a window made anew for each test function as at a first
// start, a settings folder and an input folder of the test program's own, and what the tests do
// with the window as a user would. Its init and cleanup run around each test function of the
// class derived from it.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    // The column right of the list, top to bottom.
    static constexpr const char *RightHandControls[] = {
        "AddButton",   "DeleteButton", "ClearButton", "StayOnTopCheckBox",
        "AboutButton", "BreakButton",  "ExecButton"};

    QPushButton *button(const char *name) const { return control<QPushButton>(*m_window, name); }
    // Enabled states of RightHandControls in their order (Add, Delete, Clear, stay on top, About,
    // Break, Exec), as "1"/"0".
    QString enabledStates() const;
    // Shows the window as the active one, as keys reach it from a user.
    void showActive();
    QStringList entryNames() const;
    // Entries 0.wav, 1.wav, ... whose fake tool sleeps until broken off, or on when it ignores
    // the break.
    void appendSleepingEntries(int count, bool ignoreBreak = false);
    void startBatch();
    void selectRows(const QList<int> &rows);
    void breakAndWait();
    QString status(int row) const;
    QString tooltip(int row) const;
    // Right-clicks the entry at row, as a user opens its menu; null when no menu opened.
    QMenu *openMenu(int row);
    // The menu's item of that text; null, with a warning, when the menu's items are not those
    // the entry menu has.
    static QAction *menuItem(QMenu *menu, const QString &text);
    // Opens the entry's menu and chooses the item text, which must be enabled.
    void chooseFromMenu(int row, const QString &text);
    QPlainTextEdit *logView(const QString &name) const;

    TemporaryConfig m_config;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TSorvaneMain> m_window;
};
