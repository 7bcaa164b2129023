// The level file's bytes: the map file record and the level record, read
// and written as the program reads and writes them, with the text, CRC-32
// and byte helpers they need. Part of tessarn-level.js.

// ---------------------------------------------------------------- text and bytes

function fail(text) { throw new Error(text); }

function quoted(text) { return JSON.stringify(String(text)); }

function counted(n, one, many) { return n + " " + (n === 1 ? one : many); }

// UTF-16 to UTF-8, a lone surrogate as U+FFFD.
function utf8_bytes(text) {
    const out = [];
    for (let i = 0; i < text.length; ++i) {
        let c = text.charCodeAt(i);
        const next = i + 1 < text.length ? text.charCodeAt(i + 1) : 0;
        if (c >= 0xd800 && c < 0xdc00 && next >= 0xdc00 && next < 0xe000) {
            c = 0x10000 + ((c - 0xd800) << 10) + (next - 0xdc00);
            ++i;
        } else if (c >= 0xd800 && c < 0xe000) {
            c = 0xfffd;
        }
        if (c < 0x80) out.push(c);
        else if (c < 0x800) out.push(0xc0 | c >> 6, 0x80 | c & 0x3f);
        else if (c < 0x10000) out.push(0xe0 | c >> 12, 0x80 | c >> 6 & 0x3f, 0x80 | c & 0x3f);
        else out.push(0xf0 | c >> 18, 0x80 | c >> 12 & 0x3f, 0x80 | c >> 6 & 0x3f, 0x80 | c & 0x3f);
    }
    return out;
}

// UTF-8 to text, each ill-formed sequence as one U+FFFD.
function utf8_text(bytes, from, to) {
    const LEAD = [[0xc2, 0xe0, 1, 0x1f, 0x80], [0xe0, 0xf0, 2, 0x0f, 0x800], [0xf0, 0xf5, 3, 0x07, 0x10000]];
    let text = "";
    for (let i = from; i < to;) {
        const b = bytes[i];
        const lead = LEAD.find(l => b >= l[0] && b < l[1]);
        if (b < 0x80 || !lead) {
            text += b < 0x80 ? String.fromCharCode(b) : "\ufffd";
            ++i;
            continue;
        }
        let code = b & lead[3], k = 1;
        for (; k <= lead[2] && i + k < to && (bytes[i + k] & 0xc0) === 0x80; ++k)
            code = code << 6 | bytes[i + k] & 0x3f;
        const whole = k > lead[2] && code >= lead[4] && code <= 0x10ffff && !(code >= 0xd800 && code < 0xe000);
        text += whole ? String.fromCodePoint(code) : "\ufffd";
        i += k;
    }
    return text;
}

// Orders texts as the level's JSON keeps their UTF-8 bytes.
function by_utf8(a, b) {
    const x = utf8_bytes(a), y = utf8_bytes(b);
    for (let i = 0; i < x.length && i < y.length; ++i)
        if (x[i] !== y[i]) return x[i] - y[i];
    return x.length - y.length;
}

const CRC_TABLE = (function () {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ c >>> 1 : c >>> 1;
        table[n] = c >>> 0;
    }
    return table;
})();

// Tiled's script engine makes machine code of a function once it has been
// called a few times, never of a loop already running: so every loop over
// a level's cells or bytes runs as calls of a part, each over one span.
const SPAN = 1 << 16;

function in_spans(n, part) {
    for (let from = 0; from < n; from += SPAN) part(from, Math.min(n, from + SPAN));
}

function crc_part(table, bytes, from, to, c) {
    for (let i = from; i < to; ++i) c = table[(c ^ bytes[i]) & 0xff] ^ c >>> 8;
    return c;
}

// zlib's CRC-32 of bytes[from, to).
function crc32(bytes, from, to) {
    let c = 0xffffffff;
    for (let at = from; at < to; at += SPAN) c = crc_part(CRC_TABLE, bytes, at, Math.min(to, at + SPAN), c);
    return (c ^ 0xffffffff) >>> 0;
}

