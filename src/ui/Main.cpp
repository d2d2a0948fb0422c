#include "Main.h"
#include "ui_HybridPage.h"
#include "ui_LosslessPage.h"
#include "ui_Main.h"
#include "ui_ReplayGainPage.h"
#include "ui_UnpackPage.h"

#include "BatchEndReport.h"
#include "BatchRunner.h"
#include "CellToolTips.h"
#include "EntryPlan.h"
#include "ErrorReport.h"
#include "FileDrop.h"
#include "FileIcon.h"
#include "FolderChooser.h"
#include "FramePacer.h"
#include "IntakeMessage.h"
#include "JobList.h"
#include "LazyTabPages.h"
#include "ListHeaderView.h"
#include "LogViewer.h"
#include "OptionControls.h"
#include "PathIntake.h"
#include "ProgramArguments.h"
#include "ScrollingPages.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "StretchingColumn.h"
#include "WindowClosing.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QUrl>

#include <algorithm>

namespace {

// Tahoma 8 pt as designed. Where Tahoma is missing, a sans serif of Arial's widths comes closest
// to the designed places; fontconfig's fallbacks supply the Japanese glyphs. Only installed
// families are named: each missing one costs the font's first use a fallback search. They are
// looked up in the list of installed families: hasFamily() would first ask fontconfig to resolve
// each name as an alias, at a cost of a whole font match per name.
QFont designedFont() {
    QFont font = QApplication::font();
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString &family : {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans")}) {
        if (installed.contains(family, Qt::CaseInsensitive))
            families.append(family);
    }
    families.append(QApplication::font().family());
    font.setFamilies(families);
    font.setPointSize(8);
    return font;
}

} // namespace

