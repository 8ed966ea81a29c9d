/*
 * Gives tests an administrator connection to the test server, plus scratch databases that are
 * either built from schema scripts or cloned from a template database. AdminConnection sends
 * statements with multi-statements enabled and drains every result, so one call may carry a whole
 * script. ScratchDatabase names a database by process id and a counter, creates it, and then fills
 * it from scripts or from a template. Each template is built once per server and marked ready only
 * at the end. A server lock keeps parallel programs from both building it, and a static map caches
 * its table lists per process.
 */
#include "support/test_database.h"

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace ventas::testing {

namespace {
// The build fixes both folders; the environment may point elsewhere.
std::string env_or(const char* name, const char* fallback) {
  // An empty variable counts as unset, so the build's folder is used.
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}
}  // namespace

std::filesystem::path source_dir() {
  return env_or("VENTAS_SOURCE_DIR", VENTAS_SOURCE_DIR);
}

std::filesystem::path client_options_file() {
  return std::filesystem::path(env_or("VENTAS_TEST_DB_DIR", VENTAS_TEST_DB_DIR)) / "client.cnf";
}

// The null host, user and password let the [client] group of client.cnf supply them.
// CLIENT_MULTI_STATEMENTS lets run_script and the clone batch send many statements in one query.
AdminConnection::AdminConnection() : mysql_(mysql_init(nullptr)) {
  const std::string options = client_options_file();
  mysql_optionsv(mysql_, MYSQL_READ_DEFAULT_FILE, options.c_str());
  mysql_optionsv(mysql_, MYSQL_READ_DEFAULT_GROUP, "client");
  if (!mysql_real_connect(mysql_, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                          CLIENT_MULTI_STATEMENTS)) {
    // The message is copied first because mysql_close frees the handle that owns it.
    std::string error = mysql_error(mysql_);
    mysql_close(mysql_);
    throw std::runtime_error("cannot reach the test server: " + error);
  }
}

AdminConnection::~AdminConnection() {
  mysql_close(mysql_);
}

// Every result of a multi-statement query must be fetched before the connection takes another
// query. mysql_next_result returns 0 while more remain, -1 at the end and a positive value on
// error. If a script's second statement fails, the first result is freed, the loop stops, and the
// error is thrown with `context` attached.
void AdminConnection::drain_results(const std::string& context) {
  int more = 0;
  do {
    if (MYSQL_RES* result = mysql_store_result(mysql_)) mysql_free_result(result);
    if (mysql_errno(mysql_)) break;
    more = mysql_next_result(mysql_);
  } while (more == 0);
  if (mysql_errno(mysql_)) {
    throw std::runtime_error(context + ": " + mysql_error(mysql_));
  }
}

void AdminConnection::execute(const std::string& sql) {
  if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) {
    throw std::runtime_error(sql + ": " + mysql_error(mysql_));
  }
  drain_results(sql);
}

void AdminConnection::run_script(const std::string& database, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  // Statements in the file that don't name a database land in `database`.
  execute("use `" + database + "`");
  const std::string script = text.str();
  if (mysql_real_query(mysql_, script.data(), script.size()) != 0) {
    throw std::runtime_error(file.string() + ": " + mysql_error(mysql_));
  }
  drain_results(file.string());
}

Rows AdminConnection::query(const std::string& sql) {
  if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) {
    throw std::runtime_error(sql + ": " + mysql_error(mysql_));
  }
  Rows rows;
  MYSQL_RES* result = mysql_store_result(mysql_);
  // Statements with no result set, such as an insert, give empty Rows.
  if (!result) return rows;
  const unsigned columns = mysql_num_fields(result);
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    const unsigned long* lengths = mysql_fetch_lengths(result);
    auto& out = rows.emplace_back();
    for (unsigned i = 0; i < columns; ++i) {
      // The lengths keep embedded zero bytes. A NULL column becomes an empty string, so it can't
      // be told from ''.
      out.push_back(row[i] ? std::string(row[i], lengths[i]) : std::string());
    }
  }
  mysql_free_result(result);
  return rows;
}

