// Tags, pictures and cue sheets carried into WavPack from FLAC, WAV, AIFF and DSF, and back into
// FLAC, as a batch runs the real tools: the sources are tagged here with metaflac and TagLib, the
// outputs read with WavPack's own tools and metaflac, field by field and pictures byte by byte.

#include "AudioFiles.h"
#include "BatchFixture.h"
#include "CarriedTags.h"
#include "TagReading.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>

#include <memory>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <algorithm>

using TestSupport::fileContents;
using TestSupport::filesIn;

namespace {

// Where a FLAC source keeps its cue sheet: as a CUESHEET metadata block, as a CUESHEET Vorbis
// comment, or not at all. metaflacTags acts on it when tagging, and the test uses the same value
// to decide which cue sheet checks apply.
enum class CueSource { None, FlacBlock, FlacTag };

// Given to a FLAC source beside its real fields, then expected to be absent from the log and from
// the FLAC unpacked at the end.
const QString ChannelMaskKey = QStringLiteral("WAVEFORMATEXTENSIBLE_CHANNEL_MASK");

// Runs a tool to its end and returns its standard output as raw bytes. Standard error stays in its
// own channel, so a tool's messages cannot mix with the tag text that the callers compare.
QByteArray run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // A timeout, or a program that cannot be started, only warns. The caller then gets whatever
    // output there was, so it is the comparison in the test that has to fail.
    if (!process.waitForFinished(60000))
        qWarning("%s did not finish", qPrintable(program));
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

// Picture data that players would take for a JPEG, different for each seed.
QByteArray jpeg(qsizetype size, int seed) {
    // The literal is read up to its terminating zero, which works because none of the four bytes
    // is zero. They are a JPEG's start marker and the marker of its first segment; what follows is
    // noise, so nothing can decode this as an image.
    QByteArray data("\xff\xd8\xff\xe0");
    data.reserve(size);
    // Unsigned arithmetic wraps without undefined behaviour, so a seed gives the same bytes on
    // every run and platform.
    quint32 state = quint32(seed) * 2654435761u + 1;
    while (data.size() < size) {
        // A linear congruential generator. The byte is taken from bits 16 to 23 because the lowest
        // bits of such a generator repeat after very few steps.
        state = state * 1103515245u + 12345u;
        data.append(char(state >> 16));
    }
    return data;
}

// Makes a picture whose bytes depend on its type and size, so that two pictures swapped on the way
// are noticed. Type 3 with 30000 bytes gets seed 21 + 27 = 48, and type 4 with 12000 bytes gets 28
// + 69 = 97.
TagPicture picture(int type, qsizetype size, const char *description = "") {
    return {type, QStringLiteral("image/jpeg"), QString::fromUtf8(description),
            jpeg(size, type * 7 + int(size % 97))};
}

// Text of at least the given number of UTF-8 bytes, made of whole lines, so it can run over by
// part of a line. The lines are numbered, which makes a lost or repeated stretch visible, and each
// holds Japanese, Cyrillic and an emoji that takes two UTF-16 units in a QString.
QString lyrics(qsizetype bytes) {
    QString text;
    // The size is measured in UTF-8 and not in QString units, because most of these characters
    // take more than one byte there.
    for (int line = 1; text.toUtf8().size() < bytes; ++line)
        text += QStringLiteral("%1 行目: 夜明けの歌、Рассвет, 🌅 dawn\n").arg(line);
    return text;
}

// A cue sheet for a FLAC of two seconds: two tracks of a second.
QString flacCueSheet(const QString &fileName) {
    // Positions are minutes, seconds and frames of 1/75 second, so 00:01:00 is one second in. The
    // text ends with a line end and has five lines, the number the test expects in the log.
    return QStringLiteral("FILE \"%1\" WAVE\n"
                          "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n")
        .arg(fileName);
}

// Tags a FLAC in a single metaflac call. Values, pictures and the sheet are passed as files, so
// line breaks and non-ASCII text in a value do not depend on how a command line is encoded. The
// files lie beside the FLAC and are removed before returning, since tests look at what the folder
// holds.
bool metaflacTags(const QString &path, const QList<TagField> &fields,
                  const QList<TagPicture> &pictures, CueSource cue) {
    const QString folder = QFileInfo(path).path();
    QStringList arguments;
    int extra = 0;
    // Each call takes the next number, so no argument overwrites the file of an earlier one, and
    // the final count tells the clean-up loop how far to go.
    const auto fromFile = [&](const QByteArray &bytes) {
        const QString file = folder + QStringLiteral("/metaflac-%1").arg(++extra);
        TestSupport::writeFile(file, bytes);
        return file;
    };
    // A field with several values becomes several comments with the same key, in order. ARTIST
    // with three names, for example, gives three ARTIST comments.
    for (const TagField &field : fields) {
        for (const QString &value : field.values)
            arguments << QStringLiteral("--set-tag-from-file=%1=%2")
                             .arg(field.key, fromFile(value.toUtf8()));
    }
    // The size and depth are stated as 1x1x24 because metaflac would otherwise read them from the
    // image, and this data is no real image. The type is filled in first and the other parts in
    // one call, so a percent sign in a description is not taken for a placeholder.
    for (const TagPicture &p : pictures)
        arguments << QStringLiteral("--import-picture-from=%1|%2|%3|1x1x24|%4")
                         .arg(p.type)
                         .arg(p.mimeType, p.description, fromFile(p.data));
    // The sheet names the FLAC itself, which is also the text expected back from the WavPack file
    // and from the restored FLAC.
    const QByteArray sheet = flacCueSheet(QFileInfo(path).fileName()).toUtf8();
    // A CUESHEET block keeps track and index positions but no FILE line, while the tag below keeps
    // the sheet's text word for word.
    if (cue == CueSource::FlacBlock)
        arguments << QStringLiteral("--import-cuesheet-from=") + fromFile(sheet);
    if (cue == CueSource::FlacTag)
        arguments << QStringLiteral("--set-tag-from-file=CUESHEET=") + fromFile(sheet);
    arguments << path;
    // The result is held until the helper files are gone, so a failed call leaves none behind
    // either.
    const bool tagged = TestSupport::runsCleanly(QStringLiteral("metaflac"), arguments);
    for (int i = 1; i <= extra; ++i)
        QFile::remove(folder + QStringLiteral("/metaflac-%1").arg(i));
    return tagged;
}

// toStdString gives UTF-8, and TagLib has to be told so: it takes a narrow string for Latin-1 by
// default.
TagLib::String tagLibText(const QString &text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

// The values of a field go into one list under its key, which is how TagLib represents a field
// with several values.
TagLib::PropertyMap propertyMap(const QList<TagField> &fields) {
    TagLib::PropertyMap properties;
    for (const TagField &field : fields) {
        TagLib::StringList values;
        for (const QString &value : field.values)
            values.append(tagLibText(value));
        properties.insert(tagLibText(field.key), values);
    }
    return properties;
}

// Fills an ID3v2 tag in memory. For a WAV or AIFF it is the tag of an open file, which the caller
// has to save; for a DSF it is a free-standing one, which the caller renders.
void fillId3(TagLib::ID3v2::Tag &tag, const QList<TagField> &fields,
             const QList<TagPicture> &pictures) {
    tag.setProperties(propertyMap(fields));
    for (const TagPicture &p : pictures) {
        // Allocated without a matching delete because addFrame hands the frame to the tag, which
        // destroys it.
        auto *frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::Type(p.type));
        frame->setMimeType(tagLibText(p.mimeType));
        frame->setDescription(tagLibText(p.description));
        frame->setPicture(TagLib::ByteVector(p.data.constData(), unsigned(p.data.size())));
        tag.addFrame(frame);
    }
}

// Overwrites eight existing bytes with a 64-bit number, lowest byte first, so 0x0102 is stored as
// 02 01 and six zeros. The array has to reach at least to at + 8, as nothing is appended.
void putLeAt(QByteArray &bytes, qsizetype at, quint64 value) {
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// A DSF's ID3v2 tag follows its data chunk; the header says where it starts.
bool appendDsfTag(const QString &path, const QByteArray &tag) {
    QByteArray file = fileContents(path);
    // A file without the DSF signature is refused before anything is written.
    if (!file.startsWith("DSD "))
        return false;
    // The place of the tag is the file's size before the tag is added, and the total size at
    // offset 12 is the size after it, so the order of these three steps matters. With 1000 bytes
    // of audio file and a tag of 200, the header gets 1000 here and 1200 there.
    putLeAt(file, 20, quint64(file.size()));
    file += tag;
    putLeAt(file, 12, quint64(file.size()));
    TestSupport::writeFile(path, file);
    return true;
}

// Writes the source's tags as its format keeps them: metaflac for FLAC, TagLib's ID3v2 for the
// others, or a WAV's LIST INFO chunk.
bool tagSource(const QString &path, const QList<TagField> &fields,
               const QList<TagPicture> &pictures, CueSource cue, bool infoChunk = false) {
    const QString extension = QFileInfo(path).suffix().toLower();
    const std::string name = QFile::encodeName(path).toStdString();
    // FLAC is handled before the check for empty lists, because it may have a cue sheet to store
    // even without fields or pictures. For the other formats the cue argument has no effect.
    if (extension == QLatin1String("flac"))
        return metaflacTags(path, fields, pictures, cue);
    // With nothing to store the file is not opened by TagLib at all, so the row for a WAV without
    // tags really starts from the file as it was generated.
    if (fields.isEmpty() && pictures.isEmpty())
        return true;
    if (extension == QLatin1String("wav")) {
        TagLib::RIFF::WAV::File file(name.c_str());
        // This branch stores the text fields only; pictures are written just in the ID3v2 case.
        if (infoChunk)
            file.InfoTag()->setProperties(propertyMap(fields));
        else
            fillId3(*file.ID3v2Tag(), fields, pictures);
        return file.save();
    }
    if (extension == QLatin1String("aiff")) {
        TagLib::RIFF::AIFF::File file(name.c_str());
        fillId3(*file.tag(), fields, pictures);
        return file.save();
    }
    // The DSF case builds the tag on its own, renders it to bytes and appends them by hand. A file
    // of another kind that falls through to here is turned away by appendDsfTag's signature check.
    TagLib::ID3v2::Tag tag;
    fillId3(tag, fields, pictures);
    const TagLib::ByteVector rendered = tag.render();
    return appendDsfTag(path, QByteArray(rendered.data(), qsizetype(rendered.size())));
}

// The text of one APEv2 item as wvunpack prints it. The option against UTF-8 conversion matters:
// without it the tool may convert the text to the local character set, and fromUtf8 would then
// misread it.
QString wvText(const QString &wv, const QString &key) {
    return QString::fromUtf8(
        run(QStringLiteral("wvunpack"), {QStringLiteral("-q"), QStringLiteral("--no-utf8-convert"),
                                         QStringLiteral("-x"), key, wv}));
}

// wvunpack's summary with the tag listing, from which the tests take the number of APEv2 items and
// the values of an item that has several.
QString wvSummary(const QString &wv) {
    return QString::fromUtf8(run(QStringLiteral("wvunpack"),
                                 {QStringLiteral("-ss"), QStringLiteral("--no-utf8-convert"), wv}));
}

// wvunpack names the file it extracts into relative to the WavPack file's folder.
QByteArray wvBinary(const QString &wv, const QString &key) {
    // Extracts one binary item to a file and returns its bytes. The working directory is set for
    // the tool because of the relative name, which is why this does not go through run.
    const QFileInfo info(wv);
    const QString out = info.path() + QStringLiteral("/extracted.bin");
    // Removed before as well as after, so an extraction that writes nothing cannot be mistaken for
    // a good one by finding the previous picture.
    QFile::remove(out);
    QProcess process;
    process.setWorkingDirectory(info.path());
    process.start(QStringLiteral("wvunpack"),
                  {QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("-xx"),
                   key + QStringLiteral("=extracted.bin"), info.fileName()});
    if (!process.waitForFinished(60000))
        qWarning("wvunpack did not finish");
    const QByteArray data = fileContents(out);
    QFile::remove(out);
    return data;
}

// The embedded cue sheet as wvunpack prints it, kept in UTF-8 for the same reason as in wvText.
QString wvCueSheet(const QString &wv) {
    return QString::fromUtf8(
        run(QStringLiteral("wvunpack"),
            {QStringLiteral("-q"), QStringLiteral("--no-utf8-convert"), QStringLiteral("-c"), wv}));
}

// Appends a chunk to a RIFF file and counts it in the file's size.
void appendRiffChunk(const QString &path, const QByteArray &id, const QByteArray &data) {
    // The identifier has to be four bytes long and the data of even length, as no padding byte is
    // added.
    QByteArray file = fileContents(path);
    file += id;
    TestSupport::putLe(file, quint32(data.size()), 4);
    file += data;
    // The size at offset 4 leaves out the first eight bytes of the file. A file of 1000 bytes with
    // a 32-byte chunk grows to 1040 and gets 1032 there.
    QByteArray size;
    TestSupport::putLe(size, quint32(file.size() - 8), 4);
    file.replace(4, 4, size);
    TestSupport::writeFile(path, file);
}

// Qt sets a file's time only through an open file. ReadWrite is used because opening with
// WriteOnly alone would empty it.
bool setModified(const QString &path, const QDateTime &time) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A cover as players meet it: a real image, its MIME type, its description, the name its APEv2
// item is to keep and the codec ffprobe is to see in it.
struct Cover {
    // The picture type number shared by FLAC and ID3v2: 3 is the front cover, 4 the back and 5 a
    // leaflet page. The test subtracts 3 from it to find the APEv2 key.
    int type = 3;
    QByteArray data{};
    QString mimeType{};
    QString description{};
    // An expected result, like the codec below; importCovers passes neither of them to metaflac.
    QString apeName{};
    QString codec{};
};

// Draws a colour gradient and saves it in the wanted format and pixel layout. The layout decides
// the depth and number of colours that metaflac finds in the image, which should come back
// unchanged in the restored FLAC.
Cover cover(int type, const char *format, QImage::Format pixels, QSize size,
            const QString &description, const QString &apeName) {
    // Drawn with full colours first and converted later, because setPixel on an indexed image
    // expects a palette index instead of a colour.
    QImage image(size, QImage::Format_ARGB32);
    // qRgba keeps only the low eight bits of each channel, so larger values wrap: with type 3, x =
    // 47 gives 426, which is stored as 170. The type shifts the red channel, and the alpha channel
    // is partly transparent throughout.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 9 + type, y * 5, 200 - x, 100 + y));
    }
    // Threshold dithering maps each pixel by itself instead of spreading its error to its
    // neighbours. The result has a palette, so the saved PNG is an indexed one.
    if (pixels == QImage::Format_Indexed8)
        image = image.convertToFormat(pixels, Qt::ThresholdDither);
    else
        image = image.convertToFormat(pixels);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Stops the whole test program, since a cover that could not be encoded would make the later
    // checks meaningless.
    if (!image.save(&buffer, format))
        qFatal("cannot save a %s", format);
    // Only the exact name JPEG is taken for one; any other format name is described as PNG.
    const bool jpeg = qstrcmp(format, "JPEG") == 0;
    return {type,        data,    jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"),
            description, apeName, jpeg ? QStringLiteral("mjpeg") : QStringLiteral("png")};
}

// Each picture imported by metaflac, which reads its size and colours from the image itself.
bool importCovers(const QString &flac, const QList<Cover> &covers) {
    // The covers become PICTURE blocks in the order of the list, and the tests rely on that order
    // when they compare blocks and streams by index. The size part between the bars is left empty,
    // which is what makes metaflac look into the image.
    QStringList arguments;
    for (qsizetype i = 0; i < covers.size(); ++i) {
        const QString file = QFileInfo(flac).path() + QStringLiteral("/cover-%1").arg(i);
        TestSupport::writeFile(file, covers[i].data);
        arguments << QStringLiteral("--import-picture-from=%1|%2|%3||%4")
                         .arg(covers[i].type)
                         .arg(covers[i].mimeType, covers[i].description, file);
    }
    const bool imported = TestSupport::runsCleanly(QStringLiteral("metaflac"), arguments << flac);
    // The numbered files go whether or not the import worked, so they cannot show up among the
    // batch's results.
    for (qsizetype i = 0; i < covers.size(); ++i)
        QFile::remove(QFileInfo(flac).path() + QStringLiteral("/cover-%1").arg(i));
    return imported;
}

// metaflac's listing of each PICTURE block, in the file's order, without the block's number and
// place: type, MIME type, description, width, height, depth, colours and the data, dumped.
QStringList pictureBlocks(const QString &flac) {
    const QString list = QString::fromUtf8(
        run(QStringLiteral("metaflac"),
            {QStringLiteral("--list"), QStringLiteral("--block-type=PICTURE"), flac}));
    QStringList blocks;
    // Each piece after a heading is one block. The empty piece before the first heading is
    // skipped, so the number of pieces is the number of pictures.
    for (const QString &block :
         list.split(QStringLiteral("METADATA block #"), Qt::SkipEmptyParts)) {
        QStringList lines = block.split(QLatin1Char('\n'));
        // What is left of the heading is the block's number, such as 2, which depends on the other
        // blocks in the file and would make equal pictures compare as different.
        lines.removeFirst();
        lines.removeIf(
            [](const QString &line) { return line.startsWith(QLatin1String("  is last:")); });
        blocks << lines.join(QLatin1Char('\n'));
    }
    return blocks;
}

// The streams ffprobe sees after the audio: codec, whether it is an attached picture, and its
// tags.
struct Stream {
    QString codec;
    bool attachedPicture = false;
    // For a WavPack file the test looks up the APEv2 item's key here and expects the picture's
    // stored file name as the value.
    QVariantMap tags;
};

QList<Stream> picturesFfprobeSees(const QString &file) {
    const QByteArray json = run(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,codec_name:stream_disposition=attached_pic:stream_tags"),
         QStringLiteral("-of"), QStringLiteral("json"), file});
    QList<Stream> streams;
    // Output that is no valid JSON gives an empty list, so a failing ffprobe shows up as a wrong
    // number of streams in the callers. The order of the streams is kept, as they are compared by
    // index.
    for (const QJsonValue &stream :
         QJsonDocument::fromJson(json)[QLatin1String("streams")].toArray()) {
        if (stream[QLatin1String("codec_type")].toString() == QLatin1String("audio"))
            continue;
        streams << Stream{
            stream[QLatin1String("codec_name")].toString(),
            stream[QLatin1String("disposition")][QLatin1String("attached_pic")].toInt() == 1,
            stream[QLatin1String("tags")].toObject().toVariantMap()};
    }
    return streams;
}

} // namespace

