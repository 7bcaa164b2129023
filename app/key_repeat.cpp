/*
 * Asks the X server, under the library's lock, for detectable auto-repeat on the library's own
 * display connection.
 */
#include "app/key_repeat.h"

#include <allegro.h>
#ifdef ALLEGRO_WITH_XWINDOWS
#include <xalleg.h>
#include <X11/XKBlib.h>
#endif

void tell_repeats_as_presses()
{
#ifdef ALLEGRO_WITH_XWINDOWS
    if (!_xwin.display)
        return;
    Bool supported = False;
    XLOCK();
    XkbSetDetectableAutoRepeat(_xwin.display, True, &supported);
    XUNLOCK();
#endif
}
