// sorvane-batch: the batch of Sorvane's window without the window, for scripts, servers and
// scheduled runs. It links the core and Qt Core alone, so it needs no display.
#include "BatchRunner.h"
#include "CodecTools.h"
#include "CommandLine.h"
#include "ConsoleBatch.h"
#include "DryRun.h"
#include "JobList.h"
#include "PathIntake.h"
#include "Platform.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "Terminal.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <variant>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("BatchCommand", text);
}

// Prints the help, the version or the usage errors, and gives the exit status.
int endBefore(const CommandLineEnd &end) {
    Terminal::write(end.exitStatus == 0 ? stdout : stderr, end.text);
    return end.exitStatus;
}

// The options of the settings file with the command line's over them; the usage errors where
// the file is not there or an option does not go with the mode.
QStringList readOptions(const BatchRequest &request, BatchOptions &options) {
    const QString file =
        request.settingsFile.isEmpty() ? windowSettingsFilePath() : request.settingsFile;
    QStringList errors;
    // The window's file may not be there yet: its defaults are those of a first start.
    if (!request.settingsFile.isEmpty() && (!QFileInfo::exists(file) || QFileInfo(file).isDir()))
        errors << tr("設定ファイルが見つかりません: %1").arg(QDir::toNativeSeparators(file));
    options = SettingsFile::load(file);
    return errors + applyRequest(request, options);
}

// The usage errors of the paths: those that are not there and the folders that cannot be read;
// a folder holding only subfolders gets a hint on standard error.
QStringList takeInPaths(const QStringList &paths, const BatchOptions &options, JobList &jobs) {
    const IntakeReport intake = appendArgumentPaths(paths, jobs, folderDepthFor(options));
    QStringList errors;
    for (const QString &missing : intake.missing)
        errors << tr("ファイルまたはフォルダが見つかりません: %1").arg(missing);
    QStringList unreadable = intake.unreadable;
    if (!intake.endedAt.isEmpty())
        unreadable << intake.endedAt;
    for (const QString &folder : std::as_const(unreadable))
        errors << tr("フォルダの中を読めません: %1").arg(folder);
    QString hints;
    for (const IntakeReport::OnlySubfolders &folder : intake.onlySubfolders)
        hints += QStringLiteral("sorvane-batch: ") +
                 QCoreApplication::translate("BatchCommand",
                                             "%1 にはファイルがありません。サブフォルダ %n 個は "
                                             "--subfolders で追加できます",
                                             nullptr, folder.subfolders)
                     .arg(folder.folder) +
                 u'\n';
    if (errors.isEmpty() && !hints.isEmpty())
        Terminal::write(stderr, hints);
    return errors;
}

} // namespace

int main(int argc, char *argv[]) {
    argv = Platform::programArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvane-batch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORVANE_VERSION));
    installTranslations();

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << Platform::argumentText(argv[i]);
    const std::variant<BatchRequest, CommandLineEnd> parsed = parseCommandLine(arguments);
    if (const auto *end = std::get_if<CommandLineEnd>(&parsed))
        return endBefore(*end);
    const BatchRequest &request = std::get<BatchRequest>(parsed);
    BatchOptions options;
    JobList jobs;
    QStringList errors = request.errors + readOptions(request, options);
    errors << takeInPaths(request.paths, options, jobs);
    if (!errors.isEmpty())
        return endBefore(usageErrors(errors));

    const ToolPaths tools = ToolPaths::locate(ProgramDir());
    if (request.dryRun) {
        Terminal::write(stdout, dryRunText(jobs, options, tools));
        return 0;
    }
    // The options stay as read: nothing changes them while the batch runs.
    BatchRunner runner(&jobs, tools, [options] { return options; });
    ConsoleBatch batch(&jobs, &runner, request.verbosity);
    QObject::connect(&batch, &ConsoleBatch::finished, &app, &QCoreApplication::exit);
    Terminal::watchBreakRequests(&batch, [&batch] { batch.requestBreak(); });
    QMetaObject::invokeMethod(&batch, &ConsoleBatch::start, Qt::QueuedConnection);
    return QCoreApplication::exec();
}