TSorvaneMain::TSorvaneMain(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TSorvaneMain>()), m_jobs(new JobList(this)),
      m_runner(new BatchRunner(
          m_jobs, ToolPaths::locate(ProgramDir()), [this] { return batchOptions(); }, this)) {
    // Before the controls exist, so that they take the font as they are made: set afterwards, it
    // reaches each one as a change that has it measure itself again, and the list's header has
    // by then loaded the application's font for nothing.
    setFont(designedFont());
    ui->setupUi(this);
    fitPanelsToWindow();
    m_title = windowTitle();
    m_placement = new WindowPlacement(this);
    new FramePacer(this);
    m_closing = new WindowClosing(
        this, m_runner,
        [this] { return SettingsFile::save(settingsFilePath(), currentSettings()); }, m_title);

    m_optionControls = std::make_unique<OptionControls>(this);
    makePagesWhenShown();

    QTableView *list = ui->ListView1;
    ListHeaderView::replaceHorizontalHeader(list);
    list->setModel(m_jobs);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fixed, uniform rows: the view never measures its rows, which keeps long lists quick.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);

    // The list's change event: an entry's text set (appended rows), selection or current item.
    // A status write is not one of them.
    connect(m_jobs, &JobList::rowsInserted, this, &TSorvaneMain::EnableButtons);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSorvaneMain::EnableButtons);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TSorvaneMain::EnableButtons);

    auto *dropTarget = new FileDropTarget(list, *m_jobs, [this] { return folderDepth(); });
    connect(dropTarget, &FileDropTarget::reported, this, &TSorvaneMain::showIntake);

    new CellToolTips(list, JobList::FolderColumn, [this](int row) { return outputFolderTip(row); });

    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &TSorvaneMain::ListView1ContextPopup);
    connect(list, &QAbstractItemView::doubleClicked, this, &TSorvaneMain::ListView1DblClick);

    connect(ui->AddButton, &QPushButton::clicked, this, &TSorvaneMain::AddButtonClick);
    connect(ui->AddFolderButton, &QPushButton::clicked, this, &TSorvaneMain::AddFolderButtonClick);
    connect(ui->DeleteButton, &QPushButton::clicked, this, &TSorvaneMain::DeleteButtonClick);
    // The Delete key in the list presses 削除, so it does nothing while the button is disabled.
    auto *deleteKey = new QShortcut(QKeySequence::Delete, list);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, ui->DeleteButton, &QAbstractButton::click);
    connect(ui->ClearButton, &QPushButton::clicked, this, &TSorvaneMain::ClearButtonClick);
    connect(ui->StayOnTopCheckBox, &QCheckBox::toggled, this,
            &TSorvaneMain::StayOnTopCheckBoxClick);
    connect(ui->AboutButton, &QPushButton::clicked, this, &TSorvaneMain::AboutButtonClick);
    connect(ui->ExecButton, &QPushButton::clicked, this, &TSorvaneMain::ExecButtonClick);
    connect(ui->BreakButton, &QPushButton::clicked, this, &TSorvaneMain::BreakButtonClick);

    connect(m_runner, &BatchRunner::batchStarted, this, &TSorvaneMain::onBatchStarted);
    connect(m_runner, &BatchRunner::batchEnded, this, &TSorvaneMain::onBatchEnded);
    connect(m_runner, &BatchRunner::breakReleased, this, &TSorvaneMain::onBreakReleased);
    connect(m_runner, &BatchRunner::startFailed, this, &TSorvaneMain::onStartFailed);
    connect(m_runner, &BatchRunner::errorOccurred, this, &TSorvaneMain::onErrorOccurred);
    // A tool prints its percentage many times a frame, and a bar repaints itself at once on
    // every new value.
    m_progressFrame.setSingleShot(true);
    m_progressFrame.setInterval(RefreshIntervalMs);
    connect(&m_progressFrame, &QTimer::timeout, this, &TSorvaneMain::showProgress);
    connect(m_runner, &BatchRunner::progressChanged, this, &TSorvaneMain::showProgressSoon);
    // An emptied list has no share done; a running batch shows its own.
    connect(m_jobs, &JobList::rowsRemoved, this, [this] {
        if (m_jobs->count() == 0 && !m_runner->isRunning())
            showProgress();
    });
    new BatchEndReport(this, ui->SummaryLabel, list, m_jobs, m_runner);

    ui->Panel1->installEventFilter(this);

    // Creation as designed: icon and title, empty panel caption, initial button states (the
    // three boxes without effect are hidden as their pages are made). Loading the settings
    // comes last.
    setWindowIcon(sorvaneFirstIcon());
    QGuiApplication::setApplicationDisplayName(windowTitle());
    ui->AddButton->setEnabled(true);
    ui->AddFolderButton->setEnabled(true);
    ui->DeleteButton->setEnabled(false);
    ui->ClearButton->setEnabled(false);
    ui->StayOnTopCheckBox->setEnabled(true);
    ui->BreakButton->setEnabled(false);
    ui->ExecButton->setEnabled(false);
    loadSettings();
    // The stored widths belong to the stored window size.
    new StretchingColumn(this, list->horizontalHeader(), JobList::FolderColumn);
}

TSorvaneMain::~TSorvaneMain() = default;

// Each page made as designed, its options bound to their values, once it is first shown.
void TSorvaneMain::makePagesWhenShown() {
    const auto made = [this](QWidget *page) {
        makePageScrollable(page);
        m_optionControls->bind(page);
    };
    // A mode's page: the box without effect hidden, the browse button choosing its folder.
    const auto modePage = [this, made](auto form, auto hidden, auto browse, auto folder) {
        return [this, made, form, hidden, browse, folder](QWidget *page) mutable {
            form.setupUi(page);
            (form.*hidden)->hide();
            m_folderChooser.connectBrowseButton(form.*browse, form.*folder);
            made(page);
        };
    };
    new LazyTabPages(ui->PageControl1,
                     {modePage(Ui::LosslessPage(), &Ui::LosslessPage::CheckBox5,
                               &Ui::LosslessPage::BrawseButton1, &Ui::LosslessPage::Edit2),
                      modePage(Ui::HybridPage(), &Ui::HybridPage::CheckBox13,
                               &Ui::HybridPage::BrowseButton2, &Ui::HybridPage::Edit5),
                      modePage(Ui::UnpackPage(), &Ui::UnpackPage::CheckBox18,
                               &Ui::UnpackPage::BrowseButton3, &Ui::UnpackPage::Edit7),
                      [made](QWidget *page) {
                          Ui::ReplayGainPage form;
                          form.setupUi(page);
                          made(page);
                      }});
}

