#pragma once

#include <QString>

// The folder of the running executable, ending with the delimiter.
QString ProgramDir();

// Where the tools are: in programDir when present there, else on PATH, else the programDir
// path, so that a missing tool shows up as a failed start.
struct ToolPaths {
    QString compressor;
    QString unpacker;
    QString selfExtractorStub;
    // FLAC's own tool, which decodes a FLAC for wavpack and encodes what wvunpack restores.
    QString flac{};
    // WavPack's ReplayGain scanner, which writes the values into the files' own tags.
    QString gainer{};

    static ToolPaths locate(const QString &programDir);
};
