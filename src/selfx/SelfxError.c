/*
 * Builds each failure report from several pieces sent through writeError, then ends the program.
 * The name and the progress flag are shared by all reports.
 */
#include "SelfxError.h"

#include "SelfxSystem.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char *g_programName = "wvselfx";
static bool g_progressLineOpen = false;

void setProgramName(const char *name) {
    /* Only the pointer is kept, so the text must stay valid until the program ends. */
    g_programName = name;
}

void setProgressLineOpen(bool open) {
    g_progressLineOpen = open;
}

static void printMessageList(const char *format, va_list arguments) {
    /* Room for two full paths and some words; vsnprintf cuts anything longer. */
    char text[2 * SelfxPathMax + 512];
    vsnprintf(text, sizeof text, format, arguments);
    writeError(text);
}

void printMessage(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    printMessageList(format, arguments);
    va_end(arguments);
}

/* With a cause the line reads, for example, "wvselfx: cannot write the output: No space left on
   device". */
static void report(const char *format, va_list arguments, const char *cause) {
    printMessage("%s%s: ", g_progressLineOpen ? "\n" : "", g_programName);
    printMessageList(format, arguments);
    if (cause)
        printMessage(": %s", cause);
    printMessage("\n");
}

void fail(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    report(format, arguments, NULL);
    va_end(arguments);
    exit(1);
}

void failSystem(const char *format, ...) {
    /* Taken first, since reporting makes calls that can change errno. */
    const char *cause = strerror(errno);
    va_list arguments;
    va_start(arguments, format);
    report(format, arguments, cause);
    va_end(arguments);
    exit(1);
}
