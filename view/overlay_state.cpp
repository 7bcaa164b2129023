/*
 * Defines the state the overlays share between input and drawing. Every switch starts off, every
 * number at 0 and every string empty, until other code sets them.
 */
#include "view/overlay_state.h"

bool cell_line_shown = false;
bool radar_tile_colours = false;
int32_t pointer_frame_x = 0;
int32_t pointer_frame_y = 0;

bool help_shown = false;
int help_page = 0;
help_text help_content;

bool chooser_shown = false;
level_choices chooser_levels;
uint32_t chooser_version = 0;
int chooser_selected = 0;
int chooser_first = 0;

bool form_shown = false;
uint32_t form_object = 0;
int form_field = 0;
std::string form_text[FORM_FIELDS];
std::string form_saved_as;
std::string form_refusal;

bool offer_shown = false;
std::string offer_line;
