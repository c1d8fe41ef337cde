/*
 * Hands out the paths that the build passes in as macros.
 */
#include "support/build_paths.h"

namespace hvx::test {

const char* fixtures_dir() { return HVX_TEST_FIXTURES; }
const char* fuzz_corpus_dir() { return HVX_FUZZ_CORPUS; }
const char* game_binary() { return HVX_GAME_BINARY; }

} // namespace hvx::test
