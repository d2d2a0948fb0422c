#pragma once

#include <QFile>
#include <QTemporaryDir>

// A configuration folder of the test program's own, so that the windows it creates read and
// write their settings there and never in the user's. Create it before the first window.
class TemporaryConfig {
public:
    TemporaryConfig() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path())); }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
