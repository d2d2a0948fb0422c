#pragma once

// Everything that differs between Windows and the other systems lives behind these functions;
// Platform_unix.cpp holds the POSIX side.

#include "Command.h"

#include <QString>
#include <QStringDecoder>

#include <functional>
#include <optional>

class QObject;
class QProcess;

namespace Platform {

// The program's arguments in the form argumentText() reads: argv itself, except on Windows,
// where argv holds them in the ANSI code page, which cannot express every file name, and they
// are taken from the wide command line as UTF-8 instead. Call once, first thing in main().
char **programArguments(int &argc, char **argv);
// One of those arguments as text.
QString argumentText(const char *argument);

// True for a character that ends a path's folder part.
bool isPathDelimiter(QChar c);
QChar pathDelimiter();

// File names of the codec tools and the self-extractor stub.
QString compressorFileName();
QString unpackerFileName();
QString selfExtractorStubFileName();
QString flacFileName();
QString gainerFileName();

// Whether two file names that differ only in case name different files.
Qt::CaseSensitivity fileNameCaseSensitivity();

// The command that joins the stub and the compressed file W into the executable X, leaving no
// partial X behind when it fails; none where the system has no such command, and this program
// joins the files itself (joinFiles). Unless replace, an X that is there is left as it is, even
// one that appears while the command runs, and the command fails.
std::optional<Command> selfExtractorCommand(const QString &stub, const QString &compressed,
                                            const QString &target, bool replace);

// The command that runs tool, which leaves a partial output behind when it is broken off (flac),
// so that output is removed whenever the tool is broken off or this program dies; the tool's
// exit code is passed on, and its display is the tool's. Where the tools run on to their end
// when this program dies, and a break ends them through the runner, which removes what they
// wrote, tool itself.
Command removingOutputOnBreak(const Command &tool, const QString &output);

// Decodes what program writes into the pipe this program reads. flac writes file names in the
// system's code page everywhere (see flacDecoding).
QStringDecoder toolOutputDecoder(const QString &program);

// Text in an encoding as uchardet names it ("SHIFT_JIS", "GB18030", "BIG5", "WINDOWS-1251"…);
// none where this system cannot decode it, or bytes are no text in it.
std::optional<QString> decodeText(const QByteArray &bytes, const QByteArray &encoding);

// The open dialog's patterns for files with extension (lower case, with the dot), and for any
// file, as this system's file names match them.
QString fileNamePatterns(const QString &extension);
QString anyFileNamePattern();

// A word of a command as a user could type it into this system's console; for showing only.
QString displayWord(const QString &word);

// What ended a child by force, for its log, from the code Qt reports for a crashed child.
QString forcedEndDescription(int code);

// Prepares a child so that a later break request reaches it and only it, so that it holds no
// handle of this program but its own standard ones (the end of a pipe between two children
// reaches its reader once the writer has ended), and so that it gets the break, too, when this
// program dies without asking for one.
// A feeder, which writes into its tool's standard input, may die of that pipe closing under it
// (where the system has such a signal): its failure then says it followed from its tool's end.
enum class ChildRole { Tool, Feeder };
void prepareChild(QProcess &process, ChildRole role);
// Whether a child that ended by force (Qt's CrashExit, code) died of its output pipe closing.
bool diedOfClosedPipe(int code);

// Whether the child with that process id still runs; one that has ended but was not yet waited
// for has not.
bool isRunning(qint64 pid);

// The tools' own break (Ctrl-C); neither waits nor kills. False when it could not be sent.
bool sendBreak(qint64 pid);

// From now on until context is destroyed, the system's requests to end the program (SIGTERM,
// SIGHUP, SIGINT where they exist) call onRequest on context's thread through the event loop,
// instead of ending the program at once. Once per program.
void watchEndRequests(QObject *context, std::function<void()> onRequest);

} // namespace Platform
