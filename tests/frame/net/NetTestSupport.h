#pragma once
// Helpers for tests that drive sockets through the event loop.
#include "tests/support/EventLoopWait.h"

namespace NetTest {
using TestSupport::PumpUntil;
} // namespace NetTest
