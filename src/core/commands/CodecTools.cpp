/*
 * Finds the codec tools by trying the program's folder first and the PATH second.
 */
#include "CodecTools.h"

#include "Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramDir() {
    return QCoreApplication::applicationDirPath() + Platform::pathDelimiter();
}

namespace {

QString locateTool(const QString &programDir, const QString &fileName) {
    const QString beside = programDir + fileName;
    // A folder bearing the tool's name does not count as the tool.
    if (QFileInfo(beside).isFile())
        return beside;
    const QString onPath = QStandardPaths::findExecutable(fileName);
    return onPath.isEmpty() ? beside : onPath;
}

} // namespace

ToolPaths ToolPaths::locate(const QString &programDir) {
    // The values are matched to the fields by position, so their order must follow the declaration
    // of ToolPaths.
    return {locateTool(programDir, Platform::compressorFileName()),
            locateTool(programDir, Platform::unpackerFileName()),
            locateTool(programDir, Platform::selfExtractorStubFileName()),
            locateTool(programDir, Platform::flacFileName()),
            locateTool(programDir, Platform::gainerFileName())};
}
