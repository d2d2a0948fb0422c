#pragma once

#include <stdbool.h>
#include <stdio.h>

// What differs between the systems the stub runs on (SelfxSystem_unix.c, SelfxSystem_windows.c).
// Paths are UTF-8 text of fewer than SelfxPathMax bytes.
enum { SelfxPathMax = 4096 };

// The program's arguments as UTF-8; on Windows read from the wide command line, since argv holds
// them in the ANSI code page, which cannot express every file name.
char **programArguments(int *argc, char **argv);
// The full path of this program's file.
void findProgramFile(char path[SelfxPathMax]);
// Whether c ends a path's folder part; the separator to put between folder and name.
bool isPathSeparator(char c);
char pathSeparator(void);

FILE *openForReading(const char *path);
bool isDirectory(const char *path);
bool exists(const char *path);
// A steady clock, for the time a restore took.
double secondsNow(void);
// Writes text to stderr: to a Windows console as characters, anywhere else as UTF-8 bytes.
void writeError(const char *text);
// Where a console window was opened for this program alone (a double click on Windows), keeps it
// open at the program's end until a key is pressed, so that its last messages can be read. Call
// first, before anyone else can join the console.
void holdConsoleAtEnd(void);
