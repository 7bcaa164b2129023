// A held key's repeats told as presses alone: the X server is asked to
// send no release before each repeat. Without it a busy machine can read
// a repeat's release apart from its press, and a held Ctrl+Z looks like
// pressed again. Only this connection's reports change; the desktop's
// key repeat stays as the user set it.
#pragma once

// Once the keyboard is installed; a no-op where the screen is no X window.
void tell_repeats_as_presses();
