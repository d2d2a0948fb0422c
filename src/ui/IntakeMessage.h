#pragma once

#include "IntakeReport.h"

#include <QString>

class QWidget;

// The message's text: the missing paths, the unreadable folders and the folders with only
// subfolders, each part after a blank line, each path or folder named once.
QString intakeMessage(const IntakeReport &report);

// Shows the report in one message box titled title over parent; nothing when it is empty.
void showIntakeReport(const IntakeReport &report, QWidget *parent, const QString &title);
