// What one frame shows, gathered in one value: the level by its place and
// revision, the view, the windows, the brush (a tile or a terrain) and the
// layer it paints, the tile images, the objects' switch, the palette, the
// readout line, the notice, and the screens and lines over the editor (the
// help, the chooser of levels, the new level's form, the offer of kept
// work, the cell line). The drawing reads only this
// value, and the unchanged-frame check compares it whole, so that a new
// thing drawn is a new field, and a new field is compared. Plain C++.
#pragma once
#include <cstdint>

#include "map/level.h"
#include "view/art_layout.h"

// The meaning of the values the view holds.
constexpr int ZOOM_NEAR = 0;                     // 40-pixel cells
constexpr int ZOOM_FAR = 1;                      // 20-pixel cells
constexpr int NEAR_CELL_PX = TILE_IMAGE_PX;      // cell side in zoom mode 0, a tile image as it is
constexpr int FAR_CELL_PX = HALF_TILE_PX;        // cell side in zoom mode 1, a tile image halved
constexpr int GRID_SHOWN = -1;                   // grid_flag: the only value that draws the grid
constexpr int GRID_HIDDEN = 0;
constexpr int NO_SELECTION = -1;                 // sel_x1 when nothing is selected

constexpr int zoom_cell_px(int zoom) { return zoom == ZOOM_NEAR ? NEAR_CELL_PX : FAR_CELL_PX; }
constexpr int zoom_view_cols(int zoom) { return zoom == ZOOM_NEAR ? 16 : 31; }
constexpr int zoom_view_rows(int zoom) { return zoom == ZOOM_NEAR ? 11 : 21; }

constexpr int READOUT_CHARS = (SCREEN_W_PX - STATUS_TEXT_X) / FONT_PX;  // what the readout line holds, to the screen's edge
// A pass paints at most once and picks at most once, each printing its cell.
constexpr int READOUT_CELLS = 2;
constexpr int NOTICE_TEXT_BYTES = 16;   // a notice's text with its end, room to spare
static_assert(NOTICE_MAX_CHARS < NOTICE_TEXT_BYTES, "a notice that fits the box fits its text");

// What the screens over the editor show: their content lives in the state
// they point to, which is made anew (with a new version) whenever it changes.
struct help_text;     // view/help_screen.h
struct random_set;    // map/random_brush.h
struct level_choices; // map/level_choices.h

constexpr int FORM_NAME_MAX = 96;        // bytes of the name the new level's form takes
constexpr int FORM_NUMBER_MAX = 4;       // digits of its width and height: up to LEVEL_SIDE_MAX
constexpr int FORM_FIELDS = 3;           // name, width, height, in the order Tab goes through them
constexpr int OBJECT_FORM_FIELDS = 2;    // an object's name and type, likewise
constexpr int OVERLAY_LINE_CHARS = SCREEN_W_PX / FONT_PX;  // a line across the whole screen
constexpr int OVERLAY_TEXT_BYTES = OVERLAY_LINE_CHARS + 8;  // such a line with its end, a whole number of words

// A drag on the map with the objects shown: a new rectangle object drawn
// from the press to the pointer, or an object moved by as much.
struct object_drag_view {
    int32_t shown;             // 1: a drag is on
    int32_t moves;             // 1: it moves the object at (layer, index), else it draws a rectangle
    int32_t layer, index;      // the object moved, in the level's object layers
    int32_t from_x, from_y;    // frame pixel of the press
    int32_t to_x, to_y;        // and of the pointer now
};

// The line of the cell under the pointer (I).
struct cell_line_view {
    int32_t shown;       // 1: the line is drawn
    int32_t over_map;    // 1: the pointer is over the map's cells, clear of the windows
    cell_pos at;         // the cell under it, when over the map; may lie past the level
    int32_t layer;       // the layer whose cell is named
};

// The help (F1), over the whole frame.
struct help_view {
    const help_text *text;  // what it lists, null while closed
    int32_t shown;          // 1: the frame is the help
    int32_t page;           // page shown, from 0
};

// The chooser of levels to open (Ctrl+O), over the whole frame.
struct chooser_view {
    const level_choices *choices;  // what it lists, null while closed
    uint32_t version;              // new each time the list is made
    int32_t shown;                 // 1: the frame is the chooser
    int32_t selected;              // the level picked out, index into choices->levels
    int32_t first;                 // the first level shown
};

