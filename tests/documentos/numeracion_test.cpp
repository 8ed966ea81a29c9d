// Document numbers taken inside the save's transaction, also by several
// processes at once.
#include "documentos/numeracion.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "comun/comun_fixture.h"
#include "db/session.h"
#include "kit/headless/forms_headless.h"
#include "kit/headless/headless_backend.h"
#include "support/headless_input.h"

namespace ventas::documentos {
namespace {

using comun::testing::connect;

// Tests the document-numbering functions against a database whose parameter row starts with
// invoice counter 100, pending counter 0 and credit-note counter 7. Every save takes its number
// and inserts a ctacte_doc_cli row in one transaction, and rolls back when no number comes, so a
// counter and its document change together or not at all. The concurrency tests fork children that
// each open their own connection and wait on a pipe, so they all start together. The hand-typed
// number is tested through a headless input box and through numero_manual with a plain callback.
const Date kEmision = *Date::from_ymd(2024, 3, 15);

class NumeracionTest : public comun::testing::ComunTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    // The starting values make each result show which counter moved: the next invoice is 101, the
    // next credit note 8, and pending numbers begin below zero.
    run("insert into paramet set id=1, n_factura_e=100, n_pedido=0, n_credito_e=7");
  }

  // One save: a number taken and the document written with it, or nothing.
  template <class Take>
  std::optional<std::int64_t> save(db::Server& on, const std::string& letra, Take take) {
    std::optional<std::int64_t> numero;
    db::run_transaction(on, [&](db::Transaction& tx) {
      // take gets the open transaction, so the counter update it makes commits or rolls back
      // together with the insert below.
      numero = take(tx);
      // On an empty number nothing is inserted and any counter change take made is undone; numero
      // stays empty and save returns it.
      if (!numero) return db::Outcome::Rollback;
      tx.execute(db::Sql("insert into ctacte_doc_cli set t_docum={}, n_docum={}, c_estado='2'",
                         letra, *numero));
      return db::Outcome::Commit;
    });
    return numero;
  }
  std::optional<std::int64_t> confirmar(const std::string& letra,
                                        std::optional<std::int64_t> manual = std::nullopt) {
    return save(*server, letra, [&](db::Transaction& tx) {
      // The emission date is always kEmision, so the date stamped into the parameter row is known;
      // manual passes straight through.
      return numero_confirmado(tx, letra, kEmision, manual);
    });
  }
};

TEST_F(NumeracionTest, ConfirmedNumbersFollowTheCounterAndStampTheDate) {
  EXPECT_EQ(confirmar("F"), 101);
  EXPECT_EQ(confirmar("F"), 102);
  EXPECT_EQ(confirmar("C"), 8);
  // Invoices moved their counter from 100 to 102 and stamped f_ult_fac; the credit-note counter
  // went from 7 to 8 on its own.
  EXPECT_EQ(scalar("select concat(n_factura_e, ' ', f_ult_fac, ' ', n_credito_e) from paramet"),
            "102 2024-03-15 8");
}

TEST_F(NumeracionTest, AHandTypedNumberIsUsedAndTheCounterStillAdvancesByOne) {
  EXPECT_EQ(confirmar("F", 500), 500);
  // The counter moved from 100 to 101 although 500 was used, so a typed number neither takes nor
  // resets the sequence.
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "101");
  EXPECT_EQ(scalar("select n_docum from ctacte_doc_cli"), "500");
}

// A number another document of the type holds (annulled ones too) is never
// given again, whether typed or taken from a counter that was set back; the
// save's rollback leaves the counter as it was. Another type's number is free.
TEST_F(NumeracionTest, ANumberTheTypeAlreadyHasIsRefused) {
  // Invoice 101 is the counter's next number; invoice 300 is annulled (c_estado '3') but still
  // blocks; 500 exists only as a credit note.
  run("insert into ctacte_doc_cli (t_docum, n_docum, c_estado) values ('F', 101, '2'), "
      "('F', 300, '3'), ('C', 500, '2')");
  const std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> casos = {
      {std::nullopt, std::nullopt},  // the counter's next, 101, is taken
      {300, std::nullopt},           // typed, an annulled invoice's
      {500, 500},                    // typed, only a credit note's
  };
  for (const auto& [manual, esperado] : casos) {
    // The counter case shows as 0 in the trace, since it has no typed number.
    SCOPED_TRACE(manual.value_or(0));
    EXPECT_EQ(confirmar("F", manual), esperado);
  }
  // The two refused saves rolled back their counter update; only the accepted 500 advanced it,
  // from 100 to 101.
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "101");
  // Only the typed 500 was added to the seeded 101 and 300; the refused cases wrote no invoice
  // row.
  EXPECT_EQ(scalar("select group_concat(n_docum order by n_docum) from ctacte_doc_cli where "
                   "t_docum='F'"),
            "101,300,500");
}

