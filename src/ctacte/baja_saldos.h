// The write-off of balances ("BAJA DE SALDOS", Alt+F9 of the document lists):
// every open document of the ledger is closed by an internal record of its
// balance, a credit 'Y' against a debit or a debit 'Z' against a credit,
// applied to it. The logic is baja_saldos.cpp; the progress box and the final
// message are baja_saldos_pantalla.cpp.
#pragma once

#include <functional>
#include <string>

#include "ctacte/ctacte.h"

namespace ventas::ctacte {

struct BajaSaldos {
  int abiertos = 0;       // documents flagged open when the process started
  int escritos = 0;       // documents closed (record and application committed together)
  bool completa = false;  // false when one failed: the process stopped there
};

// Writes off every confirmed document flagged open, in the order they were
// written. Each document is one transaction: its row locked, its balance read,
// the record numbered after the highest of its letter (documentos/numeracion.h)
// and inserted, and the application written; when any step fails that
// document's work is rolled back, the failure has been shown, and nothing
// after it is tried. A document whose balance is 0 or below (closed meanwhile,
// or applied beyond its amount) is left as it is: no application can close it.
// `avance` is told after each document (documents done, total).
BajaSaldos dar_de_baja_saldos(CTACTE& libro,
                              const std::function<void(int hechos, int total)>& avance = {});

// The screen's part, after the list's confirmation and supervisor password: a
// progress box, then "Proceso terminado", or, when a document failed, how many
// were written off before the process stopped.
void baja_de_saldos(CTACTE& libro);

// The message of a process that stopped: how many documents it wrote off.
std::string baja_interrumpida(const BajaSaldos& baja);

}  // namespace ventas::ctacte
