// A Tiled map saved as a level: the rules tessarn-map import holds a map
// to, and the level it makes of it, from what Tiled's script API tells of
// the map. Part of tessarn-level.js.

// ---------------------------------------------------------------- the map's layers

// The layers in Tiled's order, groups flattened: each tile layer hidden
// when it or a group holding it is, each object layer with the tile layers before it.
function flattened_layers(parent, hidden, found) {
    for (let i = 0; i < parent.layerCount; ++i) {
        const layer = parent.layerAt(i), h = hidden || !layer.visible;
        if (layer.isGroupLayer) flattened_layers(layer, h, found);
        else if (layer.isTileLayer) found.tiles.push({layer: layer, hidden: h});
        else if (layer.isObjectLayer) found.objects.push({layer: layer, hidden: h, below: found.tiles.length});
        else ++found.images;
    }
    return found;
}

function tileset_names(tilesets) { return tilesets.map(t => quoted(t.name || t.fileName)).join(" and "); }

function check_map(map) {
    if (map.orientation !== TileMap.Orthogonal)
        fail("the map is " + quoted(ORIENTATIONS[map.orientation] || map.orientation) + "; the editor shows square cells " +
             "side by side, so only an orthogonal map is a level as Tiled draws it");
    if (map.infinite)
        fail("the map is infinite, and a level has a size: untick Infinite in the map's properties, or take it in with " +
             "tessarn-map import, which lays out an infinite map's chunks");
    for (const side of [map.tileWidth, map.tileHeight])
        if (side < 1 || side > TILE_SIDE_PX_MAX)
            fail("the map's tiles are " + map.tileWidth + " x " + map.tileHeight + " pixels; a level's cells are 1 to " +
                 TILE_SIDE_PX_MAX + " pixels a side");
    const used = map.tilesets.filter(t => map.usedTilesets().indexOf(t) >= 0);  // in the map's order
    if (used.length > 1)
        fail("the map's cells and tile objects use " + used.length + " tilesets, " + tileset_names(used) +
             "; a level's tile numbers come from one tileset");
}

function check_layers(map, found) {
    const n = found.tiles.length;
    if (n === 0) fail("the map has no tile layer; a level has at least one");
    if (n > LEVEL_LAYERS_MAX)
        fail("the map has " + n + " tile layers; a level holds at most " + LEVEL_LAYERS_MAX + ": " +
             found.tiles.map(t => quoted(t.layer.name)).join(", "));
    if (!level_size_allowed(map.width, map.height, n))
        fail("the map is " + map.width + " x " + map.height + " cells in " + counted(n, "tile layer", "tile layers") +
             ", more than a level holds: " + level_size_rule());
    const objects = found.objects.reduce((sum, o) => sum + o.layer.objectCount, 0);
    if (objects > OBJECTS_MAX) fail("the map's object layers hold more than " + OBJECTS_MAX + " objects");
}

// A cell of the level for a tile number and its flips, or why a cell cannot hold it.
function level_cell(tile, flips, holder) {
    if (tile > TILE_MAX) fail(holder() + " is tile " + tile + ", past the " + TILE_MAX + " a cell holds");
    return (tile | flips) >>> 0;
}

// A level cell's flips for Tiled's flags of a cell, by the flags' three flip bits.
const TILED_FLIP_FLAGS = Tile.FlippedHorizontally | Tile.FlippedVertically | Tile.FlippedAntiDiagonally;
const FLIPS_OF_FLAGS = [];
for (let f = 0; f <= TILED_FLIP_FLAGS; ++f)
    FLIPS_OF_FLAGS[f] = (f & Tile.FlippedHorizontally ? FLIP_H : 0) | (f & Tile.FlippedVertically ? FLIP_V : 0) |
                        (f & Tile.FlippedAntiDiagonally ? FLIP_D : 0);

// Cells column by column, as the level keeps them. Tiled's script answers
// one cell a call: its tile number (-1 when empty), then its flags.
function level_cells(t, width, height) {
    const cells = new Uint32Array(width * height);
    const holder = (x, y) => () => "layer " + quoted(t.name) + " cell (" + x + ", " + y + ")";
    const read_column = x => {
        for (let y = 0; y < height; ++y) {
            const tile = t.cellAt(x, y).tileId;
            if (tile < 0) {
                cells[x * height + y] = CELL_EMPTY;
                continue;
            }
            const flags = t.flagsAt(x, y);
            if (flags & Tile.RotatedHexagonal120)
                fail(holder(x, y)() + " is turned by Tiled's hexagonal 120-degree rotation, which a square cell has not");
            cells[x * height + y] = level_cell(tile, FLIPS_OF_FLAGS[flags & TILED_FLIP_FLAGS], holder(x, y));
        }
    };
    for (let x = 0; x < width; ++x) read_column(x);
    return cells;
}

