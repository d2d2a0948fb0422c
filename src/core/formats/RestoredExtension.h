#pragma once

#include <QByteArrayView>
#include <QString>

// The extension, without the dot, that wvunpack gives the file it restores from a WavPack file,
// found as WavPack's library finds it: the blocks before the first one holding samples, and that
// one, are read for an "alternate extension" entry (ID_ALT_EXTENSION); its letters and digits are
// the extension when it has 1 to 7 bytes, the last such entry winning; without one it is "wav".
// WavPack writes the source's own extension there, in its own case ("WAV", "aiff", "caf").
// A damaged file may be named differently by the tool, which then writes nothing at all or, run
// without -y, refuses to replace what is there.
QString restoredExtension(QByteArrayView fileStart);

// The same for the file at path, from its first bytes; empty when it cannot be read.
QString restoredExtensionOf(const QString &path);
