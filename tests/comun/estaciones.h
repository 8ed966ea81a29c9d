// Stations working at once in a test: each station is a child process that
// opens its own connection, and all of them start their work together, so
// what they race for is really contended.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ventas::comun::testing {

// Runs `trabajo(i)` in `estaciones` child processes at once; its value is the
// child's exit status. Each child first runs `preparar(i)` (what a station
// reads before the user saves, say); the work starts when every child is
// ready, and a child whose `preparar` fails exits 100 without working.
// Returns the exit statuses sorted, -1 for a child that did not exit normally
// or could not be started.
inline std::vector<int> a_la_vez(int estaciones, const std::function<int(int)>& trabajo,
                                 const std::function<bool(int)>& preparar = {}) {
  int inicio[2], listos[2];
  if (pipe(inicio) != 0 || pipe(listos) != 0) return std::vector<int>(estaciones, -1);
  std::vector<pid_t> hijos;
  for (int i = 0; i < estaciones; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(inicio[1]);
      close(listos[0]);
      const bool preparado = !preparar || preparar(i);
      char senal = 'r';
      // Ready is said even after a failure, so the others are not held back.
      if (write(listos[1], &senal, 1) != 1 || !preparado) _exit(100);
      if (read(inicio[0], &senal, 1) != 1) _exit(101);
      _exit(trabajo(i));
    }
    if (pid > 0) hijos.push_back(pid);
  }
  close(inicio[0]);
  close(listos[1]);
  char senal;
  for (std::size_t i = 0; i < hijos.size() && read(listos[0], &senal, 1) == 1; ++i) {
  }
  close(listos[0]);
  const std::string salida(hijos.size(), 'g');
  const bool largada =
      write(inicio[1], salida.data(), salida.size()) == static_cast<ssize_t>(salida.size());
  close(inicio[1]);
  std::vector<int> salidas(static_cast<std::size_t>(estaciones) - hijos.size(), -1);
  for (pid_t pid : hijos) {
    int estado = 0;
    waitpid(pid, &estado, 0);
    salidas.push_back(largada && WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
  }
  std::sort(salidas.begin(), salidas.end());
  return salidas;
}

}  // namespace ventas::comun::testing
