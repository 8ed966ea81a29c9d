// Record, table and append locks on a work table, with the panel that tells the
// user a lock is taking long and lets them give up with Esc.
#pragma once

#include <string_view>

#include "kit/local_table.h"

namespace ventas::kit {

// Who else may hold a work table's rows. A LocalTable belongs to the screen that
// made it, so with no provider every lock is granted at once; a provider stands
// for a table other users share, and answers false while someone else holds it.
class LockProvider {
 public:
  enum class What { Record, File, Append };
  virtual ~LockProvider() = default;
  virtual bool try_lock(const LocalTable& table, What what) = 0;
};

// Lock the current record / the whole table. While the lock is busy the waiting
// panel shows and the lock is tried again every second until it is granted
// (true) or the user presses Esc (false: the caller must not write). A table
// that is not open gives an alert and false.
bool NWRLOCK(LocalTable& area, LockProvider* provider = nullptr);
bool NWFLOCK(LocalTable& area, LockProvider* provider = nullptr);
// Appends a blank record, which becomes current, once the append lock is granted.
bool NWAPPEND(LocalTable& area, LockProvider* provider = nullptr);

// The waiting panel naming the table that is held up.
void LOCKDISPLAY(std::string_view alias);

}  // namespace ventas::kit
