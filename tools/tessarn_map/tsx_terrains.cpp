/*
 * Reads the tile probabilities and terrain sets under a <tileset> element, checks the tile numbers
 * they name against a sheet's cell count, and prints them back as XML. Reading takes the
 * probabilities first, then each <wangset>, whose colours must be in place before its tiles
 * because a Wang id is checked against them. A helper that fails fills error and returns false,
 * and its callers hand that straight up, so the first fault ends the reading. The cell count plays
 * no part in reading, so the fit to a sheet is a separate pass.
 */
#include "tools/tessarn_map/tsx_terrains.h"

#include <map>

#include "io/printable_text.h"
#include "tools/tessarn_map/xml_attributes.h"

using tinyxml2::XMLElement;

constexpr char OLD_FORM[] = "in the form of Tiled before 1.5, left out: open and save the tileset in a later Tiled to keep it";

// Returns false so that a caller can give the reason and fail in one return statement.
static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

// A required tile number starts at 0. An optional one may be absent or written out as NO_TILE,
// which is what print_set writes for a set or colour that has no tile, so printed files read back.
static bool tile_attribute(const XMLElement *e, const char *name, bool required, int &tile, std::string &error)
{
    long long value = NO_TILE;
    if (!whole_attribute(e, name, required ? 0 : NO_TILE, RECORDED_TILE_MAX, required, NO_TILE, value, error))
        return false;
    tile = int(value);
    return true;
}

static bool probability_attribute(const XMLElement *e, double &probability, std::string &error)
{
    const char *text = e->Attribute("probability");
    // Set before the test, so an element without the attribute gets 1, the value
    // read_probabilities leaves out.
    probability = 1;
    if (!text || probability_text(text, probability))
        return true;
    return fault(error, element_name(e) + " probability is \"" + shown(text) + "\", not a number of 0 or more");
}

// Each tile's probability, the last given for a tile counting.
static bool read_probabilities(const XMLElement *tileset, tsx_terrains &t, std::string &error)
{
    // Keyed by tile number: a repeated tile overwrites its earlier entry, and walking the map
    // gives the rising order tsx_terrains promises.
    std::map<int, double> given;
    for (const XMLElement *e = tileset->FirstChildElement("tile"); e; e = e->NextSiblingElement("tile")) {
        tile_probability p{};
        if (!tile_attribute(e, "id", true, p.tile, error) || !probability_attribute(e, p.probability, error))
            return false;
        // A probability of 1 is stored too, so that it can cancel an earlier one: tile 5 given 0.5
        // and later given again without a probability ends at 1 and is dropped below.
        given[p.tile] = p.probability;
    }
    for (const auto &[tile, probability] : given)
        if (probability != 1)
            t.probabilities.push_back({tile, probability});
    return true;
}

static bool read_colour(const XMLElement *e, wang_set &set, std::string &error)
{
    wang_colour c;
    c.name = text_of(e->Attribute("name"));
    c.colour = text_of(e->Attribute("color"));
    if (set.colours.size() == WANG_COLOURS_MAX)
        return fault(error, "a terrain set has more than " + std::to_string(WANG_COLOURS_MAX) + " colours");
    if (!wang_colour_text(c.colour))
        return fault(error, element_name(e) + " color is \"" + shown(c.colour) + "\", not #rrggbb");
    if (!tile_attribute(e, "tile", false, c.tile, error) || !probability_attribute(e, c.probability, error))
        return false;
    // The order of the colours carries meaning: a Wang id names a colour by its place in the set,
    // counted from 1, with 0 left for none.
    set.colours.push_back(c);
    return true;
}

// "0,1,0,2,0,1,0,1": a colour of the set, or 0, for each place.
static bool read_wang_id(const XMLElement *e, const wang_set &set, wang_id &id, std::string &error)
{
    const std::string text = text_of(e->Attribute("wangid"));
    bool fits = wang_id_of(text, id);
    // Each place must name a colour already read into the set. With two colours "0,1,0,2,0,1,0,1"
    // passes, while a 3 in any place fails. The && keeps an earlier failure of wang_id_of.
    for (uint8_t colour : id)
        fits = fits && colour <= set.colours.size();
    if (fits)
        return true;
    // The parent is the <wangset> this <wangtile> was found under, so ToElement does not give null
    // here.
    return fault(error, "<wangtile> wangid \"" + shown(text) + "\" is not eight colours of " +
                            element_name(e->Parent()->ToElement()) + " (0 to " + std::to_string(set.colours.size()) +
                            "), commas between");
}

// The tiles in rising number, the last given for a tile counting.
static bool read_wang_tiles(const XMLElement *e, wang_set &set, std::string &error)
{
    std::map<int, wang_id> given;
    for (const XMLElement *w = e->FirstChildElement("wangtile"); w; w = w->NextSiblingElement("wangtile")) {
        wang_tile t{};
        if (!tile_attribute(w, "tileid", true, t.tile, error) || !read_wang_id(w, set, t.id, error))
            return false;
        given[t.tile] = t.id;
    }
    for (const auto &[tile, id] : given)
        set.tiles.push_back({tile, id});
    return true;
}

