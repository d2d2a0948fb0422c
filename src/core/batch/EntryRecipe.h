#pragma once

#include "EntryRun.h"

#include <vector>

// What every entry does: its steps in the order they run, what is done where it ends "エラー",
// and where it ends unfinished, "エラー" or "中断".
struct EntryRecipe {
    std::vector<EntryStep> steps;
    std::function<void(EntryState &)> failed;
    std::function<void(EntryState &)> unfinished;
};
const EntryRecipe &entryRecipe();

// The steps with enough to say for a file of their own.
EntryStep toolStep();
EntryStep selfExtractorStep();
