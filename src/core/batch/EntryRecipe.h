#pragma once

#include "EntryRun.h"

#include <memory>
#include <vector>

// What every entry does: its steps in the order they run, what is done where it ends "エラー",
// and where it ends unfinished, "エラー" or "中断".
struct EntryRecipe {
    std::vector<EntryStep> steps;
    std::function<void(EntryState &)> failed;
    std::function<void(EntryState &)> unfinished;
};
// The steps of the entry planned so: an album image's with a turn of steps for each of its tracks.
std::shared_ptr<const EntryRecipe> entryRecipe(const EntryPlan &plan);

// The steps with enough to say for a file of their own.
EntryStep toolStep();
EntryStep selfExtractorStep();
