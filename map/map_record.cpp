#include "map/map_record.h"

map_record encode_map_record(const uint16_t *) { return {}; }
bool version_accepted(const uint8_t *) { return false; }
map_read_result decode_map_record(const uint8_t *, size_t, uint16_t *) { return map_read_result::missing; }
map_read_result read_map_file(const char *, uint16_t *) { return map_read_result::missing; }
bool write_map_file(const char *, const uint16_t *) { return false; }
