#pragma once

#include <QString>

// Where a file dialog opens: the folder it was last used in while that folder is still there,
// otherwise (never used, or removed since) the home folder.
QString dialogStartFolder(const QString &remembered);
