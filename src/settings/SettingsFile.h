#pragma once

#include "BatchOptions.h"

#include <QString>

#include <array>
#include <optional>

// The window's outer size as designed at 96 pixels per inch: its size at a first start, and its
// minimum in device-independent pixels.
inline constexpr int DesignedWidth = 545;
inline constexpr int DesignedHeight = 626;
// The screen the window was designed on: its pixels are device-independent pixels.
inline constexpr int DesignedPixelsPerInch = 96;

// Everything the settings file holds: the window's own state and the batch's options. The
// defaults are those of a first start.
struct WindowSettings : BatchOptions {
    // Outer window size and position in screen pixels; the size is measured at pixelsPerInch.
    int height = DesignedHeight;
    int width = DesignedWidth;
    std::optional<int> top; // absent: where the system places a new window
    std::optional<int> left;
    std::array<int, 3> columnWidths{160, 140, 65}; // ListView1: 名前, フォルダ, 状態
    bool stayOnTop = false;                        // StayOnTopCheckBox
    QString addFilesFolder;  // where OpenDialog1 last took files from; empty: none yet
    QString browseFolder;    // the folder last chosen with a browse button; empty: none yet
    QString addFolderFolder; // the folder last chosen with AddFolderButton; empty: none yet
    // The scale of the screen the size was measured on, as 96 times the scale, so that the size
    // keeps its device-independent meaning on a screen of another scale. Files written before
    // it was kept hold no value, which reads as the designed 96, the meaning they had at 100 %.
    int pixelsPerInch = DesignedPixelsPerInch;

    bool operator==(const WindowSettings &) const = default;
};

namespace SettingsFile {

// Reads the settings at path. A missing file, section or key, or a value that does not parse,
// gives the default; values outside their range are read as the option table says (see
// BatchOptions.h); pixels per inch of 0 or below give 96.
WindowSettings load(const QString &path);

// Writes every key in its order, keeping everything else the file holds, and creates the folder.
// On failure returns "<full path> に書き込めません" and leaves the file on disk as it was.
[[nodiscard]] std::optional<QString> save(const QString &path, const WindowSettings &settings);

} // namespace SettingsFile
