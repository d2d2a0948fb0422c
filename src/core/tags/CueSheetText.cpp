/*
 * Finds the cue sheet beside an audio file and turns its bytes into Unicode text.
 * readCueSheetBeside chooses and checks the file, then passes its bytes to decodeCueSheet, which
 * goes by a byte-order mark and asks uchardet only where there is none. Decoding gives either a
 * text or a problem, never both; a reading with neither means that no sheet was there.
 */
#include "CueSheetText.h"

#include "Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <uchardet/uchardet.h>

#include <memory>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("CueSheetText", text);
}

// Larger than any cue sheet of a real disc, which lists at most 99 tracks.
constexpr qint64 MaxCueSheetSize = 1024 * 1024;

// Empty where uchardet fails or finds no encoding. The name is copied into the result, because the
// detector that owns it is freed on return.
QByteArray detectedEncoding(const QByteArray &bytes) {
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), uchardet_delete);
    if (uchardet_handle_data(detector.get(), bytes.constData(), size_t(bytes.size())) != 0)
        return {};
    // Tells the detector that no more data follows; it settles on its answer here, so this must
    // come before the name is asked for.
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get()));
}

// uchardet names encodings in capitals ("SHIFT_JIS", "WINDOWS-1251", "BIG5"); Qt names those of
// byte-order marks as users know them.
QString shownEncodingName(const QByteArray &name) {
    static const QHash<QByteArray, QString> known = {
        {"SHIFT_JIS", QStringLiteral("Shift-JIS")},
        {"BIG5", QStringLiteral("Big5")},
    };
    if (const auto found = known.find(name); found != known.end())
        return *found;
    // Only the prefix changes: "WINDOWS-1251" loses its first 8 characters and becomes
    // "Windows-1251".
    if (name.startsWith("WINDOWS-"))
        return QStringLiteral("Windows-") + QString::fromLatin1(name.mid(8));
    return QString::fromLatin1(name);
}

} // namespace

CueSheetReading decodeCueSheet(const QByteArray &bytes) {
    std::optional<QString> text;
    QByteArray name;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        text = decoder.decode(bytes);
        name = QStringConverter::nameForEncoding(*marked);
        // One invalid sequence rejects the whole sheet, rather than letting replacement characters
        // into titles.
        if (decoder.hasError())
            text.reset();
    } else {
        name = detectedEncoding(bytes);
        if (name.isEmpty())
            return {.problem = tr("キューシートの文字コードがわかりません")};
        // uchardet calls text of nothing but ASCII so; UTF-8 reads it alike.
        text = Platform::decodeText(bytes, name == "ASCII" ? QByteArray("UTF-8") : name);
    }
    if (!text)
        return {.problem = tr("キューシートを %1 として読めません").arg(QString::fromLatin1(name))};
    // A mark still in the text would stand in front of the first command.
    if (text->startsWith(QChar::ByteOrderMark))
        text->remove(0, 1);
    return {.text = text, .encoding = shownEncodingName(name)};
}

CueSheetReading readCueSheetBeside(const QString &path) {
    const QFileInfo audio(path);
    // Only the last suffix goes, so "Album.1.flac" looks for "Album.1.cue".
    const QString base = audio.path() + QLatin1Char('/') + audio.completeBaseName();
    // The first of the two that exists decides: if it cannot be opened, is too large or fails to
    // decode, the other is not tried.
    for (const QLatin1String extension : {QLatin1String(".cue"), QLatin1String(".CUE")}) {
        QFile file(base + extension);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            return {.problem = tr("キューシートを開けません: %1 (%2)")
                                   .arg(file.fileName(), file.errorString())};
        // Checked before readAll, so that a huge file is never loaded into memory; exactly 1 MiB
        // still passes.
        if (file.size() > MaxCueSheetSize)
            return {.problem = tr("キューシートが大きすぎます: %1").arg(file.fileName())};
        CueSheetReading reading = decodeCueSheet(file.readAll());
        if (!reading.problem.isEmpty())
            reading.problem += QStringLiteral(": ") + file.fileName();
        return reading;
    }
    return {};
}
