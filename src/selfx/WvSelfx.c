// wvselfx: the head of a self-extracting WavPack file. Run as song.exe (this program followed by
// song.wv), it writes the file that was compressed beside itself, byte for byte and under its
// own extension: song.wav, song.aif, song.dsf...

#include "AudioRestorer.h"
#include "ElfImage.h"
#include "PayloadStream.h"
#include "SelfxError.h"
#include "TempOutput.h"

#include <limits.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

typedef struct Options {
    bool overwrite;
    const char *output; // null: beside the program
} Options;

static const char *fileName(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Paths live in PATH_MAX buffers: a longer one could not be opened anyway.
static __attribute__((format(printf, 2, 3))) void formatPath(char *path, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(path, PATH_MAX, format, arguments);
    va_end(arguments);
    if (length < 0 || length >= PATH_MAX)
        fail("the output path is too long");
}

static bool isDirectory(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

static bool exists(const char *path) {
    struct stat info;
    return lstat(path, &info) == 0;
}

static void printUsage(const char *program) {
    fprintf(stderr,
            "usage: %s [-y] [-o PATH]\n"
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

static void findProgramFile(char *path) {
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX - 1);
    if (length < 0)
        failSystem("cannot find the program file");
    path[length] = '\0';
}

static void findOutputFile(const char *program, const char *extension, const char *requested,
                           char *target) {
    const char *name = fileName(program);
    const char *dot = strrchr(name, '.');
    const size_t stem = dot ? (size_t)(dot - program) : strlen(program);
    char beside[PATH_MAX];
    formatPath(beside, "%.*s.%s", (int)stem, program, extension);
    if (!requested) {
        formatPath(target, "%s", beside);
        return;
    }
    const bool endsInSlash = requested[strlen(requested) - 1] == '/';
    if (endsInSlash || isDirectory(requested))
        formatPath(target, "%s%s%s", requested, endsInSlash ? "" : "/", fileName(beside));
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

static double secondsSinceBoot(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static void showProgress(int percent, void *context) {
    bool *first = context;
    fprintf(stderr, "%s%3d%% done...", *first ? " " : "\b\b\b\b\b\b\b\b\b\b\b\b", percent);
    *first = false;
}

static _Noreturn void failExists(const char *target) {
    fail("%s already exists; run with -y to overwrite it.", target);
}

static void extract(WavpackContext *wpc, const char *target, bool overwrite) {
    const double started = secondsSinceBoot();
    const char *name = fileName(target);
    const int fd = createTempOutput(target);
    fprintf(stderr, "restoring %s,", name);
    setProgressLineOpen(true);
    bool first = true;
    restoreAudio(wpc, fd, showProgress, &first);
    // The target may have appeared since it was looked for; only -y replaces it.
    if (!commitTempOutput(overwrite))
        failExists(target);
    setProgressLineOpen(false);
    char text[64];
    fprintf(stderr, "\rrestored %s in %.2f secs (%s)%32s\n", name, secondsSinceBoot() - started,
            summary(wpc, text, sizeof text), "");
    WavpackCloseFile(wpc);
}

int main(int argc, char **argv) {
    const char *self = fileName(argc > 0 ? argv[0] : "wvselfx");
    setProgramName(self);
    Options options = {false, NULL};
    if (!parseArguments(argc, argv, &options)) {
        printUsage(self);
        return 1;
    }
    char program[PATH_MAX];
    findProgramFile(program);
    FILE *stream = fopen(program, "rb");
    if (!stream)
        failSystem("cannot open %s", program);
    PayloadStream payload = {stream, elfImageEnd(fileno(stream))};
    if (payloadLength(&payload) <= 0) {
        fprintf(stderr, "%s holds no audio: it is the bare stub of a self-extracting file.\n",
                self);
        printUsage(self);
        return 1;
    }
    char error[80] = "";
    // Without OPEN_WVC a hybrid file decodes lossy, as nothing else travels with it.
    WavpackContext *wpc = openPayload(&payload, RestoreOpenFlags, error);
    if (!wpc)
        fail("the audio data in %s cannot be read: %s", program, error);
    char target[PATH_MAX];
    // Named as wvunpack names it: with the extension of the file that was compressed.
    findOutputFile(program, WavpackGetFileExtension(wpc), options.output, target);
    if (!options.overwrite && exists(target))
        failExists(target);
    extract(wpc, target, options.overwrite);
    fclose(stream);
    return 0;
}
