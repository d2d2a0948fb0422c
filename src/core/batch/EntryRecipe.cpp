#include "EntryRecipe.h"

#include "Modes.h"
#include "PipedAudioEnd.h"
#include "TagCarrying.h"

namespace {

// Writes what the source carries into the output, which nothing else has touched yet: the self
// extractor, too, is made of the tagged file. A failure counts only once the source is closed.
StepStart carryTheTags(EntryState &entry) {
    if (!entry.plan.tags)
        return StepSkipped{};
    entry.tags = carryTags(*entry.plan.tags, entry.plan.toolOutput, entry.log);
    return StepResult::Next;
}

// Audio through a pipe is proven by its MD5 before anything relies on it.
StepStart proveThePipedAudio(EntryState &entry) {
    if (!entry.plan.piped)
        return StepSkipped{};
    entry.proof =
        provePipedAudio(entry.signature(), entry.plan.toolOutput, entry.outputsBefore, entry.log)
            .verdict;
    return entry.proof == AudioProof::Verdict::Mismatch ? StepResult::Failed : StepResult::Next;
}

// What the tool was not asked to do: dating the outputs and deleting the source, which stays
// after a break, and wherever something of it did not come along or its audio is not proven.
StepStart closeTheSource(EntryState &entry) {
    if (!entry.plan.closing || entry.broken)
        return StepSkipped{};
    QString keptBecause =
        entry.tags ? whySourceStays(entry.plan.closing->source, *entry.tags) : QString();
    if (keptBecause.isEmpty() && entry.plan.piped && entry.proof != AudioProof::Verdict::Match)
        keptBecause = whyUnprovenSourceStays(entry.plan.closing->source);
    closeSource(*entry.plan.closing, entry.toolOutputs(), keptBecause, entry.log);
    return StepResult::Next;
}

// An output without the tags it was to carry is not what was asked for.
StepStart requireTheTags(EntryState &entry) {
    return entry.tags == TagOutcome::Failed ? StepResult::Failed : StepResult::Next;
}

// The new file joins the rest of its album, on which wvgain runs once nothing writes into its
// folder any more.
StepStart awaitTheAlbumsGain(EntryState &entry) {
    if (entry.broken)
        return StepSkipped{};
    const BatchOptions options = entry.currentOptions();
    const Mode *mode = modeOfTab(options.activeTab);
    if (!mode || !mode->wantsReplayGain(options) || entry.plan.toolOutput.isEmpty())
        return StepSkipped{};
    return StepResult::AwaitsAlbum;
}

} // namespace

const std::vector<EntryStep> &entryRecipe() {
    static const std::vector<EntryStep> recipe{
        toolStep(),
        {.setup = carryTheTags},
        {.setup = proveThePipedAudio},
        {.setup = closeTheSource},
        {.setup = requireTheTags},
        selfExtractorStep(),
        {.setup = awaitTheAlbumsGain},
    };
    return recipe;
}
