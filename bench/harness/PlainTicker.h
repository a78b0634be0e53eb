#pragma once
// Anchor objects that are no entities, for figures without entities of their own to call. The
// class stays inside PlainTicker.cpp, so no caller can see (and devirtualise to) its overrider.
#include "harness/BenchTicker.h"

#include <memory>

namespace BenchSupport {

std::unique_ptr<BenchTicker> MakePlainTicker();

} // namespace BenchSupport
