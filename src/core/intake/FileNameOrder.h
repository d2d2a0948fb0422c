#pragma once

#include <QCollator>
#include <QStringList>

#include <vector>

// The order file managers show names in: by the user's collation, case-insensitively, with runs
// of digits compared as numbers (track2 before track10). Names the collation holds equal
// ("a.wav", "A.wav") keep one fixed order, so the same folder always comes out the same. Made
// once for the many folders of a tree, as a collator is costly to make.
class FileManagerOrder {
public:
    FileManagerOrder();

    // The positions of names, in the order they are shown.
    std::vector<qsizetype> positions(const QStringList &names) const;
    void sort(QStringList &names) const;

private:
    QCollator m_collator;
};

// Sorts file names as file managers show them (see FileManagerOrder).
void sortAsFileManagers(QStringList &names);