// The data functions use these types as table columns, and Qt Test stores the cells as meta types.
Q_DECLARE_METATYPE(Cover)
Q_DECLARE_METATYPE(QList<Cover>)
Q_DECLARE_METATYPE(CueSource)
Q_DECLARE_METATYPE(ExistingFiles)
Q_DECLARE_METATYPE(QList<TagField>)
Q_DECLARE_METATYPE(QList<TagPicture>)

class TestTags : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each row of each test, not once per test, so rows may use the same
    // file names without finding one another's results.
    void init();
    void carriedIntoWavPackAndBack_data();
    void carriedIntoWavPackAndBack();
    void coversEveryPlayerShows_data();
    void coversEveryPlayerShows();
    void cueSheetInAnyEncoding_data();
    void cueSheetInAnyEncoding();
    void sourceGoesOnlyAfterTagsReadBack_data();
    void sourceGoesOnlyAfterTagsReadBack();
    void breakLeavesNoHalfTaggedFile();
    void runGoneWhileTagging();
    void cueSheetBesideTheRestoredFile_data();
    void cueSheetBesideTheRestoredFile();

private:
    TestSupport::InputFolder m_folder;
};

void TestTags::init() {
    QVERIFY(m_folder.renew());
}

// Each row gives what goes into the source and what should be found at two stages: the APEv2 items
// in the WavPack file, then the Vorbis comments after unpacking. An empty list at either stage
// ends the test there.
void TestTags::carriedIntoWavPackAndBack_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<TagField>>("fields");
    QTest::addColumn<QList<TagPicture>>("pictures");
    QTest::addColumn<CueSource>("cue");
    QTest::addColumn<bool>("infoChunk"); // a WAV's tags in a LIST INFO chunk, not ID3v2
    // The APEv2 text items the output holds, besides pictures and the cue sheet.
    QTest::addColumn<QList<TagField>>("apeItems");
    // The Vorbis comments of the FLAC unpacked from it; none where FLAC cannot hold the audio.
    QTest::addColumn<QList<TagField>>("flacFields");

    const QString longLyrics = lyrics(40 * 1024);
    // Fifteen fields that become thirteen APEv2 items, because the number and total of tracks and
    // of discs are each merged: 3 and 12 become the single item 3/12. Unpacking has to separate
    // them again, so this list is also the expected result.
    const QList<TagField> flacFields = {
        {QStringLiteral("TITLE"), {QStringLiteral("夜明けの歌")}},
        {QStringLiteral("ARTIST"),
         {QStringLiteral("山田 花子"), QStringLiteral("Алиса Петрова"), QStringLiteral("🎸 Band")}},
        {QStringLiteral("ALBUMARTIST"), {QStringLiteral("Various Artists")}},
        {QStringLiteral("ALBUM"), {QStringLiteral("Песни 🌅")}},
        {QStringLiteral("TRACKNUMBER"), {QStringLiteral("3")}},
        {QStringLiteral("TRACKTOTAL"), {QStringLiteral("12")}},
        {QStringLiteral("DISCNUMBER"), {QStringLiteral("1")}},
        {QStringLiteral("DISCTOTAL"), {QStringLiteral("2")}},
        {QStringLiteral("DATE"), {QStringLiteral("2024")}},
        {QStringLiteral("LYRICS"), {longLyrics}},
        {QStringLiteral("REPLAYGAIN_TRACK_GAIN"), {QStringLiteral("-7.12 dB")}},
        {QStringLiteral("REPLAYGAIN_TRACK_PEAK"), {QStringLiteral("0.988525")}},
        {QStringLiteral("REPLAYGAIN_ALBUM_GAIN"), {QStringLiteral("-6.50 dB")}},
        {QStringLiteral("REPLAYGAIN_ALBUM_PEAK"), {QStringLiteral("0.999969")}},
        {QStringLiteral("MOOD"), {QStringLiteral("静か")}},
    };
    // Starts with the same four fields in the same order as the list above. The row with the large
    // cover takes the first four of both, so a change to the start of one list needs the same
    // change in the other.
    const QList<TagField> flacApe = {
        {QStringLiteral("Title"), {QStringLiteral("夜明けの歌")}},
        {QStringLiteral("Artist"),
         {QStringLiteral("山田 花子"), QStringLiteral("Алиса Петрова"), QStringLiteral("🎸 Band")}},
        {QStringLiteral("Album Artist"), {QStringLiteral("Various Artists")}},
        {QStringLiteral("Album"), {QStringLiteral("Песни 🌅")}},
        {QStringLiteral("Track"), {QStringLiteral("3/12")}},
        {QStringLiteral("Disc"), {QStringLiteral("1/2")}},
        {QStringLiteral("Year"), {QStringLiteral("2024")}},
        {QStringLiteral("Lyrics"), {longLyrics}},
        {QStringLiteral("REPLAYGAIN_TRACK_GAIN"), {QStringLiteral("-7.12 dB")}},
        {QStringLiteral("REPLAYGAIN_TRACK_PEAK"), {QStringLiteral("0.988525")}},
        {QStringLiteral("REPLAYGAIN_ALBUM_GAIN"), {QStringLiteral("-6.50 dB")}},
        {QStringLiteral("REPLAYGAIN_ALBUM_PEAK"), {QStringLiteral("0.999969")}},
        {QStringLiteral("MOOD"), {QStringLiteral("静か")}},
    };
    // The second cover has an empty description, so both cases pass through the same row.
    const QList<TagPicture> covers = {picture(3, 30000, "front.jpg"), picture(4, 12000)};

    // flac's own record of a WAVE_FORMAT_EXTENSIBLE source's channel layout goes nowhere.
    const QList<TagField> withChannelMask =
        flacFields + QList<TagField>{{ChannelMaskKey, {QStringLiteral("0x0003")}}};
    // The mask is in the source's fields but not in the two expected lists. The WavPack file
    // should hold 13 text items, 2 pictures and the cue sheet, 16 items in all.
    QTest::newRow("FLAC, every kind of field, two covers, a CUESHEET block")
        << "Album.flac" << withChannelMask << covers << CueSource::FlacBlock << false << flacApe
        << flacFields;
    // The cover exceeds 1 MB, so the log has to mention the limit, yet the picture must still
    // arrive complete. The items expected are 4 + 1 + 1 = 6.
    QTest::newRow("FLAC, a 2 MB cover, a CUESHEET tag")
        << "Big.flac" << flacFields.mid(0, 4) << QList<TagPicture>{picture(3, 2 * 1024 * 1024)}
        << CueSource::FlacTag << false << flacApe.mid(0, 4) << flacFields.mid(0, 4);

    // ID3v2 keeps a track's number and count in one frame.
    const QList<TagField> id3Fields = {
        {QStringLiteral("TITLE"), {QStringLiteral("夜明けの歌")}},
        {QStringLiteral("ARTIST"), {QStringLiteral("山田 花子"), QStringLiteral("Алиса")}},
        {QStringLiteral("ALBUMARTIST"), {QStringLiteral("Various Artists")}},
        {QStringLiteral("TRACKNUMBER"), {QStringLiteral("5/9")}},
        {QStringLiteral("DATE"), {QStringLiteral("1999")}},
        {QStringLiteral("REPLAYGAIN_TRACK_GAIN"), {QStringLiteral("-3.00 dB")}},
    };
    // The track stays in the form 5/9 here, since an APEv2 item holds number and count together
    // just as the ID3v2 frame does.
    const QList<TagField> id3Ape = {
        {QStringLiteral("Title"), {QStringLiteral("夜明けの歌")}},
        {QStringLiteral("Artist"), {QStringLiteral("山田 花子"), QStringLiteral("Алиса")}},
        {QStringLiteral("Album Artist"), {QStringLiteral("Various Artists")}},
        {QStringLiteral("Track"), {QStringLiteral("5/9")}},
        {QStringLiteral("Year"), {QStringLiteral("1999")}},
        {QStringLiteral("REPLAYGAIN_TRACK_GAIN"), {QStringLiteral("-3.00 dB")}},
    };
    // Vorbis comments keep the two numbers apart, so 5/9 comes back as TRACKNUMBER 5 and
    // TRACKTOTAL 9. The index 3 is the place of TRACKNUMBER in id3Fields and has to follow any
    // change of order there.
    QList<TagField> id3Back = id3Fields;
    id3Back[3] = {QStringLiteral("TRACKNUMBER"), {QStringLiteral("5")}};
    id3Back.append({QStringLiteral("TRACKTOTAL"), {QStringLiteral("9")}});
    // The DSF row has no expected FLAC fields and ends after the WavPack checks, because its
    // one-bit audio does not fit into FLAC.
    for (const char *file : {"Song.wav", "Song.aiff", "Song.dsf"})
        QTest::newRow(QByteArray("ID3v2 in ") + file)
            << file << id3Fields << QList<TagPicture>{picture(3, 5000, "cover")} << CueSource::None
            << false << id3Ape << (QByteArray(file).endsWith(".dsf") ? QList<TagField>() : id3Back);
    // The empty list of APEv2 items makes the test check that no tag was written and that the log
    // says nothing about tags.
    QTest::newRow("WAV without tags")
        << "Plain.wav" << QList<TagField>() << QList<TagPicture>() << CueSource::None << false
        << QList<TagField>() << QList<TagField>();
    // INFO holds one value per key.
    const QList<TagField> infoFields = {
        {QStringLiteral("TITLE"), {QStringLiteral("夜明けの歌")}},
        {QStringLiteral("ARTIST"), {QStringLiteral("Алиса")}},
        {QStringLiteral("ALBUM"), {QStringLiteral("Songs")}},
        {QStringLiteral("DATE"), {QStringLiteral("2001")}},
    };
    const QList<TagField> infoApe = {
        {QStringLiteral("Title"), {QStringLiteral("夜明けの歌")}},
        {QStringLiteral("Artist"), {QStringLiteral("Алиса")}},
        {QStringLiteral("Album"), {QStringLiteral("Songs")}},
        {QStringLiteral("Year"), {QStringLiteral("2001")}},
    };
    // The only row that sets the flag for the INFO chunk. It has no pictures, and its fields come
    // back from FLAC under the keys they started with.
    QTest::newRow("LIST INFO in WAV") << "Info.wav" << infoFields << QList<TagPicture>()
                                      << CueSource::None << true << infoApe << infoFields;
}

