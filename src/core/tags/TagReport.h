#pragma once

#include "CarriedTags.h"

#include <QStringList>

// What the log says of tags carried into an output: WavPack's APEv2 keys for a WavPack output,
// the common keys for a FLAC.
enum class TagTarget { WavPack, Flac };

// One line for the entry: "タグ 14 項目、画像 2 枚、キューシートを引き継ぎました".
QString carriedSummary(const CarriedTags &tags, TagTarget target);
// Its detail: every key with its number of values, every picture, the cue sheet.
QStringList carriedDetails(const CarriedTags &tags, TagTarget target);
// What was not carried, one line each.
QStringList notCarriedLines(const CarriedTags &tags);

// WavPack's own tools write no tag over 1 MB, and players made for them may read none.
constexpr qsizetype WavPackToolTagLimit = 1024 * 1024;
