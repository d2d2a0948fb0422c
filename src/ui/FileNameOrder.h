#pragma once

#include <QStringList>

// Sorts file names as file managers show them: by the user's collation, case-insensitively,
// with runs of digits compared as numbers (track2 before track10). Names the collation holds
// equal ("a.wav", "A.wav") keep one fixed order, so the same folder always comes out the same.
void sortAsFileManagers(QStringList &names);
