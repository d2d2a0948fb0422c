#pragma once

#include <QString>
#include <QStringList>

// Writes the files of parts one after another into target, under a temporary name in target's
// folder that is moved onto target only when complete: target is either untouched or whole. An
// existing target is replaced only when replace is true; otherwise it stays as it is, even one
// that appears meanwhile, and the join fails. False with the reason, naming the file, when it
// fails.
bool joinFiles(const QStringList &parts, const QString &target, bool replace, QString *reason);
