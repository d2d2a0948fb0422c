#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// What a FLAC file's STREAMINFO block says of its audio.
struct FlacStreamInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    quint64 totalSamples = 0; // 0: the encoder did not know
    // The MD5 of the decoded samples, each in as many little-endian bytes as its bits need;
    // empty where the encoder stored none (all zero).
    QByteArray md5;

    bool operator==(const FlacStreamInfo &) const = default;
};

// The stream information at the start of a FLAC file (after an ID3v2 tag, which some taggers put
// in front); none when fileStart is not the start of a FLAC stream or is cut off before the end
// of the block.
std::optional<FlacStreamInfo> flacStreamInfo(QByteArrayView fileStart);

// The same for the file at path.
std::optional<FlacStreamInfo> flacStreamInfoOf(const QString &path);
