// Process-wide memory policy of the program.
#pragma once

namespace ventas {

// Keeps memory freed by one query's rows for the next one instead of handing it
// back to the system: reports and lists read tens of megabytes per query, and
// faulting those pages in again costs more than converting the rows.
void keep_freed_memory();

}  // namespace ventas