void TestTags::carriedIntoWavPackAndBack() {
    QFETCH(QString, file);
    QFETCH(QList<TagField>, fields);
    QFETCH(QList<TagPicture>, pictures);
    QFETCH(CueSource, cue);
    QFETCH(bool, infoChunk);
    QFETCH(QList<TagField>, apeItems);
    QFETCH(QList<TagField>, flacFields);
    const QString source = m_folder.filePath(file);
    const bool flac = file.endsWith(QLatin1String(".flac"));
    // The FLAC lasts two seconds because its cue sheet starts a second track after the first
    // second. The DSF is written with one bit per sample, the WAV and AIFF with sixteen.
    QVERIFY(flac ? TestSupport::writeFlac(source, 2.0, 2, 16, 44100)
                 : TestSupport::writeAudioFile(source, 1.0, 2, file.endsWith(".dsf") ? 1 : 16));
    QVERIFY(tagSource(source, fields, pictures, cue, infoChunk));

    // The settings are left as they are for this first half, which packs into WavPack; the second
    // half switches the same batch to unpacking.
    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QString log = batch.jobs.logText(0);
    QVERIFY2(batch.statuses() == QStringList{Status::Done}, qPrintable(log));
    const QString wv =
        m_folder.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".wv"));
    const QString summary = wvSummary(wv);
    if (apeItems.isEmpty()) {
        // The tool's own file: no tag, and no word of tags in the log.
        QVERIFY2(!summary.contains(QStringLiteral("APEv2")), qPrintable(summary));
        QVERIFY2(!log.contains(QStringLiteral("タグ")), qPrintable(log));
        return;
    }
    // The first number counts text items only, while pictures and the cue sheet are named
    // separately. The first FLAC row therefore expects 13 items, 2 pictures and the sheet.
    const QString summaryLine =
        cue == CueSource::None
            ? QStringLiteral("タグ %1 項目、画像 %2 枚を引き継ぎました")
                  .arg(apeItems.size())
                  .arg(pictures.size())
            : QStringLiteral("タグ %1 項目、画像 %2 枚、キューシートを引き継ぎました")
                  .arg(apeItems.size())
                  .arg(pictures.size());
    QVERIFY2(log.contains(summaryLine), qPrintable(log));
    // Compared in both directions: the note about the limit must appear for a picture of more than
    // 1024 * 1024 bytes and must not appear for smaller ones.
    const bool huge = std::any_of(pictures.begin(), pictures.end(),
                                  [](const TagPicture &p) { return p.data.size() > 1024 * 1024; });
    QCOMPARE(log.contains(QStringLiteral("上限 1 MB を超えます")), huge);
    QVERIFY2(!log.contains(ChannelMaskKey), qPrintable(log));
    // A sheet the source's tags held: its five lines, nothing converted.
    QCOMPARE(log.contains(QStringLiteral("キューシート: 5 行\n")), cue != CueSource::None);
    // The tool counts pictures and the cue sheet as items too, unlike the log line above.
    const qsizetype items = apeItems.size() + pictures.size() + (cue == CueSource::None ? 0 : 1);
    QVERIFY2(summary.contains(QStringLiteral("APEv2 tag items:   %1").arg(items)),
             qPrintable(summary));
    for (const TagField &item : apeItems) {
        QVERIFY2(
            log.contains(QStringLiteral("タグ %1: 値 %2 個").arg(item.key).arg(item.values.size())),
            qPrintable(item.key));
        // An item with one value is read directly. One with several is looked up in the summary,
        // where wvunpack shows the values joined by backslashes, so their order is checked as
        // well. Key and values are escaped because the backslashes would otherwise act as part of
        // the pattern.
        if (item.values.size() == 1)
            QCOMPARE(wvText(wv, item.key), item.values.first());
        else
            QVERIFY2(
                summary.contains(QRegularExpression(
                    QStringLiteral("\n%1: +%2\n")
                        .arg(QRegularExpression::escape(item.key),
                             QRegularExpression::escape(item.values.join(QLatin1Char('\\')))))),
                qPrintable(summary));
    }
    // Indexed by picture type minus 3, so the rows of this test may only use types 3 and 4.
    const QStringList apePictureNames = {QStringLiteral("Cover Art (Front)"),
                                         QStringLiteral("Cover Art (Back)")};
    for (const TagPicture &p : pictures)
        QVERIFY(wvBinary(wv, apePictureNames.at(p.type - 3)) == p.data);
    // Both kinds of source give the same text here. For the one with a CUESHEET block this means
    // that the FILE line, which the block does not hold, has to be supplied during packing.
    if (cue != CueSource::None)
        QCOMPARE(QString::fromUtf8(run(QStringLiteral("wvunpack"),
                                       {QStringLiteral("-q"), QStringLiteral("-c"), wv})),
                 flacCueSheet(file));

    // Reached with an empty list by the DSF row, which has nothing to unpack into FLAC.
    if (flacFields.isEmpty())
        return;

    // And back into FLAC.
    QVERIFY(QFile::remove(source));
    // Clears the finished packing job, so that entry 0 and the list of statuses below belong to
    // the unpacking job. The source was removed first because the restored FLAC of a FLAC source
    // takes its exact name.
    batch.jobs.clear();
    batch.settings.activeTab = UnpackTab;
    batch.settings.unpackFormat = UnpackFormat::Flac;
    batch.add({wv});
    QVERIFY(batch.runToEnd());
    log = batch.jobs.logText(0);
    QVERIFY2(batch.statuses() == QStringList{Status::Done}, qPrintable(log));
    const QString back =
        m_folder.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".flac"));
    // metaflac prints one line per comment, in the file's order, so missing, extra and reordered
    // values of a key all make the texts differ. The lyrics end with a line break of their own,
    // and the tool's is added after it.
    for (const TagField &field : flacFields) {
        const QString shown = QString::fromUtf8(
            run(QStringLiteral("metaflac"), {QStringLiteral("--show-tag=") + field.key, back}));
        QString expected;
        for (const QString &value : field.values)
            expected += field.key + QLatin1Char('=') + value + QLatin1Char('\n');
        QCOMPARE(shown, expected);
    }
    // The comparisons just above have shown that metaflac can read this file, so empty output here
    // means that the comment is not there.
    QCOMPARE(
        run(QStringLiteral("metaflac"), {QStringLiteral("--show-tag=") + ChannelMaskKey, back}),
        QByteArray());
    // The restored FLAC has the sheet as a tag, whichever way the source kept it. The sheet's own
    // final line end is followed by the one metaflac prints.
    if (cue != CueSource::None)
        QCOMPARE(QString::fromUtf8(run(QStringLiteral("metaflac"),
                                       {QStringLiteral("--show-tag=CUESHEET"), back})),
                 QStringLiteral("CUESHEET=") + flacCueSheet(file) + QLatin1Char('\n'));
    const QString list = QString::fromUtf8(
        run(QStringLiteral("metaflac"),
            {QStringLiteral("--list"), QStringLiteral("--block-type=PICTURE"), back}));
    // Each PICTURE block's number, then its picture's type (after the block's own type line).
    static const QRegularExpression block(QStringLiteral(
        "METADATA block #(\\d+)\n  type: 6 \\(PICTURE\\)\n(?:.*\n)*?  type: (\\d+) "));
    QList<TagPicture> found;
    // The captured block number is what metaflac needs to export a picture, and the captured type
    // is the picture's own, not the type 6 that marks every PICTURE block.
    for (const QRegularExpressionMatch &match : block.globalMatch(list)) {
        const QString out = m_folder.filePath(QStringLiteral("picture.bin"));
        QVERIFY(TestSupport::runsCleanly(QStringLiteral("metaflac"),
                                         {QStringLiteral("--block-number=") + match.captured(1),
                                          QStringLiteral("--export-picture-to=") + out, back}));
        // Only type and bytes are filled in, because the comparison below uses nothing else.
        found << TagPicture{.type = match.captured(2).toInt(), .data = fileContents(out)};
        QVERIFY(QFile::remove(out));
    }
    // The equal count and the search for each source picture belong together: the search alone
    // would accept additional pictures. Their order does not matter here; coversEveryPlayerShows
    // checks it.
    QCOMPARE(found.size(), pictures.size());
    for (const TagPicture &p : pictures)
        QVERIFY(std::any_of(found.begin(), found.end(), [&p](const TagPicture &f) {
            return f.type == p.type && f.data == p.data;
        }));
}

