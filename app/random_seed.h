// The random brush's generator seeded once at start-up: from the
// environment's TESSARN_RANDOM_SEED when it holds a whole number, so that a
// run can be repeated cell for cell, else from the system's entropy.
#pragma once

void seed_random_brush();
