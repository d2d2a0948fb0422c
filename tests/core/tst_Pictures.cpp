// What the tag code makes of a picture's bytes: its size and colours for a FLAC PICTURE block,
// each read as metaflac --import-picture-from reads them from the same bytes; the name an APEv2
// picture item keeps and the description it stands for; and the order of an APEv2 tag's items,
// set and seen in a real WavPack file.

#include "ApeItemOrder.h"
#include "PictureGeometry.h"
#include "PictureTypes.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <taglib/apetag.h>
#include <taglib/id3v1tag.h>
#include <taglib/wavpackfile.h>

using TestSupport::fileContents;

namespace {

// Encodes an image in memory; the rows below take their real picture bytes from here. A failed
// write ends the whole run, so a missing image plugin cannot turn into an empty row that expects
// the wrong thing.
QByteArray saved(const QImage &image, const char *format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot save a %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// Gives every pixel its own mix of channels and an alpha below 255: at the widest row, x = 39,
// alpha is 167 while red, 273, wraps to 17. Drawing happens in ARGB32 because setPixel takes a
// colour there; the conversion then decides how many channels and bits the writer sees.
QImage filled(QSize size, QImage::Format format) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 11, (x + y) * 5, 128 + x));
    }
    return image.convertToFormat(format);
}

// The table repeats once i * 40, i * 30 and i * 10 all wrap at 256, which is at i = 128. The
// 200-colour image thus has fewer distinct colours than entries, and its row expects the number of
// entries.
QImage indexed(QSize size, int colors) {
    QImage image(size, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colors; ++i)
        table << qRgb(i * 40, 255 - i * 30, i * 10);
    // Must come before the pixels: in an indexed image setPixel takes an index and refuses one
    // beyond the table.
    image.setColorTable(table);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, uint((x + y) % colors));
    }
    return image;
}

// A PNG chunk; nothing here checks its CRC.
QByteArray pngChunk(const char *type, const QByteArray &data) {
    // Counts the data alone, without the type or the CRC, and goes out high byte first: a 12-byte
    // palette gives 00 00 00 0C.
    const quint32 length = quint32(data.size());
    // Starting from a one-byte array makes each + append a byte; chars added to each other would
    // be summed as integers.
    return QByteArray(1, char(length >> 24)) + char(length >> 16) + char(length >> 8) +
           char(length) + type + data + QByteArray(4, '\0');
}

// Both sizes are four bytes, high byte first, so one byte each is enough up to 255. The zero bytes
// need an explicit length, as a plain literal would end at the first. With bits, colour type and
// three zeros the data makes the 13 bytes of an IHDR.
QByteArray pngHeader(quint8 width, quint8 height, quint8 bits, quint8 colourType) {
    return pngChunk("IHDR", QByteArray("\0\0\0", 3) + char(width) + QByteArray("\0\0\0", 3) +
                                char(height) + char(bits) + char(colourType) + QByteArray(3, '\0'));
}

// True asks TagLib for UTF-8, which fromStdString expects; Latin-1 could not carry the Japanese
// title.
QString tagLibText(const TagLib::String &text) {
    return QString::fromStdString(text.to8Bit(true));
}

} // namespace

Q_DECLARE_METATYPE(PictureGeometry)

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void geometryAsMetaflacReadsIt_data();
    void geometryAsMetaflacReadsIt();
    void apeNameAndBack_data();
    void apeNameAndBack();
    void namesOthersWrite_data();
    void namesOthersWrite();
    void apeItemsInTheOrderGiven_data();
    void apeItemsInTheOrderGiven();

private:
    TestSupport::InputFolder m_folder;
    // Kept in memory so that every geometry row starts from a fresh copy; a picture imported by
    // one row cannot show up in the listing of the next.
    QByteArray m_flac; // a FLAC file without pictures
};

void TestPictures::initTestCase() {
    QVERIFY(m_folder.renew());
    const QString flac = m_folder.filePath(QStringLiteral("plain.flac"));
    QVERIFY(TestSupport::writeFlac(flac, 0.1, 1, 16, 8000));
    m_flac = fileContents(flac);
}

// Qt Test runs this before each row too, which lets all rows use the same file names.
void TestPictures::init() {
    QVERIFY(m_folder.renew());
}

