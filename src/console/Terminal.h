#pragma once

#include <QString>

#include <cstdio>
#include <functional>

class QObject;

// What sorvane-batch needs of the console it runs in; Terminal_unix.cpp and Terminal_windows.cpp
// hold each system's side.
namespace Terminal {

// Whether stream is a terminal, where a line can be drawn again in place; false for a pipe or
// a file.
bool isTerminal(FILE *stream);

// Writes text to stream in the form its reader reads (a terminal's own encoding, or UTF-8), and
// flushes it, so that a script reading a pipe sees each line as it comes.
void write(FILE *stream, const QString &text);

// From now on, the requests to break off that reach a console program (Ctrl-C, and where they
// exist SIGTERM and SIGHUP, or Ctrl-Break and a closed console window) call onRequest on
// context's thread through the event loop, each time, instead of ending the program. Once per
// program.
void watchBreakRequests(QObject *context, std::function<void()> onRequest);

} // namespace Terminal
