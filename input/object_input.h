// Objects placed by hand, while the objects' outlines are shown (O): a
// left drag on the map draws a rectangle object, a left click without
// moving places a point object, both on the current object layer (made if
// there is none), and a drag that begins on an object moves it. Delete
// removes the object under the pointer, Enter asks for its name and type
// in the form (input/level_form_input.h). Each change is one undo step.
// The panel and the radar keep their presses; with the outlines hidden the
// map paints as ever.
#pragma once

constexpr int CLICK_SLOP_PX = 3;  // a press let go fewer frame pixels than this away, across and down, is a click

// Whether a left press on the map goes to the objects: the outlines shown,
// the left button alone, no Shift or Ctrl, the pointer over the view's
// cells and clear of the panel and the radar.
bool pointer_takes_objects();
// Begins the press's drag, whose mode holds the passes until the button is up.
void press_on_objects();
bool delete_object_key();  // Delete: the object under the pointer; false for none
bool name_object_key();    // Enter: the form of the object under the pointer; false for none
bool objects_on_map();     // the rows' condition: the outlines shown
