#pragma once
// Where the build put what tests read: the source tree's fixtures and fuzz
// corpus, and the program. Functions, so that only one file of the tests
// is compiled with the paths (objects then do not depend on where the tree is).
#include "engine/launch.h"

namespace hvx::test {

const char* fixtures_dir();
const char* fuzz_corpus_dir();
const char* game_binary();

} // namespace hvx::test
