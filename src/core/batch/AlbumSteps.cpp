/*
 * Supplies the steps that make one album image into its tracks, handing their results on through
 * EntryState. The album is cut into ranges first, since beginTrack reads them. Each track in turn
 * then becomes entry.plan, and its output is recorded once its proof matches. entry.image keeps
 * the plan of the whole image meanwhile, and backToTheImage restores it before closeTheAlbum reads
 * it.
 */
#include "AlbumSteps.h"

#include "AlbumSplitPlan.h"
#include "EntryRecipe.h"
#include "FinishedOutputs.h"
#include "WavPackAudio.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("AlbumSteps", text);
}

// The part of the row's percentage the image's own tool makes, where it makes the WavPack file
// the tracks are cut from.
constexpr double IntermediateShare = 0.2;

// Each track's tool in its turn: its percentage is its part of the whole image's.
void shareProgress(EntryState &entry, const TrackRange &range) {
    // With ranges ending at 1000, a track from 250 to 500 starts at 0.25 and takes 0.25; where the
    // image's tool ran first, it starts at 0.2 + 0.8 * 0.25 = 0.4 and takes 0.2.
    const double base = entry.image.ExecCmd.program.isEmpty() ? 0 : IntermediateShare;
    const qint64 total = entry.ranges.last().end;
    entry.progressBefore = base + (1 - base) * double(range.first) / double(total);
    entry.progressShare = (1 - base) * double(range.end - range.first) / double(total);
}

} // namespace

StepStart shareTheImagesTool(EntryState &entry) {
    entry.progressShare = IntermediateShare;
    return StepResult::Next;
}

StepStart cutTheAlbum(EntryState &entry) {
    const AlbumSplitPlan &album = *entry.image.album;
    const std::optional<WavPackAudio> audio = wavPackAudioOf(album.wavPackImage);
    // An unreadable file goes in as rate 0 and an unknown length as -1; what follows the check
    // relies on a problem being reported for the first.
    const AlbumSplit split =
        albumSplit(album.sheet, audio ? audio->sampleRate : 0,
                   audio && audio->totalSamples ? qint64(*audio->totalSamples) : -1);
    if (!split.problem.isEmpty()) {
        entry.log(split.problem, JobLog::Note::Reason);
        return StepResult::Failed;
    }
    entry.ranges = split.ranges;
    entry.sampleRate = audio->sampleRate;
    entry.log(tr("キューシートで %1 トラックに分けます (%2 サンプル、%3 Hz)")
                  .arg(split.ranges.size())
                  .arg(split.ranges.last().end)
                  .arg(entry.sampleRate),
              JobLog::Note::Plain);
    return StepResult::Next;
}

EntryStep beginTrack(int index) {
    return {.setup = [index](EntryState &entry) -> StepStart {
        const TrackRange &range = entry.ranges[index];
        // cutTrack works on a copy, so the plan stored in the album stays without a range.
        entry.plan = cutTrack(entry.image.album->tracks[size_t(index)], range);
        entry.outputsBefore = {};
        entry.unpackedMd5.clear();
        entry.toolEndedWell = false;
        entry.tags.reset();
        // The state is shared by all tracks: a Match left from the one before would let this one
        // pass requireTheTracksProof unproven.
        entry.proof = AudioProof::Verdict::NotComparable;
        shareProgress(entry, range);
        entry.log(tr("トラック %1: %2 (サンプル %3 - %4、%5)")
                      .arg(range.number)
                      .arg(entry.plan.toolOutput)
                      .arg(range.first)
                      .arg(range.end)
                      .arg(cueTimes(range, entry.sampleRate)),
                  JobLog::Note::Plain);
        return StepResult::Next;
    }};
}

StepStart requireTheTracksProof(EntryState &entry) {
    // NotComparable fails here as Mismatch does, so a track whose proof was never made is not
    // kept.
    if (entry.proof != AudioProof::Verdict::Match) {
        entry.log(tr("トラックの音声を確かめられません: %1").arg(entry.plan.toolOutput),
                  JobLog::Note::Reason);
        return StepResult::Failed;
    }
    entry.log(tr("トラックの音声を確かめました (MD5 %1)")
                  .arg(QString::fromLatin1(entry.unpackedMd5.toHex())),
              JobLog::Note::Plain);
    entry.trackOutputs << entry.plan.toolOutput;
    return StepResult::Next;
}

EntryStep trackSelfExtractor(int index) {
    const EntryStep step = selfExtractorStep();
    return {.setup =
                [index, setup = step.setup](EntryState &entry) {
                    // The stored plan will do without its range, since cutTrack changes only the
                    // command that reads the image. It has to be set before the wrapped setup,
                    // which works on entry.plan.
                    entry.plan = entry.image.album->tracks[size_t(index)];
                    return setup(entry);
                },
            .done = step.done};
}

StepStart backToTheImage(EntryState &entry) {
    entry.plan = entry.image;
    entry.progressBefore = 0;
    entry.progressShare = 1;
    return StepResult::Next;
}

StepStart closeTheAlbum(EntryState &entry) {
    removeTemporaryFiles(entry.image.temporaryFiles, entry.log);
    // planAlbumSplit sets closing on the image's plan and not on a track's. After a break the
    // source is left alone, though the temporary files are gone by then.
    if (!entry.plan.closing || entry.broken)
        return StepResult::Next;
    const QString &source = entry.plan.source;
    closeSource(source, *entry.plan.closing, entry.placedFiles, {}, entry.log);
    const QString &cueSheet = entry.image.album->cueSheetBeside;
    // The source may still be there, as when its deletion was not asked; the cue sheet goes only
    // once the image itself is gone.
    if (!QFileInfo::exists(source) && !cueSheet.isEmpty())
        deleteSourceFile(cueSheet, entry.log);
    return StepResult::Next;
}

void removeWhatTheAlbumLeft(EntryState &entry) {
    // The entry may end during a track's turn, when entry.plan names that track's temporary files
    // and entry.image the intermediate WavPack file.
    removeTemporaryFiles(entry.plan.temporaryFiles, entry.log);
    removeTemporaryFiles(entry.image.temporaryFiles, entry.log);
    // With the image gone, the tracks may be the only copy of the audio left, so they stay.
    if (!QFileInfo::exists(entry.image.source))
        return;
    for (const QString &file : std::as_const(entry.placedFiles))
        removeWrittenFile(file, tr("トラックに分け終えなかったため、書いたファイルを削除しました: %1"),
                          entry.log);
}
