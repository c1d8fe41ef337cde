// Archive bytes through the pack installer: whatever they hold, nothing is
// written outside the data folder.
#include "core/game.h"
#include "engine/data/files.h"
#include "fuzz/fuzz_target.h"
#include "modding/pack_install.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace hvx;
namespace fs = std::filesystem;

HVX_FUZZ_TARGET(pack_install) {
    std::string tmpl = (fs::temp_directory_path() / "hvx-install-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 0;
    const fs::path top = tmpl;
    const fs::path root = top / "data";
    fs::create_directories(root / "resourcepacks");
    {
        std::ofstream(top / "in.zip", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
    }
    {
        World world;
        world.globals = std::make_unique<Game>(root.string());
        pack_install_setup(world).limits = {200, std::uint64_t(8) << 20, std::uint64_t(4) << 20};
        const double r = install_pack(world, (top / "in.zip").string(), nullptr);
        HVX_FUZZ_CHECK(r == 1 || (r <= -1 && r >= -4));
    }
    // Only the archive and the data folder; no links left in the packs.
    for (const auto& e : fs::directory_iterator(top))
        HVX_FUZZ_CHECK(e.path().filename() == "in.zip" || e.path().filename() == "data");
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        HVX_FUZZ_CHECK(!it->is_symlink());
    fs::remove_all(top, ec);
    return 0;
}
