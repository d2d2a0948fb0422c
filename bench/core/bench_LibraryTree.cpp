// A library of album folders through the batch runner with its tree kept below an output folder,
// against the same tools' calls back to back into folders made beforehand.

#include "BatchOptions.h"
#include "Command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "TestSupport.h"

#include <cstdio>

namespace {

// 20 albums of 10 tracks make 200 files for each round.
constexpr int Albums = 20;
constexpr int TracksPerAlbum = 10;

// Library/Artist N/Album N/NN Track.wav, the tracks of every album named alike.
QStringList writeLibrary(const QString &library) {
    QStringList paths;
    for (int album = 0; album < Albums; ++album) {
        // One arg() call fills both %2 markers, so album 3 goes to "Artist 3/Album 3" and each
        // artist has a single album.
        const QString folder = QStringLiteral("%1/Artist %2/Album %2").arg(library).arg(album);
        if (!QDir().mkpath(folder))
            qFatal("cannot make %s", qPrintable(folder));
        for (int track = 1; track <= TracksPerAlbum; ++track) {
            paths << QStringLiteral("%1/%2 Track.wav")
                         .arg(folder)
                         .arg(track, 2, 10, QLatin1Char('0'));
            // The last argument differs for every file as long as an album has fewer than 100
            // tracks: album 3, track 7 gives 307.
            TestSupport::writeWav(paths.last(), 0.5, 2, 44100, unsigned(album * 100 + track));
        }
    }
    return paths;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv);
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("Library"));
    const QStringList paths = writeLibrary(library);
    const ToolPaths tools = TestSupport::realTools();
    BatchOptions options;
    // Beside Library, not inside it, so no output lands among the sources.
    options.lossless.outputFolder = dir.filePath(QStringLiteral("out"));
    options.keepFolders = true;

    // The same library root goes to timeRunner below, so both sides work from the same tree.
    const QList<Bench::EntryRun> calls = Bench::plannedRuns(paths, options, tools, library);
    for (const Bench::EntryRun &call : calls) {
        // Relies on the planned command ending with its output file.
        const QString output = call.tool.arguments.last();
        // Done before any clock starts, so the plain calls' time has no folder making in it.
        // Tracks of one album repeat the request, and mkpath also succeeds on a folder that
        // exists.
        if (!QDir().mkpath(QFileInfo(output).absolutePath()))
            qFatal("cannot make the folder of %s", qPrintable(output));
    }
    std::printf("each file: $ %s\n", qPrintable(calls.first().tool.displayText()));
    const auto figures = Bench::compareSteps(
        QStringLiteral("%1 files in %2 albums, the tree kept").arg(paths.size()).arg(Albums),
        {{QStringLiteral("plain QProcess back to back"),
          [&] { return Bench::timeBackToBack(calls); }},
         {QStringLiteral("BatchRunner"),
          [&] { return Bench::timeRunner(paths, options, tools, library); }}},
        rounds);
    // Index 1 follows the order of the steps above, so BatchRunner must stay second.
    std::printf("median ratio, 1 at once: %.3f (goal <= 1.02)\n", figures[1].ratio);
    return 0;
}