// Each cover states the file name its APEv2 item should carry: the description plus the extension
// of the image type, or the word cover plus that extension where there is no description.
void TestTags::coversEveryPlayerShows_data() {
    QTest::addColumn<QList<Cover>>("covers"); // in the source's order

    const QString none;
    QTest::newRow("JPEG front without a description, indexed PNG back with one") << QList<Cover>{
        cover(3, "JPEG", QImage::Format_RGB32, {48, 40}, none, QStringLiteral("cover.jpg")),
        cover(4, "PNG", QImage::Format_Indexed8, {20, 30}, QStringLiteral("裏表紙"),
              QStringLiteral("裏表紙.png"))};
    // The reverse of the first row, with the description on the front cover, and with an alpha
    // channel and a grey image to vary the depth that metaflac reads.
    QTest::newRow("PNG front with a description, grey JPEG back without") << QList<Cover>{
        cover(3, "PNG", QImage::Format_ARGB32, {32, 32}, QStringLiteral("表紙"),
              QStringLiteral("表紙.png")),
        cover(4, "JPEG", QImage::Format_Grayscale8, {25, 17}, none, QStringLiteral("cover.jpg"))};
    // The order differs from that of the type numbers, which shows up any sorting on the way. The
    // last description already ends in .jpg and still gets the extension, giving booklet.jpg.jpg.
    QTest::newRow("back first, then front and a leaflet page") << QList<Cover>{
        cover(4, "JPEG", QImage::Format_RGB32, {16, 24}, QStringLiteral("Back"),
              QStringLiteral("Back.jpg")),
        cover(3, "PNG", QImage::Format_RGB32, {24, 16}, none, QStringLiteral("cover.png")),
        cover(5, "JPEG", QImage::Format_RGB32, {10, 14}, QStringLiteral("booklet.jpg"),
              QStringLiteral("booklet.jpg.jpg"))};
}

