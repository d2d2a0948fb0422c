// wvselfx: the head of a self-extracting WavPack file. Run as song.exe (this program followed by
// song.wv), it writes song.wav beside itself, byte for byte the file that was compressed.

#include "ElfImage.h"
#include "PayloadStream.h"
#include "SelfxError.h"
#include "TempOutput.h"
#include "WavRestorer.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Options {
    bool overwrite = false;
    std::string output; // empty: beside the program
};

std::string fileName(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dot counts only behind the last slash, so song.exe becomes song.wav, while /opt/v1.2/song
// keeps its folder name and becomes /opt/v1.2/song.wav.
std::string withExtension(const std::string &path, const std::string &extension) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

bool isDirectory(const std::string &path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Uses lstat, so a symbolic link counts as existing even when its target is missing.
bool exists(const std::string &path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

void printUsage(const std::string &program) {
    std::fprintf(stderr,
                 "usage: %s [-y] [-o PATH]\n"
                 "Writes the audio held in this self-extracting WavPack file as a WAV file\n"
                 "beside it, named like it with the extension .wav.\n"
                 "  -y       overwrite an existing output file\n"
                 "  -o PATH  write to PATH instead (into it, when PATH is a folder)\n",
                 program.c_str());
}

// Nothing but the options above; false on anything else.
bool parseArguments(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-y") == 0)
            options.overwrite = true;
        else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            options.output = argv[++i];
        else
            return false;
    }
    return true;
}

// Asks the kernel rather than argv[0], which may be a bare name found through PATH. readlink
// writes no terminating zero, so the string is built from the returned length.
std::string programFile() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length < 0)
        throwSystemError("cannot find the program file");
    return std::string(path, size_t(length));
}

// For /a/song.exe, no request yields /a/song.wav; "out/" yields out/song.wav even if out does not
// exist, "out" does so only if it is a folder, and another path is taken as it is.
std::string outputFile(const std::string &program, const std::string &requested) {
    const std::string beside = withExtension(program, ".wav");
    if (requested.empty())
        return beside;
    if (requested.back() == '/' || isDirectory(requested))
        return requested + (requested.back() == '/' ? "" : "/") + fileName(beside);
    return requested;
}

// WavpackGetRatio is compressed size over original size, so 0.6 prints as 40.00%, the share saved.
// The bit rate comes in bits per second, so 320000 prints as 320 kbps.
std::string summary(WavpackContext *wpc) {
    char text[64];
    if (WavpackGetMode(wpc) & MODE_LOSSLESS)
        std::snprintf(text, sizeof text, "lossless, %.2f%%", 100.0 - WavpackGetRatio(wpc) * 100.0);
    else
        std::snprintf(text, sizeof text, "lossy, %d kbps",
                      int(WavpackGetAverageBitrate(wpc, 0) / 1000.0));
    return text;
}

// programStream stays the caller's to close. The locals are destroyed in reverse order: the output
// first, then the WavPack context, then the payload that opened it, so the payload must stay
// declared before the context's closer.
void extract(const std::string &program, std::FILE *programStream, std::int64_t payloadStart,
             const std::string &target) {
    PayloadStream payload(programStream, payloadStart);
    char error[80] = "";
    // Without OPEN_WVC a hybrid file decodes lossy, as nothing else travels with it.
    WavpackContext *wpc = payload.openWavpack(OPEN_WRAPPER, error);
    if (!wpc)
        throw SelfxError("the audio data in " + program + " cannot be read: " + error);
    const std::unique_ptr<WavpackContext, WavpackContext *(*)(WavpackContext *)> closer(
        wpc, WavpackCloseFile);

    const auto started = std::chrono::steady_clock::now();
    const std::string name = fileName(target);
    TempOutput output(target);
    std::fprintf(stderr, "restoring %s,", name.c_str());
    bool first = true;
    try {
        // Each later report first backs over the 12 characters of the last one: three for the
        // number, one for the percent sign and eight for " done...".
        restoreWav(wpc, output.fd(), [&first](int percent) {
            std::fprintf(stderr, "%s%3d%% done...", first ? " " : "\b\b\b\b\b\b\b\b\b\b\b\b",
                         percent);
            first = false;
        });
        // Committing inside the try lets a failure here end the progress line too, and the success
        // message is reached only after it.
        output.commit();
    } catch (...) {
        std::fputc('\n', stderr); // ends the progress line before the message
        throw;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // Returns to the start of the line and pads with 32 blanks, which cover what a longer progress
    // line left behind.
    std::fprintf(stderr, "\rrestored %s in %.2f secs (%s)%32s\n", name.c_str(), took.count(),
                 summary(wpc).c_str(), "");
}

} // namespace

int main(int argc, char **argv) {
    const std::string self = fileName(argc > 0 ? argv[0] : "wvselfx");
    Options options;
    if (!parseArguments(argc, argv, options)) {
        printUsage(self);
        return 1;
    }
    try {
        const std::string program = programFile();
        const std::unique_ptr<std::FILE, int (*)(std::FILE *)> stream(
            std::fopen(program.c_str(), "rb"), std::fclose);
        if (!stream)
            throwSystemError("cannot open " + program);
        // The payload is looked for right behind the program's own ELF image, in the very file
        // that is running.
        const std::int64_t payloadStart = elfImageEnd(::fileno(stream.get()));
        if (PayloadStream(stream.get(), payloadStart).length() <= 0) {
            std::fprintf(stderr,
                         "%s holds no audio: it is the bare stub of a self-extracting file.\n",
                         self.c_str());
            printUsage(self);
            return 1;
        }
        const std::string target = outputFile(program, options.output);
        // Checked before any decoding, so a refused run ends early and leaves the target
        // untouched.
        if (!options.overwrite && exists(target)) {
            std::fprintf(stderr, "%s: %s already exists; run with -y to overwrite it.\n",
                         self.c_str(), target.c_str());
            return 1;
        }
        extract(program, stream.get(), payloadStart, target);
        return 0;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "%s: %s\n", self.c_str(), failure.what());
        return 1;
    }
}
