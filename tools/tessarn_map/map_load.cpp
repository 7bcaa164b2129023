/*
 * Reads and writes level files for the commands and puts each failure into words. A file that
 * fails for its length or version is read a second time by check_map_file, for the facts
 * verdict_text needs. A level to be written is tested, encoded in memory and measured before
 * safe_write gets the path.
 */
#include "tools/tessarn_map/map_load.h"

#include <cstdio>
#include <vector>

#include "io/safe_write.h"
#include "map/level_file.h"
#include "map/level_record.h"

std::string version_text(const map_file_facts &facts)
{
    char text[64];
    const uint8_t *b = facts.version_bytes;
    // Two close versions can look alike in seven digits; the bytes tell them apart.
    std::snprintf(text, sizeof text, "%.7g (bytes %02x %02x %02x %02x)", facts.version, b[0], b[1], b[2], b[3]);
    return text;
}

std::string verdict_text(const map_file_facts &facts)
{
    switch (facts.verdict) {
    case map_read_result::ok:
        // A file of exactly the record's size gets the plain answer below; one byte more gets this
        // one.
        if (facts.size > MAP_RECORD_SIZE)
            return "loads in the editor, which reads its first " + std::to_string(MAP_RECORD_SIZE) +
                   " bytes and ignores the rest";
        return "loads in the editor";
    case map_read_result::too_short:
        return "does not load in the editor: it is " + std::to_string(facts.size) +
               " bytes long and a map file needs " + std::to_string(MAP_RECORD_SIZE);
    case map_read_result::bad_version:
        return "does not load in the editor: its version " + version_text(facts) +
               " is neither 0.58 (bytes e1 7a 14 3f) nor from 0.55 up to below 0.56";
    case map_read_result::damaged:
        return "does not load in the editor: it is a level record the editor refuses";
    case map_read_result::missing:
        // Leaves the switch for the return at the end.
        break;
    }
    return "cannot be read";
}

bool load_level_file(const std::string &path, level &lv, std::string &error)
{
    std::string why;
    const map_read_result result = read_level_file(path.c_str(), lv, &why);
    if (result == map_read_result::ok)
        return true;
    if (result == map_read_result::missing) {
        error = "cannot open " + path;
        return false;
    }
    if (result == map_read_result::damaged) {
        error = path + " does not load in the editor: " + why;
        return false;
    }
    // Only room for the cells check_map_file reads; they are dropped, and its facts make the
    // message.
    std::vector<uint16_t> cells(MAP_RECORD_CELLS);
    error = path + " " + verdict_text(check_map_file(path.c_str(), cells.data()));
    return false;
}

bool write_level_file(const std::string &path, const level &lv, std::string &error)
{
    std::string why;
    if (!level_record_fits(lv, why)) {
        error = "the level cannot be written: " + why;
        return false;
    }
    const std::vector<uint8_t> bytes = encode_level_file(lv);
    // The limit is on the bytes after the head, so the head is added before comparing. The message
    // shifts by 20 to turn bytes into MiB.
    if (bytes.size() > size_t(LEVEL_RECORD_HEAD) + LEVEL_RECORD_BYTES_MAX) {
        error = "the level cannot be written: its cells and objects take more than the " +
                std::to_string(LEVEL_RECORD_BYTES_MAX >> 20) + " MiB a level holds";
        return false;
    }
    return safe_write(path, bytes.data(), bytes.size(), error);
}
