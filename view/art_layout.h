// The layout of the editor's art, stated once: image sizes, object numbers
// in the datafiles, the tool panel's button rectangles and the places the
// editor draws on the panel, and the colours given as raw 5-6-5 numbers.
// The editor, the art tool and tessarn-map all read it; plain C++.
#pragma once

constexpr int COLOUR_DEPTH = 16;        // bits per pixel of every image and of the screen, 5-6-5
constexpr int SCREEN_W_PX = 640;        // the screen the art is laid out on, and the frame composed for it
constexpr int SCREEN_H_PX = 480;
constexpr int FONT_PX = 8;              // the library's font: 8 pixels a character, across and down

// Colours, raw 16-bit 5-6-5 pixel values.
constexpr int LIGHT_TEXT = 0xf7be;      // light grey of texts, selection highlight and radar title bar
constexpr int GRID_COLOUR = 90;         // blue of the grid lines, XORed over the view
constexpr int VIEW_RECT_COLOUR = 100;   // almost black frame of the viewed part on the radar
constexpr int BLACK = 0;                // background, panel captions and text shadow
constexpr int OBJECT_COLOUR = 0x07ff;   // cyan of the objects' outlines and names (O)
constexpr int MASK_COLOUR = 0xf81f;     // the library's mask colour, magenta: a tile's transparent pixels on every layer above the first

// "tile.dat": object n is the image of tile n.
constexpr int TILE_IMAGE_PX = 40;       // side of every tile image
constexpr int HALF_TILE_PX = TILE_IMAGE_PX / 2;  // side of a tile's half-size copy, as the far zoom draws it
constexpr int DEFAULT_TILE_COUNT = 80;  // tiles of the default set, 0..79: 52 tiles, then 28 terrain transitions

// The desktop icon, drawn by the art tool from the default tiles.
constexpr int ICON_PX = 48;             // its side: the size every icon theme has

// "tesar.dat": the editor's own images.
constexpr int NOTICE_BOX = 0;           // object holding the notice box
constexpr int NOTICE_W = 118;           // notice box image size, all of it shown
constexpr int NOTICE_H = 40;
constexpr int PANEL_ART = 1;            // object holding the tool panel
constexpr int PANEL_W = 200;            // tool panel image size
constexpr int PANEL_H = 100;

// A rectangle relative to the image's top-left corner, both corners included.
struct art_rect {
    int x1, y1, x2, y2;
};

// Where the panel takes clicks; the artwork draws its buttons exactly here.
constexpr art_rect PANEL_TILE_UP = {5, 30, 25, 50};
constexpr art_rect PANEL_TILE_DOWN = {5, 65, 25, 85};
constexpr art_rect PANEL_GRID = {150, 10, 190, 30};
constexpr art_rect PANEL_LOAD = {100, 40, 140, 60};
constexpr art_rect PANEL_SAVE = {150, 40, 190, 60};
constexpr art_rect PANEL_CLS = {150, 70, 190, 90};

// What the editor draws over the panel image.
constexpr int PREVIEW_X = 34;           // current tile preview, 40 x 40
constexpr int PREVIEW_Y = 25;
constexpr int PANEL_NUMBER_X = 10;      // "T<n>", light text
constexpr int PANEL_NUMBER_Y = 10;
constexpr int LABEL_X = 102;            // first column of the black captions
constexpr int LABEL_Y[3] = {17, 47, 77};
constexpr int LABEL_ROWS = 3;
constexpr int PANEL_LAYER_X = 30;       // "L<n>/<layers>", light text below the preview, when a level has layers
constexpr int PANEL_LAYER_Y = 74;

// The notice box of the map file operations, over the middle of the frame.
constexpr int NOTICE_X = 300;
constexpr int NOTICE_Y = 230;
constexpr int NOTICE_TEXT_X = 320;      // light text with a black shadow one pixel down and right
constexpr int NOTICE_TEXT_Y = 245;
constexpr int NOTICE_MAX_CHARS = 12;    // what fits the box in the 8-pixel font

// The status strip at the bottom of the screen, in the 8-pixel font.
constexpr int VERSION_TEXT_X = 0;       // "Version 0.58"
constexpr int VERSION_TEXT_Y = 470;
constexpr int STATUS_TEXT_X = 165;      // the readout, the pointer line and the frame rate, one above another
constexpr int READOUT_Y = 450;          // "karte_x: ..." while painting or picking
constexpr int POINTER_TEXT_Y = 460;     // "mouse_x: ..."
constexpr int FPS_TEXT_Y = 470;         // "FRAMES PER SECOND: ..."

// The tile palette (T): every tile's far copy in slots over the screen,
// a page at a time, above a caption line; the status strip stays below.
constexpr int PALETTE_PITCH_PX = 24;    // from one slot to the next, across and down
constexpr int PALETTE_INSET_PX = (PALETTE_PITCH_PX - HALF_TILE_PX) / 2;  // tile inside its slot; the frames lie around it
constexpr int PALETTE_COLS = 26;        // slots across
constexpr int PALETTE_ROWS = 18;        // slots down
constexpr int PALETTE_PAGE_TILES = PALETTE_COLS * PALETTE_ROWS;  // tiles on one page
constexpr int PALETTE_LEFT = 8;         // first slot's top-left corner
constexpr int PALETTE_TOP = 4;
constexpr int PALETTE_CAPTION_X = 8;    // "page 1/18 ...", light text, where the readout goes
constexpr int PALETTE_CAPTION_Y = READOUT_Y;
constexpr int PALETTE_HOVER_COLOUR = 0xffe0;  // yellow inner frame of the slot under the pointer
constexpr int PALETTE_RANDOM_COLOUR = 0x07ff; // cyan ring on the edge of each tile of the random set
constexpr int PALETTE_STAMP_COLOUR = 0xffe0;  // yellow ring round the rectangle a drag marks out for a stamp

// The die drawn on the panel's preview while the brush is a random set:
// a light square in the preview's top-right corner with five dark pips.
constexpr int DIE_PX = 13;              // side of the die's square
constexpr int DIE_PIP_PX = 3;           // side of a pip
constexpr int DIE_PIP_INSET_PX = 2;     // from the square's edge to the pips at its corners

// The screens over the editor (the help, the chooser of levels, the new
// level's form) and the lines along the bottom (the cell line, the offer
// of kept work), in the 8-pixel font on black.
constexpr int OVERLAY_HEADING_COLOUR = 0xffe0;  // yellow of headings and of the item picked out
constexpr int OVERLAY_DIM_TEXT = 0xa514;        // grey of what a line says about its item
constexpr int OVERLAY_REFUSAL_COLOUR = 0xfbe0;  // orange of a refusal
constexpr int OVERLAY_LINE_Y = 440;             // the cell line or the offer, between the view's cells and the readout

// The lowest pointer row at which a right press picks a tile.
constexpr int PICK_MAX_Y = 440;

// The radar window: where it starts, and the range of its image's corner
// while dragged, which keeps the title bar on the screen and the window
// short of the right and bottom edges.
constexpr int RADAR_START_X = 0;
constexpr int RADAR_START_Y = 120;      // below the panel, with the title bar between
constexpr int RADAR_MIN_X = 0;
constexpr int RADAR_MAX_X = 535;
constexpr int RADAR_MIN_Y = 20;
constexpr int RADAR_MAX_Y = 375;
