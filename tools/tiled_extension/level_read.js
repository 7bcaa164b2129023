// A level file opened in Tiled: the level's layers, cells, flips and
// objects made through Tiled's script API, with the tileset found beside
// the level or placeholder tiles. Part of tessarn-level.js.

// ---------------------------------------------------------------- reading a level

// What a read or write leaves for the user: on Tiled's console, and on the terminal of tiled --export-map.
function tell(text) { console.warn(FORMAT + ": " + text); }

// The level's folder, whole: the place its tileset and its properties' files are found from.
function folder_of(path) { return FileInfo.canonicalPath(FileInfo.path(path)) || FileInfo.path(path); }

function file_bytes(path) {
    const file = new BinaryFile(path, BinaryFile.ReadOnly);
    if (file.size > LEVEL_RECORD_HEAD + LEVEL_RECORD_BYTES_MAX) {
        file.close();
        fail("it is larger than the file of any level");
    }
    const bytes = new Uint8Array(file.readAll());
    file.close();
    return bytes;
}

// Every tile number a cell or a tile object of the level holds, in order.
function used_tiles(lv) {
    const used = new Uint8Array(TILE_MAX + 1);
    lv.layers.forEach(layer => in_spans(layer.cells.length, (from, to) => {
        for (let i = from; i < to; ++i)
            if (layer.cells[i] !== CELL_EMPTY) used[layer.cells[i] & CELL_TILE] = 1;
    }));
    lv.object_layers.forEach(layer => layer.objects.forEach(o => { if (o.tile !== CELL_EMPTY) used[o.tile & CELL_TILE] = 1; }));
    const numbers = [];
    used.forEach((u, n) => { if (u) numbers.push(n); });
    return numbers;
}

function tsx_tileset(file) {
    const tileset = tiled.tilesetFormat("tsx").read(file);
    if (!tileset) fail("does not load as a Tiled tileset");
    return tileset;
}

function png_tileset(file) {
    const tileset = new Tileset(FileInfo.completeBaseName(file));
    tileset.setTileSize(TILE_IMAGE_PX, TILE_IMAGE_PX);
    tileset.image = file;
    if (tileset.tileCount === 0) fail("does not load as a picture of " + TILE_IMAGE_PX + " x " + TILE_IMAGE_PX + " tiles");
    return tileset;
}

// The files looked for beside a level, in order, and how each becomes a tileset.
const TILESET_FILES = [{name: TILESET_TSX, load: tsx_tileset}, {name: TILESET_PNG, load: png_tileset}];

// Whether the tileset has tile n; Tiled's script throws for a number past its tiles.
function has_tile(tileset, n) {
    try {
        return tileset.tile(n) !== null;
    } catch (e) {
        return false;
    }
}

function lacking_tile(tileset, used) {
    const missing = used.find(n => !has_tile(tileset, n));
    return missing === undefined ? "" : "holds " + counted(tileset.tileCount, "tile", "tiles") + ", and the level uses tile " + missing;
}

// The first tileset beside the level that holds every tile it uses, or null with why none does in said.
function tileset_beside(path, used, said) {
    const folder = folder_of(path), why = [];
    for (const kind of TILESET_FILES) {
        const file = FileInfo.joinPaths(folder, kind.name);
        if (!File.exists(file)) continue;
        let tileset = null, problem = "";
        try {
            tileset = kind.load(file);
            problem = lacking_tile(tileset, used);
        } catch (e) {
            problem = e.message;
        }
        if (!problem) return tileset;
        why.push(kind.name + " " + problem);
    }
    said.push(FileInfo.fileName(path) + ": " + (why.length ? why.join("; ") : "no " + TILESET_TSX + " or " + TILESET_PNG +
              " beside it") + "; its cells show " + PLACEHOLDER_NAME + ", a colour a tile number, and keep their numbers. " +
              "tessarn-map tiles export tile.dat " + TILESET_TSX + " in the level's folder makes its tileset");
    return null;
}

// Tiles of count numbers, each one colour, w x h pixels or smaller as the picture's size allows.
function placeholder_tileset(count, w, h) {
    while (count * w * h > PLACEHOLDER_PIXELS_MAX && (w > 1 || h > 1)) w = Math.max(1, w >> 1), h = Math.max(1, h >> 1);
    const columns = Math.ceil(Math.sqrt(count)), rows = Math.ceil(count / columns);
    const dots = new Image(columns, rows, Image.Format_RGB32);
    dots.fill(0xff000000);
    for (let n = 0; n < count; ++n) dots.setPixel(n % columns, Math.floor(n / columns), (0xff000000 | Math.imul(n, 0x9e3779b1) >>> 8) >>> 0);
    const tileset = new Tileset(PLACEHOLDER_NAME);
    tileset.setTileSize(w, h);
    tileset.loadFromImage(dots.scaled(columns * w, rows * h, Image.IgnoreAspectRatio, Image.FastTransformation));
    return tileset;
}