// Into WavPack, each picture's APEv2 item is named with its type's extension, so that ffprobe
// sees an image of the right codec in the source's order and wvunpack -xx writes a file of that
// name; back into FLAC, metaflac lists the same PICTURE blocks as the source's, in its order,
// with the size and colours metaflac itself read from each image and the description as it was.
void TestTags::coversEveryPlayerShows() {
    QFETCH(QList<Cover>, covers);
    const QString source = m_folder.filePath(QStringLiteral("Album.flac"));
    QVERIFY(TestSupport::writeFlac(source, 1.0, 2, 16, 44100));
    QVERIFY(importCovers(source, covers));
    const QStringList sourceBlocks = pictureBlocks(source);
    // Makes sure that the reference itself is complete, since the restored FLAC is later compared
    // with this list.
    QCOMPARE(sourceBlocks.size(), covers.size());

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.add({source});
    QVERIFY(batch.runToEnd());
    QVERIFY2(batch.statuses() == QStringList{Status::Done}, qPrintable(batch.jobs.logText(0)));
    const QString wv = m_folder.filePath(QStringLiteral("Album.wv"));
    const QList<Stream> streams = picturesFfprobeSees(wv);
    QCOMPARE(streams.size(), covers.size());
    // Indexed by picture type minus 3, which covers the types 3 to 5 used in the rows.
    const QStringList apeKeys = {QStringLiteral("Cover Art (Front)"),
                                 QStringLiteral("Cover Art (Back)"),
                                 QStringLiteral("Cover Art (Leaflet)")};
    for (qsizetype i = 0; i < covers.size(); ++i) {
        const QString key = apeKeys.at(covers[i].type - 3);
        QCOMPARE(streams[i].codec, covers[i].codec);
        QVERIFY(streams[i].attachedPicture);
        QCOMPARE(streams[i].tags.value(key).toString(), covers[i].apeName);

        // No target name is given to wvunpack, so the file appears under the name stored in the
        // item. Finding it at this path is therefore a check of that name as well as of the bytes.
        const QString extracted = m_folder.filePath(covers[i].apeName);
        QProcess wvunpack;
        wvunpack.setWorkingDirectory(m_folder.path());
        wvunpack.start(QStringLiteral("wvunpack"), {QStringLiteral("-q"), QStringLiteral("-n"),
                                                    QStringLiteral("-xx"), key, wv});
        QVERIFY(wvunpack.waitForFinished(60000));
        QCOMPARE(fileContents(extracted), covers[i].data);
        // Removed at once, so that the folder is clean for the next picture and for the unpacking
        // below.
        QVERIFY(QFile::remove(extracted));
    }

    // Frees the name for the restored file. From here on, source means the FLAC that was unpacked
    // from the WavPack file.
    QVERIFY(QFile::remove(source));
    batch.jobs.clear();
    batch.settings.activeTab = UnpackTab;
    batch.settings.unpackFormat = UnpackFormat::Flac;
    batch.add({wv});
    QVERIFY(batch.runToEnd());
    QVERIFY2(batch.statuses() == QStringList{Status::Done}, qPrintable(batch.jobs.logText(0)));
    const QStringList backBlocks = pictureBlocks(source);
    QCOMPARE(backBlocks, sourceBlocks);
    // Equality alone would also hold if metaflac had recorded nothing useful in the source, so the
    // description is compared with the row's text and a width of zero is ruled out.
    for (qsizetype i = 0; i < covers.size(); ++i) {
        QVERIFY2(backBlocks[i].contains(
                     QStringLiteral("\n  description: %1\n").arg(covers[i].description)),
                 qPrintable(backBlocks[i]));
        QVERIFY2(!backBlocks[i].contains(QStringLiteral("\n  width: 0\n")),
                 qPrintable(backBlocks[i]));
    }
    // The picture formats have to survive the way back too, still in the order of the source.
    const QList<Stream> backStreams = picturesFfprobeSees(source);
    QCOMPARE(backStreams.size(), covers.size());
    for (qsizetype i = 0; i < covers.size(); ++i)
        QCOMPARE(backStreams[i].codec, covers[i].codec);
}

