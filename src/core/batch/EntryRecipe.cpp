#include "EntryRecipe.h"

#include "AlbumSplitPlan.h"
#include "AlbumSteps.h"
#include "FinishedOutputs.h"
#include "Modes.h"
#include "Paths.h"
#include "PipedAudioEnd.h"
#include "TagCarrying.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("EntryRecipe", text);
}

// A source that is gone, or cannot be read, is said in our own words before any tool runs on it,
// rather than in a tool's, which may not name it.
StepStart checkTheSource(EntryState &entry) {
    if (!entry.plan.notSplitBecause.isEmpty())
        entry.log(entry.plan.notSplitBecause, JobLog::Note::Plain);
    const QFileInfo source(entry.plan.source);
    if (source.isFile() && source.isReadable())
        return StepResult::Next;
    entry.log((source.exists() || source.isSymLink() ? tr("ソースファイルを読めません: %1")
                                                     : tr("ソースファイルがありません: %1"))
                  .arg(entry.plan.source),
              JobLog::Note::Reason);
    return StepResult::Failed;
}

// Writes what the source carries into the output, which nothing else has touched yet: the self
// extractor, too, is made of the tagged file. An output without them is not the one asked for.
StepStart carryTheTags(EntryState &entry) {
    if (!entry.plan.tags)
        return StepSkipped{};
    return offTheWindowsThread(
        [transfer = *entry.plan.tags, output = entry.plan.toolWrites()](const LogNote &log) {
            return carryTags(transfer, output, log);
        },
        [](EntryState &entry, TagOutcome outcome) {
            entry.tags = outcome;
            return outcome == TagOutcome::Failed ? StepResult::Failed : StepResult::Next;
        });
}

// Audio through a pipe is proven by its MD5 before anything relies on it.
StepStart proveThePipedAudio(EntryState &entry) {
    if (!entry.plan.proof)
        return StepSkipped{};
    return offTheWindowsThread(
        [signature = entry.signature(), output = entry.plan.toolWrites(),
         before = entry.outputsBefore](const LogNote &log) {
            return provePipedAudio(signature, output, before, log).verdict;
        },
        [](EntryState &entry, AudioProof::Verdict verdict) {
            entry.proof = verdict;
            return verdict == AudioProof::Verdict::Mismatch ? StepResult::Failed
                                                            : StepResult::Next;
        });
}

// The finished output takes its name; after a break it is not finished, and goes.
StepStart placeTheOutputs(EntryState &entry) {
    if (entry.plan.temporaryFiles.isEmpty())
        return StepSkipped{};
    if (entry.broken) {
        entry.log(brokenOffNote(), JobLog::Note::Reason);
        return StepResult::Interrupted;
    }
    // A rename that replaces a large file waits for the file system to free it.
    struct Placing {
        bool placed = false;
        QStringList files;
    };
    return offTheWindowsThread(
        [temporary = entry.plan.temporaryFiles, files = entry.toolOutputs(),
         replace = entry.plan.replace](const LogNote &log) {
            Placing placing;
            placing.placed = placeFinishedOutputs(temporary, files, replace, placing.files, log);
            return placing;
        },
        [](EntryState &entry, const Placing &placing) {
            entry.placedFiles << placing.files;
            return placing.placed ? StepResult::Next : StepResult::Failed;
        });
}

// What the tool was not asked to do: dating the outputs and deleting the source, which stays
// after a break, and wherever something of it did not come along or its audio is not proven.
StepStart closeTheSource(EntryState &entry) {
    if (!entry.plan.closing || entry.broken)
        return StepSkipped{};
    const QString &source = entry.plan.source;
    QString keptBecause =
        entry.tags == TagOutcome::PartlyCarried ? whySourceStays(source) : QString();
    if (keptBecause.isEmpty() && entry.plan.proof && entry.proof != AudioProof::Verdict::Match)
        keptBecause = whyUnprovenSourceStays(source);
    closeSource(source, *entry.plan.closing, entry.toolOutputs(), keptBecause, entry.log);
    return StepResult::Next;
}

// The covers, booklets and logs beside the source come along once its folder's first entry has
// ended well.
StepStart copyTheCompanions(EntryState &entry) {
    if (!entry.plan.companions || !entry.companionFolders->claim(*entry.plan.companions))
        return StepSkipped{};
    return offTheWindowsThread(
        [companions = *entry.plan.companions](const LogNote &log) {
            copyCompanions(companions, log);
            return StepResult::Next;
        },
        [](EntryState &, StepResult result) { return result; });
}

