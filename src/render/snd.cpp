#include "render/snd.h"

namespace hvx {

void snd_play(World& world, std::string_view sound) {}

} // namespace hvx