const NUMBER = new DataView(new ArrayBuffer(8));

function float32_bits(v) { NUMBER.setFloat32(0, v, true); return NUMBER.getUint32(0, true); }
function bits_float32(bits) { NUMBER.setUint32(0, bits, true); return NUMBER.getFloat32(0, true); }
function u32_at(bytes, at) { return (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24) >>> 0; }
function set_u32(bytes, at, v) { bytes[at] = v & 0xff, bytes[at + 1] = v >>> 8 & 0xff, bytes[at + 2] = v >>> 16 & 0xff, bytes[at + 3] = v >>> 24; }
function text_at(bytes, at, text) { return Array.prototype.every.call(text, (ch, i) => bytes[at + i] === ch.charCodeAt(0)); }
function set_text(bytes, at, text) { Array.prototype.forEach.call(text, (ch, i) => { bytes[at + i] = ch.charCodeAt(0); }); }

// Bytes written in order into a buffer that grows.
function byte_writer() { return {bytes: new Uint8Array(1 << 16), size: 0}; }

function room(w, n) {
    if (w.size + n <= w.bytes.length) return;
    let capacity = w.bytes.length * 2;
    while (capacity < w.size + n) capacity *= 2;
    const bytes = new Uint8Array(capacity);
    bytes.set(w.bytes.subarray(0, w.size));
    w.bytes = bytes;
}

function put_u8(w, v) { room(w, 1); w.bytes[w.size++] = v; }

function put_u32(w, v) {
    room(w, 4);
    set_u32(w.bytes, w.size, v);
    w.size += 4;
}

function put_f64(w, v) {
    NUMBER.setFloat64(0, v, true);
    room(w, 8);
    for (let i = 0; i < 8; ++i) w.bytes[w.size++] = NUMBER.getUint8(i);
}

function put_text(w, text) {
    const bytes = utf8_bytes(text);
    put_u32(w, bytes.length);
    room(w, bytes.length);
    w.bytes.set(bytes, w.size);
    w.size += bytes.length;
}

// A body's bytes read in order; once anything is amiss, every read fails.
function byte_reader(bytes, from, to) { return {bytes: bytes, at: from, end: to, ok: true}; }
function left(r) { return r.end - r.at; }
function has(r, n) { return (r.ok = r.ok && left(r) >= n); }
function get_u8(r) { return has(r, 1) ? r.bytes[r.at++] : 0; }

function get_u32(r) {
    if (!has(r, 4)) return 0;
    r.at += 4;
    return u32_at(r.bytes, r.at - 4);
}

function get_f64(r) {
    if (!has(r, 8)) return 0;
    for (let i = 0; i < 8; ++i) NUMBER.setUint8(i, r.bytes[r.at++]);
    return NUMBER.getFloat64(0, true);
}

function get_text(r) {
    const n = get_u32(r);
    if (n > LEVEL_TEXT_BYTES_MAX || !has(r, n)) return (r.ok = false), "";
    r.at += n;
    return utf8_text(r.bytes, r.at - n, r.at);
}

// A count of items each at least `least` bytes, never more than the body still holds.
function get_count(r, least) {
    const n = get_u32(r);
    if (Math.floor(left(r) / least) < n) r.ok = false;
    return r.ok ? n : 0;
}

// ---------------------------------------------------------------- the level file

// A level as the program holds it: cells column by column, as the record has them.
function new_level(width, height) {
    return {width: width, height: height, cell_w: DEFAULT_CELL_PX, cell_h: DEFAULT_CELL_PX, layers: [],
            object_layers: [], next_id: 1};
}

