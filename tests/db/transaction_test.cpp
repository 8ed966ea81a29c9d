// Counters and transactions under real contention between connections.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "db/transaction.h"
#include "db_fixture.h"

namespace ventas::db::testing {
namespace {

class TransactionTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    admin.execute("use " + scratch.name());
    admin.execute(
        "create table paramet (id int primary key, n_factura int not null) engine=InnoDB");
    admin.execute("insert into paramet values (1, 0), (2, 0)");
  }
  std::string value(int id) {
    return admin.scalar("select n_factura from paramet where id=" + std::to_string(id));
  }
};

std::int64_t next_factura(Server& server) {
  return next_counter(server, QualifiedName("paramet"), Name("n_factura"), Sql("where id=1"));
}

TEST_F(TransactionTest, TwoStationsNeverTakeTheSameNumber) {
  constexpr int kTakes = 1000;
  std::vector<std::int64_t> taken[2];
  std::vector<std::thread> stations;
  for (auto& numbers : taken) {
    stations.emplace_back([&numbers, db = scratch.name()] {
      auto station = connect_test_server(db);
      for (int i = 0; i < kTakes; ++i) numbers.push_back(next_factura(*station));
    });
  }
  for (auto& station : stations) station.join();
  std::set<std::int64_t> all(taken[0].begin(), taken[0].end());
  all.insert(taken[1].begin(), taken[1].end());
  EXPECT_EQ(all.size(), 2u * kTakes);
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 2 * kTakes);
  EXPECT_EQ(value(1), std::to_string(2 * kTakes));
}

TEST_F(TransactionTest, ACounterCostsTwoRoundTripsAndNeedsItsRow) {
  const std::uint64_t before = server->statement_count();
  EXPECT_EQ(next_factura(*server), 1);
  EXPECT_EQ(server->statement_count() - before, 2u);
  EXPECT_EQ(next_counter(*server, QualifiedName("paramet"), Name("n_factura"), Sql("where id=9")),
            0);
  EXPECT_EQ(next_counter(*server, QualifiedName("paramet"), Name("n_factura"), Sql("")), 0);
  EXPECT_EQ(messages.size(), 2u);  // no row, and more than one row: neither is a counter
}

TEST_F(TransactionTest, TheGuardRollsBackWhenTheScopeIsLeftWithoutCommit) {
  EXPECT_THROW(
      {
        Transaction transaction(*server);
        transaction.execute(Sql("update paramet set n_factura=7 where id=1"));
        throw std::runtime_error("screen failed");
      },
      std::runtime_error);
  EXPECT_EQ(value(1), "0");
  {
    Transaction transaction(*server);
    transaction.execute(Sql("update paramet set n_factura=8 where id=1"));
  }
  EXPECT_EQ(value(1), "0");
  {
    Transaction transaction(*server);
    ASSERT_TRUE(transaction.execute(Sql("update paramet set n_factura=9 where id=1")));
    ASSERT_TRUE(transaction.commit());
  }
  EXPECT_EQ(value(1), "9");
}

TEST_F(TransactionTest, ADeadlockVictimRunsItsWholeBodyAgain) {
  std::latch both_hold_one_row(2);
  std::atomic<int> runs = 0;
  auto station = [&](int first, int second) {
    auto connection = connect_test_server(scratch.name());
    return run_transaction(*connection, [&, first_run = true](Transaction& t) mutable {
      ++runs;
      auto bump = [&](int id) {
        return t.execute(Sql("update paramet set n_factura=n_factura+1 where id={}", id));
      };
      if (!bump(first)) return Outcome::Rollback;
      if (first_run) both_hold_one_row.arrive_and_wait();
      first_run = false;
      return bump(second) ? Outcome::Commit : Outcome::Rollback;
    });
  };
  bool done[2] = {};
  std::thread a([&] { done[0] = station(1, 2); });
  std::thread b([&] { done[1] = station(2, 1); });
  a.join();
  b.join();
  EXPECT_TRUE(done[0] && done[1]);
  EXPECT_EQ(runs.load(), 3);  // one of the two was chosen as victim and ran again
  EXPECT_EQ(value(1), "2");
  EXPECT_EQ(value(2), "2");
}

// A statement outside any transaction that the server picks as a deadlock
// victim (what a cluster reports for a certification conflict) was undone as a
// whole, so the connection runs it once more instead of failing the caller.
TEST_F(TransactionTest, AStatementOfItsOwnChosenAsDeadlockVictimRunsOnceMore) {
  admin.execute("insert into paramet select seq, 0 from seq_3_to_40");
  ventas::testing::AdminConnection heavy;  // many rows changed: never the victim
  heavy.execute("use " + scratch.name());
  heavy.execute("start transaction");
  heavy.execute("update paramet set n_factura=n_factura+1 where id>=2");
  std::optional<QueryResult> own;
  std::thread light([&] {
    // Takes row 1, then waits for row 2, which `heavy` holds (its range scan
    // starts at row 2, so row 1 is free).
    own.emplace(server->Query(Sql("update paramet set n_factura=n_factura+1 where id in (1, 2)")));
  });
  // Waits (on the server, not the clock) until `light` is blocked on row 2.
  ventas::testing::AdminConnection watcher;
  // The server refreshes its copy of the transaction list only when it was not
  // read for 0.1 s, so the polls are further apart than that: faster ones would
  // keep reading the list as it was before `light` started waiting.
  std::string waiting = "0";
  for (int polls = 0; polls < 300; ++polls) {
    waiting = watcher.scalar(
        "select count(*) from information_schema.innodb_trx where trx_state='LOCK WAIT'");
    if (waiting != "0") break;
    watcher.execute("do sleep(0.2)");
  }
  if (waiting != "1") {
    heavy.execute("commit");  // lets `light` finish so the thread can be joined
    light.join();
    FAIL() << "the statement never waited for the row: " << waiting;
  }
  heavy.execute("update paramet set n_factura=n_factura+1 where id=1");  // the deadlock
  heavy.execute("commit");
  light.join();
  ASSERT_TRUE(own);
  EXPECT_FALSE(own->NetErr()) << own->Error();
  EXPECT_EQ(own->affected_rows(), 2u);
  EXPECT_EQ(value(1), "2");
  EXPECT_EQ(value(2), "2");
}

TEST_F(TransactionTest, ALockWaitTimeoutIsRetriedAndOtherErrorsAreNot) {
  ventas::testing::AdminConnection other_station;
  other_station.execute("start transaction");
  other_station.execute("select * from " + scratch.name() + ".paramet where id=1 for update");
  server->Query(Sql("set session innodb_lock_wait_timeout=1"));
  int runs = 0;
  TransactionFailure failure;
  bool done = run_transaction(
      *server,
      [&](Transaction& t) {
        if (++runs == 2) other_station.execute("commit");
        return t.execute(Sql("update paramet set n_factura=5 where id=1")) ? Outcome::Commit
                                                                           : Outcome::Rollback;
      },
      &failure);
  EXPECT_TRUE(done);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(failure.error_number, kLockWaitTimeout);
  EXPECT_EQ(value(1), "5");

  runs = 0;
  done = run_transaction(
      *server,
      [&](Transaction& t) {
        ++runs;
        return t.execute(Sql("update nada set x=1")) ? Outcome::Commit : Outcome::Rollback;
      },
      &failure);
  EXPECT_FALSE(done);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(failure.error_number, 1146u);  // no such table: retrying would not help
}

}  // namespace
}  // namespace ventas::db::testing
