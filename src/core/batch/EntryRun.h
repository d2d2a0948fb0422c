#pragma once

#include "BatchJob.h"
#include "BatchOptions.h"
#include "AlbumImage.h"
#include "EntryPlan.h"
#include "FileStamps.h"
#include "SourceSteps.h"
#include "TagCarrying.h"

#include <QList>
#include <QPersistentModelIndex>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class ChildProcess;
class JobList;
struct EntryRecipe;

// What one running entry knows, which its steps read and write.
struct EntryState {
    QPersistentModelIndex GListItem; // the entry; invalid once its row is removed
    EntryPlan plan;
    // The options as they are now: a step reads them when it is reached.
    std::function<BatchOptions()> currentOptions;
    ChildProcess *tool = nullptr; // JvCreateProcess1: the codec tool, or a feeder and its tool
    ChildProcess *copy = nullptr; // JvCreateProcess2: the self-extractor's copy
    LogNote log;                  // our own notes into the entry's log
    // The folders of this batch whose companions came along already.
    CompanionFolders *companionFolders = nullptr;
    // The tool's files before it ran, where a pipe's failure or a later step may have to undo what
    // it wrote (see ToolStep.cpp); and for audio through a pipe, what wvunpack said of the audio
    // it wrote into it.
    FileStamps outputsBefore{};
    QByteArray unpackedMd5{};
    bool toolEndedWell = false;
    // The files that took their names from the temporary ones the tool wrote (see
    // EntryPlan::temporaryFiles): the only ones the entry wrote under those names, every track's
    // of an album image.
    QStringList placedFiles{};
    // An album image's (see AlbumSplitPlan.h): its own plan, which plan is again once its tracks
    // are made, each track's in turn meanwhile; where its tracks are cut, and each track's output
    // once proven.
    EntryPlan image{};
    QList<TrackRange> ranges{};
    int sampleRate = 0;
    QStringList trackOutputs{};
    // The part of the row's percentage the running tool makes, after what came before.
    double progressBefore = 0;
    double progressShare = 1;
    std::optional<TagOutcome> tags{};
    AudioProof::Verdict proof = AudioProof::Verdict::NotComparable;
    // The break reached the entry: it reads "中断" in the end, unless a copy that ends well
    // afterwards decides otherwise, as the copy's exit code always does.
    bool broken = false;

    // The files the tool writes: every file of the entry but the self-extractor.
    QStringList toolOutputs() const;
    // What the piped output's audio must hash to.
    AudioSignature signature() const;
    // The entry's new audio files once it has ended well: its tracks, else its output.
    QStringList newFiles() const;
};

// How a step came out.
enum class StepResult {
    Next,        // on to the next step; after the last, the entry is done
    Failed,      // the entry ends "エラー"
    Interrupted, // the entry ends "中断", which the step has logged
    AwaitsAlbum, // the entry ends done, its new file waiting for its album's ReplayGain
};

// The step's child, its command set, to be started.
struct StepChild {
    ChildProcess *child;
};
struct StepSkipped {};
// Work that reads or writes a whole file (a tag into a large output, the covers), done on a pool
// thread so that the window never waits for a disk: work is given nothing of the entry's state but
// what it captured, and gives what is then done on the window's thread, which gives the result.
using StepFinish = std::function<StepResult(EntryState &)>;
struct StepWork {
    std::function<StepFinish()> work;
};
using StepStart = std::variant<StepSkipped, StepChild, StepWork, StepResult>;

// Work whose log notes are kept until it is done and then written into the entry's log, with
// finish given what work gave: work(const LogNote &) -> T, finish(EntryState &, T) -> StepResult.
template <typename Work, typename Finish>
StepWork offTheWindowsThread(Work work, Finish finish) {
    return {[work = std::move(work), finish = std::move(finish)]() -> StepFinish {
        auto notes = std::make_shared<QList<std::pair<QString, JobLog::Note>>>();
        auto result =
            work([notes](const QString &text, JobLog::Note kind) { notes->append({text, kind}); });
        return [notes, result = std::move(result), finish](EntryState &entry) {
            for (const auto &[text, kind] : std::as_const(*notes))
                entry.log(text, kind);
            return finish(entry, result);
        };
    }};
}

// One step of an entry's life. Its setup is called when the step is reached and decides then:
// skip it, start a child, have work done off the window's thread, or do the work in place and
// give its result. After its child has ended, done gives the result.
struct EntryStep {
    std::function<StepStart(EntryState &)> setup;
    std::function<StepResult(EntryState &, quint32 exitCode)> done{};
};

// Runs one entry's steps (see EntryRecipe.cpp) and reports its outcome exactly once, a failed
// start included.
class EntryRun : public BatchJob {
    Q_OBJECT
public:
    EntryRun(JobList *jobs, const QPersistentModelIndex &entry, EntryPlan plan,
             std::function<BatchOptions()> currentOptions, CompanionFolders *companionFolders,
             QObject *parent = nullptr);

    void start() override;
    void requestBreak(bool logFailures = true) override;
    QStringList writtenFiles() const override { return ownPlan().files; }
    QString source() const override { return m_state.plan.source; }
    QString writtenFolder() const override;

private:
    // The entry's own plan, also while one of its tracks runs.
    const EntryPlan &ownPlan() const { return m_state.image.album ? m_state.image : m_state.plan; }
    // Runs the steps from the current one until one starts a child or the entry ends.
    void runSteps();
    void onToolRead(const QString &line, bool finished);
    void onChildEnded(quint32 exitCode);
    void startWork(const StepWork &work);
    // A tool's percentage as the row's: its part of an album image's.
    QString rowPercentage(const QString &digits) const;
    // On to the next step, or the end.
    void stepDone(StepResult result);
    // The one end of the run.
    void end(StepResult result);
    void endUnstarted(const QString &message);

    JobList *m_jobs;
    EntryState m_state;
    std::shared_ptr<const EntryRecipe> m_recipe;
    size_t m_step = 0;
    bool m_childRan = false;
    bool m_ended = false;
};

// "中断しました", as every log of an entry broken off says it.
QString brokenOffNote();
