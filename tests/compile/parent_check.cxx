// Compiled by ctest, never linked: registration must refuse a class whose
// HVX_OBJECT names anything but its nearest registered base as its parent.
#include "engine/instance.h"

namespace hvx {

class PcBase : public Instance {
    HVX_OBJECT(PcBase, Instance)
};
class PcChild : public PcBase {
    HVX_OBJECT(PcChild, PcBase)
};
class PcOther : public Instance {
    HVX_OBJECT(PcOther, Instance)
};

#if defined(HVX_CHECK_GRANDPARENT)
class PcGrandchild : public PcChild {
    HVX_OBJECT(PcGrandchild, PcBase)
};
#elif defined(HVX_CHECK_ROOT)
class PcGrandchild : public PcChild {
    HVX_OBJECT(PcGrandchild, Instance)
};
#elif defined(HVX_CHECK_UNRELATED)
class PcGrandchild : public PcChild {
    HVX_OBJECT(PcGrandchild, PcOther)
};
#else
class PcGrandchild : public PcChild {
    HVX_OBJECT(PcGrandchild, PcChild)
};
#endif

HVX_REGISTER(PcBase)
HVX_REGISTER(PcChild)
HVX_REGISTER(PcOther)
HVX_REGISTER(PcGrandchild)

} // namespace hvx
