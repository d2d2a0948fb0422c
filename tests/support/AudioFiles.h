#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// Appends the lowest `bytes` bytes of value, least significant first, as RIFF and WavPack files
// store their numbers.
void putLe(QByteArray &out, quint32 value, int bytes);

// Writes a short audio file in the format of path's extension (any case), a tone per channel:
// sox writes WAV, AIFF, CAF and Wave64 with the given bits per sample; DSF and DSDIFF files of
// one-bit DSD at 2.8224 MHz are written here, with an odd number of bytes per channel, so that
// DSF's last block is partial and a mono DSDIFF data chunk needs its pad byte. False, with a
// warning, when the file cannot be made.
bool writeAudioFile(const QString &path, double seconds, int channels, int bitsPerSample = 16);

// Gives a CAF file a channel layout chunk with the Core Audio layout tag, after its description
// chunk, as Apple's tools write it.
bool addCafChannelLayout(const QString &path, quint32 layoutTag);

// The rows of a round-trip table: one file in each format wavpack reads, in the layouts its
// unpacker treats differently (byte order, signed and unsigned bytes, reordered channels, pad
// bytes, DSF's blocks), some with upper-case extensions. Columns: "name", "channels",
// "bitsPerSample", "seconds", "cafLayout" (0 for none).
void addAudioFormatRows();
// Writes the file of the current row into folder and gives its path; empty when it cannot.
QString writeAudioFormatRow(const QString &folder);

} // namespace TestSupport
