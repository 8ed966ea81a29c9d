// Access to the throw-away server of the test run, as its administrator.
// Tests use it to create and inspect scratch databases; the program's own
// code talks to the server through src/db.
#pragma once

#include <mysql.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ventas::testing {

using Rows = std::vector<std::vector<std::string>>;

std::filesystem::path source_dir();
// The [client] option file the test server's script writes (socket, port, root password).
std::filesystem::path client_options_file();

// One administrator connection to the test server; statements that fail throw.
class AdminConnection {
 public:
  AdminConnection();
  ~AdminConnection();
  AdminConnection(const AdminConnection&) = delete;
  AdminConnection& operator=(const AdminConnection&) = delete;

  void execute(const std::string& sql);
  // Runs every statement of a script file (as the mariadb client would) in `database`.
  void run_script(const std::string& database, const std::filesystem::path& file);
  Rows query(const std::string& sql);
  std::string scalar(const std::string& sql);

 private:
  void drain_results(const std::string& context);
  MYSQL* mysql_;
};

// Schema files whose scratch databases are cloned from a template database:
// the scripts run once into `tmpl_<first file>_<digest of the files>`, which
// stays on the test server for every later test and run, and each clone copies
// its tables (columns, defaults, indexes) and their rows. Clones copy tables
// only: the template refuses views, triggers, routines and foreign keys.
struct Template {
  std::vector<std::filesystem::path> scripts;
};

// A database with a unique name, created from schema files (or cloned from their
// template) and dropped on scope exit. The administrator connection is left
// using it.
class ScratchDatabase {
 public:
  ScratchDatabase(AdminConnection& admin, const std::string& prefix,
                  const std::vector<std::filesystem::path>& scripts = {});
  ScratchDatabase(AdminConnection& admin, const std::string& prefix, const Template& schema);
  ~ScratchDatabase();
  const std::string& name() const { return name_; }

 private:
  void create();

  AdminConnection& admin_;
  std::string name_;
};

// The test server's administrator over loopback TCP with its password, the way
// the program connects.
struct ServerAccount {
  std::string host;
  unsigned port;
  std::string user;
  std::string password;
};
const ServerAccount& test_server_account();

// Runs a shell command, returning its exit status and what it printed (stdout and stderr).
struct CommandResult {
  int status;
  std::string output;
};
CommandResult run_command(const std::string& command);

}  // namespace ventas::testing
