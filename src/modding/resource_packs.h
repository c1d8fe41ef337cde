#pragma once
// Resource packs: loading, discarding and the working folders of their
// installation. Thin: the pack format comes with the modding work.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

class UberCont;

// The resource-pack screen.
HVX_KIND(ResourcepackManager, Instance)

// Makes "resourcepacks/" in the data folder when missing, then loads the
// active packs (which may add language tables).
void load_resourcepacks(UberCont& uc);
void discard_custom_sprites(World& world);
void discard_custom_sounds(World& world);
// Deletes the working folders of pack installation, only inside the data
// folder and without following links.
void resourcepack_temp_cleanup(World& world);

} // namespace hvx
