/*
 * Cuts argv at the first "--" before Qt parses it, copying what follows at once; paths() later
 * puts what Qt left before the cut in front of that copy.
 */
#include "ProgramArguments.h"

#include "Platform.h"

#include <cstring>

ProgramArguments::ProgramArguments(int argc, char **argv) : m_applicationArgc(argc) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") != 0)
            continue;
        m_applicationArgc = i;
        for (int after = i + 1; after < argc; ++after)
            m_afterSeparator.append(Platform::argumentText(argv[after]));
        break;
    }
}

QStringList ProgramArguments::paths(char **argv) const {
    QStringList paths;
    for (int i = 1; i < m_applicationArgc; ++i)
        paths.append(Platform::argumentText(argv[i]));
    return paths + m_afterSeparator;
}