// The same kinds of sheet in different encodings. The text is the expected result as well as the
// input, and the last two columns are what the log has to report about the conversion.
void TestTags::cueSheetInAnyEncoding_data() {
    QTest::addColumn<QByteArray>("encoding"); // as QStringEncoder names it; "+BOM" adds one
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("named"); // the encoding, as the log names it

    // Eleven lines with CR LF line ends, which lets the test tell whether they are kept in the
    // tag. The second track starts at 40 frames of 1/75 second, about 0.53 seconds, inside the
    // one-second WAV.
    const QString japanese = QStringLiteral(
        "REM GENRE \"J-Pop\"\r\nPERFORMER \"山田 花子とゆかいな仲間たち\"\r\n"
        "TITLE \"夜明けの歌・海辺の記憶\"\r\nFILE \"Album.wav\" WAVE\r\n"
        "  TRACK 01 AUDIO\r\n    TITLE \"青い空の下で\"\r\n    PERFORMER \"山田 花子\"\r\n"
        "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE "
        "\"さよならの季節、また会う日まで\"\r\n"
        "    INDEX 01 00:00:40\r\n");
    // Nine lines with plain LF ends, as in the three texts that follow, so both kinds of line end
    // are covered.
    const QString simplified = QStringLiteral(
        "PERFORMER \"王菲与朋友们\"\nTITLE \"夏天的回忆和海边的故事\"\nFILE \"Album.wav\" WAVE\n"
        "  TRACK 01 AUDIO\n    TITLE \"我们的时代已经过去了\"\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    TITLE \"这里是中国的音乐世界\"\n    INDEX 01 00:00:40\n");
    const QString traditional = QStringLiteral(
        "PERFORMER \"鄧麗君與樂團\"\nTITLE \"月亮代表我的心與傳統的歌曲\"\nFILE \"Album.wav\" "
        "WAVE\n"
        "  TRACK 01 AUDIO\n    TITLE \"我們的時代已經過去了\"\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    TITLE \"這裡是臺灣的音樂世界\"\n    INDEX 01 00:00:40\n");
    const QString russian = QStringLiteral(
        "PERFORMER \"Алиса Петрова и друзья\"\nTITLE \"Песни о рассвете над рекой\"\n"
        "FILE \"Album.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"Утро в деревне\"\n"
        "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"Вечерняя прогулка по городу\"\n"
        "    INDEX 01 00:00:40\n");
    // Uses only characters that ISO-8859-1 has, as the test stops if the encoder meets one it
    // cannot write.
    const QString latin = QStringLiteral(
        "PERFORMER \"Céline Müller & Señor Ñandú\"\nTITLE \"Déjà vu à la française\"\n"
        "FILE \"Album.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"Über den Wolken, naïve façade\"\n"
        "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"Garçon, où est la crème brûlée?\"\n"
        "    INDEX 01 00:00:40\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray("UTF-8+BOM") << japanese << 11 << "UTF-8";
    QTest::newRow("UTF-8 without BOM") << QByteArray("UTF-8") << japanese << 11 << "UTF-8";
    // Cuts off the final CR LF. The last line still counts, so eleven lines are expected as in the
    // rows above.
    QTest::newRow("UTF-8, no line end after the last line")
        << QByteArray("UTF-8") << japanese.chopped(2) << 11 << "UTF-8";
    // Both UTF-16 rows carry a byte order mark, which is what tells the two byte orders apart from
    // the start of the file.
    QTest::newRow("UTF-16LE") << QByteArray("UTF-16LE+BOM") << japanese << 11 << "UTF-16LE";
    QTest::newRow("UTF-16BE") << QByteArray("UTF-16BE+BOM") << russian << 9 << "UTF-16BE";
    // The first name is the one the encoder accepts and the last the one in the log; they may be
    // spelled differently, as here.
    QTest::newRow("Shift-JIS") << QByteArray("Shift_JIS") << japanese << 11 << "Shift-JIS";
    QTest::newRow("GB18030") << QByteArray("GB18030") << simplified << 9 << "GB18030";
    QTest::newRow("Big5") << QByteArray("Big5") << traditional << 9 << "Big5";
    QTest::newRow("Windows-1251") << QByteArray("windows-1251") << russian << 9 << "Windows-1251";
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << latin << 9 << "ISO-8859-1";
}

void TestTags::cueSheetInAnyEncoding() {
    QFETCH(QByteArray, encoding);
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(QString, named);
    // The suffix is the table's own notation and is cut off before the name reaches the encoder.
    // The shortened copy is a temporary, which lives until the constructor has returned.
    const bool bom = encoding.endsWith("+BOM");
    QStringEncoder encoder(bom ? encoding.chopped(4).constData() : encoding.constData(),
                           bom ? QStringConverter::Flag::WriteBom
                               : QStringConverter::Flag::Default);
    // Which encodings exist depends on how Qt was built, so a missing one fails here and not later
    // as a badly read sheet.
    QVERIFY(encoder.isValid());
    // Storing the result as a QByteArray is what carries out the encoding, so the error check has
    // to come after it.
    const QByteArray bytes = encoder.encode(text);
    QVERIFY(!encoder.hasError());
    // The sheet is found by its place and name: Album.cue beside Album.wav. The WAV has no tags of
    // its own, hence the zero items and pictures expected in the log.
    const QString wav = m_folder.wav(QStringLiteral("Album.wav"), 1.0);
    TestSupport::writeFile(m_folder.filePath(QStringLiteral("Album.cue")), bytes);

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.add({wav});
    QVERIFY(batch.runToEnd());
    const QString log = batch.jobs.logText(0);
    QVERIFY2(batch.statuses() == QStringList{Status::Done}, qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("タグ 0 項目、画像 0 枚、キューシートを引き継ぎました")),
             qPrintable(log));
    QVERIFY2(
        log.contains(QStringLiteral("キューシート: %1 行、%2 から変換\n").arg(lines).arg(named)),
        qPrintable(log));
    // wvunpack prints the sheet's lines with the system's line ends; the tag keeps them as they
    // were.
    const QString wv = m_folder.filePath(QStringLiteral("Album.wv"));
    QCOMPARE(wvCueSheet(wv), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Looks for the text in the WavPack file's raw bytes, with its original line ends, which the
    // tool's printed output cannot show.
    QVERIFY(fileContents(wv).contains(text.toUtf8()));
}

// The rows separate the job's status from the fate of its source: a job can be done and still keep
// the source, when something of its tags could not be carried over.
void TestTags::sourceGoesOnlyAfterTagsReadBack_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("trouble"); // what is wrong, set up by the test
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("sourceKept");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("apeItems"); // in the output

    const QString deleted = QStringLiteral("ソースファイルを削除しました: ");
    QTest::newRow("tagged FLAC") << "a.flac"
                                 << "" << QString(Status::Done) << false << deleted << 2;
    QTest::newRow("tagged WAV") << "a.wav"
                                << "" << QString(Status::Done) << false << deleted << 2;
    // A plain file at the temporary name must not stop the job, unlike the folder in the rows
    // further down.
    QTest::newRow("tagged WAV, the temporary file of a killed run there")
        << "a.wav"
        << "leftover" << QString(Status::Done) << false << deleted << 2;
    // Nothing is to be tagged here, so the deletion is left to wavpack's own option and no message
    // about it is expected.
    QTest::newRow("WAV without tags, deleted by wavpack")
        << "a.wav"
        << "untagged" << QString(Status::Done) << false << QString() << 0;
    // The temporary name cannot be used, so the job fails, and the source stays although deletion
    // is switched on.
    QTest::newRow("FLAC, a folder at the temporary name")
        << "a.flac"
        << "blocked" << QString(Status::Error) << true
        << QStringLiteral("一時ファイルの名前がふさがっています: ") << 0;
    QTest::newRow("WAV, a folder at the temporary name")
        << "a.wav"
        << "blocked" << QString(Status::Error) << true
        << QStringLiteral("一時ファイルの名前がふさがっています: ") << 0;
    // The audio is packed and the job counts as done, but the source is kept because it still
    // holds a chunk that was not carried over.
    QTest::newRow("WAV, damaged ID3 chunk")
        << "a.wav"
        << "damaged" << QString(Status::Done) << true
        << QStringLiteral("引き継げませんでした: ID3 チャンクを読めません") << 0;
    // The two text fields still arrive; only the sheet is left out, and that alone is enough to
    // keep the source.
    QTest::newRow("WAV, cue sheet too large")
        << "a.wav"
        << "large cue" << QString(Status::Done) << true
        << QStringLiteral("引き継げませんでした: キューシートが大きすぎます") << 2;
}

