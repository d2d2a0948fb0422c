// TagLib and uchardet as the Windows build links them into Sorvane.exe, cross-built from Debian's
// sources: TagLib writes and reads back an APEv2 tag with Japanese text and a cover on a real
// WavPack file under a Japanese name (WavPack.exe's own unpacker reads it too), and uchardet
// tells a Shift-JIS cue sheet and a UTF-16 one from their bytes.
#include "CodecTools.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <apefile.h>
#include <apeitem.h>
#include <apetag.h>
#include <uchardet.h>
#include <wavpackfile.h>

#include <windows.h>

#include "TestSupport.h"

namespace {

const QString Title = QStringLiteral("冬の歌 第二楽章");
const QString Artist = QStringLiteral("東京交響楽団");
const QString CoverKey = QStringLiteral("Cover Art (Front)");

TagLib::String tagString(const QString &text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QString fromTag(const TagLib::String &text) {
    return QString::fromStdString(text.to8Bit(true));
}

// TagLib opens files by wide-character name on Windows: a name outside the code page works.
TagLib::FileName fileName(const QString &path) {
    return reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16());
}

// A small PNG picture, as covers come.
QByteArray coverPicture() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 60));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

struct Run {
    bool cleanEnd = false;
    QByteArray output;
    QByteArray errors;
};

// WavPack.exe's unpacker, to its end.
Run runUnpacker(const QStringList &arguments) {
    QProcess wvunpack;
    wvunpack.start(ToolPaths::locate(ProgramDir()).unpacker, arguments);
    const bool finished = wvunpack.waitForFinished(60000);
    return {finished && wvunpack.exitStatus() == QProcess::NormalExit && wvunpack.exitCode() == 0,
            wvunpack.readAllStandardOutput(), wvunpack.readAllStandardError()};
}

// A cue sheet with Japanese titles, as a CD ripper writes one.
QString cueSheet() {
    QString text = QStringLiteral("PERFORMER \"東京交響楽団\"\r\nTITLE \"冬の歌\"\r\n"
                                  "FILE \"冬の歌.wav\" WAVE\r\n");
    const QStringList tracks = {QStringLiteral("雪の朝"), QStringLiteral("凍った湖の上で"),
                                QStringLiteral("春を待つ人々"), QStringLiteral("終わりの歌")};
    for (int number = 1; number <= tracks.size(); ++number)
        text += QStringLiteral("  TRACK %1 AUDIO\r\n    TITLE \"%2\"\r\n"
                               "    PERFORMER \"東京交響楽団\"\r\n    INDEX 01 %3:00:00\r\n")
                    .arg(number, 2, 10, QLatin1Char('0'))
                    .arg(tracks[number - 1])
                    .arg((number - 1) * 4, 2, 10, QLatin1Char('0'));
    return text;
}

// The text in Windows' code page 932, Shift-JIS as Japanese Windows writes it.
QByteArray inCodePage932(const QString &text) {
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size =
        WideCharToMultiByte(932, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, '\0');
    WideCharToMultiByte(932, 0, wide, int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

QByteArray inUtf16WithBom(const QString &text) {
    return QByteArray("\xff\xfe", 2) +
           QByteArray(reinterpret_cast<const char *>(text.utf16()), int(text.size() * 2));
}

QString detectedEncoding(const QByteArray &bytes) {
    const uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(detector);
    const QString name = QString::fromLatin1(uchardet_get_charset(detector));
    uchardet_delete(detector);
    return name;
}

} // namespace

class TestWindowsTagLibraries : public QObject {
    Q_OBJECT
private slots:
    void tagWrittenAndReadBack();
    void cueSheetEncodingDetected_data();
    void cueSheetEncodingDetected();
};

void TestWindowsTagLibraries::tagWrittenAndReadBack() {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("冬の歌.wav"));
    const QString wv = dir.filePath(QStringLiteral("冬の歌.wv"));
    TestSupport::writeWav(wav, 0.5);
    QVERIFY(TestSupport::runsCleanly(ToolPaths::locate(ProgramDir()).compressor,
                                     {QStringLiteral("-q"), QDir::toNativeSeparators(wav)}));
    const QByteArray cover = coverPicture();
    const QByteArray coverItem = QByteArray("cover.png", 10) + cover;

    {
        TagLib::WavPack::File file(fileName(wv));
        QVERIFY(file.isValid());
        TagLib::APE::Tag *tag = file.APETag(true);
        tag->setTitle(tagString(Title));
        tag->setArtist(tagString(Artist));
        tag->setItem(
            tagString(CoverKey),
            TagLib::APE::Item(tagString(CoverKey),
                              TagLib::ByteVector(coverItem.constData(), unsigned(coverItem.size())),
                              true));
        QVERIFY(file.save());
    }

    TagLib::WavPack::File file(fileName(wv));
    QVERIFY(file.isValid());
    QVERIFY(file.APETag());
    QCOMPARE(fromTag(file.APETag()->title()), Title);
    QCOMPARE(fromTag(file.APETag()->artist()), Artist);
    const TagLib::APE::Item item = file.APETag()->itemListMap()[tagString(CoverKey).upper()];
    QCOMPARE(item.type(), TagLib::APE::Item::Binary);
    const TagLib::ByteVector stored = item.binaryData();
    QCOMPARE(QByteArray(stored.data(), int(stored.size())), coverItem);

    // The unpacker reads the same tag, and the audio is still whole.
    const QString native = QDir::toNativeSeparators(wv);
    const Run title =
        runUnpacker({QStringLiteral("-q"), QStringLiteral("-x"), QStringLiteral("Title"), native});
    QVERIFY2(title.cleanEnd, title.errors.constData());
    QCOMPARE(QString::fromUtf8(title.output), Title);
    // Extracted beside the file, under the name given.
    const Run picture =
        runUnpacker({QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("-xx"),
                     CoverKey + QStringLiteral("=extracted.png"), native});
    QVERIFY2(picture.cleanEnd, picture.errors.constData());
    QCOMPARE(TestSupport::fileContents(dir.filePath(QStringLiteral("extracted.png"))), cover);
    const Run verified = runUnpacker({QStringLiteral("-q"), QStringLiteral("-v"), native});
    QVERIFY2(verified.cleanEnd, verified.errors.constData());
}

void TestWindowsTagLibraries::cueSheetEncodingDetected_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("Shift-JIS") << inCodePage932(cueSheet()) << "SHIFT_JIS";
    QTest::newRow("UTF-16 with BOM") << inUtf16WithBom(cueSheet()) << "UTF-16";
    QTest::newRow("UTF-8") << cueSheet().toUtf8() << "UTF-8";
}

void TestWindowsTagLibraries::cueSheetEncodingDetected() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QCOMPARE(detectedEncoding(bytes), encoding);
}

QTEST_GUILESS_MAIN(TestWindowsTagLibraries)
#include "tst_WindowsTagLibraries.moc"