TEST_F(NumeracionTest, PendingDocumentsAreNumberedMinusOneMinusTwo) {
  // numero_pendiente already has the take signature, so it is passed as it is.
  auto pendiente = [&] { return save(*server, "F", numero_pendiente); };
  EXPECT_EQ(pendiente(), -1);
  EXPECT_EQ(pendiente(), -2);
  // The pending counter went from 0 to 2 while the documents got -1 and -2, its new value negated.
  EXPECT_EQ(scalar("select n_pedido from paramet"), "2");
}

TEST_F(NumeracionTest, ARolledBackSaveGivesItsNumberBack) {
  db::run_transaction(*server, [&](db::Transaction& tx) {
    // The number 101 is taken inside this transaction; the rollback puts the counter back at 100,
    // so the next save gets 101 again.
    EXPECT_EQ(numero_confirmado(tx, "F", kEmision), 101);
    return db::Outcome::Rollback;
  });
  EXPECT_EQ(confirmar("F"), 101);
}

TEST_F(NumeracionTest, TypesWithoutCounterAndAMissingParameterRowTakeNothing) {
  // P has an empty counter column and X is an unknown letter, so neither yields a number.
  EXPECT_EQ(confirmar("P"), std::nullopt);
  EXPECT_EQ(confirmar("X"), std::nullopt);
  // Without the parameter row there is no counter to read, so even an invoice takes nothing.
  run("delete from paramet");
  EXPECT_EQ(confirmar("F"), std::nullopt);
  // Each empty number made save roll back, so not one document was written.
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
}

TEST_F(NumeracionTest, HighestPlusOneCountsOnlyItsOwnLetter) {
  // Z's highest is 41 whichever row was inserted first, and Y's 900 must not leak into Z.
  run("insert into ctacte_doc_cli (t_docum, n_docum) values ('Z', 41), ('Z', 7), ('Y', 900)");
  auto siguiente = [&](const std::string& letra) {
    return save(*server, letra,
                [&](db::Transaction& tx) { return numero_siguiente_del_tipo(tx, letra); });
  };
  EXPECT_EQ(siguiente("Z"), 42);
  EXPECT_EQ(siguiente("Z"), 43);
  EXPECT_EQ(siguiente("Y"), 901);
  run("delete from ctacte_doc_cli where t_docum='Y'");
  // With no Y rows left the numbering of that letter starts again at 1.
  EXPECT_EQ(siguiente("Y"), 1);
}

