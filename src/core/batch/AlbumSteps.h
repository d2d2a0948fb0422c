#pragma once

#include "EntryRun.h"

// The steps an album image takes besides those of any entry (see EntryRecipe.cpp): where its
// tracks are cut, each track's turn and its proof, the image's turn again, and what is left
// where it ends unfinished.

// The image's own tool, which makes the WavPack file the tracks are cut from where the image is
// none, makes the first part of the row's percentage.
StepStart shareTheImagesTool(EntryState &entry);
// The image's WavPack file says its rate and length, and the cue sheet where the tracks begin;
// an INDEX past the end, out of order or between two samples fails the entry here, before any
// track is written.
StepStart cutTheAlbum(EntryState &entry);
// The track at index becomes the plan the steps after it read, with its range.
EntryStep beginTrack(int index);
// A track is kept only once its audio is proven the same as the image's over its range.
StepStart requireTheTracksProof(EntryState &entry);
// The track's self-extractor: the tool's step for it, with the track as the plan.
EntryStep trackSelfExtractor(int index);
// The image's own plan again: its closing, covers and the album's ReplayGain.
StepStart backToTheImage(EntryState &entry);
// The WavPack file made of an image that is none goes once the tracks are made of it; each track
// gets the image's time stamp, and the image (with the cue sheet beside it) is deleted where that
// is asked, every track having been proven.
StepStart closeTheAlbum(EntryState &entry);
// Where the entry ends "エラー" or "中断": no temporary file and, while the image is there, no
// track is left.
void removeWhatTheAlbumLeft(EntryState &entry);
