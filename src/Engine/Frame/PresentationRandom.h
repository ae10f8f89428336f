#pragma once
/// The unseeded random numbers of presentation (a random music track, a pitch
/// shift). Never used by the rules; tests may seed it to repeat a run.

#include <cstdint>

namespace Engine::PresentationRandom
{

/// A whole number in [minimum, maximum); `minimum` when the range is empty.
int Range(int minimum, int maximumExclusive);
/// A real number in [minimum, maximum].
float Range(float minimum, float maximum);
void Seed(uint32_t seed);

} // namespace Engine::PresentationRandom