void TestTags::sourceGoesOnlyAfterTagsReadBack() {
    QFETCH(QString, file);
    QFETCH(QString, trouble);
    QFETCH(QString, status);
    QFETCH(bool, sourceKept);
    QFETCH(QString, logged);
    QFETCH(int, apeItems);
    const QString source = m_folder.filePath(file);
    QVERIFY(file.endsWith(QLatin1String(".flac"))
                ? TestSupport::writeFlac(source, 1.0, 2, 16, 44100)
                : TestSupport::writeAudioFile(source, 1.0, 2));
    const QList<TagField> fields = {{QStringLiteral("TITLE"), {QStringLiteral("題名")}},
                                    {QStringLiteral("ARTIST"), {QStringLiteral("Артист")}}};
    // The 32 bytes are the letter Z, so the chunk bears the right name but does not start with the
    // ID3 signature. The number is even, as appendRiffChunk requires.
    if (trouble == QLatin1String("damaged"))
        appendRiffChunk(source, "id3 ", QByteArray(32, '\x5a'));
    else if (trouble != QLatin1String("untagged"))
        QVERIFY(tagSource(source, fields, {}, CueSource::None));
    // The temporary name is the output's base name with .tagging before the extension. A folder
    // there can be neither overwritten nor removed like a file left over from an earlier run.
    if (trouble == QLatin1String("blocked"))
        QVERIFY(QDir().mkdir(m_folder.filePath(QStringLiteral("a.tagging.wv"))));
    if (trouble == QLatin1String("leftover"))
        TestSupport::writeFile(m_folder.filePath(QStringLiteral("a.tagging.wv")), "half");
    if (trouble == QLatin1String("large cue"))
        TestSupport::writeFile(m_folder.filePath(QStringLiteral("a.cue")),
                               QByteArray(2 * 1024 * 1024, 'x'));
    // Set after the source has been completely prepared, since each write would renew its time. A
    // date 400 days back cannot be confused with the time at which the output is written.
    const QDateTime sourceTime = QDateTime::currentDateTime().addDays(-400);
    QVERIFY(setModified(source, sourceTime));

    Batch batch;
    batch.tools = TestSupport::realTools();
    // Both options are on in each row, so what differs in the results comes from the trouble that
    // was set up.
    batch.settings.lossless.deleteSource = true;
    batch.settings.lossless.copyTimeStamp = true;
    batch.add({source});
    QVERIFY(batch.runToEnd());
    const QString log = batch.jobs.logText(0);
    QVERIFY2(batch.statuses() == QStringList{status}, qPrintable(log));
    QCOMPARE(QFile::exists(source), sourceKept);
    QVERIFY2(log.contains(logged), qPrintable(log));
    const QString wv = m_folder.filePath(QStringLiteral("a.wv"));
    // There is no output to examine in this case, so the test ends after checking that nothing was
    // written beside the folder or inside it.
    if (trouble == QLatin1String("blocked")) {
        // wavpack, told to write there, would have written into the folder.
        QVERIFY(!QFileInfo::exists(wv));
        QVERIFY(filesIn(m_folder.filePath(QStringLiteral("a.tagging.wv"))).isEmpty());
        return;
    }
    // wavpack deletes the source itself only where Sorvane writes no tags after it.
    const QString command = log.section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(" | "), -1);
    // The command is the part after the last separator in the log's first line. The spaces around
    // the option keep it from matching inside another argument or a file name.
    QCOMPARE(command.contains(QStringLiteral(" -d ")), trouble == QLatin1String("untagged"));
    const QString summary = wvSummary(wv);
    QVERIFY2(apeItems == 0
                 ? !summary.contains(QStringLiteral("APEv2"))
                 : summary.contains(QStringLiteral("APEv2 tag items:   %1").arg(apeItems)),
             qPrintable(summary));
    // The output as the tool wrote it or with its tags, dated like the source; no temporary
    // file is left.
    QVERIFY(std::abs(QFileInfo(wv).lastModified().msecsTo(sourceTime)) < 2000);
    for (const QString &name : filesIn(m_folder.path()))
        QVERIFY2(!name.contains(QLatin1String(".tagging.")), qPrintable(name));
}

