#pragma once

#include "JobLog.h"

#include <QString>
#include <QStringList>

#include <functional>

using LogNote = std::function<void(const QString &text, JobLog::Note kind)>;

// What the tools do after writing their output, done by Sorvane where it finishes the output
// itself: giving the outputs there are the source's time stamp, and deleting the source. log
// hears what went wrong, and of a deleted source.
void copySourceTimeStamp(const QString &source, const QStringList &outputs, const LogNote &log);
void deleteSourceFile(const QString &source, const LogNote &log);

struct SourceClosing;

// Both, as closing asks, once the outputs stand: the source is deleted unless keptBecause says
// why it stays, which log hears instead.
void closeSource(const QString &source, const SourceClosing &closing, const QStringList &outputs,
                 const QString &keptBecause, const LogNote &log);
