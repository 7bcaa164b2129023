// When a user action has ended, its changes to the map become one undo
// step: a stroke goes on while the left button stays down after a paint, a
// fill while F stays down after it filled, and every other change ends with
// the pass it was made in.
#pragma once

void note_painting();  // a paint ran in this pass
void note_filling();   // the fill key filled in this pass
// Once per pass of the frame loop, just before the keys: records a step
// unless a stroke or a fill of the last pass goes on, read right before the
// next pass acts so that a release followed at once by another press cannot
// join two actions into one step.
void settle_edit_step();
