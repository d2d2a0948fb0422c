#pragma once

#include "AlbumImage.h"
#include "EntryPlan.h"

#include <vector>

// An album image made into its tracks. Each track is planned as an entry of its own whose source
// is the image: wvunpack reads the track's range out of the image's WavPack file (the source
// itself, or one the entry's tool makes of it first) for wavpack or flac, or writes the WAV
// itself; what it prints of the audio it wrote proves the track's. The range is known once the
// WavPack file says its rate and length (see cutTrack).
struct AlbumSplitPlan {
    CueSheet sheet{};
    QString wavPackImage{};
    std::vector<EntryPlan> tracks{};
    // The cue sheet beside the image, which goes with it where the source is deleted; empty where
    // the image carries its own.
    QString cueSheetBeside{};
};

// The plan of inputPath made into its tracks, where mode splits album images and it is one;
// none where it is not, whyNot then saying so (empty where the mode does not split the file).
std::optional<EntryPlan> planAlbumSplit(const Mode &mode, const QString &inputPath,
                                        const BatchOptions &options, const ToolPaths &tools,
                                        const FileFacts &facts, const QString &addedFrom,
                                        QString &whyNot);

// The track's plan with the words that make wvunpack cut range out of the image.
EntryPlan cutTrack(const EntryPlan &track, const TrackRange &range);