void TestPictures::geometryAsMetaflacReadsIt_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<PictureGeometry>("geometry");

    // Colors stays 0 for a picture without a palette; all four at 0 stand for a picture that
    // cannot be read.
    const auto size = [](quint32 w, quint32 h, quint32 depth, quint32 colors = 0) {
        return PictureGeometry{w, h, depth, colors};
    };
    // Depth counts the bits of a whole pixel: three components of 8 bits make 24, and the grey
    // picture's single one makes 8.
    QTest::newRow("JPEG, RGB") << saved(filled({40, 30}, QImage::Format_RGB32), "JPEG")
                               << size(40, 30, 24);
    QTest::newRow("JPEG, grey") << saved(filled({17, 9}, QImage::Format_Grayscale8), "JPEG")
                                << size(17, 9, 8);
    QTest::newRow("JPEG, progressive (SOF2)")
        << saved(filled({33, 21}, QImage::Format_RGB32), "JPEG", true) << size(33, 21, 24);
    // An APP1 segment, then fill bytes before the frame's marker.
    QTest::newRow("JPEG, fill bytes before the frame")
        << QByteArray("\xff\xd8\xff\xe1\x00\x06"
                      "Exif\xff\xff\xff\xc0\x00\x11\x08\x01\x2c\x00\xc8\x03"
                      "\x01\x22\x00\x02\x11\x01\x03\x11\x01",
                      31)
        << size(200, 300, 24);
    // Precision 0C is 12 bits and there are 4 components, so the depth is 48; height 00 10 is 16
    // and width 00 20 is 32.
    QTest::newRow("JPEG, 12-bit CMYK (SOF1)")
        << QByteArray("\xff\xd8\xff\xc1\x00\x14\x0c\x00\x10\x00\x20\x04"
                      "\x01\x11\x00\x02\x11\x00\x03\x11\x00\x04\x11\x00",
                      24)
        << size(32, 16, 48);
    // Marker DA opens a scan, and no frame header comes anywhere in these bytes, so there is no
    // size to read.
    QTest::newRow("JPEG, a scan before any frame")
        << QByteArray("\xff\xd8\xff\xda\x00\x02\x00\x00", 8) << size(0, 0, 0);
    // The bytes end right after the height, 16. The expected result is all 0, not a height without
    // a width.
    QTest::newRow("JPEG, the frame cut short")
        << QByteArray("\xff\xd8\xff\xc0\x00\x11\x08\x00\x10", 9) << size(0, 0, 0);
    QTest::newRow("PNG, RGB") << saved(filled({20, 10}, QImage::Format_RGB32), "PNG")
                              << size(20, 10, 24);
    QTest::newRow("PNG, RGBA") << saved(filled({12, 34}, QImage::Format_ARGB32), "PNG")
                               << size(12, 34, 32);
    QTest::newRow("PNG, grey") << saved(filled({5, 6}, QImage::Format_Grayscale8), "PNG")
                               << size(5, 6, 8);
    QTest::newRow("PNG, 16-bit grey")
        << saved(filled({7, 3}, QImage::Format_Grayscale16), "PNG") << size(7, 3, 16);
    QTest::newRow("PNG, 16-bit RGBA")
        << saved(filled({9, 8}, QImage::Format_RGBA64), "PNG") << size(9, 8, 64);
    // Depth is 24 although each pixel is an index: it describes the palette's entries, three bytes
    // each. The number of colours is the PLTE length divided by 3.
    QTest::newRow("PNG, 5 colours") << saved(indexed({16, 16}, 5), "PNG") << size(16, 16, 24, 5);
    QTest::newRow("PNG, 200 colours")
        << saved(indexed({30, 30}, 200), "PNG") << size(30, 30, 24, 200);
    QTest::newRow("PNG, signature only") << QByteArray("\x89PNG\r\n\x1a\n", 8) << size(0, 0, 0);
    QByteArray noPalette = saved(indexed({4, 4}, 3), "PNG");
    // The new name has the same length, so the chunk lengths still lead from one chunk to the
    // next.
    noPalette.replace("PLTE", "plTE"); // a chunk of another name
    QTest::newRow("PNG, indexed without a palette") << noPalette << size(0, 0, 0);
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // 12 bytes are 4 entries of three bytes.
    const QByteArray palette = pngChunk("PLTE", QByteArray(12, '\x7f'));
    // The later header replaces the earlier one entirely: size 7 x 5, and as it is no longer
    // indexed, the palette that follows adds no colours.
    QTest::newRow("PNG, an indexed header, then an RGB one")
        << signature + pngHeader(3, 4, 8, 3) + pngHeader(7, 5, 8, 2) + palette << size(7, 5, 24);
    // PNG defines no colour type 9; the row expects it to count as three channels, 3 * 8 = 24.
    QTest::newRow("PNG, an indexed header, then one of no known type")
        << signature + pngHeader(3, 4, 8, 3) + pngHeader(7, 5, 8, 9) + palette << size(7, 5, 24);
    // The second header's 4 bits per index do not change the depth of 24; colors is 12 / 3 = 4.
    QTest::newRow("PNG, two indexed headers")
        << signature + pngHeader(3, 4, 8, 3) + pngHeader(7, 5, 4, 3) + palette << size(7, 5, 24, 4);
    // GIF sizes are low byte first: 40 01 is 320 and F0 00 is 240. The low three bits of F6 are 6,
    // which means 2 to the power of 7, or 128 colours. In the next row 80 has 0 there, giving 2.
    QTest::newRow("GIF89a, 128 colours")
        << QByteArray("GIF89a\x40\x01\xf0\x00\xf6\x00\x00\x00\x00\x00", 16)
        << size(320, 240, 24, 128);
    QTest::newRow("GIF87a, 2 colours")
        << QByteArray("GIF87a\x03\x00\x05\x00\x80\x00\x00\x00\x00\x00", 16) << size(3, 5, 24, 2);
    QTest::newRow("BMP") << saved(filled({4, 4}, QImage::Format_RGB32), "BMP") << size(0, 0, 0);
    QTest::newRow("no data") << QByteArray() << size(0, 0, 0);
}

