#pragma once

#include <QByteArray>
#include <QString>

// Where audio passes through a pipe between flac and a WavPack tool, the MD5 of its samples
// proves that the output holds what the source holds: FLAC keeps one in its stream information,
// WavPack (wavpack -m) in its last blocks.
struct AudioSignature {
    enum class Output { WavPack, Flac };
    Output output = Output::WavPack; // what the output file is
    // The source's, or for FLAC what wvunpack wrote into the pipe; empty where there is none that
    // can be compared.
    QByteArray expected;
};

struct AudioProof {
    enum class Verdict { Match, Mismatch, NotComparable };
    Verdict verdict = Verdict::NotComparable;
    QByteArray found; // the output's; empty where it holds none
};

// Compares the signature the output file at path keeps with the one expected.
AudioProof proveAudio(const AudioSignature &signature, const QString &path);