// The form of a new level (Ctrl+N), or of an object's name and type, over the frame.
struct form_view {
    int32_t shown;                               // 1: the form is drawn
    uint32_t object;                             // the object's id, whose name and type it asks for; 0: the new level's
    int32_t field;                               // the field typing goes to: 0 name, 1 width, 2 height
    char name[FORM_NAME_MAX + 4];                // as typed, zero-padded
    char width[FORM_NUMBER_MAX + 4];
    char height[FORM_NUMBER_MAX + 4];
    char type[FORM_NAME_MAX + 4];                // the object's type, as typed
    char saved_as[OVERLAY_TEXT_BYTES];           // the file the name gives, or empty
    char refusal[OVERLAY_TEXT_BYTES];            // why the last Enter was refused, or empty
};

// The offer of an earlier run's kept work for a level opened in the run.
struct offer_view {
    int32_t shown;                         // 1: the line is drawn and R takes the offer
    char line[OVERLAY_TEXT_BYTES];         // zero-padded
};

struct palette_view {
    int32_t shown;       // 1: the frame is the palette instead of the map
    int32_t dragging;    // 1: a left drag marks out a stamp, from drag_from to drag_to
    int32_t drag_from_column, drag_from_row;  // the sheet's place where it began
    int32_t drag_to_column, drag_to_row;      // and the one under the pointer
    int32_t page;        // page shown
    int32_t hover;       // tile under the pointer, -1 for none
    int32_t left;        // the sheet's column in the first slot column
    int32_t columns;     // tiles to a row: the sheet's columns, or PALETTE_COLS
    int16_t terrains;      // 1: the page of the tile set's terrains instead of its tiles
    int16_t terrain_page;  // the terrains' page shown
};

// The line above the pointer's: the cells painted or picked in the pass
// whose frame it is, over a message that stays a while.
struct readout_view {
    int32_t cells;                     // cells printed, 0..READOUT_CELLS
    cell_pos at[READOUT_CELLS];        // in the order printed; the rest zero
    char message[READOUT_CHARS + 1];   // while it stays, zero-padded; empty for none
};

// The notice of the map file operations last shown, whose mode presents
// it while it stays.
struct notice_view {
    uint32_t shown;                    // notices shown so far, this one the last; 0 before any
    char text[NOTICE_TEXT_BYTES];      // zero-padded; empty before any
};

struct frame_view {
    const level *lv;                   // the level shown
    uint64_t revision;                 // its revision when the frame was gathered
    const random_set *random;          // the random set painting picks from, framed in the palette, null while none
    uint64_t random_tiles;             // a number standing for its tiles, new with each change of them
    int32_t stamp_brush;               // 1: the brush is a stamp, previewed by its first tile and named with its size
    int32_t stamp_width, stamp_height; // its cells across and down
    int32_t view_x, view_y;            // map cell in the view's top-left screen cell
    int32_t zoom_mode;                 // ZOOM_NEAR or ZOOM_FAR
    int32_t grid_flag;                 // GRID_SHOWN draws the grid
    int16_t sel_x1, sel_y1, sel_x2, sel_y2;  // selected view cells; sel_x1 NO_SELECTION for none
    int32_t panel_x, panel_y;          // tool panel's top-left pixel
    int32_t radar_x, radar_y;          // radar image's top-left pixel
    int32_t current_tile;              // previewed and numbered
    int32_t brush_terrain;             // the listed terrain painting lays, named on the panel; NO_TERRAIN for the tile
    uint32_t tile_images;              // version of the tile images drawn
    cell_t brush_flips;                // the brush's flips, its preview drawn so
    int32_t brush_erases;              // 1: the brush is the empty cell, previewed as such
    int32_t current_layer;             // the layer edits act on, named on the panel when the level has more than one or it is hidden
    int32_t objects_shown;             // 1: the objects' outlines over the tiles
    object_drag_view object_drag;      // an object drawn or moved by hand, over the outlines
    palette_view palette;
    readout_view readout;
    notice_view notice;
    int32_t radar_colours;             // 1: the radar in the tiles' colours (M), else their numbers
    cell_line_view cell_line;
    help_view help;
    chooser_view chooser;
    form_view form;
    offer_view offer;
};

// The frame the editor's state gives now. Its readout holds the cells
// printed so far in this pass; the frame loop adds them to the frame after
// the input, which is when they are printed.
frame_view frame_view_now();