void TSorvaneMain::loadSettings() {
    const WindowSettings settings = SettingsFile::load(settingsFilePath());
    m_placement->restore(settings);
    // A column narrower than the header allows could not be found again to widen it.
    QHeaderView *header = ui->ListView1->horizontalHeader();
    for (int column = 0; column < JobList::ColumnCount; ++column)
        header->resizeSection(
            column, std::max(settings.columnWidths[column], header->minimumSectionSize()));
    setStayOnTop(settings.stayOnTop);
    setBatchOptions(settings);
    OpenDialog1.setFolder(settings.addFilesFolder);
    m_folderChooser.setLastFolder(settings.browseFolder);
    m_addFolderDialog.setFolder(settings.addFolderFolder);
}

WindowSettings TSorvaneMain::currentSettings() const {
    WindowSettings settings;
    static_cast<BatchOptions &>(settings) = batchOptions();
    m_placement->store(settings);
    for (int column = 0; column < JobList::ColumnCount; ++column)
        settings.columnWidths[column] = ui->ListView1->horizontalHeader()->sectionSize(column);
    settings.stayOnTop = stayOnTop();
    settings.addFilesFolder = OpenDialog1.folder();
    settings.browseFolder = m_folderChooser.lastFolder();
    settings.addFolderFolder = m_addFolderDialog.folder();
    return settings;
}

QTableView *TSorvaneMain::listView() const {
    return ui->ListView1;
}

ModeTab TSorvaneMain::activeTab() const {
    return batchOptions().activeTab;
}

void TSorvaneMain::setActiveTab(int index) {
    if (index >= 0 && index < ui->PageControl1->count())
        ui->PageControl1->setCurrentIndex(index);
}

BatchOptions TSorvaneMain::batchOptions() const {
    return m_optionControls->read();
}

void TSorvaneMain::setBatchOptions(const BatchOptions &options) {
    m_optionControls->write(options);
}

void TSorvaneMain::setToolPaths(const ToolPaths &tools) {
    m_runner->setToolPaths(tools);
}

bool TSorvaneMain::stayOnTop() const {
    return ui->StayOnTopCheckBox->isChecked();
}

void TSorvaneMain::setStayOnTop(bool onTop) {
    ui->StayOnTopCheckBox->setChecked(onTop);
}

void TSorvaneMain::EnableButtons() {
    const bool hasEntries = m_jobs->count() > 0;
    ui->AddButton->setEnabled(true);
    ui->AddFolderButton->setEnabled(true);
    ui->DeleteButton->setEnabled(ui->ListView1->selectionModel()->hasSelection());
    ui->ClearButton->setEnabled(hasEntries);
    ui->StayOnTopCheckBox->setEnabled(true);
    ui->AboutButton->setEnabled(true);
    ui->ExecButton->setEnabled(hasEntries && !m_runner->isRunning());
}

void TSorvaneMain::appendPaths(const QStringList &paths) {
    showIntake(appendArgumentPaths(paths, *m_jobs, folderDepth()));
}

FolderDepth TSorvaneMain::folderDepth() const {
    return folderDepthFor(batchOptions());
}

void TSorvaneMain::showIntake(const IntakeReport &report) {
    showIntakeReport(report, this, m_title);
}

// Nothing where the mode writes no new file (verifying, ReplayGain) or where the user's own words
// say where the tool writes.
QString TSorvaneMain::outputFolderTip(int row) const {
    const BatchOptions options = batchOptions();
    const Mode *mode = modeOfTab(options.activeTab);
    if (!mode || mode->writesNothing(options) || mode->writesReplayGain ||
        mode->outputFolder(options).isUsersOwn())
        return {};
    const JobEntry &entry = m_jobs->entry(row);
    const QString folder = outputFolderFor(*mode, entry, options);
    return tr("出力先: %1").arg(QDir::toNativeSeparators(folder.isEmpty() ? entry.folder : folder));
}

void TSorvaneMain::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    if (m_iconComplete)
        return;
    m_iconComplete = true;
    QTimer::singleShot(0, this, [this] {
        QApplication::setWindowIcon(sorvaneIcon());
        setWindowIcon(sorvaneIcon());
    });
}

bool TSorvaneMain::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->Panel1 && event->type() == QEvent::Resize)
        Panel1Resize();
    return QWidget::eventFilter(watched, event);
}

