/*
 * Reads the MD5 of an output's audio in the way its format calls for and compares it with the
 * expected one, giving NotComparable where there is nothing to compare.
 */
#include "AudioProof.h"

#include "FlacPipes.h"
#include "FlacStreamInfo.h"
#include "WavData.h"
#include "WavPackAudio.h"

AudioProof proveAudio(const AudioSignature &signature, const QString &path) {
    if (signature.expected.isEmpty())
        return {};
    QByteArray found;
    if (signature.output == AudioSignature::Output::WavPack) {
        found = storedMd5Of(path);
    } else if (signature.output == AudioSignature::Output::Wav) {
        found = wavDataMd5Of(path);
    } else if (const auto info = flacStreamInfoOf(path)) {
        if (!signaturesComparable(*info))
            return {};
        found = info->md5;
    }
    // found is still empty where a FLAC's stream information could not be read, which counts as
    // Mismatch.
    return {found == signature.expected ? AudioProof::Verdict::Match
                                        : AudioProof::Verdict::Mismatch,
            found};
}
