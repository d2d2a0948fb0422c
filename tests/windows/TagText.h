#pragma once

// What the Windows tests that touch tags share: TagLib's strings and file names from Qt's, text
// in Windows' Japanese code page, a cue sheet and cover pictures.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QString>

#include <tiostream.h>
#include <tstring.h>

#include <windows.h>

inline TagLib::String tagString(const QString &text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

inline QString fromTag(const TagLib::String &text) {
    return QString::fromStdString(text.to8Bit(true));
}

// TagLib opens files by wide-character name on Windows: a name outside the code page works.
inline TagLib::FileName tagFileName(const QString &path) {
    return reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16());
}

// The text in Windows' code page 932, Shift-JIS as Japanese Windows writes it.
inline QByteArray inCodePage932(const QString &text) {
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size =
        WideCharToMultiByte(932, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, '\0');
    WideCharToMultiByte(932, 0, wide, int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// A small PNG picture, as covers come.
inline QByteArray coverPicture() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 60));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A small PNG of 6 colours in a palette, 20 by 30 pixels, as a scanned back cover may come.
inline QByteArray indexedPicture() {
    QImage image(20, 30, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                         qRgb(255, 255, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x / 4 + y / 5) % 6));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A cue sheet with Japanese titles, as a CD ripper writes one.
inline QString japaneseCueSheet() {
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
