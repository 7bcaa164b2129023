#include "input/keys.h"

void handle_keys() {}