// A map of the level's size and cells, its tileset added. A level with
// objects keeps its cell size, the unit they lie in; one without takes
// the tileset's tile size, as tessarn-map export does.
function new_map(lv, tileset, found) {
    const has_objects = lv.object_layers.some(layer => layer.objects.length > 0);
    const map = new TileMap();
    map.setSize(lv.width, lv.height);
    if (found && !has_objects) map.setTileSize(tileset.tileWidth, tileset.tileHeight);
    else map.setTileSize(lv.cell_w, lv.cell_h);
    map.orientation = TileMap.Orthogonal;
    map.layerDataFormat = TileMap.CSV;
    map.addTileset(tileset);
    return map;
}

function add_tile_layer(map, lv, layer, tiles) {
    const t = new TileLayer(layer.name);
    t.width = lv.width, t.height = lv.height;
    t.visible = !layer.hidden;
    map.addLayer(t);
    // The edit gathers the cells set as a region, whose every change takes
    // time by the pieces it has: scattered cells would make it slower the
    // more it holds, so it is applied a few rows at a time.
    const edit = t.edit(), cells = layer.cells, w = lv.width, h = lv.height;
    const set_row = y => {
        for (let x = 0; x < w; ++x) {
            const c = cells[x * h + y];
            if (c !== CELL_EMPTY) edit.setTile(x, y, tiles[c & CELL_TILE], TILED_FLAGS[c >>> 29]);
        }
    };
    for (let y = 0; y < h; ++y) {
        set_row(y);
        if ((y + 1) % EDIT_ROWS === 0 || y + 1 === h) edit.apply();
    }
}

// The layers in Tiled's order, bottom first: each object layer after the
// tile layers below it. The object layers' groups, in the level's order.
function add_layers(map, lv, tiles) {
    const groups = [];
    for (let below = 0; below <= lv.layers.length; ++below) {
        lv.object_layers.forEach((layer, i) => {
            if (layer.below !== below) return;
            groups[i] = new ObjectGroup(layer.name);
            groups[i].visible = !layer.hidden;
            map.addLayer(groups[i]);
        });
        if (below < lv.layers.length) add_tile_layer(map, lv, lv.layers[below], tiles);
    }
    return groups;
}

// ---------------------------------------------------------------- properties

let colour_pixel = null;  // the one pixel a colour is read back from, made when first needed

// "#RRGGBB" or "#AARRGGBB" as a colour of Tiled's.
function tiled_colour(text) {
    const hex = text.slice(1);
    colour_pixel = colour_pixel || new Image(1, 1, Image.Format_ARGB32);
    colour_pixel.setPixel(0, 0, (parseInt(hex, 16) | (hex.length === 6 ? 0xff000000 : 0)) >>> 0);
    return colour_pixel.pixelColor(0, 0);
}

