#include "modding/ogg_check.h"

#include "core/game.h"

namespace hvx {

OggCheckSetup& ogg_check_setup(World& world) { return game(world).part<OggCheckSetup>(); }

struct OggVerdicts::Impl {
    World& world;
    int children = 0;
};

OggVerdicts::OggVerdicts(World& world) : impl_(std::make_unique<Impl>(Impl{world})) {}
OggVerdicts::~OggVerdicts() = default;
bool OggVerdicts::decodes(const std::string&) { return true; }
int OggVerdicts::children() const { return impl_->children; }
int ogg_check_main(bool) { return 0; }

} // namespace hvx
