#pragma once
// A vault statue that stands on a floor block of its own; breaking one
// lets out its guardian and takes the crowns away.
#include "world/props.h"

namespace hvx {

class GuardianStatue : public prop {
    HVX_OBJECT(GuardianStatue, prop)
public:
    void create() override;
    void destroy() override;
};

} // namespace hvx
