// The journal's health told as it changes: a write that fails is shown on
// the readout line for as long as it fails, and said on the console; a
// write that succeeds again is told on both.
#pragma once

// Once a pass, before its frame is gathered; cheap when nothing changed.
void watch_journal();
