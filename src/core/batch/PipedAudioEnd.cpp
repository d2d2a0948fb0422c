/*
 * Settles an output whose audio came through a pipe, by holding its MD5 against the one in the
 * signature. One path serves a run that failed, the other a run that ended well. Both rely on a
 * FileStamps taken before the run to tell what it wrote from files that were there already.
 */
#include "PipedAudioEnd.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("PipedAudioEnd", text);
}

QString hex(const QByteArray &md5) {
    return QString::fromLatin1(md5.toHex());
}

QString mismatch(const AudioSignature &signature, const AudioProof &proof) {
    return tr("音声の MD5 が一致しません: 元 %1、出力 %2")
        .arg(hex(signature.expected), proof.found.isEmpty() ? tr("なし") : hex(proof.found));
}

// A file that cannot be deleted is logged as a Detail, which does not displace a Reason logged
// before it as the entry's message.
void removeWritten(const FileStamps &before, const LogNote &log) {
    for (const QString &file : before.changedFiles()) {
        QFile written(file);
        if (written.remove())
            log(tr("書きかけのファイルを削除しました: %1").arg(file), JobLog::Note::Aside);
        else
            log(tr("書きかけのファイルを削除できません: %1 (%2)").arg(file, written.errorString()),
                JobLog::Note::Detail);
    }
}

} // namespace

void failPipedAudio(const AudioSignature &signature, const QString &output,
                    const FileStamps &before, const QString &reason, bool whatCameIsWhole,
                    const LogNote &log) {
    QString said = reason;
    // An output the run did not change is an older file, whose audio says nothing about this run.
    // The proof reads the output, so it has to come before removeWritten.
    if (whatCameIsWhole && before.changedFiles().contains(output)) {
        const AudioProof proof = proveAudio(signature, output);
        if (proof.verdict == AudioProof::Verdict::Mismatch)
            said = said.isEmpty() ? mismatch(signature, proof)
                                  : tr("%1 (%2)").arg(said, mismatch(signature, proof));
    }
    if (!said.isEmpty())
        log(said, JobLog::Note::Reason);
    removeWritten(before, log);
}

AudioProof provePipedAudio(const AudioSignature &signature, const QString &output,
                           const FileStamps &before, const LogNote &log) {
    const AudioProof proof = proveAudio(signature, output);
    switch (proof.verdict) {
    case AudioProof::Verdict::Mismatch:
        log(mismatch(signature, proof), JobLog::Note::Reason);
        removeWritten(before, log);
        break;
    // Without a signature to compare, the output is neither proven nor refuted, so it stays, and
    // the caller learns of it from the verdict.
    case AudioProof::Verdict::NotComparable:
        log(tr("照合できる MD5 署名がないため、音声を照合していません"), JobLog::Note::Plain);
        break;
    case AudioProof::Verdict::Match:
        log(tr("音声の MD5 が一致しました: %1").arg(hex(proof.found)), JobLog::Note::Plain);
        break;
    }
    return proof;
}

QString whyUnprovenSourceStays(const QString &source) {
    return tr("音声を照合できないため、ソースファイルを残しました: %1").arg(source);
}