QList<QWidget *> TSorvaneMain::rightHandControls() const {
    return {ui->AddButton,         ui->AddFolderButton, ui->DeleteButton,  ui->ClearButton,
            ui->StayOnTopCheckBox, ui->AboutButton,     ui->BreakButton,   ui->ExecButton,
            ui->JobsLabel,         ui->JobsSpinBox,     ui->ExistingLabel, ui->ExistingComboBox};
}

// Where the window is lower than designed, as on a small screen at a large scale, the panel
// keeps the room of its right-hand column and the tab area gives up height, its pages scrolling;
// with room to spare the tab area takes its designed height and the panel the rest.
void TSorvaneMain::fitPanelsToWindow() {
    int columnBottom = 0;
    for (const QWidget *control : rightHandControls())
        columnBottom = std::max(columnBottom, control->geometry().bottom() + 1);
    ui->Panel1->setMinimumHeight(columnBottom + 8);
    ui->Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Height beyond the panel's goes to the tab area first, up to its designed maximum.
    ui->MainLayout->setStretchFactor(ui->PageControl1, 1);
}

void TSorvaneMain::Panel1Resize() {
    const int panelWidth = ui->Panel1->width();
    for (QWidget *control : rightHandControls())
        control->move(panelWidth - control->width() - 8, control->y());
    // Under the list, from the panel's bottom up: the folders' options, where their outputs go
    // and how they are added, a row each; above them, a gap from the list, the batch's summary
    // line with its bar at the end.
    QWidget *list = ui->ListView1;
    const int outputRow = ui->Panel1->height() - 8 - ui->KeepFoldersCheckBox->height();
    ui->KeepFoldersCheckBox->move(list->x(), outputRow);
    ui->CompanionsCheckBox->move(ui->CompanionsCheckBox->x(), outputRow);
    const int addingRow = outputRow - 4 - ui->SubfoldersCheckBox->height();
    ui->SubfoldersCheckBox->move(list->x(), addingRow);
    QProgressBar *bar = ui->TotalProgressBar;
    const int summaryRow = addingRow - 4 - bar->height();
    list->resize(panelWidth - ui->AddButton->width() - 24, summaryRow - 3 - list->y());
    bar->move(list->geometry().right() + 1 - bar->width(), summaryRow);
    QLabel *summary = ui->SummaryLabel;
    summary->setGeometry(list->x(), summaryRow + (bar->height() - summary->height()) / 2,
                         list->width() - bar->width() - 8, summary->height());
}

void TSorvaneMain::keyPressEvent(QKeyEvent *event) {
    // Enter that no control consumed presses the default button, Exec.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (ui->ExecButton->isEnabled())
            ui->ExecButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSorvaneMain::AddButtonClick() {
    OpenDialog1.addFiles(this, activeTab(), *m_jobs);
    EnableButtons();
}

void TSorvaneMain::AddFolderButtonClick() {
    showIntake(m_addFolderDialog.addFolder(this, folderDepth(), *m_jobs));
    EnableButtons();
}

void TSorvaneMain::DeleteButtonClick() {
    const QModelIndexList selected = ui->ListView1->selectionModel()->selectedRows();
    QList<int> rows;
    rows.reserve(selected.size());
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    m_jobs->remove(rows);
    // The row that moved up into the first removed one's place is selected, or the last row
    // when the removed ones ended the list, so that Delete can go on down the list.
    if (!rows.isEmpty() && m_jobs->count() > 0) {
        const int next = std::min(*std::min_element(rows.begin(), rows.end()), m_jobs->count() - 1);
        ui->ListView1->selectionModel()->setCurrentIndex(m_jobs->index(next, 0),
                                                         QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    }
    EnableButtons();
}

void TSorvaneMain::ClearButtonClick() {
    m_jobs->clear();
    EnableButtons();
}

void TSorvaneMain::StayOnTopCheckBoxClick(bool checked) {
    // Changing the flags hides a shown window.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, checked);
    if (wasVisible)
        show();
}

void TSorvaneMain::AboutButtonClick() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Sorvane"),
                    QStringLiteral("Sorvane v" SORVANE_VERSION), QMessageBox::Ok, this);
    box.exec();
}