function level_size_allowed(width, height, layers) {
    return width >= 1 && width <= LEVEL_SIDE_MAX && height >= 1 && height <= LEVEL_SIDE_MAX && layers >= 1 &&
           layers <= LEVEL_LAYERS_MAX && width * height * layers <= LEVEL_CELLS_MAX;
}

function level_size_rule() {
    return "a level is 1 to " + LEVEL_SIDE_MAX + " cells a side, in 1 to " + LEVEL_LAYERS_MAX +
           " tile layers of at most " + LEVEL_CELLS_MAX + " cells in all";
}

function level_is_plain(lv) {
    return lv.width === PLAIN_LEVEL_SIDE && lv.height === PLAIN_LEVEL_SIDE && lv.layers.length === 1 &&
           lv.object_layers.length === 0 && lv.layers[0].cells.every(c => (c & ~CELL_TILE) === 0);
}

function decode_map_record(bytes) {
    if (bytes.length < MAP_RECORD_SIZE) fail("it is shorter than a map file");
    const version = u32_at(bytes, VERSION_AT);
    if (version !== float32_bits(EDITOR_VERSION) && Math.trunc(bits_float32(version) * 100) !== OLD_VERSION_HUNDREDTHS)
        fail("its version is not one this editor reads");
    const lv = new_level(PLAIN_LEVEL_SIDE, PLAIN_LEVEL_SIDE);
    const cells = new Uint32Array(PLAIN_LEVEL_SIDE * PLAIN_LEVEL_SIDE);
    for (let i = 0; i < cells.length; ++i)
        cells[i] = bytes[MAP_RECORD_HEAD + 2 * i] | bytes[MAP_RECORD_HEAD + 2 * i + 1] << 8;
    lv.layers.push({name: PLAIN_LAYER_NAME, hidden: false, cells: cells});
    return lv;
}

function encode_map_record(lv) {
    const bytes = new Uint8Array(MAP_RECORD_SIZE);
    set_text(bytes, 0, MAGIC);
    set_u32(bytes, VERSION_AT, float32_bits(EDITOR_VERSION));
    lv.layers[0].cells.forEach((c, i) => {
        bytes[MAP_RECORD_HEAD + 2 * i] = c & 0xff;
        bytes[MAP_RECORD_HEAD + 2 * i + 1] = c >> 8 & 0xff;
    });
    return bytes;
}

function is_level_record(bytes) {
    return bytes.length >= TAG_AT + 4 && text_at(bytes, 0, MAGIC) && u32_at(bytes, VERSION_AT) === LEVEL_VERSION_BITS &&
           text_at(bytes, TAG_AT, TAG);
}

// The head's fields after the tag, in order, 32 bits each.
const HEAD_FIELDS = ["form", "width", "height", "tile_layers", "object_layers", "cell_w", "cell_h", "next_id"];

function read_head(bytes) {
    const h = {};
    HEAD_FIELDS.forEach((name, i) => { h[name] = u32_at(bytes, FIELDS_AT + 4 * i); });
    h.body = u32_at(bytes, BODY_BYTES_AT) + u32_at(bytes, BODY_BYTES_AT + 4) * 0x100000000;
    h.crc = u32_at(bytes, CRC_AT);
    return h;
}

function check_head(h, size) {
    if (h.form !== LEVEL_RECORD_FORM)
        fail("it is a level record of form " + h.form + ", which this program does not know");
    if (!level_size_allowed(h.width, h.height, h.tile_layers))
        fail("its size, " + h.width + " x " + h.height + " cells in " + h.tile_layers + " layers, is none a level has");
    if (h.cell_w === 0 || h.cell_h === 0 || h.object_layers > LEVEL_OBJECT_LAYERS_MAX) fail("its head is damaged");
    if (h.body > LEVEL_RECORD_BYTES_MAX) fail("it claims more memory than any level takes");
    if (h.body !== size - LEVEL_RECORD_HEAD)
        fail(h.body > size - LEVEL_RECORD_HEAD ? "it is cut short" : "it has bytes after its end");
}