// ---------------------------------------------------------------- properties

// Qt's shortest text of a number, as Tiled writes a float in a .tmx: the
// shorter of the decimal and the exponent forms.
function tiled_number_text(v) {
    if (!isFinite(v)) return String(v);
    const parts = Math.abs(v).toExponential().split("e");
    const digits = parts[0].replace(".", ""), point = Number(parts[1]) + 1, n = digits.length;
    let cutoff = 6;
    if (point > 0) cutoff = n + 4 + (point <= 10 ? 1 : point > 100 ? 2 : 1) + (n > point ? 1 : 0);
    const sign = v < 0 ? "-" : "";
    if (point !== n && (point <= -4 || point > cutoff)) return sign + exponent_text(digits, point - 1, "");
    if (point <= 0) return sign + "0." + "0".repeat(-point) + digits;
    if (point >= n) return sign + digits + "0".repeat(point - n);
    return sign + digits.slice(0, point) + "." + digits.slice(point);
}

// d.ddd, then e, the exponent's sign and at least two digits; then what follows.
function exponent_text(digits, exponent, tail) {
    const e = String(Math.abs(exponent));
    return digits[0] + (digits.length > 1 ? "." + digits.slice(1) : "") + "e" + (exponent < 0 ? "-" : "+") +
           (e.length < 2 ? "0" + e : e) + tail;
}

// A number as the level's JSON of a class writes it: whole numbers as
// they are, others in the shortest digits, as a decimal from 1e-4 to 1e15.
function json_number_text(v) {
    if (Number.isInteger(v) || !isFinite(v)) return String(v);
    const parts = Math.abs(v).toExponential().split("e");
    const digits = parts[0].replace(".", ""), point = Number(parts[1]) + 1, sign = v < 0 ? "-" : "";
    if (point > 0 && point <= 15) return sign + digits.slice(0, point) + "." + digits.slice(point);
    if (point > -4 && point <= 0) return sign + "0." + "0".repeat(-point) + digits;
    return sign + exponent_text(digits, point - 1, "");
}