// The new file joins the rest of its album, on which wvgain runs once nothing writes into its
// folder any more.
StepStart awaitTheAlbumsGain(EntryState &entry) {
    if (entry.broken)
        return StepSkipped{};
    const BatchOptions options = entry.currentOptions();
    const Mode *mode = modeOfTab(options.activeTab);
    if (!mode || !mode->wantsReplayGain(options) || entry.newFiles().value(0).isEmpty())
        return StepSkipped{};
    return StepResult::AwaitsAlbum;
}

// An entry that reads "エラー" leaves nothing of what it wrote: an output without its tags, or
// whose self-extractor could not be made, is not the one asked for, and the source is still
// there to try again. Where the source is gone already, the output is all the audio there is.
// What a failing tool leaves is its own to clean up (and the pipe's, see PipedAudioEnd.h): a
// file that appeared while it ran need not be its.
void undoWhatItWrote(EntryState &entry) {
    if (!entry.toolEndedWell)
        return;
    // A file that appeared under an output's name while the entry ran is someone else's.
    QStringList written = entry.outputsBefore.changedFiles();
    if (!entry.plan.temporaryFiles.isEmpty())
        written.removeIf([&](const QString &file) { return !entry.placedFiles.contains(file); });
    const bool sourceThere = QFileInfo::exists(entry.plan.source);
    for (const QString &file : written) {
        if (!QFileInfo::exists(file))
            continue;
        if (!sourceThere) {
            entry.log(tr("ソースファイルがないため、書いたファイルを残しました: %1").arg(file),
                      JobLog::Note::Plain);
            continue;
        }
        removeWrittenFile(file, tr("エラーのため、書いたファイルを削除しました: %1"), entry.log);
    }
}

} // namespace

// source there? ─ tool (feeder | tool) ─ tags ─ MD5 proof ─ the output takes its name
//   ─ source dated, deleted ─ self-extractor ─ covers and logs ─ the album's ReplayGain
//   (GainQueue, then one GainCall for the album)
// Each step decides when it is reached; a step that fails ends the entry, "エラー" undoing what it
// wrote.
//
// An album image: source there? ─ [its WavPack file, where it is none] ─ the cuts
//   ─ for each track: (wvunpack | tool) ─ tags ─ MD5 proof ─ kept only proven ─ it takes its name
//   ─ the image again: tracks dated, image deleted ─ each track's self-extractor ─ covers and logs
//   ─ the album's ReplayGain
std::shared_ptr<const EntryRecipe> entryRecipe(const EntryPlan &plan) {
    static const auto oneOutput = std::make_shared<const EntryRecipe>(EntryRecipe{
        .steps =
            {
                {.setup = checkTheSource},
                toolStep(),
                {.setup = carryTheTags},
                {.setup = proveThePipedAudio},
                {.setup = placeTheOutputs},
                {.setup = closeTheSource},
                selfExtractorStep(),
                {.setup = copyTheCompanions},
                {.setup = awaitTheAlbumsGain},
            },
        .failed = undoWhatItWrote,
        .unfinished =
            [](EntryState &entry) { removeTemporaryFiles(entry.plan.temporaryFiles, entry.log); },
    });
    if (!plan.album)
        return oneOutput;
    EntryRecipe album{.steps = {}, .failed = [](EntryState &) {}, .unfinished = removeWhatTheAlbumLeft};
    album.steps.push_back({.setup = checkTheSource});
    if (!plan.ExecCmd.program.isEmpty()) {
        album.steps.push_back({.setup = shareTheImagesTool});
        album.steps.push_back(toolStep());
        album.steps.push_back({.setup = proveThePipedAudio});
    }
    album.steps.push_back({.setup = cutTheAlbum});
    const int tracks = int(plan.album->tracks.size());
    for (int i = 0; i < tracks; ++i) {
        album.steps.push_back(beginTrack(i));
        album.steps.push_back(toolStep());
        album.steps.push_back({.setup = carryTheTags});
        album.steps.push_back({.setup = proveThePipedAudio});
        album.steps.push_back({.setup = requireTheTracksProof});
        album.steps.push_back({.setup = placeTheOutputs});
    }
    album.steps.push_back({.setup = backToTheImage});
    album.steps.push_back({.setup = closeTheAlbum});
    for (int i = 0; i < tracks; ++i)
        album.steps.push_back(trackSelfExtractor(i));
    album.steps.push_back({.setup = backToTheImage});
    album.steps.push_back({.setup = copyTheCompanions});
    album.steps.push_back({.setup = awaitTheAlbumsGain});
    return std::make_shared<const EntryRecipe>(std::move(album));
}