function read_runs(r, cells) {
    const runs = get_count(r, 8), bytes = r.bytes, at = r.at;
    let filled = 0, ok = r.ok;
    in_spans(runs, (from, to) => {
        for (let k = from; k < to && ok; ++k) {
            const length = u32_at(bytes, at + 8 * k);
            ok = length > 0 && length <= cells.length - filled;
            if (ok) cells.fill(u32_at(bytes, at + 8 * k + 4), filled, filled + length);
            filled += length;
        }
    });
    r.at += 8 * runs;
    r.ok = ok && filled === cells.length;
}

function read_cells(r, cells) {
    const stored = get_u8(r);
    if (stored === CELLS_IN_RUNS) return read_runs(r, cells);
    if (stored !== CELLS_AS_THEY_ARE || !has(r, 4 * cells.length)) return void (r.ok = false);
    const bytes = r.bytes, at = r.at;
    in_spans(cells.length, (from, to) => {
        for (let i = from; i < to; ++i) cells[i] = u32_at(bytes, at + 4 * i);
    });
    r.at += 4 * cells.length;
}

function cells_valid(cells) {
    let valid = true;
    in_spans(cells.length, (from, to) => {
        for (let i = from; i < to && valid; ++i) valid = cells[i] === CELL_EMPTY || (cells[i] & NO_CELL_BITS) === 0;
    });
    return valid;
}

function read_object(r) {
    const o = {id: get_u32(r), name: get_text(r), type: get_text(r)};
    ["x", "y", "width", "height", "rotation"].forEach(field => { o[field] = get_f64(r); });
    o.shape = get_u8(r);
    if (o.shape >= SHAPES.length) r.ok = false;
    o.tile = get_u32(r);
    o.visible = get_u8(r) !== 0;
    o.points = [];
    for (let n = get_count(r, 16); n > 0; --n) o.points.push({x: get_f64(r), y: get_f64(r)});
    o.properties = [];
    for (let n = get_count(r, 12); n > 0; --n) o.properties.push({name: get_text(r), type: get_text(r), value: get_text(r)});
    return o;
}

function read_body(r, h) {
    const lv = new_level(h.width, h.height);
    lv.cell_w = h.cell_w, lv.cell_h = h.cell_h, lv.next_id = h.next_id;
    for (let l = 0; l < h.tile_layers; ++l) {
        const layer = {name: get_text(r), hidden: get_u8(r) !== 0, cells: new Uint32Array(h.width * h.height)};
        read_cells(r, layer.cells);
        if (r.ok && !cells_valid(layer.cells))
            fail("the level's cells hold a value no cell has");
        lv.layers.push(layer);
    }
    for (let l = 0; r.ok && l < h.object_layers; ++l) {
        const layer = {name: get_text(r), hidden: get_u8(r) !== 0, below: get_u32(r), objects: []};
        if (layer.below > h.tile_layers) r.ok = false;
        for (let n = get_count(r, 20); n > 0; --n) layer.objects.push(read_object(r));
        lv.object_layers.push(layer);
    }
    if (!r.ok || r.at !== r.end) fail("the level's record does not hold what its head says");
    return lv;
}

function decode_level_record(bytes) {
    if (bytes.length < LEVEL_RECORD_HEAD) fail("it is cut short inside its head");
    const h = read_head(bytes);
    check_head(h, bytes.length);
    if (crc32(bytes, LEVEL_RECORD_HEAD, bytes.length) !== h.crc) fail("its checksum does not match: the file is damaged");
    return read_body(byte_reader(bytes, LEVEL_RECORD_HEAD, bytes.length), h);
}

function count_runs(cells) {
    let runs = 1;
    in_spans(cells.length, (from, to) => {
        let n = 0;
        for (let i = Math.max(from, 1); i < to; ++i) n += cells[i] !== cells[i - 1] ? 1 : 0;
        runs += n;
    });
    return runs;
}

