// wvselfx: the head of a self-extracting WavPack file. Run as song.exe (this program followed by
// song.wv), it writes the file that was compressed beside itself, byte for byte and under its
// own extension: song.wav, song.aif, song.dsf...

#include "AudioRestorer.h"
#include "PayloadStream.h"
#include "ProgramImage.h"
#include "SelfxError.h"
#include "SelfxSystem.h"
#include "TempOutput.h"

#include <stdarg.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>

typedef struct Options {
    bool overwrite;
    const char *output; // null: beside the program
} Options;

static const char *fileName(const char *path) {
    const char *name = path;
    for (const char *c = path; *c; ++c) {
        if (isPathSeparator(*c))
            name = c + 1;
    }
    return name;
}

// Paths live in SelfxPathMax buffers: a longer one could not be opened anyway.
static __attribute__((format(printf, 2, 3))) void formatPath(char *path, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(path, SelfxPathMax, format, arguments);
    va_end(arguments);
    if (length < 0 || length >= SelfxPathMax)
        fail("the output path is too long");
}

static void printUsage(const char *program) {
    printMessage("usage: %s [-y] [-o PATH]\n"
                 "Writes the audio file held in this self-extracting WavPack file beside it,\n"
                 "named like it with the extension the audio file had (.wav, .aif, .dsf...).\n"
                 "  -y       overwrite an existing output file\n"
                 "  -o PATH  write to PATH instead (into it, when PATH is a folder)\n",
                 program);
}

// Nothing but the options above; false on anything else.
static bool parseArguments(int argc, char **argv, Options *options) {
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-y") == 0)
            options->overwrite = true;
        else if (strcmp(argv[i], "-o") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            options->output = argv[++i];
        else
            return false;
    }
    return true;
}

static void findOutputFile(const char *program, const char *extension, const char *requested,
                           char *target) {
    const char *name = fileName(program);
    const char *dot = strrchr(name, '.');
    const size_t stem = dot ? (size_t)(dot - program) : strlen(program);
    char beside[SelfxPathMax];
    formatPath(beside, "%.*s.%s", (int)stem, program, extension);
    if (!requested) {
        formatPath(target, "%s", beside);
        return;
    }
    const bool endsInSlash = isPathSeparator(requested[strlen(requested) - 1]);
    const char separator[] = {pathSeparator(), '\0'};
    if (endsInSlash || isDirectory(requested))
        formatPath(target, "%s%s%s", requested, endsInSlash ? "" : separator, fileName(beside));
    else
        formatPath(target, "%s", requested);
}

static const char *summary(WavpackContext *wpc, char *text, size_t size) {
    if (WavpackGetMode(wpc) & MODE_LOSSLESS)
        snprintf(text, size, "lossless, %.2f%%", 100.0 - WavpackGetRatio(wpc) * 100.0);
    else
        snprintf(text, size, "lossy, %d kbps", (int)(WavpackGetAverageBitrate(wpc, 0) / 1000.0));
    return text;
}

static void showProgress(int percent, void *context) {
    bool *first = context;
    printMessage("%s%3d%% done...", *first ? " " : "\b\b\b\b\b\b\b\b\b\b\b\b", percent);
    *first = false;
}

static _Noreturn void failExists(const char *target) {
    fail("%s already exists; run with -y to overwrite it.", target);
}

static void extract(WavpackContext *wpc, const char *target, bool overwrite) {
    const double started = secondsNow();
    const char *name = fileName(target);
    const int fd = createTempOutput(target);
    printMessage("restoring %s,", name);
    setProgressLineOpen(true);
    bool first = true;
    restoreAudio(wpc, fd, showProgress, &first);
    // The target may have appeared since it was looked for; only -y replaces it.
    if (!commitTempOutput(overwrite))
        failExists(target);
    setProgressLineOpen(false);
    char text[64];
    printMessage("\rrestored %s in %.2f secs (%s)%32s\n", name, secondsNow() - started,
                 summary(wpc, text, sizeof text), "");
    WavpackCloseFile(wpc);
}

int main(int argc, char **argv) {
    holdConsoleAtEnd();
    argv = programArguments(&argc, argv);
    const char *self = fileName(argc > 0 ? argv[0] : "wvselfx");
    setProgramName(self);
    Options options = {false, NULL};
    if (!parseArguments(argc, argv, &options)) {
        printUsage(self);
        return 1;
    }
    char program[SelfxPathMax];
    findProgramFile(program);
    FILE *stream = openForReading(program);
    if (!stream)
        failSystem("cannot open %s", program);
    PayloadStream payload = {stream, programImageEnd(stream)};
    if (payloadLength(&payload) <= 0) {
        printMessage("%s holds no audio: it is the bare stub of a self-extracting file.\n", self);
        printUsage(self);
        return 1;
    }
    char error[80] = "";
    // Without OPEN_WVC a hybrid file decodes lossy, as nothing else travels with it.
    WavpackContext *wpc = openPayload(&payload, RestoreOpenFlags, error);
    if (!wpc)
        fail("the audio data in %s cannot be read: %s", program, error);
    char target[SelfxPathMax];
    // Named as wvunpack names it: with the extension of the file that was compressed.
    findOutputFile(program, WavpackGetFileExtension(wpc), options.output, target);
    if (!options.overwrite && exists(target))
        failExists(target);
    extract(wpc, target, options.overwrite);
    fclose(stream);
    return 0;
}
