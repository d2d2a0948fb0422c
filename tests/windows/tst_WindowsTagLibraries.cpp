// TagLib and uchardet as the Windows build links them into sorvane_tags.dll, cross-built from Debian's
// sources: TagLib writes and reads back an APEv2 tag with Japanese text and a cover on a real
// WavPack file under a Japanese name (WavPack.exe's own unpacker reads it too), and uchardet
// tells a Shift-JIS cue sheet and a UTF-16 one from their bytes.
#include "CodecTools.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <apefile.h>
#include <apeitem.h>
#include <apetag.h>
#include <uchardet.h>
#include <wavpackfile.h>

#include "TagText.h"
#include "TestSupport.h"

namespace {

const QString Title = QStringLiteral("冬の歌 第二楽章");
const QString Artist = QStringLiteral("東京交響楽団");
const QString CoverKey = QStringLiteral("Cover Art (Front)");

// The result of one unpacker run. Check cleanEnd before output, since a run that failed or was cut
// off may still have printed something.
struct Run {
    bool cleanEnd = false;
    QByteArray output;
    QByteArray errors;
};

// WavPack.exe's unpacker, to its end.
Run runUnpacker(const QStringList &arguments) {
    QProcess wvunpack;
    wvunpack.start(ToolPaths::locate(ProgramDir()).unpacker, arguments);
    // The limit is 60 seconds. A program that never started also gives false here, so both cases
    // end as cleanEnd == false, with whatever stderr holds for the failure message.
    const bool finished = wvunpack.waitForFinished(60000);
    // The exit code means something only after a normal exit, so exitStatus is tested first.
    return {finished && wvunpack.exitStatus() == QProcess::NormalExit && wvunpack.exitCode() == 0,
            wvunpack.readAllStandardOutput(), wvunpack.readAllStandardError()};
}

// FF FE marks little-endian, which matches the host order utf16() gives on Windows. size() counts
// 16-bit units, hence the doubling: 10 units become 20 bytes, 22 with the mark.
QByteArray inUtf16WithBom(const QString &text) {
    return QByteArray("\xff\xfe", 2) +
           QByteArray(reinterpret_cast<const char *>(text.utf16()), int(text.size() * 2));
}

QString detectedEncoding(const QByteArray &bytes) {
    const uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(detector);
    // The name is settled only after uchardet_data_end and belongs to the detector, so it is
    // copied into a QString before the delete.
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
    // No output name is passed to the compressor; the test relies on the .wv appearing beside the
    // .wav under the same base name.
    const QString wav = dir.filePath(QStringLiteral("冬の歌.wav"));
    const QString wv = dir.filePath(QStringLiteral("冬の歌.wv"));
    TestSupport::writeWav(wav, 0.5);
    QVERIFY(TestSupport::runsCleanly(ToolPaths::locate(ProgramDir()).compressor,
                                     {QStringLiteral("-q"), QDir::toNativeSeparators(wav)}));
    const QByteArray cover = coverPicture();
    // An APEv2 cover item holds a file name, a zero byte, then the picture. The length 10 takes in
    // the nine characters of cover.png and the terminating zero.
    const QByteArray coverItem = QByteArray("cover.png", 10) + cover;

    {
        // The inner scope closes this file before the second one opens, so the values checked
        // below come from disk and not from the tag in memory.
        TagLib::WavPack::File file(tagFileName(wv));
        QVERIFY(file.isValid());
        // true creates the tag when the file has none. The file owns it, so the pointer is not
        // deleted here.
        TagLib::APE::Tag *tag = file.APETag(true);
        tag->setTitle(tagString(Title));
        tag->setArtist(tagString(Artist));
        // The final true marks the item as binary; the type is checked after reading back.
        tag->setItem(
            tagString(CoverKey),
            TagLib::APE::Item(tagString(CoverKey),
                              TagLib::ByteVector(coverItem.constData(), unsigned(coverItem.size())),
                              true));
        QVERIFY(file.save());
    }

    TagLib::WavPack::File file(tagFileName(wv));
    QVERIFY(file.isValid());
    QVERIFY(file.APETag());
    QCOMPARE(fromTag(file.APETag()->title()), Title);
    QCOMPARE(fromTag(file.APETag()->artist()), Artist);
    // TagLib keeps this map under upper-case keys, so the lookup needs COVER ART (FRONT).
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
    // Compared with cover, not coverItem: the unpacker strips the ten bytes of name and zero
    // before writing the picture.
    QCOMPARE(TestSupport::fileContents(dir.filePath(QStringLiteral("extracted.png"))), cover);
    // -v decodes and checks the audio without writing a file, which shows that saving the tag left
    // the audio blocks intact.
    const Run verified = runUnpacker({QStringLiteral("-q"), QStringLiteral("-v"), native});
    QVERIFY2(verified.cleanEnd, verified.errors.constData());
}

void TestWindowsTagLibraries::cueSheetEncodingDetected_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    // The expected names are compared exactly, case included, with what uchardet returns.
    QTest::newRow("Shift-JIS") << inCodePage932(japaneseCueSheet()) << "SHIFT_JIS";
    QTest::newRow("UTF-16 with BOM") << inUtf16WithBom(japaneseCueSheet()) << "UTF-16";
    // toUtf8() adds no byte order mark, so this row is recognised from the text bytes alone.
    QTest::newRow("UTF-8") << japaneseCueSheet().toUtf8() << "UTF-8";
}

void TestWindowsTagLibraries::cueSheetEncodingDetected() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QCOMPARE(detectedEncoding(bytes), encoding);
}

QTEST_GUILESS_MAIN(TestWindowsTagLibraries)
#include "tst_WindowsTagLibraries.moc"
