#pragma once

#include "BatchOptions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// How much sorvane-batch prints: only the entries that failed, a line per entry and the summary,
// or each entry's whole log as well.
enum class Verbosity { Quiet, Normal, Verbose };

// What the command line asks for: the paths to add, where the settings come from, what to print,
// and the options it sets over those of the settings file. Every option it does not set keeps the
// settings file's value.
struct BatchRequest {
    // The usage errors in its options' values, one line each; nothing runs where there are any.
    QStringList errors;
    QStringList paths;
    QString settingsFile; // empty: the window's own
    bool dryRun = false;
    Verbosity verbosity = Verbosity::Normal;

    std::optional<ModeTab> mode;
    std::optional<int> jobs;
    std::optional<ExistingFiles> existing;
    std::optional<QString> outputFolder; // absolute, as the window's output-folder text
    std::optional<UnpackFormat> unpackFormat;
    std::optional<bool> deleteSource;
    std::optional<bool> replayGain;
    std::optional<bool> splitTracks;
    std::optional<bool> subfolders;
    std::optional<bool> keepFolders;
    std::optional<bool> companions;
};

// A command line that ends before any batch: the help, the version, or usage errors, one line
// each. The text goes to standard output with status 0, else to standard error.
struct CommandLineEnd {
    QString text;
    int exitStatus;
};

// The exit status of a usage error.
inline constexpr int UsageErrorStatus = 2;

// The usage errors, one line each, named by the program.
CommandLineEnd usageErrors(const QStringList &errors);

// Reads the arguments after the program's name: the request, or where the options themselves
// cannot be read, their usage errors.
std::variant<BatchRequest, CommandLineEnd> parseCommandLine(const QStringList &arguments);

// Sets request's options over options, those of a tab on the tab of the mode it runs (the
// request's, else the settings file's). The usage errors, one line each, where an option does
// not go with that mode.
QStringList applyRequest(const BatchRequest &request, BatchOptions &options);
