#pragma once

#include <QByteArray>
#include <QString>

// Where audio passes through a pipe between flac and a WavPack tool, or a track is cut out of an
// album image, the MD5 of its samples proves that the output holds what the source holds: FLAC
// keeps one in its stream information, WavPack (wavpack -m) in its last blocks, and a WAV's is
// that of its samples as they are.
struct AudioSignature {
    enum class Output { WavPack, Flac, Wav };
    Output output = Output::WavPack; // what the output file is
    // The source's; empty where there is none that can be compared, or where it is what wvunpack
    // prints of the audio it wrote (see unpackedMd5), which comes as it runs.
    QByteArray expected;
    bool expectedFromUnpacker = false;
};

struct AudioProof {
    enum class Verdict { Match, Mismatch, NotComparable };
    Verdict verdict = Verdict::NotComparable;
    QByteArray found; // the output's; empty where it holds none
};

// Compares the signature the output file at path keeps with the one expected.
AudioProof proveAudio(const AudioSignature &signature, const QString &path);
