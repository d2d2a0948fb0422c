#pragma once

#include "Command.h"
#include "FlacStreamInfo.h"

#include <QStringList>

#include <optional>

// FLAC in and out: WavPack's tools cannot read or write FLAC, so flac decodes a FLAC into
// wavpack's standard input, and encodes what wvunpack writes to its standard output.

// The name by which the tools read their standard input or write their standard output.
QString standardStream();

// How a FLAC reaches wavpack: flac's command that decodes input to its standard output, the words
// wavpack needs, before its input, to read that stream, and the MD5 that wavpack keeps for it
// when the audio arrives whole (empty where the FLAC keeps none that can be compared).
struct FlacDecoding {
    Command decoder;
    QStringList streamWords;
    QByteArray signature;
};

// Chosen from the file's stream information; without any, the tool's defaults, and flac then
// says what is wrong with the file. The decoder reads input by its name, or, where its messages
// could not name it readably, as its standard input.
FlacDecoding flacDecoding(const QString &flac, const QString &input,
                          const std::optional<FlacStreamInfo> &info);

// The words that make wvunpack write a WAV stream (RF64 beyond 4 GB) to its standard output,
// after checking the audio against the MD5 it stores: before its input, and after it.
QStringList wavStreamWords();
QStringList toStandardOutputWords();

// The MD5 that wvunpack -m prints for the audio it wrote, from one of its lines; empty for any
// other line. wvunpack itself compares it with the MD5 the file stores, where the two hash the
// samples in the same form.
QByteArray unpackedMd5(QStringView line);

// flac's command that encodes the WAV stream on its standard input into output; replace lets it
// replace a file that is there.
Command flacEncoder(const QString &flac, const QString &output, bool replace);

// Whether the MD5 flac keeps for the audio of info can be compared with the one WavPack keeps
// for the same samples read from a WAV. Both hash the samples' little-endian bytes, but WavPack
// hashes 8-bit samples unsigned, as WAV holds them, and samples of 12 or 20 bits moved to the top
// of their bytes, where FLAC hashes them signed and as they are.
bool signaturesComparable(const FlacStreamInfo &info);