// Each run written once the next one starts, and the last at the end.
function put_runs(w, cells, runs) {
    put_u32(w, runs);
    room(w, 8 * runs);
    const bytes = w.bytes;
    let at = w.size, start = 0;
    const put_run = end => {
        set_u32(bytes, at, end - start), set_u32(bytes, at + 4, cells[start]);
        at += 8, start = end;
    };
    in_spans(cells.length, (from, to) => {
        for (let i = Math.max(from, 1); i < to; ++i)
            if (cells[i] !== cells[i - 1]) put_run(i);
    });
    put_run(cells.length);
    w.size = at;
}

// Runs where they take fewer bytes than the cells, as the program writes them.
function write_cells(w, cells) {
    const runs = count_runs(cells);
    put_u8(w, 8 * runs + 4 < 4 * cells.length ? CELLS_IN_RUNS : CELLS_AS_THEY_ARE);
    if (8 * runs + 4 < 4 * cells.length) return put_runs(w, cells, runs);
    room(w, 4 * cells.length);
    const bytes = w.bytes, at = w.size;
    in_spans(cells.length, (from, to) => {
        for (let i = from; i < to; ++i) set_u32(bytes, at + 4 * i, cells[i]);
    });
    w.size += 4 * cells.length;
}

function write_object(w, o) {
    put_u32(w, o.id);
    put_text(w, o.name);
    put_text(w, o.type);
    [o.x, o.y, o.width, o.height, o.rotation].forEach(v => put_f64(w, v));
    put_u8(w, o.shape);
    put_u32(w, o.tile);
    put_u8(w, o.visible ? 1 : 0);
    put_u32(w, o.points.length);
    o.points.forEach(p => { put_f64(w, p.x); put_f64(w, p.y); });
    put_u32(w, o.properties.length);
    o.properties.forEach(p => { put_text(w, p.name); put_text(w, p.type); put_text(w, p.value); });
}

function put_head(b, lv, body) {
    const h = {form: LEVEL_RECORD_FORM, width: lv.width, height: lv.height, tile_layers: lv.layers.length,
               object_layers: lv.object_layers.length, cell_w: lv.cell_w, cell_h: lv.cell_h, next_id: lv.next_id};
    set_text(b, 0, MAGIC);
    set_u32(b, VERSION_AT, LEVEL_VERSION_BITS);
    set_text(b, TAG_AT, TAG);
    HEAD_FIELDS.forEach((name, i) => set_u32(b, FIELDS_AT + 4 * i, h[name]));
    set_u32(b, BODY_BYTES_AT, body % 0x100000000);
    set_u32(b, BODY_BYTES_AT + 4, Math.floor(body / 0x100000000));
    set_u32(b, CRC_AT, crc32(b, LEVEL_RECORD_HEAD, LEVEL_RECORD_HEAD + body));
}

function encode_level_record(lv) {
    const w = byte_writer();
    room(w, LEVEL_RECORD_HEAD);
    w.size = LEVEL_RECORD_HEAD;
    lv.layers.forEach(layer => { put_text(w, layer.name); put_u8(w, layer.hidden ? 1 : 0); write_cells(w, layer.cells); });
    lv.object_layers.forEach(layer => {
        put_text(w, layer.name);
        put_u8(w, layer.hidden ? 1 : 0);
        put_u32(w, layer.below);
        put_u32(w, layer.objects.length);
        layer.objects.forEach(o => write_object(w, o));
    });
    put_head(w.bytes, lv, w.size - LEVEL_RECORD_HEAD);
    return w.bytes.subarray(0, w.size);
}

function decode_level_file(bytes) {
    return is_level_record(bytes) ? decode_level_record(bytes) : decode_map_record(bytes);
}

function encode_level_file(lv) { return level_is_plain(lv) ? encode_map_record(lv) : encode_level_record(lv); }
