// Opening another level while the editor runs, for the chooser of levels
// and the new level's form: the open level closed (its unsaved work kept
// in its journal and copy, as the run's end keeps it) and the other one
// opened, the view put where that level's view last stood; a level this
// run closed unsaved comes back as it was left. When an earlier run kept
// work of the level opened, a line over the frame offers it, as a mode of
// the frame loop: R brings it back, any other key opens the level as its
// file has it (the work stays kept and is offered again at later starts).
#pragma once
#include <string>

#include "map/level.h"

// Opens the level at path in place of the open one: made, when given, is
// a new level its first save writes; else the file is read first, and one
// that does not load leaves everything as it is. False, with the reason in
// why, when the open level stays open.
bool open_other_level(const std::string &path, const level *made, std::string &why);
// The offer's line, for a run that kept `what` last written `when`.
std::string offer_text(const std::string &what, const std::string &when);