// Each child process saves `count` documents on a connection of its own, all
// children starting together; the exit status says whether every save worked.
template <class Take>
void save_from_processes(NumeracionTest& test, const std::string& database, int processes,
                         int count, const std::string& letra, Take take) {
  // The pipe is the start gate: each child blocks reading one byte until the parent has forked
  // them all.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child closes its copy of the write end, so its read can end with an error instead of
      // waiting forever if the parent goes away.
      close(start[1]);
      char go;
      // Exit code 3 marks a child that never got its start byte.
      if (read(start[0], &go, 1) != 1) _exit(3);
      // Each child opens its own connection instead of sharing the parent's across the fork.
      std::shared_ptr<db::Server> own = connect(database);
      int saved = 0;
      for (int i = 0; i < count; ++i) {
        std::optional<std::int64_t> numero;
        const bool ok = db::run_transaction(
            *own,
            [&](db::Transaction& tx) {
              numero = take(tx);
              if (!numero) return db::Outcome::Rollback;
              // A failed insert, such as a duplicate number, also rolls back, so the save counts
              // as failed and the counter update is undone.
              return tx.execute(db::Sql(
                         "insert into ctacte_doc_cli set t_docum={}, n_docum={}, c_estado='2'",
                         letra, *numero))
                         ? db::Outcome::Commit
                         : db::Outcome::Rollback;
            },
            nullptr, 20);
        saved += ok ? 1 : 0;
      }
      // _exit skips atexit handlers and stdio flushing in the child; the exit code alone carries
      // the result.
      _exit(saved == count ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(start[0]);
  // One byte per child, so each read at the gate consumes exactly one.
  const std::string go(processes, 'g');
  ASSERT_EQ(write(start[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
  close(start[1]);
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Fails on a child that crashed, never got its start byte, or had any save fail.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid;
  }
  (void)test;
}

TEST_F(NumeracionTest, TwoProcessesTakingFiveHundredInvoiceNumbersEachNeverCollide) {
  save_from_processes(*this, empresa.name(), 2, 500, "F",
                      [](db::Transaction& tx) { return numero_confirmado(tx, "F", kEmision); });
  // 1000 rows, all distinct and running exactly from 101 to 1100, means no number was repeated or
  // skipped.
  EXPECT_EQ(scalar("select concat(count(*), ' ', count(distinct n_docum), ' ', min(n_docum), ' ', "
                   "max(n_docum)) from ctacte_doc_cli where t_docum='F'"),
            "1000 1000 101 1100");
  // The counter advanced once per committed save: 100 + 1000.
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "1100");
}

TEST_F(NumeracionTest, TwoProcessesTakingHighestPlusOneNeverCollide) {
  save_from_processes(*this, empresa.name(), 2, 100, "Z",
                      [](db::Transaction& tx) { return numero_siguiente_del_tipo(tx, "Z"); });
  EXPECT_EQ(scalar("select concat(count(*), ' ', count(distinct n_docum), ' ', min(n_docum), ' ', "
                   "max(n_docum)) from ctacte_doc_cli where t_docum='Z'"),
            "200 200 1 200");
}

// The hand-typed number is asked in an input box proposing the counter's next.
class NumeroManualTest : public NumeracionTest {
 protected:
  NumeroManualTest()
      : backend_(*Date::from_ymd(2024, 3, 15)), windows_(backend_), scope_(windows_) {}
  void TearDown() override {
    ventas::testing::expect_input_used(backend_, windows_);
    NumeracionTest::TearDown();
  }
  // Members are built in declaration order, and each takes the one before it, so this order must
  // be kept.
  kit::HeadlessBackend backend_;
  kit::HeadlessWindows windows_;
  kit::WindowScope scope_;
};

TEST_F(NumeroManualTest, TheTypedNumberIsTakenAndCancellingGivesNone) {
  // SetUp never sets num_fac_manual, so manual numbering stays off until the next line turns it
  // on.
  EXPECT_FALSE(numeracion_manual());
  run("update paramet set num_fac_manual=1");
  EXPECT_TRUE(numeracion_manual());
  // Proposing shows the counter's next, 100 + 1, without taking it.
  EXPECT_EQ(numero_propuesto("F"), 101);
  windows_.add_answer("500");
  EXPECT_EQ(pedir_numero_manual(101), 500);
  windows_.add_answer("abc");
  // Text that is not a number gives no number, as if the box had been cancelled.
  EXPECT_EQ(pedir_numero_manual(101), std::nullopt);
  windows_.add_answer("0");
  EXPECT_EQ(pedir_numero_manual(101), std::nullopt);
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "100");  // proposing takes nothing
}

// The rule without a box: the answer is trimmed and must be a whole number above
// 0; the question proposes the counter's next number.
TEST(NumeroManual, OnlyAWholeNumberAboveZeroIsTaken) {
  // Cases cover surrounding spaces that are trimmed, zero and negative values, trailing junk, an
  // empty answer, a cancelled box (nullopt), and a value too large for a 64-bit integer.
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::int64_t>>> casos = {
      {"500", 500},
      {" 42 ", 42},
      {"abc", std::nullopt},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"12x", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& [respuesta, esperado] : casos) {
    SCOPED_TRACE(respuesta.value_or("(cancelado)"));
    std::string propuesto;
    const auto preguntar = [&](const std::string& titulo, const std::string& pregunta,
                               const std::string& valor) {
      EXPECT_EQ(titulo, "Factura asociada");
      EXPECT_EQ(pregunta, "Ingrese Nº factura");
      // Keeps what the question offered, so the proposal can be checked as the text "101" for
      // every answer.
      propuesto = valor;
      return respuesta;
    };
    EXPECT_EQ(numero_manual(101, preguntar), esperado);
    EXPECT_EQ(propuesto, "101");
  }
}

}  // namespace
}  // namespace ventas::documentos
