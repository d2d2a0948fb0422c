#pragma once

#include "BatchOptions.h"
#include "CodecTools.h"
#include "Command.h"
#include "EntryPlan.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The words the list shows for the outcomes of a batch.
namespace Status {
inline const QString Skipped = QStringLiteral("中止");
inline const QString Done = QStringLiteral("完了");
inline const QString Error = QStringLiteral("エラー");
inline const QString Interrupted = QStringLiteral("中断");
} // namespace Status

namespace TestSupport {

// Writes a 16-bit PCM WAV file of the given length: a tone with some noise, deterministic for a
// given seed, so that lossless round trips can be compared byte for byte.
void writeWav(const QString &path, double seconds, int channels = 2, int sampleRate = 44100,
              unsigned seed = 1);

// Writes a FLAC of a rising tone, encoded by flac from the WAV that sox writes; false when either
// tool fails.
bool writeFlac(const QString &path, double seconds, int channels, int bits, int rate);

// The audio samples of a WAV file (everything after the "data" chunk header).
QByteArray wavData(const QString &path);

// The real tools from PATH, and the self-extractor stub of the build tree.
ToolPaths realTools();

// Tools that all point at the fake tool. Its behaviour comes from a plan: the file named by the
// last argument plus ".plan" when it exists, else the file in SORVANE_FAKE_PLAN.
ToolPaths fakeTools();
QString fakeToolPath();

// Writes a plan for the fake tool. Lines:
//   out TEXT / err TEXT   write TEXT (C escapes \r \b \n \t \0 \a \xHH) to stdout / stderr
//   sleep MS              pause
//   ignore-int            ignore SIGINT from now on
//   exit N                exit with code N
//   signal N              raise signal N
//   flood N               write N bytes without a line feed
//   lines N               write N numbered lines to stderr
//   close-output          close stdout and stderr and go on
//   orphan MS             leave a grandchild holding the output pipe for MS milliseconds
//   args FILE             write the arguments to FILE, each followed by a NUL byte
//   append FILE WORD      append WORD and a line feed to FILE (WORD holds no space)
//   wait FILE             pause until FILE exists
//   exec PROGRAM          become PROGRAM, run on the same arguments
void writePlan(const QString &path, const QStringList &lines);

// What planning an entry hears of the file system when no file is there and nothing runs; a
// WavPack file stores no extension of its own, and no file has tags.
FileFacts nothingThere();

// The command a batch runs for input in the mode of tab, as it plans the entry; none where the
// mode skips it.
std::optional<Command> plannedCommand(ModeTab tab, const ToolPaths &tools,
                                      const BatchOptions &settings, const QString &input,
                                      const FileFacts &facts = nothingThere());

// Runs program with arguments to its end; true when it exited normally with code 0.
bool runsCleanly(const QString &program, const QStringList &arguments);

// This process's resident memory in KiB, for benchmarks and memory bounds; -1 when unknown.
qint64 residentKiB();

// Spins the event loop until condition holds or timeoutMs passes; returns condition().
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 30000);

// The names of the files in folder, hidden ones included, sorted.
QStringList filesIn(const QString &folder);

// The whole content of the file at path; empty when it cannot be read.
QByteArray fileContents(const QString &path);

// Makes the file at path hold exactly bytes; ends the test program when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);

// A temporary folder that a test renews for each test function, and the inputs put into it.
class InputFolder {
public:
    // Starts over with a new, empty folder; false when none can be made.
    bool renew();

    QString path() const;
    QString filePath(const QString &name) const;
    // An empty input whose fake tool follows plan (see writePlan).
    QString fakeInput(const QString &name, const QStringList &plan) const;
    // A WAV input of the given length (see writeWav).
    QString wav(const QString &name, double seconds) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace TestSupport
