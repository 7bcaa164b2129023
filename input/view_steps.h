// The view's zoom and origin changed within their bounds, wherever the
// change comes from: the zoom keys and Ctrl with the wheel set the zoom,
// the wheel and the middle-button pan move the origin.
#pragma once

// Where a change of zoom leaves the view's origin.
struct zoom_anchor {
    // false: the origin stays where it is for the rest of the key pass,
    // whose scroll keys test the bounds of the zoom the pass began in;
    // the pass then brings the view back into the map (keep_view_in_map).
    bool at_pointer;
    int px, py;  // with at_pointer: the frame pixel whose map cell stays under it, within the map
};
constexpr zoom_anchor ORIGIN_STAYS = {false, 0, 0};

void set_zoom(int zoom, zoom_anchor anchor);  // zoom ZOOM_NEAR or ZOOM_FAR
// Moves the origin to (x, y) within the bounds of the zoom in force; a
// move drops the selection as any scroll does.
void move_view_to(int x, int y);
// Pulls an origin that a change to the far zoom left past what that zoom
// may show back into the map, without touching the selection.
void keep_view_in_map();
// The view origin a zoom from one cell side to another leaves under
// pointer pixel `px` the cell that was there, before the map's bounds.
int origin_keeping_cell(int origin, int px, int old_cell_px, int new_cell_px);