std::string AdminConnection::scalar(const std::string& sql) {
  Rows rows = query(sql);
  // Callers comparing with "0", "1" or "ready" see "" when there is no row.
  return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

namespace {

// A template database ready for cloning: its tables, and those that hold rows.
struct TemplateDatabase {
  std::string name;
  std::vector<std::string> tables;
  std::vector<std::string> tables_with_rows;
};

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// tmpl_<first file's stem>_<64-bit FNV-1a digest of the files' names and contents>:
// a schema file edited gets a template of its own.
std::string template_name(const Template& schema) {
  // These are the FNV-1a 64-bit offset basis and prime.
  std::uint64_t digest = 14695981039346656037ull;
  for (const auto& script : schema.scripts) {
    // Each script adds name, zero byte, content and zero byte, so the order of the scripts changes
    // the digest too.
    for (unsigned char byte : script.filename().string() + '\0' + read_file(script) + '\0') {
      digest = (digest ^ byte) * 1099511628211ull;
    }
  }
  char hex[17];
  // There are always 16 zero-padded hex digits, which build_template relies on when it cuts them
  // off.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  // An empty script list gives a template named after "vacia".
  const std::string kind = schema.scripts.empty() ? "vacia" : schema.scripts[0].stem().string();
  return "tmpl_" + kind + "_" + hex;
}

std::vector<std::string> column(const Rows& rows) {
  std::vector<std::string> values;
  // row.at(0) throws on a row with no columns.
  for (const auto& row : rows) values.push_back(row.at(0));
  return values;
}

// `text` as the literal start of a LIKE pattern.
std::string like_prefix(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    // In the SQL literal, the two backslashes become one, and LIKE then treats it as an escape:
    // "tmpl_a_" becomes tmpl\\_a\\_ in the statement text.
    if (c == '_' || c == '%' || c == '\\') escaped += "\\\\";
    escaped += c;
  }
  return escaped;
}

bool template_ready(AdminConnection& admin, const std::string& name) {
  // build_template writes this comment last, so a template that is absent or half built reads as
  // not ready.
  return admin.scalar("select schema_comment from information_schema.schemata where schema_name='" +
                      name + "'") == "ready";
}

// Runs the scripts into the template, refuses what a table copy would lose,
// and marks it ready last, so a template half built by a program that died is
// built again.
void build_template(AdminConnection& admin, const std::string& name, const Template& schema) {
  // Dropping first clears a half-built template left by a program that died.
  admin.execute("drop database if exists `" + name + "`");
  admin.execute("create database `" + name + "` character set latin1");
  for (const auto& script : schema.scripts) admin.run_script(name, script);
  for (const auto& [table, column_name] : {std::pair{"views", "table_schema"},
                                           {"triggers", "trigger_schema"},
                                           {"routines", "routine_schema"},
                                           {"referential_constraints", "constraint_schema"}}) {
    if (admin.scalar(std::string("select count(*) from information_schema.") + table + " where " +
                     column_name + "='" + name + "'") != "0") {
      throw std::runtime_error(name + " has " + table + ": clones copy tables only");
    }
  }
  // The ready mark is set only after every script has run and every check has passed.
  admin.execute("alter database `" + name + "` comment 'ready'");
  // the templates of earlier versions of the same files
  for (const std::string& old : column(admin.query(
           "select schema_name from information_schema.schemata where schema_name like '" +
           like_prefix(name.substr(0, name.size() - 16)) + "________________' and schema_name<>'" +
           name + "'")))
    admin.execute("drop database if exists `" + old + "`");
}

// The template of the scripts, built by the first test program that needs it;
// the server-wide lock keeps programs run side by side from building it twice.
const TemplateDatabase& template_of(AdminConnection& admin, const Template& schema) {
  // The cache is per process and keyed by name, so the tables are listed and probed once per
  // template.
  static std::map<std::string, TemplateDatabase> known;
  const std::string name = template_name(schema);
  if (auto found = known.find(name); found != known.end()) return found->second;
  // The check outside the lock avoids taking the lock at all. The check inside it catches a
  // template that another program finished while this one waited up to 600 seconds. A timeout
  // gives "0" and NULL gives "", and both throw.
  if (!template_ready(admin, name)) {
    if (admin.scalar("select get_lock('ventas_test_template', 600)") != "1")
      throw std::runtime_error("timed out waiting for another test program to build " + name);
    try {
      if (!template_ready(admin, name)) build_template(admin, name, schema);
    } catch (...) {
      admin.scalar("select release_lock('ventas_test_template')");
      throw;
    }
    admin.scalar("select release_lock('ventas_test_template')");
  }
  // Empty tables are kept out of tables_with_rows so the clone skips their inserts.
  TemplateDatabase ready{name, {}, {}};
  ready.tables = column(admin.query(
      "select table_name from information_schema.tables where table_type='BASE TABLE' and "
      "table_schema='" +
      name + "' order by table_name"));
  for (const std::string& table : ready.tables) {
    if (admin.scalar("select exists(select 1 from `" + name + "`.`" + table + "`)") == "1")
      ready.tables_with_rows.push_back(table);
  }
  return known.emplace(name, std::move(ready)).first->second;
}

}  // namespace

