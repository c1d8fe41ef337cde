#pragma once
// Installing a pack archive into "resourcepacks/": extracted into
// "_install" of the data folder, built into a fresh folder there and
// swapped in only when everything succeeded, so a failed install keeps the
// pack that was there. Nothing is written outside the data folder.
#include "engine/data/zip.h"
#include "engine/world.h"

#include <string>

namespace hvx {

// `ResourcepackInstallResult`.
namespace install_result {
inline constexpr double installed = 1, cannot_extract = -1, no_folder = -2, inner_broken = -3, bad_meta = -4;
}

// Where a downloaded pack came from; written as "githubdata.json".
struct PackOrigin {
    std::string repo, url, owner, updated;
};

// The budget of one installation, the outer archive and its inner ones
// together; and a testing aid that makes the final swap fail.
struct PackInstallSetup {
    ZipLimits limits{4000, std::uint64_t(512) << 20, std::uint64_t(128) << 20};
    bool fail_swap = false;
};
PackInstallSetup& pack_install_setup(World& world);

// Installs the archive; `origin` null for an archive from elsewhere (its
// "meta.json" must then parse). Returns an install_result.
double install_pack(World& world, const std::string& archive, const PackOrigin* origin);

} // namespace hvx
