// Splits a 60-minute 44.1 kHz album image (a WAV with its cue sheet beside it) into 15 tracks
// through BatchRunner, and runs the same commands back to back without Sorvane: as planned, with
// the MD5s that prove each track (wavpack -m, wvunpack -m), and without them. Prints the wall
// times, the runner's ratio to the same commands and what the proof costs the commands. An
// optional argument sets the number of rounds.
#include "AlbumSplitPlan.h"
#include "BatchRunner.h"
#include "Modes.h"
#include "WavPackAudio.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "TestSupport.h"

#include <cstdio>

namespace {

constexpr int TrackCount = 15;
constexpr int TrackMinutes = 4;
constexpr int DefaultRounds = 3;

QByteArray cueSheetOf(const QString &file) {
    QByteArray sheet = "PERFORMER \"Bench\"\nTITLE \"An Hour\"\nFILE \"" + file.toUtf8() +
                       "\" WAVE\n";
    for (int track = 0; track < TrackCount; ++track)
        sheet += QStringLiteral("  TRACK %1 AUDIO\n    TITLE \"Part %1\"\n    INDEX 01 %2:00:33\n")
                     .arg(track + 1, 2, 10, QLatin1Char('0'))
                     .arg(track * TrackMinutes, 2, 10, QLatin1Char('0'))
                     .toUtf8();
    return sheet.replace("INDEX 01 00:00:33", "INDEX 01 00:00:00");
}

// The commands the runner runs for the image: the WavPack file it is cut from, then each track.
QList<Bench::EntryRun> plannedCommands(const QString &image, const BatchOptions &options,
                                       const ToolPaths &tools) {
    const FileFacts facts = factsOnDisk([](const QString &) { return false; }, {});
    const EntryPlan plan =
        planEntry(*modeOfTab(options.activeTab), image, options, tools, facts);
    if (!plan.album)
        qFatal("the image is not planned to be split: %s", qPrintable(plan.notSplitBecause));
    QList<Bench::EntryRun> runs{{plan.ExecCmd, std::nullopt}};
    // The image's own length, which its WavPack file gives the runner.
    const qint64 total = TestSupport::wavData(image).size() / 4;
    const AlbumSplit split = albumSplit(plan.album->sheet, 44100, total);
    for (size_t i = 0; i < plan.album->tracks.size(); ++i) {
        const EntryPlan track = cutTrack(plan.album->tracks[i], split.ranges[qsizetype(i)]);
        // Under the tracks' own names, as the runner leaves them.
        Command tool = track.ExecCmd;
        tool.arguments.replace(tool.arguments.size() - 1, track.toolOutput);
        runs << Bench::EntryRun{tool, track.piped->feeder};
    }
    return runs;
}

QList<Bench::EntryRun> withoutProof(QList<Bench::EntryRun> runs) {
    for (Bench::EntryRun &run : runs) {
        run.tool.arguments.removeAll(QStringLiteral("-m"));
        if (run.feeder)
            run.feeder->arguments.removeAll(QStringLiteral("-m"));
    }
    return runs;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv, DefaultRounds);
    QTemporaryDir dir;
    const QString image = QDir(dir.path()).filePath(QStringLiteral("Album.wav"));
    TestSupport::writeWav(image, TrackCount * TrackMinutes * 60.0);
    TestSupport::writeFile(QDir(dir.path()).filePath(QStringLiteral("Album.cue")),
                           cueSheetOf(QStringLiteral("Album.wav")));
    const ToolPaths tools = TestSupport::realTools();
    BatchOptions options;
    options.splitTracks = true;
    const QList<Bench::EntryRun> proven = plannedCommands(image, options, tools);
    const QList<Bench::EntryRun> unproven = withoutProof(proven);
    std::printf("the image: $ %s\neach track: $ %s | %s\n",
                qPrintable(proven.first().tool.displayText()),
                qPrintable(proven[1].feeder->displayText()),
                qPrintable(proven[1].tool.displayText()));

    const QString label = QStringLiteral("a %1-minute image into %2 tracks")
                              .arg(TrackCount * TrackMinutes)
                              .arg(TrackCount);
    Bench::compareSteps(
        label,
        {{QStringLiteral("the commands back to back, with the proof"),
          [&] { return Bench::timeBackToBack(proven); }},
         {QStringLiteral("BatchRunner"), [&] { return Bench::timeRunner({image}, options, tools); }},
         {QStringLiteral("the commands back to back, without the proof"),
          [&] { return Bench::timeBackToBack(unproven); }}},
        rounds);
    return 0;
}
