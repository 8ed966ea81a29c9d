#include <optional>
#include <string>

#include "base/notify.h"
#include "comun/consulta.h"
#include "db/session.h"
#include "db/sql.h"
#include "kit/windows.h"
#include "maestros/internal/productos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using comun::consulta;

namespace {

constexpr unsigned kClaveDuplicada = 1062;
constexpr int kIntentos = 5;

// The highest number of the level below `padre`; -1 when the query failed.
int mayor_numero(NodoArbol padre) {
  db::Sql sql;
  if (padre.fam == 0) {
    sql = db::Sql("select ifnull(max(nfamilia),0) from centro_costos");
  } else if (padre.sub == 0) {
    sql = db::Sql("select ifnull(max(nsubfamilia),0) from centro_costos where nfamilia={}",
                  padre.fam);
  } else {
    sql = db::Sql(
        "select ifnull(max(nsubsubfamilia),0) from centro_costos where nfamilia={} and "
        "nsubfamilia={}",
        padre.fam, padre.sub);
  }
  const db::FetchedRows rows = consulta(sql);
  if (rows.NetErr() || rows.rows.empty()) return -1;
  return static_cast<int>(rows.rows[0][0].as_decimal().to_int());
}

NodoArbol hijo(NodoArbol padre, int numero) {
  if (padre.fam == 0) return {numero, 0, 0};
  if (padre.sub == 0) return {padre.fam, numero, 0};
  return {padre.fam, padre.sub, numero};
}

db::Sql donde(NodoArbol nodo) {
  return db::Sql(" where nfamilia={} and nsubfamilia={} and nsubsubfamilia={}", nodo.fam, nodo.sub,
                 nodo.subsub);
}

bool tiene(const db::Sql& sql) {
  const db::FetchedRows rows = consulta(sql);
  return !rows.NetErr() && !rows.rows.empty() && rows.rows[0][0].as_decimal() > 0;
}

// Families and sub-families go after confirmation, when nothing hangs below them.
bool eliminar_rama(NodoArbol nodo, std::string_view descripcion) {
  if (!kit::CONFIRMAWIN("Eliminar: " + std::string(descripcion))) return false;
  const bool familia = nodo.sub == 0;
  const bool con_hijos =
      familia ? tiene(db::Sql("select count(*) from centro_costos where nfamilia={} and "
                              "nsubfamilia<>0",
                              nodo.fam))
              : tiene(db::Sql("select count(*) from centro_costos where nfamilia={} and "
                              "nsubfamilia={} and nsubsubfamilia<>0",
                              nodo.fam, nodo.sub));
  if (con_hijos) {
    kit::MSGSTOP(familia ? "ERROR: Existen sub-clasificaciones"
                         : "ERROR: Existen sub-sub-clasificaciones");
    return false;
  }
  kit::MSGINFO2("FALTA VERIFICAR QUE NO TENGA DOCUMENTOS ASOCIADOS ANTES DE ELIMINAR");
  const db::Sql sql = familia ? db::Sql("delete from centro_costos where nfamilia={}", nodo.fam)
                              : db::Sql(
                                    "delete from centro_costos where nfamilia={} and "
                                    "nsubfamilia={}",
                                    nodo.fam, nodo.sub);
  if (db::EJECUTA_SQL(sql, false)) return true;
  kit::MSGSTOP("Error en recuperar datos");
  return false;
}

// A sub-classification goes only while no product code, active or not, uses it.
bool eliminar_hoja(NodoArbol nodo, std::string_view descripcion) {
  const std::string prefijo = detail::con_ceros(nodo.fam, 2) + detail::con_ceros(nodo.sub, 2) +
                              detail::con_ceros(nodo.subsub, 2);
  if (tiene(db::Sql("select count(*) as cantidad from {} where left(codi_prod,6)={}",
                    comun::tabla_maestra("prodvtas"), prefijo))) {
    kit::MSGSTOP("ERROR: Existen productos");
    return false;
  }
  if (!kit::CONFIRMAWIN("Eliminar: " + std::string(descripcion))) return false;
  if (db::EJECUTA_SQL(db::Sql("delete from centro_costos") + donde(nodo), false)) return true;
  kit::MSGSTOP("Error en recuperar datos");
  return false;
}

}  // namespace

// Two stations adding at once read the same highest number; the primary key
// refuses the second insert and that station reads the next number again.
std::optional<NodoArbol> agregar_clasificacion(NodoArbol padre, std::string_view descripcion) {
  for (int intento = 0; intento < kIntentos; ++intento) {
    const int mayor = mayor_numero(padre);
    if (mayor < 0) {
      notify::info("Error al recuperar datos");
      return std::nullopt;
    }
    if (mayor >= kMaxNivel) {
      notify::info("No se pueden agregar más de 99 clasificaciones en este nivel");
      return std::nullopt;
    }
    const NodoArbol nodo = hijo(padre, mayor + 1);
    db::QueryResult result = db::run_on(
        db::oServer().get(),
        db::Sql("insert into centro_costos set nfamilia={}, nsubfamilia={}, nsubsubfamilia={}, "
                "descripcion={}",
                nodo.fam, nodo.sub, nodo.subsub, descripcion));
    if (!result.NetErr()) return nodo;
    if (result.ErrorNumber() != kClaveDuplicada) {
      notify::info("Error: " + result.Error());
      return std::nullopt;
    }
  }
  notify::info("Error al recuperar datos");
  return std::nullopt;
}

bool modificar_clasificacion(NodoArbol nodo, std::string_view descripcion) {
  return db::EJECUTA_SQL(db::Sql("update centro_costos set descripcion={}", descripcion) +
                         donde(nodo));
}

bool eliminar_clasificacion(NodoArbol nodo, std::string_view descripcion) {
  return nodo.subsub == 0 ? eliminar_rama(nodo, descripcion) : eliminar_hoja(nodo, descripcion);
}

}  // namespace ventas::maestros
