#include "input/edit_steps.h"

#include <allegro.h>

#include "input/pointer.h"
#include "input/press_latch.h"
#include "map/open_level.h"
#include "map/edit_history.h"

static bool painted = false;  // a paint ran since the last settle
static bool filled = false;   // the fill key filled since the last settle

void note_painting() { painted = true; }

void note_filling() { filled = true; }

void settle_edit_step()
{
    const bool stroke_goes_on = painted && pointer_buttons() == LEFT_BUTTON_ONLY;
    const bool fill_goes_on = filled && key_down(KEY_F);
    if (!stroke_goes_on && !fill_goes_on)
        record_step(current_level());
    painted = false;
    filled = false;
}