ScratchDatabase::ScratchDatabase(AdminConnection& admin, const std::string& prefix,
                                 const std::vector<std::filesystem::path>& scripts)
    : admin_(admin) {
  // With prefix "t", pid 4242 and the third instance, the name is "t_4242_2". The pid separates
  // processes and the atomic counter separates instances within one.
  static std::atomic<int> counter{0};
  name_ = prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  create();
  // Scripts run in the given order, each one after a use of name_.
  for (const auto& script : scripts) admin_.run_script(name_, script);
}

ScratchDatabase::ScratchDatabase(AdminConnection& admin, const std::string& prefix,
                                 const Template& schema)
    : ScratchDatabase(admin, prefix) {
  // VENTAS_TEST_FROM_SCRIPTS=1 builds every database from its scripts, to rule the template out.
  if (env_or("VENTAS_TEST_FROM_SCRIPTS", "") == "1") {
    for (const auto& script : schema.scripts) admin_.run_script(name_, script);
    return;
  }
  const TemplateDatabase& source = template_of(admin_, schema);
  std::string copy;
  // CREATE TABLE ... LIKE copies columns, defaults and indexes. All creates come before the
  // inserts in a single batch.
  for (const std::string& table : source.tables)
    copy +=
        "create table `" + name_ + "`.`" + table + "` like `" + source.name + "`.`" + table + "`;";
  for (const std::string& table : source.tables_with_rows)
    copy += "insert into `" + name_ + "`.`" + table + "` select * from `" + source.name + "`.`" +
            table + "`;";
  // The whole clone goes as one multi-statement query; a template with no tables sends nothing.
  if (!copy.empty()) admin_.execute(copy);
  // This leaves the connection using the clone, just as run_script does in the scripts branch.
  admin_.execute("use `" + name_ + "`");
}

void ScratchDatabase::create() {
  // Dropping first replaces a database left by an earlier process that had the same pid.
  admin_.execute("drop database if exists `" + name_ + "`");
  admin_.execute("create database `" + name_ + "` character set latin1");
}

ScratchDatabase::~ScratchDatabase() {
  try {
    // The destructor swallows every failure so it never throws.
    admin_.execute("drop database if exists `" + name_ + "`");
  } catch (...) {
    // a scratch database left behind is dropped with the test server's folder
  }
}

namespace {
std::string client_option(const std::string& key) {
  std::ifstream in(client_options_file());
  std::string line;
  while (std::getline(in, line)) {
    // rfind at position 0 is a prefix test: only lines starting exactly "key=" match, and the rest
    // of the line is returned as is.
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  throw std::runtime_error("no " + key + " in " + client_options_file().string());
}

}  // namespace

const ServerAccount& test_server_account() {
  // The account is built on the first call only. stoul throws if the port isn't numeric.
  static const ServerAccount account{"127.0.0.1",
                                     static_cast<unsigned>(std::stoul(client_option("port"))),
                                     "root", client_option("password")};
  return account;
}

CommandResult run_command(const std::string& command) {
  CommandResult result{-1, {}};
  // Appending 2>&1 sends stderr into the same captured output as stdout.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // The status is -1 when popen failed or the command didn't exit normally, for example when it
  // was killed by a signal.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace ventas::testing
