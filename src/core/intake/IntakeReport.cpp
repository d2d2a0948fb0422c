/*
 * Judges a report by its three lists; endedAt doesn't count.
 */
#include "IntakeReport.h"

bool IntakeReport::isEmpty() const {
    return missing.isEmpty() && unreadable.isEmpty() && onlySubfolders.isEmpty();
}
