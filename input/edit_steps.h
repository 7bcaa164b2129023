// When a user action has ended, its changes to the map become one undo
// step. A painting stroke goes on while the left button stays down after
// a paint, and a fill while the fill key stays down after it filled; every
// other change acts once per press and ends with the pass it was made in.
#pragma once

void note_painting();  // a paint ran in this pass
void note_filling();   // the fill key filled in this pass
// Called once per pass of the frame loop, just before the keys are
// handled: records a step unless a stroke or a fill of the last pass goes
// on. Reading the button and key here, right before the next pass acts on
// them, keeps a release followed at once by a new press from joining two
// actions into one step.
void settle_edit_step();