void TSorvaneMain::ExecButtonClick() {
    m_runner->start();
}

void TSorvaneMain::BreakButtonClick() {
    m_runner->requestBreak();
}

void TSorvaneMain::ListView1DblClick(const QModelIndex &index) {
    showLog(index.row());
}

void TSorvaneMain::ListView1ContextPopup(const QPoint &pos) {
    // The entry is followed while the menu is open: a batch may remove rows meanwhile.
    const QPersistentModelIndex entry(ui->ListView1->indexAt(pos));
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto forEntry = [this, entry](void (TSorvaneMain::*action)(int)) {
        return [this, entry, action] {
            if (entry.isValid())
                (this->*action)(entry.row());
        };
    };
    menu->addAction(tr("ログを表示"), this, forEntry(&TSorvaneMain::showLog))
        ->setEnabled(entry.isValid());
    menu->addAction(tr("フォルダを開く"), this, forEntry(&TSorvaneMain::openFolder))
        ->setEnabled(entry.isValid());
    menu->addSeparator();
    menu->addAction(tr("削除"), this, &TSorvaneMain::DeleteButtonClick)
        ->setEnabled(ui->DeleteButton->isEnabled());
    menu->addAction(tr("完了した項目を削除"), this, &TSorvaneMain::removeFinishedEntries)
        ->setEnabled(!m_runner->isRunning() && !finishedRows().isEmpty());
    menu->popup(ui->ListView1->viewport()->mapToGlobal(pos));
}

QList<int> TSorvaneMain::finishedRows() const {
    QList<int> rows;
    for (int row = 0; row < m_jobs->count(); ++row) {
        if (m_jobs->entry(row).status.kind() == JobStatus::Done)
            rows.append(row);
    }
    return rows;
}

void TSorvaneMain::removeFinishedEntries() {
    m_jobs->remove(finishedRows());
    EnableButtons();
}

void TSorvaneMain::showLog(int row) {
    for (LogViewer *viewer : findChildren<LogViewer *>(Qt::FindDirectChildrenOnly)) {
        if (viewer->isVisible() && viewer->entry().isValid() && viewer->entry().row() == row) {
            viewer->raise();
            viewer->activateWindow();
            return;
        }
    }
    (new LogViewer(m_jobs, row, this))->show();
}

void TSorvaneMain::openFolder(int row) {
    const QString folder = m_jobs->entry(row).folder;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        showErrorReport(tr("フォルダ %1 を開けませんでした").arg(folder), this);
}

void TSorvaneMain::onBatchStarted() {
    ui->BreakButton->setEnabled(true);
    ui->ExecButton->setEnabled(false);
    // At once, not with the next frame: the last batch's share must not linger.
    showProgress();
}

void TSorvaneMain::onBatchEnded() {
    ui->BreakButton->setEnabled(false);
    // Through the button rules, so that a list emptied during the batch leaves Exec disabled.
    EnableButtons();
    showProgress();
}

void TSorvaneMain::onBreakReleased() {
    ui->BreakButton->setEnabled(false);
    EnableButtons();
    showProgress();
}

void TSorvaneMain::onStartFailed(const QString &message) {
    QMessageBox box(QMessageBox::Critical, tr("例外"), message, QMessageBox::Ok, this);
    box.exec();
}

void TSorvaneMain::onErrorOccurred(const QString &message) {
    showErrorReport(message, this);
}

void TSorvaneMain::showProgressSoon() {
    if (!m_progressFrame.isActive())
        m_progressFrame.start();
}

void TSorvaneMain::showProgress() {
    m_progressFrame.stop();
    const int percent = m_runner->progressPercent();
    QProgressBar *bar = ui->TotalProgressBar;
    if (bar->value() != percent) {
        // A bar repaints itself at once on a new value, the whole window's pending paints with
        // it; held back, it paints with them at the window's next update.
        bar->setUpdatesEnabled(false);
        bar->setValue(percent);
        bar->setUpdatesEnabled(true);
    }
    setWindowTitle(m_runner->isRunning() ? QStringLiteral("%1% - %2").arg(percent).arg(m_title)
                                         : m_title);
}

void TSorvaneMain::closeWithoutAsking() {
    m_closing->closeWithoutAsking();
}
