#pragma once

#include <QByteArray>
#include <QString>

// The MD5 of the samples a RIFF WAV file at path holds, its "data" chunk's bytes as they are:
// what wvunpack -m prints for the audio it wrote. Empty where the file is no WAV, or an RF64
// one, whose sizes live elsewhere.
QByteArray wavDataMd5Of(const QString &path);
