// Keyboard commands, polled once per pass of the frame loop.
#pragma once

void handle_keys();
