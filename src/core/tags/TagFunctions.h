#pragma once

#include "CarriedTags.h"
#include "CueSheetText.h"

#include <QByteArray>
#include <QString>

// What the tag library (TagLib and uchardet with our code around them, a library of its own that
// the program loads on first use: half of all the libraries' start-up work and a megabyte of
// memory for a window that may never read a tag) offers, as TagReading.h, TagWriting.h and
// CueSheetText.h declare each function. The program calls them through TagLibrary.cpp.
struct TagFunctions {
    CarriedTags (*readCarriedTags)(const QString &path);
    QString (*albumOfWavPack)(const QString &path);
    QString (*writeCarriedTags)(const QString &path, const CarriedTags &tags);
    CueSheetReading (*decodeCueSheet)(const QByteArray &bytes);
    CueSheetReading (*readCueSheetBeside)(const QString &path);
};

// The one symbol the library exports: its functions, in a layout of this very build.
#define SORVANE_TAG_FUNCTIONS_SYMBOL "sorvaneTagFunctions"
using TagFunctionsEntry = const TagFunctions *(*)();