function is_file(v) { return Object.keys(v).join() === "url"; }
// An object property's value: the object it names, or the reference itself where no object has that id.
function is_object_ref(v) { return /^Tiled::(EditableMapObject|ObjectRef)\(/.test(String(v)); }
function is_colour(v) { return Object.keys(v).length === 0 && /^#[0-9a-f]{6,8}$/i.test(String(v)); }

// A file as the level keeps it: from the level's folder, as Tiled writes one in a .tmx beside it.
function file_text(v, folder) {
    const url = String(v.url);
    if (url.indexOf("file://") !== 0) return url;
    return FileInfo.relativePath(folder, decodeURIComponent(url.slice("file://".length)));
}

// A class's members as the level keeps them: a JSON object, its names in order.
function class_text(members, folder) {
    const names = Object.keys(members).sort(by_utf8);
    return "{" + names.map(name => JSON.stringify(name) + ":" + member_text(members[name], folder)).join(",") + "}";
}

function member_text(v, folder) {
    if (typeof v === "number") return json_number_text(v);
    if (typeof v !== "object" || v === null) return JSON.stringify(v === undefined ? null : v);
    if (is_file(v)) return JSON.stringify(file_text(v, folder));
    if (is_object_ref(v)) return String(v.id);
    if (is_colour(v)) return JSON.stringify(String(v));
    return class_text(v, folder);
}

// A property as the level keeps it: its type as Tiled names it, its value as text.
function level_property(name, v, folder) {
    const p = (type, value) => ({name: name, type: type, value: value});
    if (typeof v === "boolean") return p("bool", v ? "true" : "false");
    if (typeof v === "number") return Number.isInteger(v) && (v | 0) === v ? p("int", String(v)) : p("float", tiled_number_text(v));
    if (typeof v === "string") return p("string", v);
    if (is_file(v)) return p("file", file_text(v, folder));
    if (is_object_ref(v)) return p("object", String(v.id));
    if (is_colour(v)) return p("color", String(v));
    return p("class", class_text(v, folder));
}

// Tiled keeps an object's properties in the order of their names.
function level_properties(t, folder) {
    const all = t.properties();
    return Object.keys(all).sort().map(name => level_property(name, all[name], folder));
}

// ---------------------------------------------------------------- objects

const LEVEL_SHAPE_OF = {};
[[MapObject.Rectangle, "rectangle"], [MapObject.Polygon, "polygon"], [MapObject.Polyline, "polyline"],
 [MapObject.Ellipse, "ellipse"], [MapObject.Text, "rectangle"], [MapObject.Point, "point"]].forEach(pair => {
    LEVEL_SHAPE_OF[pair[0]] = SHAPES.indexOf(pair[1]);
});

function level_object(t, folder) {
    const shape = LEVEL_SHAPE_OF[t.shape] || 0;
    const holder = () => "the tile object " + t.id + (t.name ? " " + quoted(t.name) : "");
    const o = {id: t.id, name: t.name, type: t.type, x: t.x, y: t.y, width: t.width, height: t.height,
               rotation: t.rotation, shape: shape, visible: t.visible, points: [], properties: level_properties(t, folder)};
    const flips = (t.tileFlippedHorizontally ? FLIP_H : 0) | (t.tileFlippedVertically ? FLIP_V : 0);
    o.tile = t.tile ? level_cell(t.tile.id, flips, holder) : CELL_EMPTY;
    if (SHAPES[shape] === "polygon" || SHAPES[shape] === "polyline")
        o.points = t.polygon.map(point => ({x: point.x, y: point.y}));
    return o;
}

// Every object keeps its id, unless it shares it with an earlier one: those
// take fresh ids after the highest in use. Tiled's script does not tell
// the map's next object id, so it is the one after the highest.
function settle_ids(lv) {
    const used = new Set();
    let highest = 0;
    lv.object_layers.forEach(layer => layer.objects.forEach(o => { highest = Math.max(highest, o.id); }));
    lv.next_id = highest + 1;
    let renumbered = 0;
    lv.object_layers.forEach(layer => layer.objects.forEach(o => {
        if (o.id !== 0 && !used.has(o.id)) return void used.add(o.id);
        o.id = lv.next_id++;
        ++renumbered;
    }));
    return renumbered;
}

// ---------------------------------------------------------------- the level

function texts_fit(lv) {
    const fits = text => utf8_bytes(text).length <= LEVEL_TEXT_BYTES_MAX;
    return lv.layers.every(layer => fits(layer.name)) && lv.object_layers.every(layer => fits(layer.name) &&
           layer.objects.every(o => fits(o.name) && fits(o.type) &&
                                    o.properties.every(p => fits(p.name) && fits(p.type) && fits(p.value))));
}

function level_of_map(map, path, said) {
    check_map(map);
    const found = flattened_layers(map, false, {tiles: [], objects: [], images: 0});
    check_layers(map, found);
    const folder = folder_of(path);
    const lv = new_level(map.width, map.height);
    lv.cell_w = map.tileWidth, lv.cell_h = map.tileHeight;
    lv.layers = found.tiles.map(t => ({name: t.layer.name, hidden: t.hidden, cells: level_cells(t.layer, lv.width, lv.height)}));
    lv.object_layers = found.objects.map(g => ({name: g.layer.name, hidden: g.hidden, below: g.below,
                                                objects: g.layer.objects.map(t => level_object(t, folder))}));
    const renumbered = settle_ids(lv);
    if (!texts_fit(lv)) fail("a name, type or value is longer than " + LEVEL_TEXT_BYTES_MAX + " bytes");
    if (lv.object_layers.length > LEVEL_OBJECT_LAYERS_MAX) fail("it has more than " + LEVEL_OBJECT_LAYERS_MAX + " object layers");
    if (found.images) said.push("left out " + counted(found.images, "image layer", "image layers") + ", which a level has no place for");
    if (renumbered) said.push(counted(renumbered, "object shares its id", "objects share their ids") + " with an earlier one, and took a new one");
    return lv;
}

// Tiled shows the returned reason when it saves; its command line only
// says that it failed, so the reason goes to the console as well.
function write_level(map, path) {
    const said = [];
    let bytes;
    try {
        bytes = encode_level_file(level_of_map(map, path, said));
        const file = new BinaryFile(path, BinaryFile.WriteOnly);
        file.write(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
        file.commit();
    } catch (e) {
        const reason = FileInfo.fileName(path) + " is not written: " + e.message;
        console.error(FORMAT + ": " + reason);
        return reason;
    }
    said.forEach(tell);
    return undefined;
}
