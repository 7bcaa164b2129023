// The modes of the frame loop. While the user holds a block selection, a
// window drag, a panel button, a notice or the paste key, a mode holds the
// loop's passes: no key command, edge scroll or Escape is handled until it
// ends, and a key pressed while a button is held acts once it ends. A
// handler that started a mode leaves what it had still to do, and that
// runs in the pass in which the mode ends, as if the mode had been a
// call that returned then.
#pragma once

// How the passes a mode holds show on the screen.
enum class mode_frame {
    composed,   // each pass composes the frame anew and presents it
    unchanged,  // each pass presents the frame as it stands
    hidden,     // no frame is presented; the screen keeps what it shows
    notice,     // the frame last presented with the notice over it, presented once; then as hidden
};

struct input_mode {
    bool (*step)();          // one pass of the mode; false, doing nothing, once it has ended
    mode_frame frame;
    bool keys_wait = false;  // a mode of a button held: keys pressed meanwhile act once it ends
};

// Runs the mode's first step at once; unless that already found it ended,
// the mode holds the passes from here on.
void begin_mode(const input_mode &mode);
bool mode_holds();
bool keys_wait_for_mode();  // a mode holds whose keys_wait is set
// What an interrupted handler has still to do; the handlers a mode
// interrupted resume innermost first.
void resume_after_mode(void (*rest_of_handler)());
// One pass under the mode: its step, or, once it ended, the rest of the
// handlers it interrupted, until one of them starts another mode.
void run_mode_pass();
mode_frame pass_frame();  // the holding mode's way, or unchanged when none holds
