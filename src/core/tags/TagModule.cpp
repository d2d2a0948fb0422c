/*
 * Exports, under an unmangled C name, one constant table of the tag functions, which a loader
 * resolves and then calls through.
 */
#include "TagFunctions.h"
#include "TagReading.h"
#include "TagWriting.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const TagFunctions *sorvaneTagFunctions() {
    static constexpr TagFunctions functions{
        .readCarriedTags = readCarriedTags,
        .albumOfWavPack = albumOfWavPack,
        .writeCarriedTags = writeCarriedTags,
        .decodeCueSheet = decodeCueSheet,
        .readCueSheetBeside = readCueSheetBeside,
    };
    return &functions;
}
