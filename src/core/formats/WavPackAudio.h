#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// What a WavPack file's first block with samples says of the audio it holds.
struct WavPackAudio {
    int channels = 0;
    bool floatingPoint = false;
    bool dsd = false;
    int sampleRate = 0;                  // 0 where the file does not say
    std::optional<quint64> totalSamples; // per channel; none where the writer did not know

    bool operator==(const WavPackAudio &) const = default;
};

// The audio of the WavPack file that starts with fileStart; none when no block with samples is
// found in it.
std::optional<WavPackAudio> wavPackAudio(QByteArrayView fileStart);
std::optional<WavPackAudio> wavPackAudioOf(const QString &path);

// The MD5 of the audio as wavpack read it (wavpack -m), stored in the last blocks of a file: the
// alternate one, which it keeps for samples in a form other than its own (8-bit signed,
// big-endian), where there is one, else the standard one. Found in fileEnd, the file's last bytes
// without the tags behind the blocks; empty when it holds none.
QByteArray storedMd5(QByteArrayView fileEnd);
// The same for the file at path, whose APEv2 and ID3v1 tags at the end are passed over.
QByteArray storedMd5Of(const QString &path);