// Stops a batch in the middle of packing and expects the folder to look as it did before: the
// source is still there although its deletion was requested, and no partial output remains.
void TestTags::breakLeavesNoHalfTaggedFile() {
    // Long and slow enough to be under way when the break comes.
    const QString flac = m_folder.filePath(QStringLiteral("long.flac"));
    QVERIFY(TestSupport::writeFlac(flac, 120.0, 2, 16, 44100));
    QVERIFY(tagSource(flac, {{QStringLiteral("TITLE"), {QStringLiteral("長い曲")}}},
                      {picture(3, 2 * 1024 * 1024)}, CueSource::None));
    Batch batch;
    batch.tools = TestSupport::realTools();
    // The slowest mode and the highest extra processing are combined to stretch the work, as a
    // faster job could be finished before the break arrives.
    batch.settings.lossless.mode = LosslessMode::VeryHigh;
    batch.settings.lossless.useExtraOptions = true;
    batch.settings.lossless.extraOptions = QStringLiteral("-x6");
    batch.settings.lossless.deleteSource = true;
    batch.add({flac});
    // Taken after the source is complete and before the batch starts, so any file the run leaves
    // behind changes the listing.
    const QStringList before = filesIn(m_folder.path());
    batch.start();
    // Waits for at least one percent, because a break requested earlier might come before the tool
    // has written anything and would then prove nothing.
    QVERIFY(TestSupport::waitUntil([&batch] {
        return batch.jobs.entry(0).status.kind() == JobStatus::Percentage &&
               batch.jobs.entry(0).status.percent() >= 1;
    }));
    batch.runner.requestBreak();
    // The break is only requested here; the listing can be compared once the run has really ended.
    QVERIFY(TestSupport::waitUntil([&batch] { return !batch.running; }));
    QCOMPARE(batch.statuses(), QStringList{Status::Interrupted});
    QCOMPARE(filesIn(m_folder.path()), before);
}

// A window closed while its entry's tags are written, which happens off its thread: nothing of
// the gone run is touched when the work ends, and the next run on the output removes the
// temporary file it left.
void TestTags::runGoneWhileTagging() {
    const QString flac = m_folder.filePath(QStringLiteral("long.flac"));
    QVERIFY(TestSupport::writeFlac(flac, 60.0, 2, 16, 44100));
    QVERIFY(tagSource(flac, {{QStringLiteral("TITLE"), {QStringLiteral("長い曲")}}},
                      {picture(3, 4 * 1024 * 1024)}, CueSource::None));
    const QString wv = m_folder.filePath(QStringLiteral("long.wv"));
    {
        // In a block of its own, so that the packing batch is destroyed before the unpacking ones
        // are created.
        Batch compress;
        compress.tools = TestSupport::realTools();
        compress.add({flac});
        QVERIFY(compress.runToEnd());
        QCOMPARE(compress.statuses(), QStringList{Status::Done});
    }
    // The FLAC to be restored takes this name, and the last check reads its pictures from there.
    QVERIFY(QFile::remove(flac));
    // Into FLAC, whose padding cannot take the cover: TagLib writes the whole file again.
    const auto unpack = [&](Batch &batch) {
        // Shared by the batch that is abandoned and the one after it, so both work on the same
        // output and the same temporary name.
        batch.tools = TestSupport::realTools();
        batch.settings.activeTab = UnpackTab;
        batch.settings.unpackFormat = UnpackFormat::Flac;
        batch.add({wv});
    };
    // Held by pointer so that it can be destroyed at a chosen moment, in the middle of its work.
    auto gone = std::make_unique<Batch>();
    unpack(*gone);
    gone->start();
    // Exit code 0 in the log means that the unpacking tool has finished, and the tags are written
    // after that. This is the moment at which the batch has to disappear.
    QVERIFY(TestSupport::waitUntil(
        [&] { return gone->jobs.logText(0).contains(QStringLiteral("終了コード 0")); }));
    gone.reset();
    // Keeps the event loop running for a second, so that work still under way can end and its
    // result be delivered while the batch is already gone.
    QTest::qWait(1000);

    Batch again;
    unpack(again);
    QVERIFY(again.runToEnd());
    QVERIFY2(again.statuses() == QStringList{Status::Done}, qPrintable(again.jobs.logText(0)));
    for (const QString &name : filesIn(m_folder.path()))
        QVERIFY2(!name.contains(QLatin1String(".tagging.")), qPrintable(name));
    // The restored FLAC has to hold the cover, so the second run has really written the tags and
    // not just cleared up.
    QCOMPARE(readCarriedTags(flac).pictures.size(), 1);
}

// The cue sheet written beside a restored file counts as an output too, so an existing one brings
// the choice for existing files into play even when there is no WAV.
void TestTags::cueSheetBesideTheRestoredFile_data() {
    QTest::addColumn<ExistingFiles>("choice");
    QTest::addColumn<bool>("cueThere"); // Album.cue is there before
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("restored"); // the restored file; empty for none

    QTest::newRow("nothing there")
        << ExistingFiles::Skip << false << QString(Status::Done) << QStringLiteral("Album.wav");
    // Only Album.cue exists, yet the whole job is skipped and no WAV is restored.
    QTest::newRow("cue sheet there, skip")
        << ExistingFiles::Skip << true << QString(Status::Skipped) << QString();
    QTest::newRow("cue sheet there, replace")
        << ExistingFiles::Replace << true << QString(Status::Done) << QStringLiteral("Album.wav");
    // The restored file gets a new name, and its cue sheet has to follow: Album (2).cue beside
    // Album (2).wav.
    QTest::newRow("cue sheet there, keep both")
        << ExistingFiles::KeepBoth << true << QString(Status::Done)
        << QStringLiteral("Album (2).wav");
}

void TestTags::cueSheetBesideTheRestoredFile() {
    QFETCH(ExistingFiles, choice);
    QFETCH(bool, cueThere);
    QFETCH(QString, status);
    QFETCH(QString, restored);
    // A WavPack file whose cue sheet wavpack itself embedded, named after the FLAC it came from.
    const QString sheet = QStringLiteral("TITLE \"夜明け\"\nFILE \"Album.flac\" WAVE\n"
                                         "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    // Only needed for the wavpack call, where the @ makes the tool read the tag's value from this
    // file. It is removed with the WAV, so that the unpacking finds nothing but the WavPack file.
    const QString sheetFile = m_folder.filePath(QStringLiteral("sheet.txt"));
    TestSupport::writeFile(sheetFile, sheet.toUtf8());
    const QString wav = m_folder.wav(QStringLiteral("Album.wav"), 1.0);
    const QString wv = m_folder.filePath(QStringLiteral("Album.wv"));
    QVERIFY(TestSupport::runsCleanly(
        QStringLiteral("wavpack"),
        {QStringLiteral("-q"), QStringLiteral("--no-utf8-convert"), QStringLiteral("-w"),
         QStringLiteral("Cuesheet=@") + sheetFile, wav, QStringLiteral("-o"), wv}));
    QVERIFY(QFile::remove(wav));
    QVERIFY(QFile::remove(sheetFile));
    const QString cue = m_folder.filePath(QStringLiteral("Album.cue"));
    // Written after the set-up is done and with recognisable content, so the checks can tell
    // whether it was replaced or left alone.
    if (cueThere)
        TestSupport::writeFile(cue, "old");

    Batch batch;
    batch.tools = TestSupport::realTools();
    batch.settings.activeTab = UnpackTab;
    batch.settings.existing = choice;
    batch.add({wv});
    QVERIFY(batch.runToEnd());
    const QString log = batch.jobs.logText(0);
    QVERIFY2(batch.statuses() == QStringList{status}, qPrintable(log));
    // The skipped row: the existing sheet must be untouched.
    if (restored.isEmpty()) {
        QCOMPARE(fileContents(cue), QByteArray("old"));
        return;
    }
    QVERIFY(QFile::exists(m_folder.filePath(restored)));
    const QString written =
        m_folder.filePath(QFileInfo(restored).completeBaseName() + QStringLiteral(".cue"));
    // The written sheet starts with a UTF-8 byte order mark, and its FILE line names the restored
    // file: Album.flac becomes Album.wav, or Album (2).wav when both are kept.
    QCOMPARE(fileContents(written),
             QByteArray("\xef\xbb\xbf") +
                 QString(sheet).replace(QStringLiteral("Album.flac"), restored).toUtf8());
    // Applies to the row that keeps both, where the new sheet has its own name and the old one
    // must remain as it was.
    if (written != cue && cueThere)
        QCOMPARE(fileContents(cue), QByteArray("old"));
}

// Runs the tests without a GUI application object; drawing and saving a QImage does not need one.
QTEST_GUILESS_MAIN(TestTags)
#include "tst_Tags.moc"