// metaflac fills what it is not told from the picture's bytes, or refuses a picture it cannot
// read them from; where it refuses, the geometry is all 0.
void TestPictures::geometryAsMetaflacReadsIt() {
    QFETCH(QByteArray, data);
    QFETCH(PictureGeometry, geometry);
    const PictureGeometry read = pictureGeometry(data);
    QCOMPARE(read.width, geometry.width);
    QCOMPARE(read.height, geometry.height);
    QCOMPARE(read.depth, geometry.depth);
    QCOMPARE(read.colors, geometry.colors);

    const QString flac = m_folder.filePath(QStringLiteral("a.flac"));
    const QString picture = m_folder.filePath(QStringLiteral("picture"));
    TestSupport::writeFile(flac, m_flac);
    TestSupport::writeFile(picture, data);
    // The fields are type, MIME type, description, resolution and file. Type 3 is the front cover;
    // the empty resolution makes metaflac work out the numbers itself.
    const bool imported =
        TestSupport::runsCleanly(QStringLiteral("metaflac"),
                                 {QStringLiteral("--import-picture-from=3||||") + picture, flac});
    // Checks both directions: a picture with a geometry must be accepted, and one with all 0 must
    // be refused.
    QCOMPARE(imported, geometry != PictureGeometry{});
    if (!imported)
        return;
    QProcess list;
    list.start(QStringLiteral("metaflac"),
               {QStringLiteral("--list"), QStringLiteral("--block-type=PICTURE"), flac});
    QVERIFY(list.waitForFinished(30000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    // Static, so the pattern is compiled once for all rows. It needs the four lines directly after
    // one another and in this order.
    static const QRegularExpression fields(
        QStringLiteral("\n  width: (\\d+)\n  height: (\\d+)\n  depth: (\\d+)\n  colors: (\\d+)"));
    const QRegularExpressionMatch match = fields.match(listed);
    QVERIFY2(match.hasMatch(), qPrintable(listed));
    QCOMPARE(match.captured(1).toUInt(), read.width);
    QCOMPARE(match.captured(2).toUInt(), read.height);
    QCOMPARE(match.captured(3).toUInt(), read.depth);
    QCOMPARE(match.captured(4).toUInt(), read.colors);
}

// Each name is the description, or "cover" without one, plus an extension chosen by the data first
// and the MIME type second.
void TestPictures::apeNameAndBack_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("back"); // the description the name stands for

    const QByteArray jpeg = saved(filled({4, 4}, QImage::Format_RGB32), "JPEG");
    const QByteArray png = saved(filled({4, 4}, QImage::Format_RGB32), "PNG");
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00", 16);
    const QString jpegType = QStringLiteral("image/jpeg");
    const QString pngType = QStringLiteral("image/png");
    QTest::newRow("JPEG without a description")
        << QString() << jpeg << jpegType << QStringLiteral("cover.jpg") << QString();
    QTest::newRow("PNG without a description")
        << QString() << png << pngType << QStringLiteral("cover.png") << QString();
    QTest::newRow("GIF without a description") << QString() << gif << QStringLiteral("image/gif")
                                               << QStringLiteral("cover.gif") << QString();
    QTest::newRow("JPEG with a description")
        << QStringLiteral("表紙") << jpeg << jpegType << QStringLiteral("表紙.jpg")
        << QStringLiteral("表紙");
    QTest::newRow("PNG with a description") << QStringLiteral("Back") << png << pngType
                                            << QStringLiteral("Back.png") << QStringLiteral("Back");
    // The extension is added even to a description that has one. Taking off a single ".jpg" then
    // returns "front.jpg"; had the name stayed "front.jpg", it would come back as "front".
    QTest::newRow("a description with an extension")
        << QStringLiteral("front.jpg") << jpeg << jpegType << QStringLiteral("front.jpg.jpg")
        << QStringLiteral("front.jpg");
    QTest::newRow("the data's type, not the MIME type's")
        << QStringLiteral("Bild") << png << jpegType << QStringLiteral("Bild.png")
        << QStringLiteral("Bild");
    // The way back sees the name and the data but no MIME type. Data of unknown type confirms no
    // extension, so ".png" remains part of the description.
    QTest::newRow("the MIME type's, for data of no known type")
        << QStringLiteral("x") << QByteArray("RIFF") << pngType << QStringLiteral("x.png")
        << QStringLiteral("x.png");
    // The one description that does not come back: it reads as the name of none.
    QTest::newRow("the description \"cover\"")
        << QStringLiteral("cover") << jpeg << jpegType << QStringLiteral("cover.jpg") << QString();
}

void TestPictures::apeNameAndBack() {
    QFETCH(QString, description);
    QFETCH(QByteArray, data);
    QFETCH(QString, mimeType);
    QFETCH(QString, name);
    QFETCH(QString, back);
    QCOMPARE(apePictureName(description, data, mimeType), name);
    // Starts from the expected name, so this direction is tested independently of what the first
    // call returned.
    QCOMPARE(descriptionOfApePictureName(name, data), back);
}

void TestPictures::namesOthersWrite_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("none") << QString() << QString();
    QTest::newRow("without an extension") << QStringLiteral("Back") << QStringLiteral("Back");
    QTest::newRow("extension in capitals")
        << QStringLiteral("Cover Art (Front).JPG") << QStringLiteral("Cover Art (Front)");
    // An extension comes off when it fits the data; these rows are read with JPEG bytes, so ".png"
    // stays.
    QTest::newRow("another type's extension")
        << QStringLiteral("folder.png") << QStringLiteral("folder.png");
    QTest::newRow("\"Cover\" in a capital")
        << QStringLiteral("Cover.jpg") << QStringLiteral("Cover");
}

