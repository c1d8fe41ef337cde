#pragma once
// Pack sounds are decoded once in a child process before the game opens
// them: a file that crashes or hangs the decoder there is refused here.
// Verdicts are kept in a small file in the data folder, keyed by the file's
// path, size, modification time and a hash of its bytes, so an unchanged
// pack starts no child.
#include "engine/world.h"

#include <memory>
#include <string>

namespace hvx {

// The program that checks is Game::platform.sound_checker; with none only
// the in-process checks run.
struct OggCheckSetup {
    bool skip_preparse = false; // a testing aid handed to the child
    int children = 0;           // checking children started (tests, the benchmark)
};
OggCheckSetup& ogg_check_setup(World& world);

class OggVerdicts {
public:
    explicit OggVerdicts(World& world);
    ~OggVerdicts();
    OggVerdicts(const OggVerdicts&) = delete;
    OggVerdicts& operator=(const OggVerdicts&) = delete;
    // Whether the file decoded in full in the child (or was remembered so).
    bool decodes(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The check mode: reads one path a line from stdin, decodes each file in
// full with the game's seeks, and answers "ok" or "bad" a line. Returns the
// exit status.
int ogg_check_main(bool skip_preparse);

} // namespace hvx
