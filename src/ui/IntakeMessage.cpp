/*
 * Builds the text for what an intake left out or noticed, and shows it in a modal box. Each kind
 * of finding becomes one part, and empty kinds add nothing, so the text has no stray headers or
 * gaps.
 */
#include "IntakeMessage.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// A header and one bracketed line per name, so that an empty name or one ending in spaces still
// shows.
QString namedPart(const QString &header, QStringList names) {
    // The list was passed by value, so the caller's report keeps its duplicates.
    names.removeDuplicates();
    QString part = header + QLatin1Char('\n');
    for (const QString &name : std::as_const(names))
        part += QLatin1Char('\n') + QCoreApplication::translate("IntakeReport", "「%1」").arg(name);
    return part;
}

} // namespace

QString intakeMessage(const IntakeReport &report) {
    QStringList parts;
    if (!report.missing.isEmpty())
        parts << namedPart(
            QCoreApplication::translate(
                "IntakeReport",
                "次のファイルまたはフォルダが見つからないため、追加しませんでした。"),
            report.missing);
    if (!report.unreadable.isEmpty())
        parts << namedPart(
            QCoreApplication::translate(
                "IntakeReport",
                "次のフォルダを読めなかったため、その中のファイルは追加しませんでした。"),
            report.unreadable);
    QStringList hints;
    for (const IntakeReport::OnlySubfolders &folder : report.onlySubfolders) {
        // translate fills in %n and only then does arg put in the name, so a folder whose name
        // contains "%n" is shown unchanged. Folder "a" with 3 subfolders gives 「a」 and "サブフォルダ 3
        // 個".
        hints << QCoreApplication::translate("IntakeReport",
                                             "「%1」にはファイルがありません。サブフォルダ %n "
                                             "個は、「サブフォルダも追加する」で追加できます",
                                             nullptr, folder.subfolders)
                     .arg(folder.folder);
    }
    hints.removeDuplicates();
    if (!hints.isEmpty())
        parts << hints.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

void showIntakeReport(const IntakeReport &report, QWidget *parent, const QString &title) {
    if (report.isEmpty())
        return;
    // Only a hint, where nothing was left out.
    const bool leftOut = !report.missing.isEmpty() || !report.unreadable.isEmpty();
    // One missing path is enough for the warning icon, even beside hints; hints alone get the
    // information icon.
    QMessageBox box(leftOut ? QMessageBox::Warning : QMessageBox::Information, title,
                    intakeMessage(report), QMessageBox::Ok, parent);
    // Blocks until the user closes the box.
    box.exec();
}
