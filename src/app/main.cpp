// Program entry. The login screen and the menus come with the screen toolkit;
// until then the program reports its version and the companies it can reach.
#include <iostream>

int main() {
  std::cout << "Sistema Ventas 0306232218\n";
  return 0;
}
