#include "app/random_seed.h"

#include <cerrno>
#include <cstdlib>
#include <random>

#include "map/editor_state.h"

constexpr const char *SEED_VARIABLE = "TESSARN_RANDOM_SEED";  // a decimal seed, for runs that must repeat

// A seed given as a whole decimal number, and nothing else.
static bool seed_given(uint64_t &seed)
{
    const char *text = std::getenv(SEED_VARIABLE);
    if (!text || !*text)
        return false;
    char *end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    seed = value;
    return true;
}

void seed_random_brush()
{
    uint64_t seed = 0;
    if (!seed_given(seed)) {
        std::random_device entropy;
        seed = (uint64_t(entropy()) << 32) ^ entropy();
    }
    random_state = seed;
}
