#pragma once

#include <QString>

// The percentage a console line reports: "100" for a line starting with "created", else the
// one to three digits before the leftmost "% done", else empty.
QString GetProgress(const QString &line);
