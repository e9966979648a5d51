#pragma once

#include "app/wait_for.h"

namespace talvik::test {

// Tests wait for coroutines the way start-up does.
using talvik::waitFor;

} // namespace talvik::test