// A file as Tiled holds one: the URL of the path, from the level's folder when relative.
function tiled_file(text, folder) {
    if (text === "" || /^[a-z][a-z0-9+.-]+:/i.test(text)) return tiled.filePath(text);
    const path = FileInfo.cleanPath(FileInfo.isAbsolutePath(text) ? text : FileInfo.joinPaths(folder, text));
    return tiled.filePath("file://" + path.replace(/%/g, "%25").replace(/#/g, "%23").replace(/\?/g, "%3F"));
}

// Each type's value as Tiled's script passes it, or undefined where the text is none of its type.
const TILED_VALUE_OF = {
    "string": text => text,
    "bool": text => text === "true" ? true : text === "false" ? false : undefined,
    "int": text => /^-?[0-9]+$/.test(text) && (Number(text) | 0) === Number(text) ? Number(text) | 0 : undefined,
    "float": text => text.trim() !== "" && isFinite(Number(text)) ? Number(text) : undefined,
    "color": text => /^#([0-9a-f]{6}|[0-9a-f]{8})$/i.test(text) ? tiled_colour(text) : undefined,
    "file": (text, folder) => tiled_file(text, folder),
    "object": text => /^[0-9]+$/.test(text) && Number(text) <= 0x7fffffff ? tiled.objectRef(Number(text) | 0) : undefined,
};

// Sets the level's properties on a Tiled object; a property Tiled's
// script cannot give its type (a class's members, an empty colour) comes
// as its text, named in lost.texts.
function set_properties(t, properties, folder, lost) {
    properties.forEach(p => {
        const of = TILED_VALUE_OF[p.type];
        let value = of ? of(p.value, folder) : undefined;
        if (value === undefined) {
            value = p.value;
            lost.texts.push(p.name + " (" + p.type + ")");
        }
        t.setProperty(p.name, value);
    });
}

// ---------------------------------------------------------------- objects

function tiled_object(o, tiles, folder, lost) {
    const t = new MapObject(o.name);
    t.type = o.type;
    t.shape = TILED_SHAPE_OF[o.shape];
    if (o.tile !== CELL_EMPTY) {
        t.tile = tiles[o.tile & CELL_TILE];
        t.tileFlippedHorizontally = (o.tile & FLIP_H) !== 0;
        t.tileFlippedVertically = (o.tile & FLIP_V) !== 0;
        if (o.tile & FLIP_D) lost.flips.push(o.id);
    }
    t.x = o.x, t.y = o.y, t.width = o.width, t.height = o.height;
    t.rotation = o.rotation;
    t.visible = o.visible;
    if (SHAPES[o.shape] === "polygon" || SHAPES[o.shape] === "polyline") t.polygon = o.points;
    set_properties(t, o.properties, folder, lost);
    return t;
}

// Counts of the objects placed so far at each place of one layer, by a Fenwick tree.
function placed_counter(n) { return new Int32Array(n + 1); }
function mark_placed(counter, at) { for (let i = at + 1; i < counter.length; i += i & -i) ++counter[i]; }
function placed_before(counter, at) {
    let n = 0;
    for (let i = at; i > 0; i -= i & -i) n += counter[i];
    return n;
}

function check_skipped_ids(order) {
    const highest = order.length ? order[order.length - 1].o.id : 0;
    if (highest - order.length > SKIPPED_IDS_MAX)
        fail("its objects' ids reach " + highest + " for " + counted(order.length, "object", "objects") +
             "; Tiled's script gives ids one by one, so a level opens with at most " + SKIPPED_IDS_MAX +
             " ids no object has. tessarn-map export LEVEL OUT.tmx opens it in Tiled");
}

// Tiled numbers each object it is given with the next id it has: the
// objects are given in the order of their ids, each put at its place in
// its layer, and the ids no object has are taken by objects added and
// removed, up to the level's next id.
function place_objects(map, lv, groups, tiles, folder, said) {
    const order = [], lost = {texts: [], flips: []};
    lv.object_layers.forEach((layer, l) => layer.objects.forEach((o, at) => order.push({l: l, at: at, o: o})));
    order.sort((a, b) => a.o.id - b.o.id || a.l - b.l || a.at - b.at);
    check_skipped_ids(order);
    const counters = lv.object_layers.map(layer => placed_counter(layer.objects.length));
    let next = 1, renumbered = 0;
    const skip_to = (id, group) => {
        for (; next < id; ++next) {
            const spent = new MapObject();
            group.addObject(spent);
            group.removeObject(spent);
        }
    };
    order.forEach(item => {
        skip_to(item.o.id, groups[item.l]);
        renumbered += item.o.id < next ? 1 : 0;
        groups[item.l].insertObjectAt(placed_before(counters[item.l], item.at), tiled_object(item.o, tiles, folder, lost));
        mark_placed(counters[item.l], item.at);
        next = Math.max(next, item.o.id) + 1;
    });
    // A level without object layers takes its ids through a layer of its own, for the while.
    const spender = groups[0] || new ObjectGroup();
    if (!groups.length) map.addLayer(spender);
    skip_to(Math.min(lv.next_id, next + SKIPPED_IDS_MAX), spender);
    if (!groups.length) map.removeLayer(spender);
    if (renumbered) said.push(counted(renumbered, "object shares its id", "objects share their ids") + " with an earlier one, and took a new one");
    if (lost.texts.length)
        said.push("Tiled's script cannot give the properties " + lost.texts.join(", ") + " their types: they came in as text");
    if (lost.flips.length)
        said.push("Tiled's script flips a tile object across and down only: " +
                  counted(lost.flips.length, "tile object", "tile objects") + " (" + lost.flips.join(", ") +
                  ") lost the diagonal flip");
}

function map_of_level(lv, path, said) {
    const used = used_tiles(lv);
    const highest = used.length ? used[used.length - 1] : 0;
    const found = tileset_beside(path, used, said);
    const tileset = found || placeholder_tileset(highest + 1, lv.cell_w, lv.cell_h);
    const tiles = [];  // Tiled's tile of each number the level uses
    used.forEach(n => { tiles[n] = tileset.tile(n); });
    const map = new_map(lv, tileset, found !== null);
    const groups = add_layers(map, lv, tiles);
    place_objects(map, lv, groups, tiles, folder_of(path), said);
    return map;
}

function read_level(path) {
    let lv;
    try {
        lv = decode_level_file(file_bytes(path));
    } catch (e) {
        fail(path + " does not load as a level: " + e.message);
    }
    const said = [];
    const map = map_of_level(lv, path, said);
    said.forEach(tell);
    return map;
}
