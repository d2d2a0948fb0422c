/*
 * Tells whether there is anything to write, or at least to report, and looks a key up by exact,
 * case-sensitive match, the first field winning.
 */
#include "CarriedTags.h"

#include <algorithm>

bool CarriedTags::nothingToWrite() const {
    return fields.isEmpty() && pictures.isEmpty() && cueSheet.isEmpty();
}

bool CarriedTags::isEmpty() const {
    return nothingToWrite() && notCarried.isEmpty();
}

QStringList CarriedTags::values(const QString &key) const {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&key](const TagField &f) { return f.key == key; });
    return field == fields.end() ? QStringList() : field->values;
}
