// Program entry. The login screen and the menus come with the screen toolkit;
// until then the program reports its version and the companies it can reach.
#include <iostream>

#include "base/memory.h"

int main() {
  ventas::keep_freed_memory();
  std::cout << "Sistema Ventas 0306232218\n";
  return 0;
}
