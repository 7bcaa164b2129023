// What the screens and lines over the editor show: the help (F1), the
// chooser of levels (Ctrl+O), the form of a new level (Ctrl+N), the offer
// of kept work for a level opened in the run, the line of the cell under
// the pointer (I) and the radar's colours (M). Plain C++, no drawing; the
// input opens and closes them, the frame's view gathers them.
#pragma once
#include <cstdint>
#include <string>

#include "map/level_choices.h"
#include "view/frame_view.h"
#include "view/help_screen.h"

extern bool cell_line_shown;        // I: the cell line is drawn; off at start
extern bool radar_tile_colours;     // M: the radar in the tiles' colours; off at start
extern int32_t pointer_frame_x;     // the pointer in the frame's pixels as the pass began, for the cell line
extern int32_t pointer_frame_y;

extern bool help_shown;             // the frame is the help
extern int help_page;               // its page shown, 0..help_page_count() - 1
extern help_text help_content;      // what it lists, made when it opens

extern bool chooser_shown;          // the frame is the chooser of levels
extern level_choices chooser_levels;  // what it lists, made when it opens
extern uint32_t chooser_version;    // new with each list made
extern int chooser_selected;        // the level picked out, 0..levels - 1
extern int chooser_first;           // the first level shown, 0..levels - 1

extern bool form_shown;             // the new level's form is drawn
extern uint32_t form_object;        // the object whose name and type the form asks for, by its id; 0: the new level's form
extern int form_field;              // 0 name, 1 width, 2 height; for an object 0 name, 1 type
extern std::string form_text[FORM_FIELDS];  // as typed
extern std::string form_saved_as;   // the file the name gives, shown under it
extern std::string form_refusal;    // why the last Enter was refused, empty for none

extern bool offer_shown;            // the offer of kept work is on the screen
extern std::string offer_line;      // what it says