void TestPictures::namesOthersWrite() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    // The first four bytes of a JPEG are enough to settle the type.
    QCOMPARE(descriptionOfApePictureName(name, QByteArray("\xff\xd8\xff\xe0", 4)), description);
}

void TestPictures::apeItemsInTheOrderGiven_data() {
    QTest::addColumn<bool>("id3v1"); // an ID3v1 tag after the APEv2 tag
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("order");

    // TagLib writes them in the order of their names.
    const QStringList written = {QStringLiteral("Artist"), QStringLiteral("Cover Art (Back)"),
                                 QStringLiteral("Cover Art (Front)"), QStringLiteral("Title")};
    QTest::newRow("all, front cover first")
        << false
        << QStringList{QStringLiteral("Cover Art (Front)"), QStringLiteral("Cover Art (Back)"),
                       QStringLiteral("Title"), QStringLiteral("Artist")}
        << QStringList{QStringLiteral("Cover Art (Front)"), QStringLiteral("Cover Art (Back)"),
                       QStringLiteral("Title"), QStringLiteral("Artist")};
    // Keys are matched without regard to case, but the items keep their stored spelling. Those not
    // named follow in the order they had.
    QTest::newRow("some, in any case, the others after them")
        << false << QStringList{QStringLiteral("TITLE"), QStringLiteral("cover art (front)")}
        << QStringList{QStringLiteral("Title"), QStringLiteral("Cover Art (Front)"),
                       QStringLiteral("Artist"), QStringLiteral("Cover Art (Back)")};
    // An ID3v1 tag takes the last 128 bytes, so here the APEv2 footer is not at the end of the
    // file.
    QTest::newRow("before an ID3v1 tag")
        << true << QStringList{QStringLiteral("Cover Art (Front)")}
        << QStringList{QStringLiteral("Cover Art (Front)"), QStringLiteral("Artist"),
                       QStringLiteral("Cover Art (Back)"), QStringLiteral("Title")};
    // An unknown key is no failure: the call must still succeed and leave the order as written.
    QTest::newRow("a key it does not hold")
        << false << QStringList{QStringLiteral("Album")} << written;
}

