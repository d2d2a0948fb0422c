/*
 * Builds one table that ties the options of the three tabs to their control, their key and the
 * member of ModeOptions holding them. The option lists expand through the row macros, and kind and
 * choice count follow from the type at compile time.
 */
#include "ModeOptions.h"

#include <array>

namespace {

// A type that gets past Flag and Text must have a Choices constant, and one that matches nothing
// becomes ButtonNumber.
template <class Kind> constexpr OptionRow::Kind kindOf() {
    if constexpr (std::is_same_v<Kind, Flag>)
        return OptionRow::Kind::Flag;
    else if constexpr (std::is_same_v<Kind, Text>)
        return OptionRow::Kind::Text;
    else if constexpr (std::is_same_v<Kind, ItemIndex<Kind::Choices>>)
        return OptionRow::Kind::ItemIndex;
    else
        return OptionRow::Kind::ButtonNumber;
}

template <class Kind> constexpr int choicesOf() {
    if constexpr (std::is_same_v<Kind, Flag> || std::is_same_v<Kind, Text>)
        return 0;
    else
        return Kind::Choices;
}

// Both member pointers are template arguments, so each pair makes a plain function whose address a
// row can store.
template <auto Options, auto Member> auto &member(ModeOptions &options) {
    return (options.*Options).*Member;
}

template <class Kind, auto Options, auto Member>
OptionRow row(const char *control, const char *key) {
    return {control, key, kindOf<Kind>(), choicesOf<Kind>(), &member<Options, Member>};
}

#define LOSSLESS_ROW(Kind, name, initial, control, key)                                            \
    row<Kind, &ModeOptions::lossless, &LosslessOptions::name>(control, key),
#define HYBRID_ROW(Kind, name, initial, control, key)                                              \
    row<Kind, &ModeOptions::hybrid, &HybridOptions::name>(control, key),
#define UNPACK_ROW(Kind, name, initial, control, key)                                              \
    row<Kind, &ModeOptions::unpack, &UnpackOptions::name>(control, key),

// clang-format off
const std::array optionRows = {
    SORVANE_LOSSLESS_OPTIONS(LOSSLESS_ROW)
    SORVANE_HYBRID_OPTIONS(HYBRID_ROW)
    SORVANE_UNPACK_OPTIONS(UNPACK_ROW)
};
// clang-format on

} // namespace

std::span<const OptionRow> optionTable() {
    return optionRows;
}
