/*
 * Rebuilds a cue sheet's text from the binary CUESHEET block of a FLAC. flacCueSheetBlock gets the
 * sample rate from the stream info, lets cueSheetBlockData walk the metadata blocks to the right
 * one, and has flacCueSheetText turn its bytes into lines. BlockReader only moves forward, so
 * fields must be read or skipped in exactly the order the block stores them, with has() asked
 * before each group.
 */
#include "FlacCueSheet.h"

#include "CueSheet.h"
#include "FlacStreamInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr int CueSheetType = 5;
constexpr int CatalogSize = 128;
// Catalog number, lead-in length, flags with reserved bytes, and the track count: 396 bytes.
constexpr int SheetHeaderSize = CatalogSize + 8 + 259 + 1;
// Offset, track number, ISRC, flags with reserved bytes, and the index count: 36 bytes.
constexpr int TrackHeaderSize = 8 + 1 + 12 + 14 + 1;
constexpr int IndexSize = 12;

// Reads the block's big-endian numbers and fixed-length text, and stops at its end.
class BlockReader {
public:
    explicit BlockReader(const QByteArray &block) : m_block(block) {}
    // Must hold before number64() or byte(), which read a fixed number of bytes while take() gives
    // fewer at the block's end.
    bool has(qsizetype bytes) const { return m_at + bytes <= m_block.size(); }
    quint64 number64() { return qFromBigEndian<quint64>(take(8).constData()); }
    int byte() { return uchar(take(1).at(0)); }
    // Its printable ASCII, all the format allows there: a line break would add a line of its
    // own to the sheet.
    QString text(qsizetype bytes) {
        QByteArray field = take(bytes);
        // Shorter text is padded with NUL bytes, so it ends at the first one.
        field.truncate(field.indexOf('\0') < 0 ? field.size() : field.indexOf('\0'));
        field.removeIf([](char c) { return c < 0x20 || c > 0x7e; });
        return QString::fromLatin1(field);
    }
    void skip(qsizetype bytes) { m_at += bytes; }

private:
    QByteArray take(qsizetype bytes) {
        const QByteArray part = m_block.mid(m_at, bytes);
        m_at += bytes;
        return part;
    }
    QByteArray m_block;
    qsizetype m_at = 0;
};

// Expects the file at its very start. Each block header is 4 bytes: the top bit of the first marks
// the last block, its other 7 bits are the type, and the next three are the length, big-endian. 05
// 00 01 8C is thus type 5 with 396 bytes.
std::optional<QByteArray> cueSheetBlockData(QFile &file) {
    if (file.read(4) != "fLaC")
        return std::nullopt;
    for (;;) {
        const QByteArray header = file.read(4);
        if (header.size() < 4)
            return std::nullopt;
        const int type = uchar(header.at(0)) & 0x7f;
        const qint64 length =
            qint64(uchar(header.at(1))) << 16 | uchar(header.at(2)) << 8 | uchar(header.at(3));
        // Tested before the last-block bit, so a cue sheet in the final block is found too. The
        // read may come up short in a truncated file; flacCueSheetText checks the size.
        if (type == CueSheetType)
            return file.read(length);
        if ((uchar(header.at(0)) & 0x80) || !file.seek(file.pos() + length))
            return std::nullopt;
    }
}

} // namespace

std::optional<QString> flacCueSheetBlock(const QString &path) {
    QFile file(path);
    const std::optional<FlacStreamInfo> info = flacStreamInfoOf(path);
    if (!info || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QByteArray> block = cueSheetBlockData(file);
    if (!block)
        return std::nullopt;
    return flacCueSheetText(*block, info->sampleRate, QFileInfo(path).fileName());
}

std::optional<QString> flacCueSheetText(const QByteArray &block, int sampleRate,
                                        const QString &fileName) {
    BlockReader reader(block);
    if (!reader.has(SheetHeaderSize))
        return std::nullopt;
    QString sheet;
    const QString catalog = reader.text(CatalogSize);
    if (!catalog.isEmpty())
        sheet += QStringLiteral("CATALOG %1\n").arg(catalog);
    // The lead-in length and the flags have no place in a cue sheet's text.
    reader.skip(8 + 259);
    const int tracks = reader.byte();
    sheet += QStringLiteral("FILE \"%1\" WAVE\n").arg(fileName);
    // A block that ends early keeps the tracks read so far instead of losing the whole sheet.
    for (int t = 0; t < tracks && reader.has(TrackHeaderSize); ++t) {
        const quint64 offset = reader.number64();
        const int number = reader.byte();
        const QString isrc = reader.text(12);
        // The top bit is set for a track that is not audio; the 13 bytes skipped next complete the
        // 14 of flags and reserved space.
        const bool audio = (reader.byte() & 0x80) == 0;
        reader.skip(13);
        const int indices = reader.byte();
        // The lead-out track only closes the disc.
        const bool leadOut = indices == 0;
        if (!leadOut)
            sheet += QStringLiteral("  TRACK %1 %2\n")
                         .arg(number, 2, 10, QLatin1Char('0'))
                         .arg(audio ? QStringLiteral("AUDIO") : QStringLiteral("DATA"));
        if (!leadOut && !isrc.isEmpty())
            sheet += QStringLiteral("    ISRC %1\n").arg(isrc);
        for (int i = 0; i < indices && reader.has(IndexSize); ++i) {
            const quint64 indexOffset = reader.number64();
            const int indexNumber = reader.byte();
            reader.skip(3);
            // An index offset counts from its track, but a cue time from the file's start, hence
            // the sum. At 44100, a track at 441000 with an index at 88200 gives 529200 samples,
            // "00:12:00".
            sheet += QStringLiteral("    INDEX %1 %2\n")
                         .arg(indexNumber, 2, 10, QLatin1Char('0'))
                         .arg(cueTime(qint64(offset + indexOffset), sampleRate));
        }
    }
    return sheet;
}
