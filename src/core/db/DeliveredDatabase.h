#pragma once

#include "ConnectionTarget.h"

#include <functional>

namespace tarvo {

class Database;

// Makes a new library database as the program expects to find it: every table,
// index and view, and the starting rows. Never overwrites: an existing SQLite file
// or a PostgreSQL database that already holds tables is refused.
namespace DeliveredDatabase {
// fill, when given, adds rows to the new library before it takes its name (a demo
// library): a SQLite file killed half-way leaves nothing under that name.
void create(const ConnectionTarget &target, const std::function<void(Database &)> &fill = {});
} // namespace DeliveredDatabase

} // namespace tarvo
