#pragma once
// The crib's couch, with its resident beside it, and the television the
// resident watches.
#include "world/props.h"

namespace hvx {

class ZezezCouch : public prop {
    HVX_OBJECT(ZezezCouch, prop)
public:
    void create() override;
};

class ZezezTV : public prop {
    HVX_OBJECT(ZezezTV, prop)
public:
    void create() override;
    void destroy() override;
};

} // namespace hvx
