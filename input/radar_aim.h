// Ctrl with a left press on the radar's image centres the view on the cell
// under the pointer, within the scroll bounds; the view follows the
// pointer over the image until the button is let go (a mode), and nothing
// under the radar is painted.
#pragma once

bool ctrl_on_radar_image();  // the press is one to take
void aim_from_radar();
