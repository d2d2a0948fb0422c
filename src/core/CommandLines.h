#pragma once

#include "ModeOptions.h"

#include <optional>

// ExecCmd for one entry, or nothing when the entry's extension does not fit the mode.
std::optional<QString> ExecLossless(const ToolPaths &tools, const LosslessOptions &options,
                                    const QString &inputPath);
std::optional<QString> ExecHybrid(const ToolPaths &tools, const HybridOptions &options,
                                  const QString &inputPath);
std::optional<QString> ExecUnpack(const ToolPaths &tools, const UnpackOptions &options,
                                  const QString &inputPath);

// ExecCmd for the mode of settings.activeTab, which must be one of the three ModeTab values.
std::optional<QString> ExecForTab(const RunSettings &settings, const QString &inputPath);

// The command that makes X.exe from the stub and X.wv, both derived from the input path.
QString SelfExtractorCmd(const ToolPaths &tools, const QString &inputPath);