void TestPictures::apeItemsInTheOrderGiven() {
    QFETCH(bool, id3v1);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, order);
    const QString wav = m_folder.wav(QStringLiteral("a.wav"), 0.2);
    const QString wv = m_folder.filePath(QStringLiteral("a.wv"));
    QVERIFY(TestSupport::runsCleanly(QStringLiteral("wavpack"),
                                     {QStringLiteral("-q"), wav, QStringLiteral("-o"), wv}));
    const QByteArray front = saved(filled({8, 8}, QImage::Format_RGB32), "JPEG");
    const QByteArray back = saved(filled({6, 6}, QImage::Format_RGB32), "PNG");
    // A binary picture item holds the file name, a zero byte and then the image's bytes.
    const auto binary = [](const char *name, const QByteArray &data) {
        const QByteArray value = QByteArray(name) + '\0' + data;
        return TagLib::ByteVector(value.constData(), unsigned(value.size()));
    };
    {
        // The inner scope destroys this object, closing the file before the order is read and
        // changed through other code.
        TagLib::WavPack::File file(QFile::encodeName(wv).constData());
        TagLib::APE::Tag *tag = file.APETag(true);
        tag->setItem("Title",
                     TagLib::APE::Item("Title", TagLib::String("夜明け", TagLib::String::UTF8)));
        // Two values in one item, to show later that moving the item keeps them apart.
        TagLib::StringList artists("A");
        artists.append("B");
        tag->setItem("Artist", TagLib::APE::Item("Artist", artists));
        tag->setItem("Cover Art (Front)",
                     TagLib::APE::Item("Cover Art (Front)", binary("cover.jpg", front), true));
        tag->setItem("Cover Art (Back)",
                     TagLib::APE::Item("Cover Art (Back)", binary("裏.png", back), true));
        if (id3v1)
            file.ID3v1Tag(true)->setTitle("ID3v1");
        QVERIFY(file.save());
    }
    // Pins the starting order, so the check after the call proves a change and not what TagLib
    // wrote anyway.
    QCOMPARE(apeItemOrder(wv),
             (QStringList{QStringLiteral("Artist"), QStringLiteral("Cover Art (Back)"),
                          QStringLiteral("Cover Art (Front)"), QStringLiteral("Title")}));
    const qint64 size = QFileInfo(wv).size();

    QVERIFY(orderApeItems(wv, keys));
    QCOMPARE(apeItemOrder(wv), order);
    // Reordering moves items inside the tag, so the file must neither grow nor shrink.
    QCOMPARE(QFileInfo(wv).size(), size);
    // Every item as it was, for TagLib and for WavPack's own tools.
    TagLib::WavPack::File file(QFile::encodeName(wv).constData(), false);
    QVERIFY(file.isValid() && file.hasAPETag());
    const TagLib::APE::ItemListMap &items = file.APETag()->itemListMap();
    QCOMPARE(items.size(), 4u);
    // TagLib's map holds its keys in capitals, whatever spelling the file has.
    QCOMPARE(tagLibText(items["TITLE"].toString()), QStringLiteral("夜明け"));
    QCOMPARE(tagLibText(items["ARTIST"].values().toString("|")), QStringLiteral("A|B"));
    QCOMPARE(items["COVER ART (FRONT)"].binaryData(), binary("cover.jpg", front));
    QCOMPARE(items["COVER ART (BACK)"].binaryData(), binary("裏.png", back));
    QCOMPARE(file.hasID3v1Tag(), id3v1);
    // The -v option decodes the audio and checks it without writing a file, so this shows the
    // audio survived the rewriting of the tag.
    QVERIFY(TestSupport::runsCleanly(QStringLiteral("wvunpack"),
                                     {QStringLiteral("-q"), QStringLiteral("-v"), wv}));
}

// QImage and its writer work without a GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_Pictures.moc"
