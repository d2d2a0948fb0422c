#pragma once

#include <QStringList>

// The program's arguments are paths to add. Qt takes its own options (-style, -platform,
// -session, ...) out of the arguments before the first "--" when the application object is
// created; whatever it leaves there, and every argument after "--", is a path. Qt's parser
// does not stop at "--" itself, so it never sees what follows.
class ProgramArguments {
public:
    ProgramArguments(int argc, char **argv);

    // The argument count to create the application object with; it must outlive that object.
    int &applicationArgc() { return m_applicationArgc; }
    // The paths, in their order, once the application object has taken its options from argv.
    QStringList paths(char **argv) const;

private:
    int m_applicationArgc;
    QStringList m_afterSeparator;
};
