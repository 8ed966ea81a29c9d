#include "menu/documentos.h"

#include "ctacte/ctacte.h"
#include "dte/gendte.h"

namespace ventas::menu {

documentos::HerramientasLista herramientas_documentos() {
  using ctacte::CTACTE_CLI;
  documentos::HerramientasLista h;
  h.ingresar_pago = [](const std::string& rut, const std::string& sucursal) {
    CTACTE_CLI().IngresarPago(rut, sucursal);
  };
  h.aplicar_documentos = [](const std::string& rut, const std::string& sucursal) {
    CTACTE_CLI().MenuAplicarDocum(rut, sucursal);
  };
  h.aplicaciones = [](const std::string& rut, const std::string& sucursal, const std::string& letra,
                      std::int64_t numero) {
    CTACTE_CLI().MenuDesAplicarDocum(rut, sucursal, letra, numero);
  };
  h.cambiar_vencimiento = [](const std::string& rut, const std::string& sucursal,
                             const std::string& letra, std::int64_t numero, Date vencimiento) {
    return CTACTE_CLI().CambiarVencim(rut, sucursal, letra, numero, vencimiento);
  };
  h.reorganizar_cliente = [](const std::string& rut, const std::string& sucursal) {
    CTACTE_CLI().ReorganizaCtaCte(rut, sucursal);
  };
  h.reorganizar_anios = [](int desde, int hasta) {
    CTACTE_CLI().RangoReorganizaCtaCte(desde, hasta);
  };
  h.generar_xml = [](const std::string& letra, std::int64_t numero) {
    return dte::GENERARXML(letra, numero);
  };
  return h;
}

}  // namespace ventas::menu
