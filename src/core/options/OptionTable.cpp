/*
 * Builds the table that ties each setting to its control, its key and its member in BatchOptions,
 * and applies the rules for integers going to and from the settings file. The option lists are
 * expanded into calls of row, which wraps the path to a member in a get and set pair. Code walking
 * optionTable can thus handle every setting without knowing its type.
 */
#include "OptionTable.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

// The fold applies the member pointers from left to right, so one pointer reaches a direct member
// and two reach a member of a nested option set.
template <auto... Path> auto &reach(auto &options) {
    return (options.*....*Path);
}

// A row reaching its member through Path, the member pointers from BatchOptions down. The
// accessors are captureless lambdas, whose function pointers every compiler takes.
template <class Kind, auto... Path> OptionRow row(const char *control, const char *key) {
    using Value = typename Kind::Value;
    using Stored = std::conditional_t<std::is_enum_v<Value>, int, Value>;
    const OptionField<Stored> field{
        [](const BatchOptions &options) { return Stored(reach<Path...>(options)); },
        [](BatchOptions &options, Stored value) { reach<Path...>(options) = Value(value); }};
    if constexpr (std::is_same_v<Value, bool> || std::is_same_v<Value, QString>)
        return {control, key, Kind::Kind, 0, 0, field};
    else
        return {control, key, Kind::Kind, Kind::Minimum, Kind::Maximum, field};
}

#define SORVANE_LOSSLESS_ROW(Kind, name, initial, control, key)                                    \
    row<Kind, &BatchOptions::lossless, &LosslessOptions::name>(control, key),
#define SORVANE_HYBRID_ROW(Kind, name, initial, control, key)                                      \
    row<Kind, &BatchOptions::hybrid, &HybridOptions::name>(control, key),
#define SORVANE_UNPACK_ROW(Kind, name, initial, control, key)                                      \
    row<Kind, &BatchOptions::unpack, &UnpackOptions::name>(control, key),
#define SORVANE_GAIN_ROW(Kind, name, initial, control, key)                                        \
    row<Kind, &BatchOptions::gain, &GainOptions::name>(control, key),
#define SORVANE_BATCH_ROW(Kind, name, initial, control, key)                                       \
    row<Kind, &BatchOptions::name>(control, key),

} // namespace

int OptionRow::loadedInteger(int stored) const {
    switch (kind) {
    case ControlKind::ItemIndex:
        // With a range of -1 to 3, a stored 9 reads as 3 and a stored -5 as -1.
        return std::clamp(stored, minimum, maximum);
    case ControlKind::ButtonNumber:
        // Out of range means none here, not the nearest button: with a range of 0 to 3, a stored 7
        // reads as 0.
        return stored >= firstChoice() && stored <= maximum ? stored : noChoice();
    case ControlKind::SpinBox:
    case ControlKind::ComboBox:
    case ControlKind::TabPages:
        if (stored >= minimum && stored <= maximum)
            return stored;
        // An out-of-range value gives way to the default, taken from a freshly made BatchOptions.
        return std::get<OptionField<int>>(field).get(BatchOptions{});
    default:
        return stored;
    }
}

bool OptionRow::writesInteger(int value) const {
    return kind != ControlKind::ButtonNumber || value != noChoice();
}

// The rows are built on the first call and are static, so the returned span stays valid. The order
// of the lists below is the order of the settings file.
std::span<const OptionRow> optionTable() {
    // clang-format off
    static const std::array rows = {
        SORVANE_PAGE_OPTION(SORVANE_BATCH_ROW)
        SORVANE_LOSSLESS_OPTIONS(SORVANE_LOSSLESS_ROW)
        SORVANE_HYBRID_OPTIONS(SORVANE_HYBRID_ROW)
        SORVANE_UNPACK_OPTIONS(SORVANE_UNPACK_ROW)
        SORVANE_BATCH_OPTIONS(SORVANE_BATCH_ROW)
        SORVANE_GAIN_OPTIONS(SORVANE_GAIN_ROW)
        SORVANE_AFTER_COMPRESSING_OPTIONS(SORVANE_BATCH_ROW)
        SORVANE_SPLIT_OPTIONS(SORVANE_BATCH_ROW)
    };
    // clang-format on
    return rows;
}
