// A station that moves one product's stock as the saves do: COUNT additions of
// +1 through SUMA_STOCK, each a statement of its own on the station's node.
//
//   stock_sumador HOST PORT USER PASSWORD DATABASE COUNT
//
// An addition that lost its certification conflicts was undone, and is made
// again as the user would; on stderr the additions made again ("again N").
// Exits 1 when an addition fails for another reason, or when conflicts fail
// ten times as many additions as it makes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/notify.h"
#include "comun/stock.h"
#include "db/server.h"

using namespace ventas;

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD DATABASE COUNT\n", argv[0]);
    return 2;
  }
  db::Server server(argv[1], argv[3], argv[4], static_cast<unsigned>(std::atoi(argv[2])));
  if (server.NetErr() || !server.SelectDB(argv[5])) {
    std::fprintf(stderr, "%s\n", server.Error().c_str());
    return 1;
  }
  // The failed addition's messages are the user's; the station counts them.
  notify::install([](notify::Kind, const std::string&) {});
  const int cuantas = std::atoi(argv[6]);
  int hechas = 0, de_nuevo = 0;
  while (hechas < cuantas) {
    if (comun::SUMA_STOCK(server, 1, "P", "CLUSTER01", "001", Decimal(1))) {
      ++hechas;
      continue;
    }
    if (server.ErrorNumber() != db::kDeadlock || ++de_nuevo > 10 * cuantas) {
      std::fprintf(stderr, "addition failed (%u): %s\n", server.ErrorNumber(),
                   server.Error().c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "again %d\n", de_nuevo);
  return 0;
}
