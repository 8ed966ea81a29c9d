// The tax-document schema, parsed once, and the validation of a file's bytes
// against it with the messages libxml2 gives.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <string>
#include <string_view>

namespace ventas::dte::testing {

class Esquema {
 public:
  Esquema() {
    xmlSchemaParserCtxtPtr contexto = xmlSchemaNewParserCtxt(DTE_SCHEMA);
    schema_ = contexto ? xmlSchemaParse(contexto) : nullptr;
    xmlSchemaFreeParserCtxt(contexto);
  }
  ~Esquema() { xmlSchemaFree(schema_); }
  Esquema(const Esquema&) = delete;
  Esquema& operator=(const Esquema&) = delete;

  bool cargado() const { return schema_ != nullptr; }

  // Empty when the bytes are a valid document; else every message of the parser
  // and the validator.
  std::string errores(std::string_view bytes) const {
    std::string mensajes;
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "documento.xml",
                                  nullptr, XML_PARSE_NONET);
    if (!doc) return "no es XML bien formado";
    xmlSchemaValidCtxtPtr validador = xmlSchemaNewValidCtxt(schema_);
    xmlSchemaSetValidStructuredErrors(validador, &Esquema::recoger, &mensajes);
    const int resultado = xmlSchemaValidateDoc(validador, doc);
    xmlSchemaFreeValidCtxt(validador);
    xmlFreeDoc(doc);
    if (resultado != 0 && mensajes.empty())
      mensajes = "inválido (" + std::to_string(resultado) + ")";
    return mensajes;
  }

 private:
  static void recoger(void* destino, xmlErrorPtr error) {
    auto* mensajes = static_cast<std::string*>(destino);
    *mensajes +=
        "línea " + std::to_string(error->line) + ": " + (error->message ? error->message : "");
  }
  xmlSchemaPtr schema_ = nullptr;
};

// One schema for the whole test program.
inline const Esquema& esquema() {
  static const Esquema unico;
  return unico;
}

}  // namespace ventas::dte::testing
