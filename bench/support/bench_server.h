// What the database benchmarks share: an administrator connection to the
// server named by VENTAS_BENCH_DB, statements run in bulk, the company schema.
#pragma once

#include <mysql.h>

#include <string>

namespace ventas::bench {

// The options file of VENTAS_BENCH_DB, or null after saying how to set it.
const char* server_options_file();

// An administrator connection (utf8mb4, several statements per call); throws when refused.
MYSQL* admin_connection(const char* options_file);

// Runs one or more statements and reads every result they give; throws on failure.
void run(MYSQL* mysql, const std::string& sql);

// The text of db/schema/empresa.sql, to build a scratch company database.
std::string company_schema();

// A throw-away password for the account a benchmark connects with over TCP.
std::string random_password();

}  // namespace ventas::bench
