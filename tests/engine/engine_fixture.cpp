/*
 * Registers the shared test types with the engine, in one source file.
 */
#include "engine_fixture.h"

namespace hvx::test {

HVX_REGISTER(TestWall)
HVX_REGISTER(TestBox)

} // namespace hvx::test
