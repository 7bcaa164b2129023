// What the bare vsync-and-blit loop prints once its loop runs.
#pragma once

constexpr char VSYNC_LOOP_READY[] = "vsync loop running";
