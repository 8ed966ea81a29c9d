/*
 * Puts the locks of locks.h on top of a LockProvider. Each public call first turns a closed table
 * into an alert and false, then goes through wait_for_lock. That function asks the provider once,
 * and only when refused it keeps the panel area, shows the waiting panel and retries once per
 * second until the lock is granted or Esc is pressed. With no provider the lock counts as granted
 * at once and no panel appears. NWAPPEND appends a blank row only after its lock is granted.
 */
#include "kit/locks.h"

#include <chrono>
#include <string>

#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::kit {

namespace {

// wait_for_lock keeps exactly this rectangle while the panel is up, so the box that LOCKDISPLAY
// draws must stay inside it.
constexpr Rect kPanel{9, 8, 18, 71};
// inkey waits at most this long for a key before the next try_lock.
constexpr auto kRetry = std::chrono::seconds(1);

// Tries until the lock is granted or the user gives up with Esc.
bool wait_for_lock(LocalTable& area, LockProvider::What what, LockProvider* provider) {
  if (provider == nullptr || provider->try_lock(area, what)) return true;
  ScreenGuard keep(kPanel);
  LOCKDISPLAY(area.alias());
  while (true) {
    // Any key other than Esc, or no key within kRetry, just leads to another attempt.
    if (inkey(kRetry) == Key::Esc) return false;
    if (provider->try_lock(area, what)) return true;
  }
}

std::string missing(const LocalTable& area, std::string_view purpose) {
  return "* Error *;No Existe Archivo: " + area.alias() + " para " + std::string(purpose);
}

}  // namespace

void LOCKDISPLAY(std::string_view alias) {
  const char* colour = "W+/R+";
  Console& con = console();
  con.screen().set_cursor_shape(CursorShape::Hidden);
  BOX(kPanel.top, kPanel.left, kPanel.bottom, kPanel.right, colour);
  say(10, 12, "Operación Demorada. Existe algún Archivo que se desea", colour);
  say(11, 12, "actualizar que esta siendo utilizado por otro usuario.", colour);
  DISPLINEA(12, kPanel.left, kPanel.right, colour);
  say(13, 12, "Espere o Cancele la operación presionando <ESCape>", colour);
  say(14, 12, "Advertencia: Si cancela el proceso seguramente no se ", colour);
  say(15, 12, "actualizarán los Archivos involucrados en este proceso.", colour);
  DISPLINEA(16, kPanel.left, kPanel.right, colour);
  say(17, 12, "Archivo Demorado: " + std::string(alias), colour);
  con.refresh();
  con.backend().shown("LOCKDISPLAY", alias);
}

bool NWRLOCK(LocalTable& area, LockProvider* provider) {
  // The comma expression shows the alert, drops its result and returns false; the ';' splits the
  // alert text into lines.
  if (!area.is_open()) return ALERT(missing(area, "Record-Lock;Verifique ")), false;
  return wait_for_lock(area, LockProvider::What::Record, provider);
}

bool NWFLOCK(LocalTable& area, LockProvider* provider) {
  if (!area.is_open()) return ALERT(missing(area, "File-Lock;Verifique ")), false;
  return wait_for_lock(area, LockProvider::What::File, provider);
}

bool NWAPPEND(LocalTable& area, LockProvider* provider) {
  // Here "Verifique" goes in as the alert's only option button rather than as a second text line.
  if (!area.is_open()) return ALERT(missing(area, "Append"), {"Verifique"}), false;
  if (!wait_for_lock(area, LockProvider::What::Append, provider)) return false;
  // append_blank makes the new row current, so callers can fill it with replace() straight after.
  area.append_blank();
  return true;
}

}  // namespace ventas::kit
