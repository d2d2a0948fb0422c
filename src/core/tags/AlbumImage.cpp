/*
 * Decides whether a cue sheet can cut one audio file into tracks and works out each track's sample
 * range. The sheet checks return an empty string to pass or a translated reason to refuse, and the
 * first reason found ends the work. albumSplit runs them before it touches an index, turns each
 * INDEX 01 into a sample position, then pairs neighbouring positions into ranges. It reads no
 * audio: rate and length come from the caller.
 */
#include "AlbumImage.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("AlbumImage", text);
}

// An index as the sheet wrote it: its frames are a count at 75 a second.
QString indexTime(qint64 frames) {
    return cueTime(frames, CueFramesPerSecond);
}

// Needs at least one track, since it reads the first; whyNotAnAlbumImage turns an empty list away
// beforehand.
QString notOneFile(const CueSheet &sheet) {
    if (sheet.files.size() > 1) {
        QStringList names;
        for (const CueSheetFile &file : sheet.files)
            names << file.name;
        return tr("キューシートに複数のファイルがあるため、トラックに分けません: %1")
            .arg(names.join(QStringLiteral(", ")));
    }
    if (sheet.files.isEmpty() || sheet.tracks.first().fileIndex != 0)
        return tr("キューシートの最初のトラックより前に FILE の行がないため、トラックに分けません");
    return {};
}

// Numbers may skip but not repeat or fall: 1, 3, 7 pass, 3 after 3 is refused. The number is
// checked first because the later messages name the track by it.
QString notSplittableTrack(const CueTrack &track, int numberBefore) {
    if (track.number <= 0)
        return tr("キューシートに番号の読めないトラックがあるため、トラックに分けません");
    if (track.number <= numberBefore)
        return tr("キューシートのトラック %1 が前のトラック %2 "
                  "の後の番号でないため、トラックに分けません")
            .arg(track.number)
            .arg(numberBefore);
    if (track.type.compare(QLatin1String("AUDIO"), Qt::CaseInsensitive) != 0)
        return tr("キューシートのトラック %1 が音声のトラックでない (%2) "
                  "ため、トラックに分けません")
            .arg(track.number)
            .arg(track.type);
    // albumSplit dereferences this index without a test of its own, so a track lacking one must
    // stop here.
    if (!track.index01Frames)
        return tr("キューシートのトラック %1 に INDEX 01 がないため、トラックに分けません")
            .arg(track.number);
    return {};
}

} // namespace

QString whyNotAnAlbumImage(const CueSheet &sheet) {
    if (sheet.tracks.isEmpty())
        return sheet.files.isEmpty() ? tr("キューシートがないため、トラックに分けません")
                                     : tr("キューシートにトラックがないため、トラックに分けません");
    if (const QString problem = notOneFile(sheet); !problem.isEmpty())
        return problem;
    int numberBefore = 0;
    for (const CueTrack &track : sheet.tracks) {
        if (const QString problem = notSplittableTrack(track, numberBefore); !problem.isEmpty())
            return problem;
        numberBefore = track.number;
    }
    return {};
}

AlbumSplit albumSplit(const CueSheet &sheet, int sampleRate, qint64 totalSamples) {
    if (const QString problem = whyNotAnAlbumImage(sheet); !problem.isEmpty())
        return {.problem = problem};
    if (sampleRate <= 0)
        return {.problem = tr("サンプリング周波数がわからないため、トラックに分けません")};
    if (totalSamples <= 0)
        return {.problem = tr("音声の長さがわからないため、トラックに分けません")};

    QList<qint64> starts;
    for (const CueTrack &track : sheet.tracks) {
        const qint64 frames = *track.index01Frames;
        qint64 product = 0;
        // An index too far for 64 bits is past any audio's end.
        const bool overflows = qMulOverflow(frames, qint64(sampleRate), &product);
        // Multiplying before dividing keeps the remainder for the check below. At 44100 Hz,
        // 03:25:40 is 15415 frames, and 15415 * 44100 / 75 gives sample 9064020.
        const qint64 start = overflows ? totalSamples : product / CueFramesPerSecond;
        // The first track begins at the image's start wherever its INDEX 01 is.
        const bool cut = !starts.isEmpty();
        // At 32000 Hz frame 3 falls on sample 1280, but frame 1 would fall at 426 2/3 and is
        // refused. After an overflow the product means nothing, and the next check refuses the
        // track.
        if (cut && !overflows && product % CueFramesPerSecond != 0)
            return {.problem = tr("トラック %1 の INDEX 01 (%2) が %3 Hz "
                                  "ではサンプルの区切りに当たらないため、トラックに分けません")
                                   .arg(track.number)
                                   .arg(indexTime(frames))
                                   .arg(sampleRate)};
        if (start >= totalSamples)
            return {.problem = tr("トラック %1 の INDEX 01 (%2) が音声の終わり (%3) "
                                  "以降にあるため、トラックに分けません")
                                   .arg(track.number)
                                   .arg(indexTime(frames), cueTime(totalSamples, sampleRate))};
        if (cut && start <= starts.last()) {
            const CueTrack &before = sheet.tracks[starts.size() - 1];
            return {.problem = tr("トラック %1 の INDEX 01 (%2) がトラック %3 の INDEX 01 (%4) "
                                  "より後にないため、トラックに分けません")
                                   .arg(track.number)
                                   .arg(indexTime(frames))
                                   .arg(before.number)
                                   .arg(indexTime(*before.index01Frames))};
        }
        // The first track's own INDEX 01 is kept although its range begins at 0, so that the
        // second must still lie after it.
        starts.append(start);
    }

    AlbumSplit split;
    // Starts 588 and 5880 in 11760 samples give [0, 5880) and [5880, 11760).
    for (qsizetype i = 0; i < starts.size(); ++i)
        split.ranges.append({.number = sheet.tracks[i].number,
                             .first = i == 0 ? 0 : starts[i],
                             .end = i + 1 < starts.size() ? starts[i + 1] : totalSamples});
    Q_ASSERT(tilesImage(split.ranges, totalSamples));
    return split;
}

bool tilesImage(const QList<TrackRange> &ranges, qint64 totalSamples) {
    qint64 covered = 0;
    for (const TrackRange &range : ranges) {
        // covered is where the range before ended, so a gap and an overlap both fail here.
        if (range.first != covered || range.end <= range.first)
            return false;
        covered = range.end;
    }
    return !ranges.isEmpty() && covered == totalSamples;
}

QString cueTimes(const TrackRange &range, int sampleRate) {
    return cueTime(range.first, sampleRate) + QStringLiteral(" - ") +
           cueTime(range.end, sampleRate);
}