// A set Tiled before 1.5 wrote: its colours apart for corners and edges, its Wang ids one hex number.
static bool old_form(const XMLElement *e)
{
    // Only the first <wangtile> is looked at for the hex form. rfind from position 0 tests the
    // start of the text alone, and a set without tiles or old colour elements counts as the
    // present form.
    const XMLElement *first = e->FirstChildElement("wangtile");
    const std::string id = first ? text_of(first->Attribute("wangid")) : "";
    return e->FirstChildElement("wangcornercolor") || e->FirstChildElement("wangedgecolor") || id.rfind("0x", 0) == 0;
}

static bool read_set(const XMLElement *e, tsx_terrains &t, std::string &error)
{
    wang_set set;
    set.name = text_of(e->Attribute("name"));
    // Comes before the checks of type and count, so an old set is noted and skipped without
    // failing the file, and takes no place among the WANG_SETS_MAX.
    if (old_form(e)) {
        t.left_out.push_back("terrain set \"" + escaped(set.name) + "\": " + OLD_FORM);
        return true;
    }
    const std::string type = text_of(e->Attribute("type"));
    if (!wang_kind_of(type, set.kind))
        return fault(error, element_name(e) + " type is \"" + shown(type) + "\", not corner, edge or mixed");
    if (t.sets.size() == WANG_SETS_MAX)
        return fault(error, "the tileset has more than " + std::to_string(WANG_SETS_MAX) + " terrain sets");
    if (!tile_attribute(e, "tile", false, set.tile, error))
        return false;
    for (const XMLElement *c = e->FirstChildElement("wangcolor"); c; c = c->NextSiblingElement("wangcolor"))
        if (!read_colour(c, set, error))
            return false;
    if (!read_wang_tiles(e, set, error))
        return false;
    // The set is added only once all of it has been read, so a fault inside it never leaves half a
    // set in t.
    t.sets.push_back(set);
    return true;
}

bool read_tsx_terrains(const XMLElement *tileset, tsx_terrains &t, std::string &error)
{
    // Cleared first, so nothing from an earlier read stays. After a failure t holds whatever was
    // read before the fault.
    t = tsx_terrains{};
    if (tileset->FirstChildElement("terraintypes"))
        t.left_out.push_back(std::string("the terrains of <terraintypes>: ") + OLD_FORM);
    if (!read_probabilities(tileset, t, error))
        return false;
    // Should there be several <wangsets> elements, their sets are joined in the order of the file,
    // under one common limit.
    for (const XMLElement *sets = tileset->FirstChildElement("wangsets"); sets;
         sets = sets->NextSiblingElement("wangsets"))
        for (const XMLElement *e = sets->FirstChildElement("wangset"); e; e = e->NextSiblingElement("wangset"))
            if (!read_set(e, t, error))
                return false;
    return true;
}

// Cells are numbered from 0, so with 80 cells tile 79 fits and tile 80 does not. Only the upper
// end is tested here; tile_attribute holds the lower one on reading.
static bool tile_fits(int tile, int cells, const std::string &what, std::string &error)
{
    if (tile < cells)
        return true;
    return fault(error, what + " names tile " + std::to_string(tile) + ", past the " + std::to_string(cells) +
                            " cells of the sheet");
}

bool terrains_fit_sheet(const tsx_terrains &t, int cells, std::string &error)
{
    for (const tile_probability &p : t.probabilities)
        if (!tile_fits(p.tile, cells, "a <tile> with a probability", error))
            return false;
    for (const wang_set &set : t.sets) {
        const std::string name = "terrain set \"" + escaped(set.name) + "\"";
        if (!tile_fits(set.tile, cells, name, error))
            return false;
        for (const wang_colour &c : set.colours)
            if (!tile_fits(c.tile, cells, name + ", colour \"" + escaped(c.name) + "\",", error))
                return false;
        for (const wang_tile &w : set.tiles)
            if (!tile_fits(w.tile, cells, name, error))
                return false;
    }
    return true;
}

static void print_set(tinyxml2::XMLPrinter &out, const wang_set &set)
{
    out.OpenElement("wangset");
    out.PushAttribute("name", set.name.c_str());
    out.PushAttribute("type", wang_kind_word(set.kind));
    out.PushAttribute("tile", set.tile);
    // Written in the order they are held, since the Wang ids below count on it; sorting them here
    // would change what each id means.
    for (const wang_colour &c : set.colours) {
        out.OpenElement("wangcolor");
        out.PushAttribute("name", c.name.c_str());
        out.PushAttribute("color", c.colour.c_str());
        out.PushAttribute("tile", c.tile);
        // The temporary text lives until PushAttribute returns, which is long enough because the
        // printer writes it out at once.
        out.PushAttribute("probability", probability_words(c.probability).c_str());
        out.CloseElement();
    }
    for (const wang_tile &t : set.tiles) {
        out.OpenElement("wangtile");
        out.PushAttribute("tileid", t.tile);
        out.PushAttribute("wangid", wang_id_words(t.id).c_str());
        out.CloseElement();
    }
    out.CloseElement();
}

void print_tsx_terrains(tinyxml2::XMLPrinter &out, const std::vector<tile_probability> &probabilities,
                        const std::vector<wang_set> &sets)
{
    for (const tile_probability &p : probabilities) {
        out.OpenElement("tile");
        out.PushAttribute("id", p.tile);
        out.PushAttribute("probability", probability_words(p.probability).c_str());
        out.CloseElement();
    }
    // Without terrain sets no empty <wangsets> is written.
    if (sets.empty())
        return;
    out.OpenElement("wangsets");
    for (const wang_set &set : sets)
        print_set(out, set);
    out.CloseElement();
}
