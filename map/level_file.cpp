/*
 * Converts between a level and the bytes of its file, choosing one of two formats. Writing asks
 * level_is_plain: a plain level is packed whole in memory and written at once, any other is
 * streamed as a level record. Reading decides by the first bytes instead; a map file is decoded
 * from the bytes already fetched, while a level record is opened again and read through from_file.
 * The caller's level is left alone until the decoding has succeeded.
 */
#include "map/level_file.h"

#include <unistd.h>

#include <cerrno>
#include <new>

#include "io/regular_file.h"
#include "map/level_record.h"

std::vector<uint8_t> encode_level_file(const level &lv)
{
    if (!level_is_plain(lv))
        return encode_level_record(lv);
    std::vector<uint16_t> tiles(MAP_RECORD_CELLS);
    for (int i = 0; i < MAP_RECORD_CELLS; ++i)
        tiles[i] = uint16_t(tile_of(lv.layers[0].cells[i]));
    const map_record rec = encode_map_record(tiles.data());
    return std::vector<uint8_t>(rec.begin(), rec.end());
}

static void to_stream(void *to, const uint8_t *bytes, size_t size)
{
    safe_stream_write(*static_cast<safe_stream *>(to), bytes, size);
}

static bool stream_level_file(const std::string &path, const level &lv, std::string &error,
                              const safe_write_extras &extras)
{
    safe_stream stream;
    if (!safe_stream_open(stream, path, error))
        return false;
    // The head holds the body's length and checksum, known only once the body has gone out, so
    // zeros keep its place until safe_stream_rewrite fills it in at offset 0.
    const uint8_t room[LEVEL_RECORD_HEAD] = {};
    safe_stream_write(stream, room, sizeof room);
    level_record_made made;
    try {
        made = stream_level_record(lv, {&stream, to_stream});
    } catch (const std::bad_alloc &) {
        // The packing buffers may fail to allocate halfway; the stream is given up here and the
        // failure is returned as an error, not thrown.
        safe_stream_abandon(stream);
        error = "cannot write " + path + ": there is not memory enough to write the level";
        return false;
    }
    safe_stream_rewrite(stream, 0, made.head, LEVEL_RECORD_HEAD);
    return safe_stream_finish(stream, error, extras);
}

bool write_level_file(const std::string &path, const level &lv, std::string &error, const safe_write_extras &extras)
{
    if (!level_is_plain(lv))
        return stream_level_file(path, lv, error, extras);
    const std::vector<uint8_t> bytes = encode_level_file(lv);
    return safe_write(path, bytes.data(), bytes.size(), error, extras);
}

static const char *plain_refusal(map_read_result result)
{
    switch (result) {
    case map_read_result::too_short: return "it is shorter than a map file";
    case map_read_result::bad_version: return "its version is not one this editor reads";
    default: return "it cannot be read";
    }
}

map_read_result decode_level_file(const uint8_t *bytes, size_t size, level &lv, std::string *why)
{
    std::string reason;
    if (is_level_record(bytes, size)) {
        if (decode_level_record(bytes, size, lv, reason))
            return map_read_result::ok;
        if (why)
            *why = reason;
        return map_read_result::damaged;
    }
    std::vector<uint16_t> tiles(MAP_RECORD_CELLS);
    const map_read_result result = decode_map_record(bytes, size, tiles.data());
    if (result != map_read_result::ok) {
        if (why)
            *why = plain_refusal(result);
        return result;
    }
    lv = plain_start_level();
    // The start level supplies the layer the tiles are copied into; level_rebuilt comes after,
    // once the cells are final.
    std::copy(tiles.begin(), tiles.end(), lv.layers[0].cells.begin());
    level_rebuilt(lv);
    return result;
}

static size_t from_file(void *from, uint8_t *bytes, size_t size)
{
    const int fd = *static_cast<int *>(from);
    // An interrupted read is tried again. Any other error returns 0, just like the end of the
    // file, so the caller sees a short count.
    for (;;) {
        const ssize_t n = read(fd, bytes, size);
        if (n >= 0)
            return size_t(n);
        if (errno != EINTR)
            return 0;
    }
}

// A level record read from its file a piece at a time.
static map_read_result read_level_record_file(const char *path, level &lv, std::string &why)
{
    struct stat info;
    const int fd = open_regular_file(path, why, &info);
    if (fd < 0)
        return map_read_result::missing;
    uint8_t head[LEVEL_RECORD_HEAD];
    int from = fd;
    size_t got = 0;
    // A read may give fewer bytes than asked, so this goes on until the head is full or a read
    // gives 0; n starts at 1 to enter the loop.
    for (size_t n = 1; got < sizeof head && n > 0; got += n)
        n = from_file(&from, head + got, sizeof head - got);
    const bool ok = got == sizeof head
                        ? read_level_record(head, {&from, from_file}, uint64_t(info.st_size), lv, why)
                        : (why = "it is cut short inside its head", false);
    close(fd);
    return ok ? map_read_result::ok : map_read_result::damaged;
}

// The map file's rules read only its first record's worth of bytes, so a
// long file with a map at its start still loads; a level record is read whole.
map_read_result read_level_file(const char *path, level &lv, std::string *why)
{
    const map_file_head found = read_map_file_head(path);
    if (found.size < 0) {
        if (why)
            *why = "it is not a regular file, or it cannot be read";
        return map_read_result::missing;
    }
    if (!is_level_record(found.head.data(), found.got))
        return decode_level_file(found.head.data(), found.got, lv, why);
    std::string problem;
    const map_read_result result = read_level_record_file(path, lv, problem);
    // why is written on failure alone; a success leaves the caller's text as it was.
    if (why && result != map_read_result::ok)
        *why = problem;
    return result;
}
