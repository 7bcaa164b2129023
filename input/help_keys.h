// The help (F1) as a mode of the frame loop: over the whole frame it lists
// every row of the command table, place by place, with what the pointer
// does and the keys of the new level's form, so a new command appears in
// it by itself. Any key closes it, and the mode then holds on until every
// key and button is up, so that key does nothing else; the wheel or a
// left click turns its pages.
#pragma once

bool open_help();  // F1
